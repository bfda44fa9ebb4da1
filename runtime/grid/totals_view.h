#pragma once

#include "runtime/grid/model.h"

#include <QWidget>

class QTableView;

/// The lines of totals below a list, each figure under its column. It hides itself while there are none.
class TotalsView : public QWidget {
public:
    TotalsView(const GridModel* model, const QTableView* list);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void addUp();

    const GridModel* m_model;
    const QTableView* m_list;
    std::vector<QStringList> m_lines;
};

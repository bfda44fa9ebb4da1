#pragma once

#include "runtime/grid/model.h"

#include <QWidget>

/// The first row of a grid as labelled fields, two to a line. Each field is named after its column.
class FormView : public QWidget {
public:
    explicit FormView(GridModel* model, QWidget* parent = nullptr);

    /// Puts the fields' texts into their cells. A field whose text is refused gets the focus.
    bool acceptText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRow();
    bool store(QWidget* field);

    GridModel* m_model;
    /// With their columns, in the order of the form.
    std::vector<std::pair<QWidget*, int>> m_fields;
};

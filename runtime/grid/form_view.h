#pragma once

#include "runtime/grid/model.h"

#include <QWidget>

class QBoxLayout;
class QLabel;
class QScrollBar;

/// One row of a grid as labelled fields, two to a line, or one where they scroll and two would reach beyond the sides.
/// Each field is named after its column. Where there are more rows, a scroll bar leads to them.
class FormView : public QWidget {
public:
    explicit FormView(GridModel* model, QWidget* parent = nullptr);

    /// Puts the fields' texts into their cells. A field whose text is refused gets the focus.
    bool acceptText();
    /// The column of the field that `acceptText` found refused last; -1 if none.
    int refusedColumn() const { return m_refusedColumn; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Labelled {
        QLabel* label;
        QWidget* field;
        /// Takes a line of its own.
        bool isWide;
    };

    /// Lays the fields out anew, in the order of their columns.
    void arrange(bool twoToALine);
    void fitArrangement();
    void showRow();
    void scrollTo(int row);
    QString textOf(int column) const;
    bool store(QWidget* field);

    GridModel* m_model;
    QScrollBar* m_rows;
    int m_row = 0;
    int m_refusedColumn = -1;
    /// With their columns, in the order of the form.
    std::vector<std::pair<QWidget*, int>> m_fields;
    std::vector<Labelled> m_labelled;
    /// Holds the form, above room that takes what is left.
    QBoxLayout* m_column = nullptr;
    bool m_twoToALine = true;
    /// What two fields to a line take at the least.
    int m_twoWide = 0;
};

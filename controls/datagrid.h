#pragma once

#include "runtime/grid/grid.h"

/// A grid that sorts by the heading clicked: ascending first, and each further click the other way.
class uo_dwsort : public Grid {
public:
    explicit uo_dwsort(const GridDefinition& definition, QWidget* parent = nullptr);

    /// The column sorted by; empty until a heading of the present definition is clicked.
    QString is_ordercol() const;
    /// "A" for ascending, "D" for descending.
    QString is_sorttype() const;
};

/// The list of the record windows. It sorts, selects the row clicked (Ctrl adds it, Shift adds the rows down to it)
/// and the row that a key moves to, as any list does, and selects the first row after a retrieve. What it does not do
/// while the text being typed is refused, it says why.
class uo_datagrid : public uo_dwsort {
public:
    explicit uo_datagrid(const GridDefinition& definition, QWidget* parent = nullptr);

private:
    void selectClicked(int row, Qt::KeyboardModifiers modifiers);
};

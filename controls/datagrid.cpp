#include "controls/datagrid.h"

#include "runtime/shell/boxes.h"
#include "runtime/shell/window.h"

uo_dwsort::uo_dwsort(const GridDefinition& definition, QWidget* parent) : Grid(definition, parent)
{
    connect(this, &Grid::headingClicked, this, [this](int column) {
        const bool reverses = is_ordercol() == model().column(column).name && is_sorttype() == "A";
        sort(column, reverses ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
}

QString uo_dwsort::is_ordercol() const
{
    return model().sorting() ? model().column(model().sorting()->column).name : QString();
}

QString uo_dwsort::is_sorttype() const
{
    return model().sorting() && model().sorting()->order == Qt::AscendingOrder ? "A" : "D";
}

uo_datagrid::uo_datagrid(const GridDefinition& definition, QWidget* parent) : uo_dwsort(definition, parent)
{
    setKeysSelect(true);
    connect(this, &Grid::rowClicked, this, &uo_datagrid::selectClicked);
    connect(this, &Grid::textRefused, this, [this] {
        QWidget* owner = parentWidget();
        while (owner && !qobject_cast<Window*>(owner))
            owner = owner->parentWidget();
        showMessage((owner ? owner : window())->windowTitle(), refusal(), Icon::Exclamation);
    });
    connect(this, &Grid::retrieved, this, [this] {
        if (rowCount() > 0)
            selectRows(0, 0);
    });
}

void uo_datagrid::selectClicked(int row, Qt::KeyboardModifiers modifiers)
{
    if (row < 0)
        return;
    const bool ctrl = modifiers == Qt::ControlModifier;
    const bool shift = modifiers == Qt::ShiftModifier;
    if (!ctrl && !shift)
        clearSelection();
    selectRows(row, row);
    if (shift)
        selectRows(selectedRows().front(), row);
}

#include "windows/common/grid_window.h"

#include "runtime/shell/menu.h"

GridWindow::GridWindow(Kind kind, const QString& title, const QString& icon, const GridDefinition& definition)
    : Window(kind, title, icon), dw_1(add<uo_datagrid>("dw_1", definition))
{
}

void GridWindow::save()
{
    if (menu())
        menu()->run("m_data/m_save");
    else
        saveGrid(*dw_1, Success::Announced);
}

bool GridWindow::settleChanges()
{
    const auto saveThem = [this] { save(); };
    return ::settleChanges(*dw_1, saveThem, m_questionTitle);
}

void GridWindow::deleteRows()
{
    if (deleteSelectedRows(*dw_1))
        settleChanges();
}

void GridWindow::setPopup(const QString& name)
{
    on(dw_1, &Grid::popupRequested, [this, name] { popUp(name, "m_print"); });
}

void GridWindow::popUp(const QString& name, const QString& submenu)
{
    destroyWhenIdle(std::exchange(m_popup, new Menu(name, this)));
    m_popup->popUp(submenu);
}

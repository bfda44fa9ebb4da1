#pragma once

#include "controls/datagrid.h"
#include "controls/tooltip.h"
#include "functions/grid_actions.h"
#include "runtime/shell/window.h"

/// A window around one grid, `dw_1`, whose changes are never dropped without a question.
class GridWindow : public Window {
public:
    bool mayClose() override { return settleChanges(); }

protected:
    GridWindow(Kind kind, const QString& title, const QString& icon, const GridDefinition& definition);

    /// Through the window's menu bar if it has one, otherwise with the usual messages.
    virtual void save();
    /// Asks about pending changes, and says whether to go on. Whatever replaces the grid's rows calls this first.
    bool settleChanges();
    /// For a delete button: asks, takes the selected rows out, and offers to save.
    void deleteRows();

    /// A right-click on the grid shows this popup.
    void setPopup(const QString& name);
    /// Shows a submenu of a new popup at the pointer.
    void popUp(const QString& name, const QString& submenu);

    uo_datagrid* dw_1;
    nvo_tooltip tooltip;
    /// Of the question about pending changes.
    QString m_questionTitle = gs_appname;

private:
    Menu* m_popup = nullptr;
};

#pragma once

#include "functions/grid_actions.h"
#include "runtime/shell/menu.h"

/// What sets one menu's data and print commands apart from another's. They all act on a window's grid `dw_1`.
struct GridCommands {
    enum AfterDeleting { AskToSave, LeavePending, SaveSilently };

    /// Empty for the window that carries the menu. While a window named here is closed, the commands do nothing.
    QString window;
    /// Gets the focus back after saving and deleting, if there is one.
    QString queryField;
    Success success = Success::Announced;
    DeleteQuestion deleteQuestion;
    AfterDeleting afterDeleting = AskToSave;
    /// Empty to print without asking.
    QString printQuestion = usualPrintQuestion;
    bool previewClearsSelection = true;

    /// Gives the items of a table their commands, by their names: `m_add`, `m_save`, `m_delete`, `m_printsetup`,
    /// `m_preview`, `m_cancelview`, `m_print0` and `m_exit0`.
    void attachTo(MenuItems& items) const;
};

void setUpPrinter(Menu& menu);
/// Closes the window that carries the menu.
void closeWindow(Menu& menu);
/// Enables 取消预览 during a preview, and 打印预览 and 打印设置 outside one.
void switchPreviewItems(Menu& menu, bool previewing);

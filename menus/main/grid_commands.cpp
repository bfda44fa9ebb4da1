#include "menus/main/grid_commands.h"

#include "runtime/grid/grid.h"
#include "runtime/grid/printing.h"
#include "runtime/shell/window.h"

namespace {

/// What one run of a command works with.
struct Scene {
    const GridCommands& manner;
    Menu& menu;
    Window& window;
    Grid& grid;

    void focusQueryField() const
    {
        // A cell whose text is refused keeps the cursor.
        if (!manner.queryField.isEmpty() && grid.acceptText())
            window.control<QWidget>(manner.queryField)->setFocus();
    }
};

void add(const Scene& scene)
{
    scene.grid.addRow();
}

void save(const Scene& scene)
{
    saveGrid(scene.grid, scene.manner.success);
    scene.focusQueryField();
}

void deleteRows(const Scene& scene)
{
    if (!deleteSelectedRows(scene.grid, scene.manner.deleteQuestion))
        return;
    if (scene.manner.afterDeleting == GridCommands::AskToSave)
        scene.window.mayClose();
    else if (scene.manner.afterDeleting == GridCommands::SaveSilently)
        saveGrid(scene.grid, Success::Silent);
    scene.focusQueryField();
}

void preview(const Scene& scene)
{
    if (scene.manner.previewClearsSelection)
        scene.grid.clearSelection();
    if (previewGrid(scene.grid, true))
        switchPreviewItems(scene.menu, true);
}

void cancelPreview(const Scene& scene)
{
    if (previewGrid(scene.grid, false))
        switchPreviewItems(scene.menu, false);
}

void print(const Scene& scene)
{
    printGrid(scene.grid, scene.manner.printQuestion);
}

Command onGrid(const GridCommands& manner, void (*command)(const Scene&))
{
    return [=](Menu& menu) {
        if (Window* window = manner.window.isEmpty() ? menu.window() : findWindow(manner.window))
            command({manner, menu, *window, *window->control<Grid>("dw_1")});
    };
}

} // namespace

void GridCommands::attachTo(MenuItems& items) const
{
    static const QHash<QString, void (*)(const Scene&)> commands{
        {"m_add", add},         {"m_save", save},    {"m_delete", deleteRows},
        {"m_preview", preview}, {"m_print0", print}, {"m_cancelview", cancelPreview},
    };
    for (MenuItem& item : items) {
        if (commands.contains(item.name))
            item.command = onGrid(*this, commands[item.name]);
        else if (item.name == "m_printsetup")
            item.command = setUpPrinter;
        else if (item.name == "m_exit0")
            item.command = closeWindow;
        attachTo(item.items);
    }
}

void setUpPrinter(Menu&)
{
    showPrintSetup();
}

void closeWindow(Menu& menu)
{
    if (menu.window())
        menu.window()->close();
}

void switchPreviewItems(Menu& menu, bool previewing)
{
    menu.item("m_print/m_cancelview")->setEnabled(previewing);
    menu.item("m_print/m_preview")->setEnabled(!previewing);
    menu.item("m_print/m_printsetup")->setEnabled(!previewing);
}

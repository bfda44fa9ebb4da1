// Menus without the main menu's items, ready for any window to carry. None does at present.

#include "menus/main/sheet_bar.h"

namespace {

/// These menus name the sheet that they work on, print at once, and leave a deletion pending.
GridCommands actingOn(const QString& window, const QString& queryField)
{
    return {
        .window = window, .queryField = queryField, .afterDeleting = GridCommands::LeavePending, .printQuestion = ""};
}

MenuItems exchangeRateMenu()
{
    MenuItems items = printDataMenu();
    GridCommands commands = actingOn("w_wh", "ddlb_1");
    commands.previewClearsSelection = false;
    commands.attachTo(items);
    reword(items, {{.path = "m_print/m_exit0", .toolText = "退出,退出外汇管理"}});
    itemAt(items, "m_print/m_cancelview").state = MenuItem::Normal;
    return items;
}

MenuItems collectiblesMenu()
{
    MenuItems items = dataAndPrintMenus("收藏品管理");
    GridCommands commands = actingOn("w_scp", "sle_1");
    commands.deleteQuestion.preselected = Answer::No;
    commands.attachTo(items);
    reword(items, {
                      {.path = "m_data/m_add", .toolText = "增加,添加记录"},
                      {.path = "m_data/m_delete", .help = "删除当前数据"},
                      {.path = "m_print/m_cancelview", .help = "取消打印预览"},
                      {.path = "m_print/m_-778", .name = "m_-"},
                      {.path = "m_print/m_exit0", .name = "m_exit", .picture = "Exit!"},
                  });
    itemAt(items, "m_data/m_add").tool.gap = false;

    // Here the separator and 退出 end 数据, not 打印.
    MenuItems& data = itemAt(items, "m_data").items;
    MenuItems& print = itemAt(items, "m_print").items;
    data.insert(data.end(), print.end() - 2, print.end());
    print.resize(print.size() - 2);
    items.push_back(submenu("m_help", "帮助(&H)", {{"m_helplist", "帮助主题(&L)", "帮助主题"}}));
    return items;
}

MenuItems bookMenu()
{
    return {submenu("m_数据d", "数据(&D)", {{"m_add", "增加(&A)"}, {"m_save", "保存(&S)"}})};
}

const MenuClass m_wh("m_wh", exchangeRateMenu);
const MenuClass m_scp("m_scp", collectiblesMenu);
const MenuClass m_book("m_book", bookMenu);

} // namespace

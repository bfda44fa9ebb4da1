#include "menus/main/sheet_bar.h"

#include "menus/main/main_menu.h"

namespace {

constexpr bool gap = true;

void replaceIfGiven(QString& text, const QString& other)
{
    if (!other.isEmpty())
        text = other;
}

/// The menu `m_print`. Previewing and printing are left to whoever extends it.
MenuItems printMenu()
{
    return {submenu("m_file", "文件(&F)",
                    {
                        {"m_printsetup", "打印设置(&S)", "设置打印机", setUpPrinter, {"ScriptNo!", "打印设置"}},
                        {"m_preview", "打印预览(&V)", "打印预览", {}, {"Preview!", "打印预览", 0, gap}},
                        {"m_cancelview", "取消预览(&C)", "取消预览", {}, {"Prior!", "取消预览"}},
                        {"m_print0", "打印(&P)", "打印", {}, {"Print!", "打印"}},
                        separator("m_-77"),
                        {"m_exit", "退出(&E)", "退出", closeWindow, {"Exit!", "退出", 25, gap}},
                    })};
}

const MenuClass m_print("m_print", printMenu);
const MenuClass m_printdata("m_printdata", printDataMenu);

} // namespace

void reword(MenuItems& items, const std::vector<Wording>& wordings)
{
    for (const Wording& wording : wordings) {
        MenuItem& item = itemAt(items, wording.path);
        replaceIfGiven(item.name, wording.name);
        replaceIfGiven(item.text, wording.text);
        replaceIfGiven(item.help, wording.help);
        replaceIfGiven(item.tool.text, wording.toolText);
        replaceIfGiven(item.tool.picture, wording.picture);
    }
}

MenuItems dataAndPrintMenus(const QString& subject)
{
    // clang-format off
    return {
        submenu("m_data", "数据(&D)", {
            {"m_add", "增加(&A)", "增加记录", {}, {"Insert!", "增加,增加记录", 26, gap}},
            {"m_save", "保存(&S)", "保存", {}, {"Save!", "保存", 27}},
            {"m_delete", "删除(&D)", "删除", {}, {"Custom009!", "删除", 28}},
        }),
        submenu("m_print", "打印(&P)", {
            {"m_printsetup", "打印设置(&S)...", "打印设置", {}, {"SelectScript!", "打印设置", 36, gap}},
            {"m_preview", "打印预览(&V)", "打印预览", {}, {"Preview!", "打印预览", 37}},
            {"m_cancelview", "取消预览(&C)", "取消预览", {}, {"Prior!", "取消预览", 38}, MenuItem::Disabled},
            {"m_print0", "打印(&P)", "打印", {}, {"Print!", "打印", 39}},
            separator("m_-778"),
            {"m_exit0", "退出(&X)", "退出" + subject, {}, {"Close!", "退出,退出" + subject, 50, gap}},
        }),
    };
    // clang-format on
}

MenuItems SheetBar::operator()() const
{
    MenuItems own = dataAndPrintMenus(subject);
    std::ranges::copy(moreData, std::back_inserter(itemAt(own, "m_data").items));
    commands.attachTo(own);
    reword(own, wordings);

    MenuItems bar = mainMenu();
    itemAt(bar, "m_system/m_login").state = MenuItem::Disabled;
    itemAt(bar, "m_admin/m_datashared").state = MenuItem::HiddenAndDisabled;
    itemAt(bar, "m_help").state = MenuItem::HiddenAndDisabled;
    bar.insert(bar.end(), own.begin(), own.end());
    if (adjust)
        adjust(bar);
    return bar;
}

MenuItem importItem(const QString& kind, const QString& help)
{
    return {"m_import", "导入(&I)...", help, opens("w_scpimp", {kind})};
}

MenuItem exportItem(const QString& kind, const QString& help)
{
    return {"m_export", "导出(&E)...", help, opens("w_scpexp", {kind})};
}

MenuItems printDataMenu()
{
    MenuItems items = dataAndPrintMenus();
    reword(items, {
                      {.path = "m_data/m_add", .help = "添加记录", .toolText = "增加,添加记录"},
                      {.path = "m_print/m_printsetup", .text = "打印设置(&S)"},
                      {.path = "m_print/m_-778", .name = "m_777"},
                      {.path = "m_print/m_exit0", .picture = "Exit!"},
                  });
    itemAt(items, "m_print/m_printsetup").command = setUpPrinter;
    itemAt(items, "m_print/m_preview").command = [](Menu& menu) { switchPreviewItems(menu, true); };
    itemAt(items, "m_print/m_cancelview").command = [](Menu& menu) { switchPreviewItems(menu, false); };
    itemAt(items, "m_print/m_exit0").command = closeWindow;
    return items;
}

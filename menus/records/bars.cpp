// The menu bars of the record sheets, each as what sets it apart.

#include "menus/main/sheet_bar.h"

namespace {

// clang-format off
const MenuClass m_ratemenu("m_ratemenu", SheetBar{
    .subject = "利率管理",
    .commands = {.queryField = "ddlb_1", .deleteQuestion = deleteRatesQuestion},
    .moreData = {separator("m_9595"), importItem("利率", "导入利率资料库..."), exportItem("利率", "另存为资料库文件")},
    .wordings = {
        {.path = "m_data/m_add", .toolText = "增加记录"},
        {.path = "m_data/m_delete", .name = "m_deleete"},
        {.path = "m_print/m_print0", .name = "m_pritn0"},
        {.path = "m_print/m_-778", .name = "m_778"},
    },
});

const MenuClass m_wh2("m_wh2", SheetBar{
    .subject = "外汇管理",
    .commands = {.queryField = "ddlb_1", .success = Success::Silent},
    .moreData = {separator("m_9854"), importItem("外汇", "导入外汇汇率..."), exportItem("外汇", "导出并保存为资料库文件")},
    .wordings = {
        {.path = "m_data/m_delete", .help = "删除当前行数据"},
        {.path = "m_print/m_printsetup", .help = "设置打印机", .toolText = "打印设置,设置打印机"},
        {.path = "m_print/m_cancelview", .help = "取消打印预览", .toolText = "取消预览,取消打印预览"},
        {.path = "m_print/m_-778", .name = "m_-7770"},
    },
    .adjust = [](MenuItems& bar) { itemAt(bar, "m_cuxu").items.push_back({"m_-7777"}); },
});

const MenuClass m_pcode("m_pcode", SheetBar{
    .subject = "邮编/区号/地名查询",
    .commands = {.queryField = "sle_1"},
    .wordings = {
        {.path = "m_data/m_add", .help = "添加记录"},
        {.path = "m_print/m_exit0", .help = "退出邮编/区号/地名查询..."},
    },
    .adjust = [](MenuItems& bar) { itemAt(bar, "m_print/m_exit0").tool.gap = false; },
});

const MenuClass m_tel_print("m_tel_print", SheetBar{
    .subject = "通讯录",
    .commands = {.queryField = "ddlb_1", .success = Success::Silent, .deleteQuestion = {Answer::No}},
    .wordings = {
        {.path = "m_data/m_add", .help = "增加", .toolText = "增加"},
        {.path = "m_print/m_printsetup", .text = "打印设置(&S)"},
    },
    .adjust = [](MenuItems& bar) { std::swap(itemAt(bar, "m_data/m_add"), itemAt(bar, "m_data/m_save")); },
});

const MenuClass m_book2("m_book2", SheetBar{
    .subject = "图书管理",
    .commands = {.queryField = "ddlb_1", .success = Success::Silent, .deleteQuestion = {Answer::No}},
    .wordings = {
        {.path = "m_print/m_printsetup", .help = "打印设置..."},
        {.path = "m_print/m_cancelview", .help = "取消打印预览"},
        {.path = "m_print/m_print0", .help = "打印..."},
        {.path = "m_print/m_-778", .name = "m_-77779"},
        {.path = "m_print/m_exit0", .help = "退出"},
    },
});

const MenuClass m_gj("m_gj", SheetBar{
    .subject = "稿件管理",
    .commands = {.queryField = "ddlb_1", .afterDeleting = GridCommands::LeavePending, .printQuestion = ""},
    .wordings = {
        {.path = "m_print/m_printsetup", .help = "设置打印机"},
        {.path = "m_print/m_-778", .name = "m_-701"},
        {.path = "m_print/m_exit0", .picture = "Exit!"},
    },
    .adjust = [](MenuItems& bar) {
        itemAt(bar, "m_admin/m_datashared").state = MenuItem::Normal;
        itemAt(bar, "m_help").state = MenuItem::Normal;
        std::swap(itemAt(bar, "m_data"), itemAt(bar, "m_print"));
    },
});

// A menu, although its name is that of a window.
const MenuClass w_ziliao("w_ziliao", SheetBar{
    .subject = "资料管理",
    .commands = {.queryField = "sle_1"},
    .wordings = {
        {.path = "m_print/m_print0", .name = "m_pritn0"},
        {.path = "m_print/m_-778", .name = "m_-780"},
    },
});
// clang-format on

} // namespace

// The right-click menus of the grids. Each is one submenu, `m_print`, whose items are what the user sees.

#include "menus/main/sheet_bar.h"

namespace {

const QString chartQuestion = "准备开始打印统计图，是否继续?";
const QString tariffQuestion = "准备开始打印邮资表，是否继续?";

struct GridPopup {
    QString separatorName;
    QString printQuestion = usualPrintQuestion;
    /// They are there, but never shown.
    bool hasPreviewItems = false;
    /// The kind of data pack that the popup imports and exports, if any.
    QString pack;
    MenuItems moreItems;
    DeleteQuestion deleteQuestion;

    MenuItems operator()() const
    {
        MenuItems items{{"m_print0", "打印(&P)..."}};
        const auto append = [&](const MenuItems& more) { items.insert(items.end(), more.begin(), more.end()); };
        const MenuItem setup{"m_printsetup", "打印设置(&S)..."};
        if (hasPreviewItems)
            append({MenuItem{"m_preview", "打印预览(&V)"}.with(MenuItem::Hidden),
                    MenuItem{"m_cancelview", "取消预览(&C)"}.with(MenuItem::Hidden)});
        if (pack.isEmpty())
            append({separator(separatorName), setup});
        else
            append({setup, separator(separatorName), importItem(pack), exportItem(pack, "导出并保存为资料库文件...")});
        append(moreItems);

        GridCommands{.deleteQuestion = deleteQuestion,
                     .afterDeleting = GridCommands::SaveSilently,
                     .printQuestion = printQuestion,
                     .previewClearsSelection = false}
            .attachTo(items);
        return {submenu("m_print", "打印(&P)", items)};
    }
};

// clang-format off
const MenuClass popups[]{
    // Charts
    {"m_huizong", GridPopup{.separatorName = "m_6184351354", .printQuestion = chartQuestion, .hasPreviewItems = true}},
    {"m_sjhqfx", GridPopup{"m_65154561", chartQuestion}},
    {"m_cxtj", GridPopup{"m_98451", chartQuestion}},
    {"m_zqtj", GridPopup{"m_9814", chartQuestion}},

    // Registers
    {"m_zhzd", GridPopup{.separatorName = "m_161616", .hasPreviewItems = true}},
    {"m_zqmr", GridPopup{.separatorName = "m_343434", .hasPreviewItems = true}},

    // Statements
    {"m_hqmx", GridPopup{"m_1918170"}},
    {"m_zqhtr", GridPopup{"m_2191"}},
    {"m_zqhtr2", GridPopup{"m_2567"}},

    // Tariffs and stamp companies
    {"m_emspg", GridPopup{.separatorName = "m_38167", .printQuestion = tariffQuestion, .pack = "EMS邮资表"}},
    {"m_ypgs", GridPopup{.separatorName = "m_68451", .printQuestion = tariffQuestion, .pack = "邮票公司"}},
    {"m_postage", GridPopup{
        .separatorName = "m_9546",
        .printQuestion = tariffQuestion,
        .pack = "邮资表",
        .moreItems = {
            separator("m_9373"),
            {"m_save", "保存(&U)", "保存对邮资表的修改"},
            MenuItem{"m_add", "增加(&A)", "增加邮资表资费标准"}.with(MenuItem::HiddenAndDisabled),
            {"m_delete", "删除(&D)"},
        },
        .deleteQuestion = {Answer::No, "警告：删除邮资表资费标准将会影响计算邮费的正确性！通常不要删除！\r\n\r\n"
                                       "确实要删除被选中的资费标准吗?"},
    }},
};
// clang-format on

} // namespace

// The menu bar of the collectibles sheet. Its 数据 is also the grid's right-click menu.

#include "menus/main/main_menu.h"
#include "menus/main/sheet_bar.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/text_files.h"
#include "runtime/shell/window.h"

namespace {

Grid& gridOf(const Menu& menu)
{
    return *menu.window()->control<Grid>("dw_1");
}

/// Opens a window with the current row's item and price.
Command opensForCurrentItem(const QString& window)
{
    return [window](Menu& menu) {
        Grid& grid = gridOf(menu);
        if (!acceptTypedText(grid))
            return;
        menu.window()->control<QWidget>("sle_1")->setFocus();
        const int row = grid.currentRow();
        if (row < 0)
            return;

        Arguments arguments;
        for (const char* column : {"bh", "scname", "cpzl", "cptype"})
            arguments << grid.value(row, column).text();
        const bool showsTrades = grid.definition().table == "scpsale";
        const std::optional<Decimal> price = grid.value(row, showsTrades ? "cjj" : "sj").optionalMoney();
        openWindow(window, arguments << (price ? price->plain() : QString()));
    };
}

void saveAsHtml(Menu& menu)
{
    Grid& grid = gridOf(menu);
    exportGrid(grid, {"导出收藏品数据", "HTML格式(*.htm)", {"htm", "html"}},
               [&] { return asHtml(grid.model(), grid.title()); });
}

void showDetails(Menu& menu)
{
    emit gridOf(menu).doubleClicked();
}

// clang-format off
void arrange(MenuItems& bar)
{
    itemAt(bar, "m_system").items.push_back(separator("m_0"));
    std::swap(itemAt(bar, "m_data/m_add"), itemAt(bar, "m_data/m_save"));
    MenuItems& data = itemAt(bar, "m_data").items;
    data.insert(data.begin(), {
        {"m_scpsale", "添加到我的交易明细(&L)...", "添加到我的交易明细...", opensForCurrentItem("w_scpsaleinput")},
        {"m_sjhq", "添加到市价行情管理(&H)...", "添加到市价行情管理...", opensForCurrentItem("w_sjhq")},
        separator("m_1913684354"),
    });
}

const MenuClass m_scpmenu("m_scpmenu", SheetBar{
    .subject = "收藏品管理",
    .commands = {
        .queryField = "sle_1",
        .success = Success::Silent,
        .deleteQuestion = {Answer::No},
        .afterDeleting = GridCommands::SaveSilently,
    },
    .moreData = {
        separator("m_1234"),
        MenuItem{"m_updsctype", "修改收藏品类别名称(&U)...", "批量修改收藏品类别名称", opens("w_updcptype")}
            .with(MenuItem::Hidden),
        {"m_import", "导入资料库(&I)...", "导入资料库...", opens("w_scpimp")},
        {"m_export", "导出资料库(&E)...", "导出并保存为资料库文件", opens("w_scpexp", {"我的收藏品"})},
        {"m_saveas", "另存为(&V)...", "当前数据另存为...", saveAsHtml},
        separator("m_-12315"),
        {"m_fujia", "收藏品附加信息(&F)...", "收藏品附加信息...", showDetails},
    },
    .wordings = {
        {.path = "m_data/m_delete", .help = "删除数据", .toolText = "删除,删除数据"},
        {.path = "m_print/m_cancelview", .help = "取消打印预览", .toolText = "取消预览,取消打印预览"},
        {.path = "m_print/m_-778", .name = "m_7901"},
    },
    .adjust = arrange,
});
// clang-format on

} // namespace

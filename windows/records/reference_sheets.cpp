// Books, manuscripts and materials.

#include "windows/common/record_sheet.h"
#include "windows/records/grids.h"

namespace {

using Description = RecordSheet::Description;
using enum RecordSheet::Query::Field;

// clang-format off
const Description books{
    .title = "图书管理",
    .icon = "bookmarks",
    .menu = "m_book2",
    .grid = &d_book,
    .gridTip = "点击工具栏上的增加记录按钮并输入您的新图书",
    .side = {.allEntry = "所有图书", .column = "btype", .tip = "单击这里选择一个分类"},
    .query = {
        .field = PlainList,
        .label = "查询条件",
        .tip = "可根据输入的书名、编号、日期或分类等等内容进行模糊查询",
        .initialText = "none",
    },
};

const Description manuscripts{
    .title = "稿件管理",
    .icon = "document-edit",
    .menu = "m_gj",
    .grid = &d_gj_ok,
    .gridTip = "点击工具栏上的增加记录按钮并输入您的新稿件",
    .side = {.allEntry = "所有作品", .column = "mname", .tip = "单击这里选择一个投往媒体名称"},
    .query = {.field = PlainList, .tip = "可根据输入的稿件名称、媒体名称、日期或笔名等等内容进行模糊查询"},
};

const Description materials{
    .title = "资料管理",
    .icon = "view-list-details",
    .menu = "w_ziliao",
    .grid = &d_ziliao,
    .gridTip = "下面的查询条件处可以输入摘要、题目等全部内容进行模糊查询",
    .query = {.field = Line, .tip = "可根据输入的摘要、题目等全部内容进行模糊查询", .emptiedAfterUse = true},
    .listsAllOnOpening = true,
};
// clang-format on

class w_zl : public RecordSheet {
public:
    w_zl() : RecordSheet(materials)
    {
        on(dw_1, &Grid::rowClicked, [this] { sle_1->setFocus(); });
        on(dw_1, &Grid::headingClicked, [this] { sle_1->setFocus(); });
    }
};

const WindowClass<RecordSheet> bookClass("w_book", books);
const WindowClass<RecordSheet> manuscriptClass("w_gj", manuscripts);
const WindowClass<w_zl> materialsClass("w_zl");

} // namespace

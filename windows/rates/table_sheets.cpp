// The sheets in which the interest, exchange and subsidy rates are kept.

#include "functions/settings.h"
#include "runtime/values/text.h"
#include "windows/common/record_sheet.h"
#include "windows/common/table_sheet.h"
#include "windows/rates/grids.h"
#include "windows/rates/tables.h"

namespace {

using enum RecordSheet::Query::Field;

const RecordSheet::Description interestRates{
    .title = "利率查询(年利率)",
    .icon = "ArrangeIcons!",
    .menu = "m_ratemenu",
    .grid = &d_rate,
    .gridTip = "点击工具栏上的增加记录按钮输入新的利率",
    .side = {.allEntry = "所有利率", .tip = "单击这里选择一个币种或储种", .name = "lb_1"},
    .query = {.field = PlainList, .tip = "可根据输入的币种、日期或储种进行模糊查询"},
    .listsAllOnOpening = true,
    .hasPopup = true,
};

class w_rate : public RecordSheet {
public:
    w_rate() : RecordSheet(interestRates) {}

private:
    /// In both lists the kinds of deposit come after everything else.
    void fillLists() override
    {
        const QStringList currencies = sqlca.distinct("rate", "bi");
        const QStringList kinds = sqlca.distinct("rate", "aptype");
        std::vector<ListBox::Entry> entries = sideEntries(currencies);
        std::ranges::transform(kinds, std::back_inserter(entries), groupEntry);
        m_sideList->setEntries(entries);
        ddlb_1->setEntries(gbk::sorted(currencies + sqlca.distinct("rate", "txdate")) + kinds);
    }
};

const RecordSheet::Description exchangeRates{
    .title = "外汇汇率(100外币兑换人民币)",
    .icon = "view-currency-list",
    .menu = "m_wh2",
    .grid = &d_wh,
    .gridTip = "双击这里计算外币兑换",
    .side = {.allEntry = "所有外币", .tip = "单击这里选择一个币种", .name = "lb_1"},
    .query = {.field = PlainList, .label = "查询条件", .tip = "可根据输入的币种、货币符号或日期进行模糊查询"},
    .listsAllOnOpening = true,
    .hasPopup = true,
};

class w_wh : public RecordSheet {
public:
    w_wh() : RecordSheet(exchangeRates)
    {
        auto* shl_1 = add<Link>("shl_1", "查询最新外汇牌价");
        shl_1->followAddress([] { return settings::bankRatesPage.checkedText().value_or(QString()); });
        addToQueryRow(shl_1);
        on(dw_1, &Grid::doubleClicked, [this] {
            if (dw_1->currentRow() >= 0)
                openWindow("w_change2", {dw_1->value(dw_1->currentRow(), "bi").text()});
        });
    }

private:
    void fillLists() override
    {
        const QStringList currencies = rates::foreignCurrencies(sqlca);
        m_sideList->setEntries(sideEntries(currencies));
        ddlb_1->setEntries(gbk::sorted(currencies + sqlca.distinct("wh", "hbfh")));
    }
};

const TableSheet::Description subsidyRates{
    .title = "保值贴补率",
    .icon = "ArrangeIcons!",
    .grid = &d_bzrate,
    .deleteQuestion = deleteRatesQuestion,
    .printTitle = "保值贴补率",
    .printQuestion = "确实要打印保值贴补率吗?",
};

const WindowClass<w_rate> interestClass("w_rate");
const WindowClass<w_wh> exchangeClass("w_wh");
const WindowClass<TableSheet> subsidyClass("w_bzrate", subsidyRates);

} // namespace

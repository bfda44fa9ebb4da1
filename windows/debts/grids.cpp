#include "windows/debts/grids.h"

#include "windows/common/chart_sheet.h"

using namespace columns;

// clang-format off
const GridDefinition d_zqmr{
    .title = "债务账户登记簿",
    .table = "zqmr",
    .columns = {
        text("actno", "账号"), text("juser", "债务人"), text("zqr", "债权人"), text("bi", "币别"),
        money("avbal", "尚欠本金"), money("ydlx", "尚欠利息"), text("hkflg", "状态"),
        day("jdate", "借款日"), whole("jkqx", "期限(月)"), day("iedate", "到期日"), rate("rete", "年利率(%)"),
        day("hkdate", "最近还款日"), money("hdbj", "最近还本"), money("hklx", "最近还息"),
        text("docnum", "单据编号"), text("tlrno", "经办人"),
    },
    .search = {"actno", "juser", "jdate"},
    .currency = "bi",
};

/// A repayment is stored without sign; it lowers what is owed.
const QString repaymentsNegative = "iif(zy in ('还本', '还息'), -txamt, txamt)";

const GridDefinition d_zqhtr{
    .title = "债务明细",
    .table = "zqhtr",
    .columns = {
        text("actno", "账号").wide(14), day("jdate", "日期"), text("jtime", "时间"), text("juser", "债务人").wide(10),
        text("zy", "摘要"), money("txamt", "发生额").as(repaymentsNegative).wide(14), money("avbal", "尚欠本息").wide(14),
        text("terno", "经办人").wide(10),
    },
    .where = "trim(actno, ' ') = trim(?1, ' ')",
};

namespace {

GridDefinition byDebtor(const QString& title, GridDefinition::Style style, const std::vector<GridColumn>& measures)
{
    return summaryByCurrency({.title = title, .style = style, .table = "zqmr", .columns = measures},
                             text("juser", "债务人").wide(14), "币别");
}

} // namespace

const GridDefinition d_zqtj =
    byDebtor("债权债务金额", GridDefinition::Bars, {money("avbal", "尚欠本金").as("sum(avbal)").totalled()});

const GridDefinition d_zqtj2 =
    byDebtor("债权债务笔数", GridDefinition::Bars, {whole("debts", "笔数").as("count(*)").totalled()});

const GridDefinition d_zqmr_avbal_sum = byDebtor("债权债务报表", GridDefinition::List, {
    whole("debts", "笔数").as("count(*)").totalled(),
    money("avbal", "尚欠本金").as("sum(avbal)").wide(16).totalled(),
    money("ydlx", "尚欠利息").as("sum(ydlx)").wide(16).totalled(),
    money("owed", "本息合计").as("ifnull(sum(avbal), 0) + ifnull(sum(ydlx), 0)").wide(16).totalled(),
});
// clang-format on

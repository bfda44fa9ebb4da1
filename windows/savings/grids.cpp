#include "windows/savings/grids.h"

#include "runtime/storage/database.h"
#include "windows/common/chart_sheet.h"
#include "windows/savings/statement.h"

using namespace columns;

// clang-format off
namespace {

const QString notClosed = "actcls is not '清户'";

GridColumn frozen()
{
    return coded("fznflg", "冻结标志", {{"0", "未冻结"}, {"1", "冻结"}});
}

GridColumn safeguard()
{
    return coded("pinflg", "密印标志", {{"0", "无标志"}, {"1", "取款密码"}, {"2", "印鉴"}, {"3", "指纹"}});
}

/// Empty while the account is open.
GridColumn atClosing(GridColumn column)
{
    const QString name = column.name;
    return std::move(column).as("case when actcls = '清户' then " + name + " end");
}

GridDefinition freezing(const QString& title, const QString& table)
{
    return {
        .title = title,
        .table = table,
        .columns = {
            text("obank", "开户银行").wide(20).readOnly(), text("actno", "账号").wide(20).readOnly(),
            text("name", "户名").wide(10).readOnly(), text("bi", "币种").readOnly(),
            money("avbal", "余额").wide(14).readOnly(), text("actcls", "账户状态").readOnly(), frozen().wide(12),
        },
        .where = notClosed,
        .editable = true,
        .currency = "bi",
    };
}

GridDefinition byBank(const QString& title, GridDefinition::Style style, const QString& table,
                      const std::vector<GridColumn>& measures)
{
    return summaryByCurrency({.title = title, .style = style, .table = table, .columns = measures, .where = notClosed},
                             text("obank", "开户银行").wide(24), "币种");
}

GridColumn balances()
{
    return money("avbal", "余额").as("sum(avbal)").wide(16).totalled();
}

GridColumn accounts()
{
    return whole("accounts", "户数").as("count(*)").totalled();
}

} // namespace

const GridDefinition d_pbmr{
    .title = "活期账户登记簿",
    .table = "pbmr",
    .columns = {
        text("obank", "开户银行"), text("actno", "账号"), text("name", "户名"), text("bi", "币种"),
        money("avbal", "余额"), text("actcls", "账户状态"), day("opdate", "开户日"), day("ltxdate", "最近交易日"),
        whole("dinum", "积数").amount(), frozen(), money("lockamt", "锁定金额"), text("docnum", "存折号/卡号"), safeguard(),
        text("certype", "证件种类"), text("cerno", "证件号码"), atClosing(day("clsdate", "清户日")),
        atClosing(money("clslx", "清户利息")), atClosing(money("lxtax", "利息税")), text("tlrno", "经办人"),
    },
    .currency = "bi",
};

const GridDefinition d_zzmr{
    .title = "整存整取账户登记簿",
    .table = "zzmr",
    .columns = {
        text("obank", "开户银行"), text("actno", "账号"), text("name", "户名"), text("bi", "币种"),
        money("avbal", "本金"), text("actcls", "账户状态"), text("prdcd", "存期(月)"), rate("rate", "年利率(%)"),
        day("opdate", "开户日"), day("isdate", "起息日"), day("iedate", "到期日"), frozen(), text("docnum", "存单号"),
        safeguard(), text("certype", "证件种类"), text("cerno", "证件号码"), atClosing(day("clsdate", "清户日")),
        atClosing(money("clslx", "清户利息")), money("bztx", "保值贴息"), atClosing(money("lxtax", "利息税")),
        text("tlrno", "经办人"),
    },
    .currency = "bi",
};

const GridDefinition d_pbfzn = freezing("活期账户冻结", "pbmr");
const GridDefinition d_zzfzn = freezing("整存整取账户冻结", "zzmr");

/// A posting's amount with a minus where it was drawn: `statement_amount(zy, txamt, avbal, dinum, isdate, txdate)`
/// over the postings of one bank's account number, in their order.
const RunningFunction statementAmount("statement_amount", [] {
    return [signs = savings::StatementSigns()](const Values& row) mutable -> Value {
        const savings::Posting posting{.entry = row.at(0).text(), .amount = row.at(1).money(),
                                       .valueDate = row.at(4).day(), .balance = row.at(2).money(),
                                       .product = row.at(3).integer()};
        return posting.amount * signs.next(posting, row.at(5).day());
    };
});

const QString signedAmount = "statement_amount(zy, txamt, avbal, dinum, isdate, txdate) "
                             "over (partition by obank, actno order by rowid rows unbounded preceding)";

const GridDefinition d_hqmx{
    .title = "活期明细",
    .table = "pbhtr",
    .columns = {
        day("txdate", "交易日期"), text("txtime", "时间"), text("zy", "摘要").wide(10), day("isdate", "起息日"),
        money("txamt", "发生额").as(signedAmount).wide(14), money("avbal", "余额").wide(14), whole("dinum", "积数").amount().wide(14),
        text("tlrno", "经办人").wide(10),
    },
    .where = "actno = ?1 and obank = ?2",
};

const GridDefinition d_zztj = byBank("整存整取存款统计", GridDefinition::Bars, "zzmr", {balances()});
const GridDefinition d_zztj2 = byBank("整存整取存款百分比", GridDefinition::Pie, "zzmr", {balances()});
const GridDefinition d_zztj3 = byBank("整存整取存款户数", GridDefinition::Bars, "zzmr", {accounts()});
const GridDefinition d_zz_avbal_sum = byBank("整存整取报表", GridDefinition::List, "zzmr", {accounts(), balances()});

const GridDefinition d_hqtj = byBank("活期存款统计", GridDefinition::Bars, "pbmr", {balances()});
const GridDefinition d_hqtj2 = byBank("活期存款百分比", GridDefinition::Pie, "pbmr", {balances()});
const GridDefinition d_hqtj3 = byBank("活期存款户数", GridDefinition::Bars, "pbmr", {accounts()});
const GridDefinition d_pb_avbal_sum = byBank("活期报表", GridDefinition::List, "pbmr", {accounts(), balances()});
// clang-format on

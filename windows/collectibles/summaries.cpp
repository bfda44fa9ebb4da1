// The summaries of the collection and of the trades.

#include "controls/buttons.h"
#include "controls/inputs.h"
#include "functions/setup.h"
#include "functions/windows.h"
#include "runtime/values/text.h"
#include "windows/collectibles/catalogue.h"
#include "windows/common/chart_sheet.h"

namespace {

using namespace columns;
using enum GridDefinition::Style;

const GridColumn category = columns::text("cptype", "类别").trimmed();

/// A chart of what is held, the largest group first. A chart by a detail counts the items that have it. The items
/// are added up by the group as stored, in one pass without sorting them, and only those few sums by the group
/// without its edge blanks.
GridDefinition held(const QString& title, GridDefinition::Style style, const GridColumn& group,
                    const GridColumn& measure, const QString& filter = {})
{
    const QString stored = group.name;
    const QString sums = QString("(select value ->> 0 as %1, value ->> 1 as %2 from json_each("
                                 "(select group_sums(%1, %2) from scp where num > 0%3)))")
                             .arg(stored, measure.name, filter.isEmpty() ? "" : " and " + filter);
    return {.title = title,
            .style = style,
            .table = sums,
            .columns = {group, measure},
            .groupBy = "1",
            .orderBy = "2 desc",
            .chart = {group.name, measure.name}};
}

/// A chart of the trades of some types, by category. Buys and sales are never added together.
GridDefinition traded(const QString& title, GridDefinition::Style style, const GridColumn& measure,
                      const QString& types)
{
    return {.title = title,
            .style = style,
            .table = "scpsale",
            .columns = {category, measure, text("saletype", "交易类型").trimmed()},
            .where = "trim(saletype) in (" + types + ")",
            .groupBy = "1, 3",
            .orderBy = "saletype collate pinyin, 2 desc",
            .chart = {"cptype", measure.name, "saletype"}};
}

/// A detail typed in by hand, grouped as it shows: without the blanks at its ends. One of blanks alone is not given.
GridColumn detail(const QString& name, const QString& heading)
{
    return text(name, heading).trimmed();
}

QString hasDetail(const GridColumn& detail)
{
    return detail.expression + " <> ''";
}

GridColumn sumOf(GridColumn column)
{
    const QString sum = "sum(" + column.name + ")";
    return std::move(column).as(sum).totalled();
}

// clang-format off
const GridColumn edition = detail("ban", "版别");
const GridColumn perforation = detail("nd", "齿孔");
const GridColumn stampSize = detail("cpsize", "票幅");
const GridColumn coinSize = detail("coinsize", "钱币尺寸");
const GridColumn country = detail("gj", "国家/地区");
const GridColumn designer = detail("zz", "设计者");

/// The stored products that the sheet brings up to date as it opens.
const QStringList refreshedSums{"sjsum", "jinsum", "cpfxjsum", "cpmzsum", "cjjsum"};

const GridColumn quantity = sumOf(whole("num", "数量"));
const GridColumn marketValue = sumOf(money("sjsum", "市价(元)"));
const GridColumn purchaseValue = sumOf(money("jinsum", "购买价(元)"));
const GridColumn issueValue = sumOf(money("cpfxjsum", "发行价(元)"));
const GridColumn faceValue = sumOf(money("cpmzsum", "面值(元)"));
const GridColumn tradeAmount = sumOf(money("cjjsum", "成交金额(元)"));

const GridDefinition
    d_scp_sj        = held("收藏品市价",           Bars, category,    marketValue),
    d_scp_sj2       = held("收藏品市价百分比",     Pie,  category,    marketValue),
    d_scp_sl        = held("收藏品数量",           Bars, category,    quantity),
    d_scp_sl2       = held("收藏品数量百分比",     Pie,  category,    quantity),
    d_scp_jin       = held("收藏品购买价",         Bars, category,    purchaseValue),
    d_scp_jin2      = held("收藏品购买价百分比",   Pie,  category,    purchaseValue),
    d_scp_cpfxj     = held("收藏品发行价",         Bars, category,    issueValue),
    d_scp_cpfxj2    = held("收藏品发行价百分比",   Pie,  category,    issueValue),
    d_scp_cpmz      = held("收藏品面值",           Bars, category,    faceValue),
    d_scp_cpmz2     = held("收藏品面值百分比",     Pie,  category,    faceValue),
    d_scpban        = held("收藏品版别",           Bars, edition,     quantity, hasDetail(edition)),
    d_stamp_nd      = held("按邮票齿孔统计",       Bars, perforation, quantity, hasDetail(perforation)),
    d_stamp_nd2     = held("按邮票齿孔百分比统计", Pie,  perforation, quantity, hasDetail(perforation)),
    d_stamp_cpsize  = held("按邮票票幅统计",       Bars, stampSize,   quantity, hasDetail(stampSize)),
    d_stamp_cpsize2 = held("按邮票票幅百分比统计", Pie,  stampSize,   quantity, hasDetail(stampSize)),
    d_coin_cpsize   = held("按钱币尺寸统计",       Bars, coinSize,    quantity, hasDetail(coinSize)),
    d_coin_cpsize2  = held("按钱币尺寸百分比统计", Pie,  coinSize,    quantity, hasDetail(coinSize)),
    d_scpgj         = held("按发行国家/地区统计",  Bars, country,     quantity, hasDetail(country)),
    d_scpzz2        = held("按设计者统计",         Bars, designer,    quantity, hasDetail(designer)),
    d_scpms         = held("按全套枚数统计",       Bars, text("ms", "全套枚数").as("ms || '枚'"), quantity, "ms is not null"),
    d_scpsalein2    = traded("买进收藏品数量统计",   Bars, quantity,    "'买进'"),
    d_scpsaleout2   = traded("卖出收藏品数量统计",   Bars, quantity,    "'卖出'"),
    d_scpsale_cjj   = traded("买卖收藏品金额统计",   Bars, tradeAmount, "'买进', '卖出'"),
    d_scpsale_cjj2  = traded("买卖收藏品金额百分比", Pie,  tradeAmount, "'买进', '卖出'");

/// Takes a kind.
const GridDefinition d_scpfxl{
    .title = "按发行量统计",
    .style = Bars,
    .table = "scp",
    .columns = {text("item", "收藏品").as("trim(printf('%s %s', trim(bh), trim(scname)))"),
                whole("fxl", "发行量").as("max(fxl)")},
    .where = "trim(cpzl) = trim(?1) and fxl is not null",
    .groupBy = "1",
    .orderBy = "2 desc",
    .chart = {"item", "fxl"},
};

const GridDefinition d_scpsale_report2{
    .title = "买卖收藏品报表",
    .table = "scpsale",
    .columns = {
        text("saletype", "交易类型").trimmed().wide(12), text("cpzl", "种类").trimmed(), category,
        text("bh", "编号").trimmed(), text("scname", "名称").trimmed(),
        quantity, tradeAmount, sumOf(money("yf", "邮费")), sumOf(money("zf", "杂费")), sumOf(money("tax", "税费")),
    },
    // By the trimmed keys, which the names of the table's columns would not be.
    .groupBy = "1, 2, 3, 4, 5",
    .orderBy = "saletype collate pinyin, cpzl collate pinyin, cptype collate pinyin, bh",
    .totalsBy = "saletype",
};

const std::vector summaries{
    &d_scp_sj, &d_scp_sj2, &d_scp_sl, &d_scp_sl2, &d_scp_jin, &d_scp_jin2, &d_scp_cpfxj, &d_scp_cpfxj2, &d_scp_cpmz,
    &d_scp_cpmz2, &d_scpban, &d_stamp_nd, &d_stamp_nd2, &d_stamp_cpsize, &d_stamp_cpsize2, &d_coin_cpsize,
    &d_coin_cpsize2, &d_scpgj, &d_scpzz2, &d_scpms, &d_scpfxl, &d_scpsalein2, &d_scpsaleout2, &d_scpsale_cjj,
    &d_scpsale_cjj2, &d_scpsale_report2,
};
// clang-format on

class w_huizong : public ChartSheet {
public:
    w_huizong() : ChartSheet({"收藏品汇总图表", "m_huizong", summaries}) {}

private:
    void opened(const Arguments& arguments) override
    {
        f_scpsale();
        collectibles::addDetailColumns(sqlca);
        const BusyPointer busy;
        m_sumsAreCurrent = collectibles::refreshSums(sqlca);
        ChartSheet::opened(arguments);
    }

    void retrieve() override
    {
        // Said before the rows come, so that a chart is drawn once, with its title.
        if (!m_sumsAreCurrent)
            sayNotRefreshed();
        if (&dw_1->definition() == &d_scpfxl)
            openWindow("w_scpfxl");
        else
            dw_1->retrieve();
    }

    /// Where the person reads the amounts, on the screen and on paper: a chart's title, which a list does not show,
    /// and the heading of each amount of a list.
    void sayNotRefreshed()
    {
        const QString note = "(金额未能更新)";
        dw_1->setTitle(dw_1->title() + note);
        if (dw_1->definition().isChart())
            return;
        for (const GridColumn& column : dw_1->definition().columns)
            if (refreshedSums.contains(column.name))
                dw_1->setHeading(column.name, column.heading + note);
    }

    bool m_sumsAreCurrent = false;
};

/// Asks for the kind whose quantities issued are to be drawn.
class w_scpfxl : public Window {
public:
    w_scpfxl() : Window(Modal, "按发行量统计")
    {
        auto* cb_1 = add<uo_commandbutton>("cb_1", "确定(&O)");
        auto* cb_2 = add<uo_cb_cancel>("cb_2");
        cb_2->setText("取消(&X)");
        layOut(Row{growing(Group(group("gb_1", "请选择"), ddlb_1)), Column{cb_1, cb_2}});
        ddlb_1->setCharacters(nameCharacters);
        setDefaultButton(cb_1);
        onClick(cb_1, [this] {
            if (Window* sheet = findWindow("w_huizong"))
                sheet->control<Grid>("dw_1")->retrieve({ddlb_1->text()});
            close();
        });
    }

private:
    void opened(const Arguments&) override
    {
        f_centerwin(this);
        const QStringList kinds = sqlca.select("select distinct trim(cpzl) from scp where num > 0").texts();
        ddlb_1->setEntries(gbk::sorted(kinds));
        ddlb_1->setText(kinds.value(kinds.size() - 1));
    }

    uo_ddlb* ddlb_1 = add<uo_ddlb>("ddlb_1", DropDown::PickedOnly);
};

const WindowClass<w_huizong> sheetClass("w_huizong");
const WindowClass<w_scpfxl> kindClass("w_scpfxl");

} // namespace

#include "tests/support/chart_keys.h"
#include "tests/windows/collectibles/collectibles.h"

#include <QBarCategoryAxis>
#include <QChartView>
#include <QPieSeries>
#include <QTreeWidget>
#include <QValueAxis>

namespace {

void addQuote(const QString& kind, const QString& number, const QString& day, const Decimal& price)
{
    ASSERT_TRUE(sqlca.insert(
        "scphtr", {{"cpzl", kind}, {"cptype", "J"}, {"bh", number}, {"scname", "名"}, {"sjdate", day}, {"sj", price}}));
}

TEST_F(Collectibles, TheSummariesCountOnlyWhatIsHeldAndKeepBuysAndSalesApart)
{
    addThreeItems();
    sql("update scp set sjsum = 70000, cpfxj = sj, cpmz = sj, ban = '影写', nd = '11.5', cpsize = '26×31', "
        "coinsize = '30', gj = '中国', zz = '某', ms = 1, fxl = 500 + num");
    sql("alter table scpsale drop cjjsum");
    for (const char* type : {"买进", "买进", "卖出", "借出"})
        put("scpsale", {{"cptype", "T票"}, {"saletype", type}, {"num", 2}, {"cjj", 10.01_d}});

    const Driver w = open("w_huizong");
    EXPECT_EQ(w.rows({"cptype", "sjsum"}), Texts({"T票|3,601.00", "纪念币|450.00"}));
    EXPECT_EQ(stored("select sjsum from scp where bh = 'J94'"), Texts{"7.00"});

    ASSERT_EQ(w.entries("plb_1").size(), 26);
    for (const QString& summary : w.entries("plb_1")) {
        w.pick("plb_1", summary);
        if (isOpen("w_scpfxl")) {
            EXPECT_EQ(w.grid().rowCount(), 0);
            window("w_scpfxl").pick("ddlb_1", "邮票");
            window("w_scpfxl").click("cb_1");
            EXPECT_EQ(w.rows({"item", "fxl"}), Texts({"T46 庚申年|502", "J94 梅兰芳|500"}));
        }
        EXPECT_GT(w.grid().rowCount(), 0) << summary.toStdString();
    }
    w.pick("plb_1", "买卖收藏品金额统计");
    EXPECT_EQ(w.rows({"saletype", "cjjsum"}), Texts({"买进|40.04", "卖出|20.02"}));

    w.close();
    failWrites("scp", "update");
    EXPECT_EQ(open("w_huizong").grid().title(), "收藏品市价") << "unchanged sums are not written again";
    window("w_huizong").close();
    heal();
    sql("update scp set sj = 1");
    failCommits();
    EXPECT_EQ(open("w_huizong").grid().title(), "收藏品市价(金额未能更新)");
    heal();
}

TEST_F(Collectibles, AChartByADetailCountsTheItemsThatHaveIt)
{
    addThreeItems();
    sql("update scp set ban = '影写', nd = '11.5', cpsize = '26×31', coinsize = '30', gj = '中国', zz = '某', ms = 1 "
        "where bh = 'T46'");
    sql("update scp set ban = '', nd = '', cpsize = '', coinsize = '', gj = '', zz = '' where bh = 'JN1'");
    // A detail is grouped as it shows, without the blanks at its ends, and one of blanks alone is not given.
    addItem("邮票", "T票", "T47", "童话", 4);
    addItem("邮票", "T票", "T48", "熊猫", 5);
    sql("update scp set ban = ' 影写 ', nd = '11.5 ', cpsize = ' 26×31', coinsize = '30  ', gj = ' 中国', zz = '某 ' "
        "where bh = 'T47'");
    sql("update scp set ban = '   ', nd = ' ', cpsize = '  ', coinsize = ' ', gj = '   ', zz = ' ' where bh = 'T48'");
    const Driver w = open("w_huizong");
    for (const auto& [entry, detail, group] : std::vector<std::tuple<QString, QString, QString>>{
             {"收藏品版别", "ban", "影写"},
             {"按邮票齿孔统计", "nd", "11.5"},
             {"按邮票票幅统计", "cpsize", "26×31"},
             {"按钱币尺寸统计", "coinsize", "30"},
             {"按发行国家/地区统计", "gj", "中国"},
             {"按设计者统计", "zz", "某"},
             {"按全套枚数统计", "ms", "1枚"},
         }) {
        w.pick("plb_1", entry);
        EXPECT_EQ(w.rows({detail, "num"}), Texts{group + (detail == "ms" ? "|2" : "|6")}) << entry.toStdString();
    }
}

TEST_F(Collectibles, EveryItemOfALargeCollectionIsNamedWholeBesideItsBar)
{
    for (int item = 1; item <= 60; ++item)
        addItem("邮票", "T票", QString("T%1").arg(item),
                QString("第%1号 庚申年特种邮票（1枚全）带厂铭四方连").arg(item), 1);
    sql("update scp set fxl = 1000 * rowid");

    const Driver w = open("w_huizong");
    w->resize(1100, 600);
    w.pick("plb_1", "按发行量统计");
    window("w_scpfxl").click("cb_1");
    const QList<QChartView*> charts = w.grid().findChildren<QChartView*>();
    ASSERT_EQ(charts.size(), 1);
    const QChart& chart = *charts[0]->chart();
    auto* names = qobject_cast<QBarCategoryAxis*>(chart.axes(Qt::Vertical).value(0));
    ASSERT_TRUE(names);
    EXPECT_EQ(names->count(), 60);
    EXPECT_EQ(names->categories().last(), "T60 第60号 庚申年特种邮票（1枚全）带厂铭四方连") << "the largest at the top";
    EXPECT_GE(chart.plotArea().height() / 60, charts[0]->fontMetrics().height() * 1.5);
}

TEST_F(Collectibles, TheTradeChartsNameBuyingAndSellingEachInOneColour)
{
    for (const auto& [category, type] : {std::pair("T票", "买进"), {"T票", "卖出"}, {"纪念币", "买进"}})
        put("scpsale", {{"cptype", category}, {"saletype", type}, {"num", 2}, {"cjj", 10}});
    const Driver w = open("w_huizong");
    w->resize(1100, 700);
    std::map<QString, QColor> colours;
    for (const QString entry :
         {"卖出收藏品数量统计", "买卖收藏品金额统计", "买进收藏品数量统计", "卖出收藏品数量统计"}) {
        w.pick("plb_1", entry);
        auto* chart = w.grid().findChild<QChartView*>();
        ASSERT_TRUE(chart);
        const ChartKeys keys = keysOf(*chart);
        EXPECT_EQ(keys.colours.size(), entry.startsWith("买卖") ? 2 : 1) << entry.toStdString();
        for (const auto& [name, colour] : keys.colours) {
            EXPECT_EQ(keys.markers.contains(name) ? keys.markers.at(name).size() : 0, 1) << name.toStdString();
            EXPECT_EQ(colours.try_emplace(name, colour).first->second, colour) << entry.toStdString();
        }
    }
    EXPECT_NE(colours.at("买进"), colours.at("卖出"));
}

/// The groups that each pie of the window names, in their order.
std::vector<Texts> pieNames(const Driver& w)
{
    std::vector<Texts> pies;
    for (const QChartView* chart : w.grid().findChildren<QChartView*>())
        if (const auto* pie = qobject_cast<QPieSeries*>(chart->chart()->series().value(0))) {
            Texts& names = pies.emplace_back();
            for (const QPieSlice* slice : pie->slices())
                names << slice->objectName();
        }
    return pies;
}

TEST_F(Collectibles, EachPieNamesItsOwnLargestGroupsAndEveryGroupItHasRoomFor)
{
    // Sales in an order of their own; 极限片 is only bought.
    const std::vector<std::tuple<QString, int, int>> trades{
        {"编年邮票", 900, 3}, {"纪念币", 800, 10},  {"极限片", 700, 0},   {"英国", 600, 3},    {"古钱币", 500, 4},
        {"总公司封", 400, 9}, {"流通纸币", 300, 8}, {"纪特邮票", 250, 7}, {"小型张", 200, 6},  {"明信片", 150, 5},
        {"首日封", 120, 2},   {"邮资封", 100, 2},   {"金银币", 90, 1},    {"外国邮票", 80, 1},
    };
    for (const auto& [category, bought, sold] : trades) {
        put("scpsale", {{"cptype", category}, {"saletype", "买进"}, {"num", 1}, {"cjj", bought}});
        if (sold > 0)
            put("scpsale", {{"cptype", category}, {"saletype", "卖出"}, {"num", 1}, {"cjj", sold}});
        addItem("邮票", category, category, category, 1, 0, bought);
    }
    const Driver w = open("w_huizong");
    w->resize(1100, 700);
    w.pick("plb_1", "买卖收藏品金额百分比");
    std::vector<Texts> pies = pieNames(w);
    ASSERT_EQ(pies.size(), 2);
    EXPECT_EQ(pies[0].mid(0, 3), Texts({"编年邮票", "纪念币", "极限片"}));
    EXPECT_EQ(pies[1].mid(0, 4), Texts({"纪念币", "总公司封", "流通纸币", "纪特邮票"})) << "the sales' own order";
    EXPECT_FALSE(pies[1].contains("极限片"));
    for (const Texts& names : pies)
        if (names.last().startsWith("其他")) {
            EXPECT_EQ(names.last(),
                      QString("其他 (%1项)").arg(&names == &pies[0] ? 15 - names.size() : 14 - names.size()));
        }

    // Fourteen groups have room beside a pie of this size.
    w.pick("plb_1", "收藏品市价百分比");
    pies = pieNames(w);
    ASSERT_EQ(pies.size(), 1);
    EXPECT_EQ(pies[0].size(), 14);
    EXPECT_FALSE(pies[0].join("").contains("其他"));
}

TEST_F(Collectibles, ThePriceHistoryOfOneQuoteSpansRoundStepsAroundIt)
{
    for (const Decimal& price : {35_d, 12'500_d, 0.08_d, 1'000'000_d}) {
        sql("delete from scphtr");
        addQuote("邮票", "A", "20030301", price);
        const Driver w = open("w_sjhqfx");
        auto* chart = w.grid().findChild<QChartView*>();
        ASSERT_TRUE(chart);
        const auto* values = qobject_cast<QValueAxis*>(chart->chart()->axes(Qt::Vertical).value(0));
        ASSERT_TRUE(values);
        const double step = (values->max() - values->min()) / (values->tickCount() - 1);
        const double value = price.toDouble();
        EXPECT_LE(values->min(), value * 0.95) << value;
        EXPECT_GE(values->max(), value * 1.05) << value;
        EXPECT_GE(step, value / 50) << value;
        w.close();
    }
}

TEST_F(Collectibles, ThePriceHistoryDrawsANumberWhateverItsKind)
{
    addQuote("邮票", "B", "20030301", 12);
    addQuote("邮票", "A", "20030201", 11);
    addQuote("钱币", "A", "20030101", 10);

    Driver w = open("w_sjhqfx");
    EXPECT_EQ(w->windowTitle(), "市场价格行情分析:(J) A: 名");
    EXPECT_EQ(w.rows({"item", "sj"}), Texts({"钱币 J 名|10.00", "邮票 J 名|11.00"}));
    w.pick("ddlb_1", "钱币");
    w.close();
    w = open("w_sjhqfx");
    EXPECT_EQ(w->windowTitle(), "市场价格行情分析:() : ");
    EXPECT_EQ(w.entries("plb_1"), Texts{"  A"});
    EXPECT_EQ(w.grid().rowCount(), 0);

    const Driver tree = open("w_sjhqfx2");
    EXPECT_EQ(tree->windowTitle(), "市场价格行情分析");
    auto* tv_1 = tree->control<QTreeWidget>("tv_1");
    tv_1->setCurrentItem(tv_1->topLevelItem(1)->child(1));
    EXPECT_EQ(tree->windowTitle(), "市场价格行情分析:(J) B: 名");
    tv_1->setCurrentItem(tv_1->topLevelItem(0));
    EXPECT_EQ(tree->windowTitle(), "市场价格行情分析:() : ");
    EXPECT_EQ(tree.rows({"sj"}), Texts{"12.00"});
}

} // namespace

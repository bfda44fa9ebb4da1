#include "tests/support/chart_keys.h"
#include "tests/windows/collectibles/collectibles.h"

#include <QBarCategoryAxis>
#include <QChartView>
#include <QPieSeries>
#include <QProcess>
#include <QTreeWidget>
#include <QValueAxis>

namespace {

std::vector<Texts> pieNames(const Driver& w);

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

TEST_F(Collectibles, EverySummaryWhoseAmountsCouldNotBeBroughtUpToDateSaysSoOnTheScreenAndOnPaper)
{
    addThreeItems();
    sql("update scp set fxl = 500");
    put("scpsale", {{"cpzl", "邮票"},
                    {"cptype", "T票"},
                    {"bh", "T46"},
                    {"scname", "庚申年"},
                    {"saletype", "卖出"},
                    {"num", 4},
                    {"cjj", 6574.27_d}});
    open("w_huizong").close();
    sql("update scpsale set cjj = 65752700");
    const QString note = "(金额未能更新)";
    const auto reportHeading = [](const Driver& w) {
        const GridModel& report = w.grid().model();
        return report.headerData(report.definition().indexOf("cjjsum"), Qt::Horizontal, Qt::DisplayRole).toString();
    };

    failCommits();
    const Driver w = open("w_huizong");
    heal();
    for (const QString& summary : w.entries("plb_1")) {
        w.pick("plb_1", summary);
        if (isOpen("w_scpfxl"))
            window("w_scpfxl").click("cb_1");
        EXPECT_EQ(w.grid().title(), summary + note);
    }
    EXPECT_EQ(w.rows({"saletype", "cjjsum"}), Texts{"卖出|26,297.08"});
    EXPECT_EQ(reportHeading(w), "成交金额(元)" + note);

    const QString file = scratch("report.pdf");
    answerFile(file);
    ASSERT_TRUE(w.grid().print());
    QProcess reader;
    reader.start("pdftotext", {file, "-"});
    ASSERT_TRUE(reader.waitForFinished());
    const QString paper = QString(reader.readAll()).remove(QRegularExpression("\\s"));
    EXPECT_TRUE(paper.contains("买卖收藏品报表" + note)) << paper.toStdString();
    EXPECT_TRUE(paper.contains("成交金额(元)" + note)) << paper.toStdString();

    w.close();
    const Driver again = open("w_huizong");
    again.pick("plb_1", "买卖收藏品报表");
    EXPECT_EQ(again.grid().title(), "买卖收藏品报表");
    EXPECT_EQ(reportHeading(again), "成交金额(元)");
    EXPECT_EQ(again.rows({"saletype", "cjjsum"}), Texts{"卖出|26,301.08"});
}

TEST_F(Collectibles, ASumTooLargeToBeHeldExactlyIsNeverStoredAsAFloatingPointNumber)
{
    // The largest price that a whole number of ten-thousandths holds, twice, and one that fits.
    addItem("邮票", "T票", "T46", "庚申年", 2, 0, Decimal::parse(QString("900000000000000")).value());
    addItem("邮票", "J票", "J94", "梅兰芳", 1, 0, Decimal::parse(QString("900000000000000")).value());
    put("scpsale", {{"cptype", "T票"}, {"saletype", "卖出"}, {"num", 1}, {"cjj", 10_d}});
    const Driver w = open("w_huizong");
    EXPECT_EQ(w.grid().title(), "收藏品市价(金额未能更新)");
    EXPECT_EQ(stored("select count(*) from scp where typeof(sjsum) = 'real'"), Texts{"0"});
    EXPECT_EQ(stored("select count(*) from scpsale where cjjsum is not null"), Texts{"0"}) << "nothing written";
    for (const QString& row : w.rows({"sjsum"}))
        EXPECT_FALSE(row.contains(u'.') && row.section(u'.', 1).size() > 2) << row.toStdString();
    w.close();

    sql("update scp set num = 1, sj = iif(bh = 'J94', 10000, sj)");
    const Driver again = open("w_huizong");
    EXPECT_EQ(again.grid().title(), "收藏品市价");
    EXPECT_EQ(again.rows({"cptype", "sjsum"}), Texts({"T票|900,000,000,000,000.00", "J票|1.00"}));
    again.close();

    // A floating-point sum that an earlier version stored, equal to its product, is no amount either.
    sql("update scp set num = 2, sjsum = sj * 2 where bh = 'T46'");
    ASSERT_EQ(stored("select typeof(sjsum) from scp where bh = 'T46'"), Texts{"real"});
    EXPECT_EQ(open("w_huizong").grid().title(), "收藏品市价(金额未能更新)");
    window("w_huizong").close();

    // Nor is a price of a part of a ten-thousandth, or a trade of a part of a piece.
    sql("update scp set num = 1, sjsum = null where bh = 'T46'");
    for (const char* fault : {"update scp set jin = 0.5 where bh = 'J94'", "update scpsale set num = 1.5"}) {
        const QString undo =
            QString(fault).contains("scpsale") ? "update scpsale set num = 1" : "update scp set jin = 0";
        sql(fault);
        EXPECT_EQ(open("w_huizong").grid().title(), "收藏品市价(金额未能更新)") << fault;
        window("w_huizong").close();
        EXPECT_EQ(stored("select count(*) from scp where sjsum is null"), Texts{"1"}) << "nothing written";
        sql(undo);
    }
    EXPECT_EQ(open("w_huizong").grid().title(), "收藏品市价");
}

TEST_F(Collectibles, TheSummariesGroupEveryKeyWithoutTheBlanksAtItsEnds)
{
    addItem("邮票", "生肖邮票", "T46", "庚申年", 2, 0, 100);
    addItem("邮票", "生肖邮票 ", "T47", "童话", 3, 0, 10);
    addItem(" 邮票", " 生肖邮票", "T48", "熊猫", 1, 0, 1);
    sql("update scp set fxl = 100 * rowid");
    for (const auto& [kind, category, number, name, type] :
         std::vector<std::tuple<QString, QString, QString, QString, QString>>{
             {"邮票", "生肖邮票", "T46", "庚申年", "卖出"},
             {"邮票 ", "生肖邮票 ", "T46 ", " 庚申年", "卖出 "},
             {" 邮票", "生肖邮票", " T46", "庚申年 ", " 卖出"},
             {"邮票", " 生肖邮票", "T46", "庚申年", "买进 "},
         })
        put("scpsale", {{"cpzl", kind},
                        {"cptype", category},
                        {"bh", number},
                        {"scname", name},
                        {"saletype", type},
                        {"num", 1},
                        {"cjj", 10_d}});

    const Driver w = open("w_huizong");
    w->resize(1100, 700);
    const std::pair<QString, Texts> summaries[]{
        {"收藏品市价", {"生肖邮票|231.00"}},
        {"收藏品数量百分比", {"生肖邮票|6"}},
        {"卖出收藏品数量统计", {"生肖邮票|3|卖出"}},
        {"买卖收藏品金额统计", {"生肖邮票|10.00|买进", "生肖邮票|30.00|卖出"}},
        {"买卖收藏品报表", {"买进|邮票|生肖邮票|T46|庚申年|1|10.00", "卖出|邮票|生肖邮票|T46|庚申年|3|30.00"}},
    };
    for (const auto& [summary, rows] : summaries) {
        w.pick("plb_1", summary);
        const GridDefinition& shown = w.grid().definition();
        QStringList columns;
        for (int index = 0; index < std::min<int>(int(shown.columns.size()), summary.endsWith("报表") ? 7 : 3); ++index)
            columns << shown.columns[index].name;
        EXPECT_EQ(w.rows(columns), rows) << summary.toStdString();
    }
    Texts totals;
    for (const QStringList& line : w.grid().model().totals())
        totals << line.first();
    EXPECT_EQ(totals, Texts({"合计 买进", "合计 卖出"}));

    w.pick("plb_1", "收藏品市价百分比");
    EXPECT_EQ(pieNames(w), std::vector<Texts>{{"生肖邮票"}});
    w.pick("plb_1", "按发行量统计");
    window("w_scpfxl").click("cb_1");
    EXPECT_EQ(w.rows({"item"}), Texts({"T48 熊猫", "T47 童话", "T46 庚申年"}));
}

TEST_F(Collectibles, TheTradesReportSortsEveryColumnAcrossItsKindsOfTrade)
{
    const std::tuple<const char*, const char*, int, Decimal> trades[]{{"买进", "T1", 5, 10}, {"买进", "T2", 1, 900},
                                                                      {"卖出", "T3", 9, 2},  {"卖出", "T4", 2, 300},
                                                                      {"借出", "T5", 4, 50}, {"借出", "T6", 7, 1}};
    for (const auto& [type, number, count, price] : trades)
        put("scpsale", {{"cptype", "T票"}, {"bh", number}, {"saletype", type}, {"num", count}, {"cjj", price}});
    const Driver w = open("w_huizong");
    w.pick("plb_1", "买卖收藏品报表");
    // All in yuan: kinds of trade keep no amounts apart, as currencies do.
    for (const char* column : {"num", "cjjsum", "yf"}) {
        for (const bool ascending : {true, false}) {
            w.clickHeading(column);
            std::vector<Decimal> numbers;
            for (QString shown : w.rows({column}))
                numbers.push_back(Decimal::parse(shown.remove(u',')).value_or(0));
            if (!ascending)
                std::ranges::reverse(numbers);
            EXPECT_TRUE(std::ranges::is_sorted(numbers)) << column << (ascending ? " ascending" : " descending");
        }
    }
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

TEST_F(Collectibles, ACategoryKeepsItsColourInEveryPie)
{
    // Each pie ranks the categories in an order of its own.
    const std::tuple<QString, int, int, int> items[]{
        {"鍾錶", 1, 900, 1}, {"纪念币", 9, 10, 500}, {"编年邮票", 5, 300, 20}, {"小型张", 3, 50, 100}};
    for (int number = 0; const auto& [category, held, price, bought] : items)
        addItem("邮票", category, QString("T%1").arg(++number), category, held, Decimal(bought), Decimal(price));
    const Driver w = open("w_huizong");
    w->resize(1100, 700);
    std::map<QString, QColor> colours;
    for (const QString entry : {"收藏品市价百分比", "收藏品数量百分比", "收藏品购买价百分比", "收藏品市价百分比"}) {
        w.pick("plb_1", entry);
        const auto* chart = w.grid().findChild<QChartView*>();
        ASSERT_TRUE(chart);
        const auto* pie = qobject_cast<QPieSeries*>(chart->chart()->series().value(0));
        ASSERT_TRUE(pie);
        ASSERT_EQ(pie->slices().size(), 4) << entry.toStdString();
        for (QPieSlice* slice : pie->slices())
            EXPECT_EQ(colours.try_emplace(slice->objectName(), slice->color()).first->second, slice->color())
                << entry.toStdString() << " " << slice->objectName().toStdString();
    }
    std::set<QRgb> different;
    for (const auto& [category, colour] : colours)
        different.insert(colour.rgb());
    EXPECT_EQ(different.size(), 4);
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

#include "controls/datagrid.h"
#include "runtime/grid/cells.h"
#include "runtime/grid/chart.h"
#include "runtime/grid/chart_data.h"
#include "runtime/grid/list_view.h"
#include "runtime/grid/pages.h"
#include "runtime/grid/preview.h"
#include "runtime/grid/printing.h"
#include "runtime/grid/text_files.h"
#include "runtime/shell/frame.h"
#include "runtime/values/text.h"
#include "tests/support/characters.h"
#include "tests/support/chart_keys.h"
#include "tests/support/fixture.h"
#include "tests/support/plot_watch.h"

#include <QBarCategoryAxis>
#include <QChartView>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QPieSeries>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QValueAxis>
#include <QtTest/QTest>
#include <deque>
#include <ranges>
#include <set>

namespace {

using namespace columns;

const std::vector<GridColumn> stockColumns{text("name", "名称"), text("unit", "币种"),
                                           money("price", "价格").totalled(), whole("count", "数量"),
                                           day("bought", "日期")};
const GridDefinition d_list{.title = "库存",
                            .table = "stock",
                            .columns = stockColumns,
                            .editable = true,
                            .totalsBy = "unit",
                            .currency = "unit"};
const GridDefinition d_form{.style = GridDefinition::Form, .table = "stock", .columns = stockColumns, .editable = true};
const GridDefinition d_few{.table = "stock", .columns = stockColumns, .where = "count < ?1", .editable = true};

GridDefinition chart(GridDefinition::Style style, const QString& category)
{
    return {.title = "图表",
            .style = style,
            .table = "stock",
            .columns = stockColumns,
            .chart = {category, "price", "unit"}};
}

const GridDefinition charts[]{chart(GridDefinition::Bars, "name"), chart(GridDefinition::Pie, "name"),
                              chart(GridDefinition::Lines, "bought")};

/// Of the largest price of each name, which does not add up.
const GridDefinition d_largest = [] {
    GridDefinition definition = chart(GridDefinition::Bars, "name");
    definition.columns[2].isTotalled = false;
    return definition;
}();

/// The names along the bars of each chart that a view holds, and the room that each name has, in lines of text.
std::vector<std::pair<QStringList, double>> barsIn(const QWidget& view)
{
    std::vector<std::pair<QStringList, double>> bars;
    QList<QChartView*> charts = view.findChildren<QChartView*>();
    if (auto* itself = qobject_cast<QChartView*>(const_cast<QWidget*>(&view)))
        charts.prepend(itself);
    for (const QChartView* chart : charts)
        for (QAbstractAxis* axis : chart->chart()->axes())
            if (auto* names = qobject_cast<QBarCategoryAxis*>(axis))
                bars.emplace_back(names->categories(),
                                  chart->chart()->plotArea().height() / names->count() / chart->fontMetrics().height());
    return bars;
}

struct w_grid : Window {
    w_grid() : Window(Sheet, "库存") { layOut(add<uo_datagrid>("dw_1", d_list)); }
};

const WindowClass<w_grid> windowClass("w_grid");

class GridViews : public Fixture {
protected:
    /// Item n costs n yuan; every tenth is in dollars.
    static Driver openStock(int rows, const GridDefinition& definition = d_list)
    {
        sql("create table stock (name text, unit text, price currency, count integer, bought text)");
        sql("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) insert into stock "
            "select '邮票' || i, iif(i % 10, '人民币', '美元'), i * 10000, i, 20030100 + i % 32 from n where i <= ?1",
            {rows});
        const Driver w = open("w_grid");
        w.grid().setDefinition(definition);
        w.grid().retrieve();
        return w;
    }

    /// Writes as another window would, and gives the rows that the statement wrote.
    static std::vector<qint64> written(const QString& statement)
    {
        const std::optional<std::vector<qint64>> rows = sqlca.writeRows(statement + " returning rowid");
        EXPECT_TRUE(rows.has_value()) << sqlca.error().toStdString();
        return rows.value_or(std::vector<qint64>());
    }

    /// So many groups in so many currencies, each group in every currency, with values of every size.
    static void fillStock(int currencies, int groups, bool longNames)
    {
        sql("delete from stock");
        sql("with recursive g(i) as (select 1 union all select i + 1 from g where i < ?1), "
            "u(j, unit) as (values (0, '人民币'), (1, '美元'), (2, '港币'), (3, '日元'), (4, '欧元'), (5, '英镑')) "
            "insert into stock (name, unit, price) select iif(?3, '中国工商银行北京西城区金融街支行第' || i || '号', "
            "'行' || i), unit, (i * 7919 % 100003) * 100 * power(10, j) from g, u where j < ?2",
            {groups, currencies, longNames});
    }

    /// What pdftotext reads, with these options, out of what the grid prints.
    QString readBack(const Driver& w, const QString& option)
    {
        const QString file = scratch("printed.pdf");
        QFile::remove(file);
        answerFile(file);
        EXPECT_TRUE(w.grid().print());
        QProcess reader;
        reader.start("pdftotext", {option, file, "-"});
        EXPECT_TRUE(reader.waitForFinished());
        return reader.readAll();
    }

    /// The text of each page that the grid prints.
    Texts printed(const Driver& w) { return readBack(w, "-layout").remove(u' ').split(u'\f', Qt::SkipEmptyParts); }

    struct Word {
        QString text;
        QRectF place;
    };
    /// The words of each page that the grid prints, where they stand, in points.
    std::vector<std::vector<Word>> printedWords(const Driver& w)
    {
        std::vector<std::vector<Word>> pages;
        const QRegularExpression word(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
        for (const QString& line : readBack(w, "-bbox").split(u'\n')) {
            if (line.contains("<page "))
                pages.emplace_back();
            if (const QRegularExpressionMatch found = word.match(line); found.hasMatch())
                pages.back().push_back(
                    {found.captured(5), QRectF(QPointF(found.captured(1).toDouble(), found.captured(2).toDouble()),
                                               QPointF(found.captured(3).toDouble(), found.captured(4).toDouble()))});
        }
        return pages;
    }

    /// Margins of A4 that leave as little room inside as a page may have.
    void setLeastRoom()
    {
        answerDialog([](QDialog& dialog) {
            for (const auto& [side, millimetres] :
                 {std::pair{"left", 73.0}, {"right", 73.0}, {"top", 131.0}, {"bottom", 131.0}})
                dialog.findChild<QDoubleSpinBox*>(side + QString("Margin"))->setValue(millimetres);
            dialog.accept();
        });
        showPrintSetup();
    }

    /// The words of a page that are not of its foot, the day and the page number.
    static bool isOfFoot(const QString& word)
    {
        static const QRegularExpression foot(R"(^(第|页|共|\d+|\d{4}年\d{1,2}月\d{1,2}日)$)");
        return foot.match(word).hasMatch();
    }

    /// Each word of a page outside the paper's printable area, or of the body below the top of the foot.
    static Texts misplaced(const std::vector<std::vector<Word>>& pages, const QPageLayout& paper)
    {
        const QRectF printable = paper.paintRect(QPageLayout::Point);
        const double footTop = printable.bottom() - 28 * 0.75;
        constexpr double tolerance = 0.5;
        Texts faults;
        for (int number = 1; const auto& page : pages) {
            for (const auto& [text, place] : page) {
                if (!printable.adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(place)
                    || (!isOfFoot(text) && place.bottom() > footTop + tolerance))
                    faults
                        << QString("page %1: %2 at %3, %4").arg(number).arg(text).arg(place.left()).arg(place.bottom());
            }
            ++number;
        }
        return faults;
    }
};

TEST_F(GridViews, EveryPrintedPageHasTheTitleTheHeadingsAndItsNumber)
{
    const Texts pages = printed(openStock(100));
    ASSERT_EQ(pages.size(), 3);
    for (int number = 1; const QString& page : pages)
        for (const QString& part : Texts{"库存", "名称币种价格数量日期", QString("第%1页共3页").arg(number++)})
            EXPECT_TRUE(page.contains(part)) << part.toStdString();
    EXPECT_EQ(pages.join(u'\n').count("邮票"), 100);
    EXPECT_TRUE(pages.last().contains("合计美元550.00\n") && pages.last().contains("合计人民币4,500.00\n"));
}

TEST_F(GridViews, AWideListPrintsItsTextNoSmallerThanEightPointsAndItsOtherColumnsOnFurtherPages)
{
    GridDefinition wide = d_list;
    for (int number = 1; number <= 14; ++number)
        wide.columns.push_back(text(QString("c%1").arg(number), QString("栏目%1").arg(number))
                                   .as(QString("'第%1栏之' || name").arg(number)));
    const Driver w = openStock(3, wide);

    // The words of each page, with their heights in points.
    const auto pages = printedWords(w);
    ASSERT_EQ(pages.size(), 2);
    Texts words;
    for (const auto& page : pages) {
        // The page number is printed at 9.75 points.
        const double point = std::ranges::find(page, "页", &Word::text)->place.height() / 9.75;
        for (const auto& [text, place] : page) {
            words << text;
            if (text != "库存") {
                EXPECT_GE(place.height(), 8 * point - 0.01) << text.toStdString();
            }
        }
    }
    for (int number = 1; number <= 14; ++number)
        EXPECT_EQ(words.count(QString("栏目%1").arg(number)), 1) << number;
    EXPECT_EQ(words.count("名称"), 1);
    EXPECT_EQ(words.count("第14栏之邮票3"), 1);

    // A heading of the further page names its own column, as a click on it in the preview does.
    std::set<int> printedThere, foundThere;
    for (const auto& [text, place] : pages[1])
        if (text.startsWith("栏目"))
            printedThere.insert(wide.indexOf('c' + text.mid(2)));
    const Pages paper(w.grid().model(), "库存");
    for (int y = 0; y < paper.size().height() / 3; y += 3)
        for (int x = 0; x < paper.size().width(); x += 3)
            foundThere.insert(paper.headingAt(1, QPointF(x, y)));
    foundThere.erase(-1);
    EXPECT_FALSE(printedThere.empty());
    EXPECT_EQ(foundThere, printedThere);
}

TEST_F(GridViews, ALongTextIsPrintedWhole)
{
    const Driver w = openStock(1);
    w.setCell(0, "name", QString(400, u'邮'));
    EXPECT_EQ(printed(w).first().count(u'邮'), 400);
}

TEST_F(GridViews, APdfIsNamedAsEveryDiskTakesItAndAFailureSaysWhy)
{
    const Driver w = openStock(1);
    w.grid().setTitle("活期明细  开户行:工行 账号:1/2\\3 \"甲\" <乙>|丙*?. ");
    const struct {
        QString name, cause;
    } cases[]{
        {QString(90, u'长') + ".pdf", "文件名太长，请换一个短一些的名字。"},
        {"没有的文件夹/明细.pdf", "文件夹不存在。"},
    };
    for (const auto& [name, cause] : cases) {
        QString proposed;
        answerDialog([&](QDialog& dialog) {
            auto* file = dialog.findChild<QLineEdit*>("fileNameEdit");
            proposed = file->text();
            file->setText(scratch(name));
            dialog.accept();
        });
        EXPECT_EQ(w.grid().print().failure, "无法写入文件: " + scratch(name) + "\n" + cause);
        EXPECT_EQ(proposed, "活期明细  开户行：工行 账号：1-2-3 ＂甲＂ ＜乙＞｜丙＊？.pdf");
    }
}

TEST_F(GridViews, ALongTitleIsSetSmallerOrInTwoLinesNeverNarrowed)
{
    const Driver w = openStock(1);
    for (const int characters : {40, 60}) {
        w.grid().setTitle(QString(characters, u'题'));
        int found = 0;
        double usual = 0, breadth = 0;
        const auto pages = printedWords(w);
        for (const Word& word : pages.at(0)) {
            if (word.text == "名称")
                usual = word.place.width() / 2 / word.place.height();
            if (word.text.startsWith(u'题')) {
                found += int(word.text.size());
                breadth += word.place.width() / word.place.height();
            }
        }
        EXPECT_EQ(found, characters);
        EXPECT_NEAR(breadth / found, usual, usual * 0.03) << characters;
    }
}

TEST_F(GridViews, ATitleOfAnyLengthIsPrintedInAsManyLinesAsItNeedsAsLegibleAsTheRowsInsideThePage)
{
    const Driver w = openStock(3);
    for (const bool leastRoom : {false, true}) {
        if (leastRoom)
            setLeastRoom();
        for (const int characters : {40, 80, 120, 200}) {
            SCOPED_TRACE(
                QString("%1 characters, %2").arg(characters).arg(leastRoom ? "least room" : "A4").toStdString());
            QString title;
            for (int character = 0; character < characters; ++character)
                title += character % 9 == 8 ? u' ' : u'题';
            w.grid().setTitle(title);
            const auto pages = printedWords(w);
            ASSERT_FALSE(pages.empty());
            int found = 0;
            double usual = 0, breadth = 0, headings = 0;
            bool isCut = false;
            for (const Word& word : pages.at(0)) {
                if (word.text == "名称") {
                    usual = word.place.width() / 2 / word.place.height();
                    headings = word.place.top();
                }
                isCut = isCut || word.text.contains(u'…');
                if (word.text.startsWith(u'题')) {
                    const int marks = int(word.text.count(u'题'));
                    found += marks;
                    breadth += word.place.width() * marks / word.text.size() / word.place.height();
                }
            }
            ASSERT_GT(usual, 0);
            // Every mark of the title is there, but on a page whose room it would take from the rows.
            const int marks = int(title.count(u'题'));
            if (!leastRoom || characters == 40) {
                EXPECT_EQ(found, marks);
            } else {
                EXPECT_TRUE(found == marks || (isCut && found >= 30)) << found;
            }
            EXPECT_GE(breadth / found, usual * 0.97);
            for (const Word& word : pages.at(0)) {
                if (word.text.startsWith(u'题')) {
                    EXPECT_LE(word.place.bottom(), headings + 0.5);
                }
            }
            EXPECT_EQ(misplaced(pages, printPaper().layout), Texts());
            int last = 0;
            for (const auto& page : pages)
                last += int(std::ranges::count(page, "邮票3", &Word::text));
            EXPECT_EQ(last, 1);
        }
    }
    forgetPrintSetup();
}

TEST_F(GridViews, ATallRowAtTheLeastRoomGoesOnOnTheNextPageThatPrintsItsColumnAndInsideEveryPage)
{
    const GridDefinition oneWide{.title = "资料", .table = "stock", .columns = {text("name", "题目")}};
    const GridDefinition twoWide{
        .title = "资料", .table = "stock", .columns = {text("name", "题目"), text("unit", "摘要").wide(30)}};
    const Driver w = openStock(4);
    Texts paragraphs;
    for (int number = 1; number <= 120; ++number)
        paragraphs << QString("第%1段").arg(number) + QString(12, u'文');
    sql("update stock set unit = '地址一行' || char(10) || '地址二行' || char(10) || ? where rowid = 3",
        {QString(30, u'址')});
    setLeastRoom();
    const QRegularExpression paragraph("^第(\\d+)段");
    // The first row, and one after a row of one line.
    for (const auto& [definition, tallRow] : {std::pair{&oneWide, 1}, {&oneWide, 2}, {&twoWide, 2}}) {
        SCOPED_TRACE(QString("%1 wide, row %2").arg(definition == &oneWide ? 1 : 2).arg(tallRow).toStdString());
        sql("update stock set name = iif(rowid = ?, ?, '邮票' || rowid)", {tallRow, paragraphs.join(u'\n')});
        w.grid().setDefinition(*definition);
        ASSERT_TRUE(w.grid().retrieve());
        const auto pages = printedWords(w);
        EXPECT_EQ(misplaced(pages, printPaper().layout), Texts());

        int next = 1, pagesOfAddress = 0;
        for (int number = 1; const auto& page : pages) {
            bool hasRows = false;
            for (const Word& word : page) {
                hasRows =
                    hasRows
                    || !(isOfFoot(word.text) || word.text == "资料" || word.text == "题目" || word.text == "摘要");
                if (const QRegularExpressionMatch found = paragraph.match(word.text); found.hasMatch()) {
                    EXPECT_EQ(found.captured(1).toInt(), next++) << "page " << number;
                }
            }
            EXPECT_TRUE(hasRows) << "page " << number << " has headings alone";
            pagesOfAddress += std::ranges::count(page, "地址一行", &Word::text)
                              + std::ranges::count(page, "地址二行", &Word::text) * 10;
            ++number;
        }
        EXPECT_EQ(next, 121);
        if (definition == &twoWide) {
            EXPECT_EQ(pagesOfAddress, 11) << "both lines of the address on one page";
            int together = 0;
            for (const auto& page : pages)
                together += std::ranges::count(page, "地址一行", &Word::text)
                            && std::ranges::count(page, "地址二行", &Word::text);
            EXPECT_EQ(together, 1);
        }
    }
    forgetPrintSetup();
}

TEST_F(GridViews, MarginsThatLeaveNoRoomToPrintAreRefusedWhereTheyAreSet)
{
    const Driver w = openStock(60);
    // Millimetres on every side of A4, and whether they leave room for the day and the page number side by side.
    const std::pair<double, bool> cases[]{{0, true}, {70, true}, {75, false}, {150, false}, {300, false}, {20, true}};
    double kept = 15;
    for (const auto& [margin, leavesRoom] : cases) {
        answerDialog([margin](QDialog& dialog) {
            for (const char* side : {"left", "right", "top", "bottom"})
                dialog.findChild<QDoubleSpinBox*>(side + QString("Margin"))->setValue(margin);
            dialog.accept();
        });
        showPrintSetup();
        const Texts said = boxes();
        if (leavesRoom) {
            EXPECT_EQ(said, Texts()) << margin;
            kept = margin;
        } else {
            ASSERT_EQ(said.size(), 1) << margin;
            EXPECT_THAT(said[0].toStdString(), testing::StartsWith("打印设置: 页边距太大，纸上没有可以打印的地方"));
        }
        EXPECT_EQ(printPaper().layout.margins(QPageLayout::Millimeter).left(), kept) << margin;

        // Whatever the margins in force, every row is on paper, and the pages are numbered in order.
        const Texts pages = printed(w);
        EXPECT_EQ(pages.join(u'\n').count("邮票"), 60) << margin;
        for (int number = 1; const QString& page : pages)
            EXPECT_TRUE(page.contains(QString("第%1页共%2页").arg(number++).arg(pages.size()))) << margin;
    }
    forgetPrintSetup();
}

TEST_F(GridViews, ACellTallerThanAPageGoesOnOverThePagesThatFollowWholeBelowTheHeading)
{
    const Driver w = openStock(3);
    const QRegularExpression paragraph("^第(\\d+)段");
    for (const auto& [definition, heading] : {std::pair{&d_list, "名称"}, {&d_form, "项目"}}) {
        w.grid().setDefinition(*definition);
        // A line; about a page; five pages.
        for (const int paragraphs : {1, 40, 240}) {
            Texts text;
            for (int number = 1; number <= paragraphs; ++number)
                text << QString("第%1段").arg(number) + QString(12, u'文');
            // In a list it follows a row of one line, on the same page; a form shows the first row.
            sql("update stock set name = ? where rowid = ?", {text.join(u'\n'), definition == &d_list ? 2 : 1});
            ASSERT_TRUE(w.grid().retrieve());

            const auto pages = printedWords(w);
            int next = 1;
            for (const auto& page : pages) {
                const auto headings = std::ranges::find(page, heading, &Word::text);
                ASSERT_NE(headings, page.end());
                for (const Word& word : page) {
                    if (const QRegularExpressionMatch found = paragraph.match(word.text); found.hasMatch()) {
                        EXPECT_EQ(found.captured(1).toInt(), next++) << paragraphs;
                        EXPECT_GE(word.place.top(), headings->place.bottom()) << paragraphs;
                    }
                }
                EXPECT_TRUE(&page != &pages.front() || next > 1) << paragraphs;
            }
            EXPECT_EQ(next, paragraphs + 1);
            EXPECT_GE(pages.size(), paragraphs == 240 ? 5 : 1);
            EXPECT_EQ(misplaced(pages, printPaper().layout), Texts()) << paragraphs;
            EXPECT_EQ(std::ranges::count(pages.back(), "邮票3", &Word::text), definition == &d_list) << paragraphs;
        }
    }
}

TEST_F(GridViews, LongTextsAnywhereInALongListBreakOntoLinesAndAreNeverNarrowed)
{
    const Driver w = openStock(2000);
    const QString marks = "甲乙丙";
    for (int mark = 0; const int row : {1, 1000, 2000})
        sql("update stock set name = ? where rowid = ?", {QString(60, marks[mark++]), row});
    ASSERT_TRUE(w.grid().retrieve());

    // Characters and their breadth, against the height of their line.
    std::map<QChar, std::pair<int, double>> found;
    double usual = 0;
    for (const auto& page : printedWords(w)) {
        for (const Word& word : page) {
            if (word.text == "名称")
                usual = word.place.width() / 2 / word.place.height();
            if (marks.contains(word.text[0]) && word.text.count(word.text[0]) == word.text.size()) {
                found[word.text[0]].first += int(word.text.size());
                found[word.text[0]].second += word.place.width() / word.place.height();
            }
        }
    }
    ASSERT_GT(usual, 0);
    for (const QChar mark : marks) {
        EXPECT_EQ(found[mark].first, 60) << QString(mark).toStdString();
        EXPECT_NEAR(found[mark].second / found[mark].first, usual, usual * 0.03) << QString(mark).toStdString();
    }
}

TEST_F(GridViews, AChartOfManyGroupsKeepsEachSeriesSumAndSeriesApartTheirOwnGroups)
{
    const Driver w = openStock(100, charts[0]);
    const ChartData data = ChartData::of(w.grid().model(), 4);
    EXPECT_EQ(data.categories, Texts({"邮票100", "邮票99", "邮票98", "其他 (97项)"}));
    EXPECT_EQ(data.series.at(0).values, std::vector<Decimal>({0, 99, 98, 4303}));
    EXPECT_EQ(data.series.at(1).values, std::vector<Decimal>({100, 0, 0, 450}));
    EXPECT_EQ(data.series.at(1).held, std::vector<bool>({true, false, false, true}));

    const std::vector<ChartData> apart = ChartData::of(w.grid().model()).apart();
    ASSERT_EQ(apart.size(), 2);
    EXPECT_EQ(apart[0].categories.size(), 90);
    EXPECT_EQ(apart[1].categories, Texts({"邮票10", "邮票20", "邮票30", "邮票40", "邮票50", "邮票60", "邮票70",
                                          "邮票80", "邮票90", "邮票100"}));
    EXPECT_EQ(apart[1].grouped(3).series.at(0).values, std::vector<Decimal>({100, 90, 360}));

    w.grid().setDefinition(d_largest);
    w.grid().retrieve();
    const ChartData largest = ChartData::of(w.grid().model(), 3);
    EXPECT_EQ(largest.categories.last(), "其他 (98项)");
    EXPECT_EQ(largest.series.at(0).values.back(), 0);
    EXPECT_FALSE(largest.series.at(0).held.back() || largest.series.at(1).held.back());
}

TEST_F(GridViews, OnAScreenEveryBarIsNamedWholeAndInPrintTheRestAreOne)
{
    const Driver w = openStock(60, charts[0]);
    w->resize(900, 500);
    settle();
    const auto shown = barsIn(w.grid());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].first.size(), 60);
    EXPECT_TRUE(shown[0].first.contains("邮票1") && !shown[0].first.join("").contains("其他"));
    EXPECT_GE(shown[0].second, 1.5) << "two figures and a name beside each pair of bars";

    // In a narrow window the axis has no more numbers than room for them.
    sql("update stock set price = price * 100000");
    w.grid().retrieve();
    w->resize(420, 500);
    settle();
    const QChartView& chart = *w.grid().findChild<QChartView*>();
    const auto* values = qobject_cast<QValueAxis*>(chart.chart()->axes(Qt::Horizontal).value(0));
    ASSERT_TRUE(values);
    EXPECT_LE((values->tickCount() - 1) * chart.fontMetrics().horizontalAdvance(QLocale().toString(values->max())),
              chart.chart()->plotArea().width());

    const std::unique_ptr<QWidget> printed(makeChart(w.grid().model(), {}));
    printed->resize(900, 500);
    printed->show();
    settle();
    const auto fitted = barsIn(*printed);
    ASSERT_EQ(fitted.size(), 1);
    EXPECT_LT(fitted[0].first.size(), 20);
    EXPECT_TRUE(fitted[0].first.join(u'|').contains("其他 (")) << "the rest of the bars, as one";
    EXPECT_GE(fitted[0].second, 1.5);
}

TEST_F(GridViews, EveryChartIsDrawnAndPrintedWhateverItsValues)
{
    const Driver w = openStock(40);
    for (const char* change :
         {"select 1", "update stock set price = -price where count % 2", "update stock set price = 0",
          "update stock set price = null, name = null, bought = '00000000'", "delete from stock"}) {
        sql(change);
        for (const GridDefinition& definition : charts) {
            w.grid().setDefinition(definition);
            EXPECT_TRUE(w.grid().retrieve());
            EXPECT_FALSE(w->grab().isNull());
        }
    }
    EXPECT_TRUE(printed(w).value(0).contains("图表"));
}

TEST_F(GridViews, ANarrowPieLeavesRoomForTheSharesBesideItsRing)
{
    const Driver w = openStock(3, charts[1]);
    sql("update stock set name = '中国工商银行北京西城区金融街支行' || name");
    w.grid().retrieve();
    // As a summary sheet beside its list shows a pie at once, and at twice the scale.
    for (const auto& [size, wide] : {std::pair(QSize(900, 500), true), {QSize(460, 320), false}}) {
        for (QChartView* view : w.grid().findChildren<QChartView*>()) {
            view->resize(size);
            settle();
            const auto* pie = qobject_cast<QPieSeries*>(view->chart()->series().value(0));
            ASSERT_TRUE(pie);
            const QRectF plot = view->chart()->plotArea();
            const double ring = pie->pieSize() * std::min(plot.width(), plot.height()) / 2;
            const int line = view->fontMetrics().height();
            EXPECT_GE(plot.width() / 2 - ring, view->fontMetrics().horizontalAdvance("66.7%") + line * 1.5)
                << size.width();
            if (wide) {
                EXPECT_DOUBLE_EQ(pie->pieSize(), 0.62) << "where there is room the pie keeps its size";
            }
        }
    }
}

/// Data of a kind that a chart is tried on, in a locale, at a size.
struct Shape {
    const char* locale;
    int currencies;
    int groups;
    bool longNames;
    QSize size;

    std::string text() const
    {
        return QString("%1: %2 currencies, %3 groups%4, %5x%6")
            .arg(locale)
            .arg(currencies)
            .arg(groups)
            .arg(longNames ? ", long names" : "")
            .arg(size.width())
            .arg(size.height())
            .toStdString();
    }
};

/// Each of these, with long names and short, in C and in Chinese.
std::vector<Shape> shapesOf(std::initializer_list<int> currencies, std::initializer_list<int> groups,
                            std::initializer_list<QSize> sizes)
{
    std::vector<Shape> shapes;
    for (const char* locale : {"C", "zh_CN"})
        for (const int currency : currencies)
            for (const int group : groups)
                for (const bool longNames : {false, true})
                    for (const QSize size : sizes)
                        shapes.push_back({locale, currency, group, longNames, size});
    return shapes;
}

/// Bars of each currency apart, one chart under the other.
const GridDefinition d_apart = [] {
    GridDefinition definition = chart(GridDefinition::Bars, "name");
    definition.chart.seriesApart = true;
    return definition;
}();

TEST_F(GridViews, ChartsOneUnderTheOtherLineUpTheirPlotsAtOnceAndThenRest)
{
    std::vector<Shape> shapes = shapesOf({1, 2, 3, 4, 6}, {1, 3, 12}, {QSize(900, 560), QSize(420, 300)});
    for (const char* locale : {"C", "zh_CN"})
        for (const int currencies : {1, 3, 6})
            shapes.push_back({locale, currencies, 200, true, QSize(420, 300)});

    const Driver w = openStock(0, d_apart);
    const QLocale before;
    for (const Shape& each : shapes) {
        const auto& [locale, currencies, groups, longNames, size] = each;
        const std::string shape = each.text();
        QLocale::setDefault(QLocale(locale));
        fillStock(currencies, groups, longNames);
        w.grid().retrieve();
        // As a sheet shows them, at that size.
        std::unique_ptr<QWidget> view;
        {
            const PlotWatch watch;
            view.reset(makeChart(w.grid().model(), "图表", true));
            view->resize(size);
            view->show();
            settle();
            EXPECT_LE(watch.most(), 3) << shape << ": lining up moved the plots again and again";
        }
        const QList<QChartView*> charts = view->findChildren<QChartView*>();
        ASSERT_EQ(charts.size(), currencies) << shape;
        PlotWatch after;
        for (QChartView* chart : charts)
            after.watch(chart);
        settle();
        EXPECT_EQ(after.most(), 0) << shape << ": the plots still move";
        std::vector<double> starts;
        for (const QChartView* chart : charts) {
            starts.push_back(chart->chart()->plotArea().left());
            // Names that stand above their bars have no grid line through them.
            const auto* names = qobject_cast<QBarCategoryAxis*>(chart->chart()->axes(Qt::Vertical).value(0));
            const auto* values = qobject_cast<QValueAxis*>(chart->chart()->axes(Qt::Horizontal).value(0));
            if (names && values && !names->labelsVisible()) {
                EXPECT_FALSE(values->isGridLineVisible()) << shape;
            }
        }
        EXPECT_LE(std::ranges::max(starts) - std::ranges::min(starts), 1) << shape;
    }
    QLocale::setDefault(before);
}

TEST_F(GridViews, BarsNameEachOfTheirSeriesClearOfTheAxisTitleAndKeepItsColourByName)
{
    const Driver w = openStock(0, charts[0]);
    std::map<QString, QColor> colourOf;
    const auto look = [&](QSize size, const std::string& shape) {
        w.grid().retrieve();
        const std::unique_ptr<QWidget> view(makeChart(w.grid().model(), "图表", true));
        view->resize(size);
        view->show();
        settle();
        auto* chart = view->findChild<QChartView*>();
        ASSERT_TRUE(chart) << shape;
        const ChartKeys keys = keysOf(*chart);
        std::set<QRgb> seen;
        for (const auto& [name, colour] : keys.colours) {
            const std::vector<QRect> markers =
                keys.markers.contains(name) ? keys.markers.at(name) : std::vector<QRect>();
            ASSERT_EQ(markers.size(), 1) << shape << ": " << name.toStdString();
            EXPECT_LE(std::abs(markers[0].width() - markers[0].height()), 1) << shape << ": a marker is whole";
            EXPECT_FALSE(markers[0].intersects(keys.axisTitle)) << shape << ": " << name.toStdString();
            EXPECT_TRUE(seen.insert(colour.rgb()).second) << shape << ": two series of one colour";
            EXPECT_EQ(colourOf.try_emplace(name, colour).first->second, colour) << shape << ": " << name.toStdString();
        }
        if (size.width() > 600) {
            EXPECT_FALSE(keys.axisTitle.isEmpty()) << shape;
        }
    };
    for (const int currencies : {1, 2, 3, 4, 5, 6})
        for (const int groups : {1, 2, 12})
            for (const bool longNames : {false, true})
                for (const QSize size : {QSize(900, 560), QSize(300, 300)}) {
                    fillStock(currencies, groups, longNames);
                    look(size, Shape{"C", currencies, groups, longNames, size}.text());
                }
    // Without the first currency, the others keep theirs.
    fillStock(4, 3, false);
    sql("delete from stock where unit = '人民币'");
    look({900, 560}, "without 人民币");
}

/// A pie that a view shows: the names of the groups of its slices with their values, and the height of its chart.
struct Pie {
    std::vector<std::pair<QString, double>> slices;
    int height;
    std::map<QString, QColor> colours;
};

std::vector<Pie> piesIn(const QWidget& view)
{
    std::vector<Pie> pies;
    for (const QChartView* chart : view.findChildren<QChartView*>())
        if (const auto* pie = qobject_cast<QPieSeries*>(chart->chart()->series().value(0))) {
            Pie& shown = pies.emplace_back(Pie{{}, chart->height()});
            for (QPieSlice* slice : pie->slices()) {
                shown.slices.emplace_back(slice->objectName(), slice->value());
                shown.colours[slice->objectName()] = slice->color();
            }
        }
    return pies;
}

TEST_F(GridViews, EachPieNamesItsOwnLargestGroupsAsFarAsItsRoomGoes)
{
    const GridDefinition d_pie = chart(GridDefinition::Pie, "name");
    const Driver w = openStock(0, d_pie);
    const QLocale before;
    for (const Shape& each : shapesOf({1, 2, 3}, {1, 12, 13, 40, 200}, {QSize(1000, 640), QSize(460, 320)})) {
        const auto& [locale, currencies, groups, longNames, size] = each;
        const std::string shape = each.text();
        QLocale::setDefault(QLocale(locale));
        fillStock(currencies, groups, longNames);
        // Each currency has groups of its own too, and its own order of size.
        sql("update stock set price = price * (1 + (rowid * 37 % 11)) where unit <> '人民币'");
        sql("delete from stock where unit = '美元' and rowid % 3 = 0");
        w.grid().retrieve();
        const std::unique_ptr<QWidget> view(makeChart(w.grid().model(), "图表", true));
        view->resize(size);
        view->show();
        settle();

        const std::vector<Pie> pies = piesIn(*view);
        ASSERT_EQ(std::ssize(pies), currencies) << shape;
        // Within a pie no two slices look alike, however many it names.
        for (const Pie& pie : pies) {
            std::set<QRgb> seen;
            for (const auto& [name, colour] : pie.colours)
                EXPECT_TRUE(seen.insert(colour.rgb()).second) << shape << ": " << name.toStdString();
        }
        // One group, one colour, where no more groups are named than there are colours.
        if (groups <= 12)
            for (const Pie& pie : pies)
                for (const auto& [name, colour] : pie.colours)
                    if (!name.startsWith("其他") && pies[0].colours.contains(name)) {
                        EXPECT_EQ(colour, pies[0].colours.at(name)) << shape;
                    }
        for (qsizetype which = 0; which < currencies; ++which) {
            const Texts units{"人民币", "美元", "港币"};
            const Texts groupsThere =
                stored("select price from stock where unit = ? and price > 0 order by price desc", {units[which]});
            const auto& slices = pies[which].slices;
            const int height = pies[which].height;
            ASSERT_FALSE(slices.empty()) << shape;
            const bool folds = slices.back().first.startsWith("其他");
            const qsizetype named = std::ssize(slices) - (folds ? 1 : 0);
            // Named in the order of their shares, the largest of this pie's own groups.
            for (qsizetype slice = 0; slice < named; ++slice)
                EXPECT_DOUBLE_EQ(slices[slice].second, groupsThere[slice].toDouble()) << shape;
            if (folds) {
                EXPECT_EQ(slices.back().first, QString("其他 (%1项)").arg(groupsThere.size() - named)) << shape;
                EXPECT_GT(groupsThere.size() - named, 1) << shape << ": a lone group left over is named";
            }
            // A group that has room is named.
            const int line = view->fontMetrics().height();
            const bool roomForAll =
                longNames ? groups <= 5 && size.width() > 900 : groups * line * 1.4 < height - line * 5;
            if (roomForAll && groups < 40) {
                EXPECT_FALSE(folds) << shape;
            }
            if (folds) {
                EXPECT_GE(named, std::min<qsizetype>(groupsThere.size() - 1, height / line / 4))
                    << shape << ": folds groups it has room for";
            }
        }
    }
    QLocale::setDefault(before);

    // A group too thin to draw, left over alone.
    sql("delete from stock");
    for (const auto& [name, price] : {std::pair("甲", 1'000'000'000), {"乙", 500'000'000}, {"丙", 100}})
        put("stock", {{"name", name}, {"unit", "人民币"}, {"price", price}});
    w.grid().retrieve();
    const std::unique_ptr<QWidget> view(makeChart(w.grid().model(), "图表", true));
    view->resize(1000, 640);
    view->show();
    settle();
    ASSERT_EQ(piesIn(*view).size(), 1);
    EXPECT_EQ(piesIn(*view)[0].slices.back().first, "丙");
}

TEST_F(GridViews, InAPreviewAHeadingSortsAndARowSelectsNothing)
{
    const Driver w = openStock(3);
    w.grid().clearSelection();
    w.grid().setPreview(true);
    for (int y = 0; y < 300; y += 12) {
        QWidget* paper = w.grid().findChild<Preview*>()->viewport();
        QTest::mouseClick(paper, Qt::LeftButton, {}, {paper->width() / 2, y});
        settle();
    }
    EXPECT_TRUE(w.grid().model().sorting().has_value());
    EXPECT_TRUE(w.grid().selectedRows().empty());
    w.grid().setPreview(false);
    w.clickRow(1);
    EXPECT_EQ(w.grid().selectedRows(), std::vector{1});
}

TEST_F(GridViews, APreviewShowsThePagesWholeWidthOnEveryScreen)
{
    const Driver w = openStock(3);
    for (const QSize screen : {QSize(1366, 768), QSize(683, 384)}) {
        onScreen(screen);
        w.grid().setPreview(true);
        settle();
        auto* preview = w.grid().findChild<Preview*>();
        EXPECT_EQ(preview->horizontalScrollBar()->maximum(), 0) << screen.width();
        // Its headings are where they are shown.
        for (int y = 0; y < 150 && !w.grid().model().sorting(); y += 4) {
            QTest::mouseClick(preview->viewport(), Qt::LeftButton, {}, {preview->viewport()->width() / 2, y});
            settle();
        }
        EXPECT_TRUE(w.grid().model().sorting().has_value()) << screen.width();
        w.grid().setPreview(false);
        w.grid().setDefinition(d_list);
        ASSERT_TRUE(w.grid().retrieve());
        ASSERT_FALSE(w.grid().model().sorting());
    }
}

TEST_F(GridViews, APreviewOrAPrintWaitsForARefusedCell)
{
    const Driver w = openStock(2);
    w.typeInCell(1, "count", "1.5");
    EXPECT_FALSE(w.grid().setPreview(true));
    EXPECT_FALSE(w.grid().isPreview());
    EXPECT_FALSE(w.grid().print());
    EXPECT_EQ(w.grid().print().failure, "“数量”中的内容不能接受：这里只能填整数。请先改正或删除。");
    EXPECT_TRUE(w.grid().findChild<QLineEdit*>()->isVisible());
    w.typeInCell(1, "count", "7");
    EXPECT_TRUE(w.grid().setPreview(true));
    EXPECT_TRUE(w.grid().setPreview(false));
    EXPECT_TRUE(w.grid().save());
    EXPECT_EQ(stored("select count from stock"), Texts({"1", "7"}));
}

TEST_F(GridViews, AnAmountSortsWithinEachCurrencyInTheOrderOfTheirTotals)
{
    const Texts currencies{"人民币", "美元", "欧元", "日元", "港币", "英镑"};
    for (int kinds = 1; kinds <= int(currencies.size()); ++kinds) {
        SCOPED_TRACE(kinds);
        const Driver w = openStock(0);
        for (int item = 1; item <= 30; ++item)
            put("stock", {{"name", QString("邮票%1").arg(item)},
                          {"unit", currencies[item % kinds]},
                          {"price", Decimal(item * 37 % 101)},
                          {"count", item * 37 % 101}});
        w.grid().retrieve();
        // Each currency once, in the order of its line of totals, and its amounts in order, both ways.
        EXPECT_EQ(w.amountSortFaults("unit", "price"), Texts());
        // A count is not an amount: it is sorted across the currencies.
        w.clickHeading("count");
        std::vector<int> counts;
        for (const QString& count : w.rows({"count"}))
            counts.push_back(count.toInt());
        EXPECT_TRUE(std::ranges::is_sorted(counts));
        w.close();
        sql("drop table stock");
    }
}

TEST_F(GridViews, RowsDeletedElsewhereAreForgottenWithTheirChanges)
{
    const Driver w = openStock(4);
    w.setCell(0, "count", "10");
    w.setCell(1, "count", "20");
    w.grid().addRow();
    w.setCell(4, "name", "新");
    const StoredRows deleted{.table = "stock", .deleted = written("delete from stock where count in (2, 3)")};
    EXPECT_TRUE(w.grid().followStoredRows({.table = "other", .deleted = deleted.deleted}));
    EXPECT_EQ(w.grid().rowCount(), 5) << "another table's rows";
    EXPECT_TRUE(w.grid().followStoredRows(deleted));
    EXPECT_EQ(w.rows({"name"}), Texts({"邮票1", "邮票4", "新"}));
    EXPECT_TRUE(w.grid().save());
    EXPECT_EQ(stored("select name, count from stock"), Texts({"邮票1|10", "邮票4|4", "新|NULL"}));
}

TEST_F(GridViews, RowsChangedElsewhereShowWhatIsStoredBesideThePendingChanges)
{
    const Driver w = openStock(4);
    w.setCell(0, "count", "10");
    w.grid().addRow();
    w.setCell(4, "name", "新");
    w.typeInCell(1, "name", "正在输入");
    const std::vector<qint64> changed = written("update stock set unit = '欧元', count = count * 100");
    sql("update stock set name = '别处' where count = 300");
    sql("update stock set name = '未说' where count = 200");
    const std::vector<qint64> deleted = written("delete from stock where count = 400");
    EXPECT_TRUE(w.grid().followStoredRows({.table = "stock", .changed = {3, 1, 2, 4}, .deleted = deleted}));
    // The cell typed here wins over the one stored elsewhere; the rest of its row shows what is stored.
    EXPECT_EQ(w.rows({"name", "unit", "count"}),
              Texts({"邮票1|欧元|10", "正在输入|欧元|200", "别处|欧元|300", "新||"}));
    EXPECT_TRUE(w.grid().save());
    EXPECT_EQ(stored("select name, unit, count from stock"),
              Texts({"邮票1|欧元|10", "正在输入|欧元|200", "别处|欧元|300", "新|NULL|NULL"}));
    EXPECT_EQ(changed, std::vector<qint64>({1, 2, 3, 4}));
}

TEST_F(GridViews, RowsAddedElsewhereJoinAtTheEndWhereTheRetrievalWouldGiveThem)
{
    const Driver w = openStock(3, d_few);
    EXPECT_TRUE(w.grid().followStoredRows({.table = "stock", .added = {1, 2, 3}}));
    EXPECT_EQ(w.grid().rowCount(), 0);

    w.grid().retrieve({3});
    w.setCell(0, "count", "9");
    w.clickRow(1);
    w.grid().deleteSelectedRows();
    const StoredRows added{.table = "stock",
                           .added = written("insert into stock (name, count) values ('别处', 1), ('太多', 5)")};
    sql("insert into stock (name, count) values ('未说', 0)");
    // The row deleted here stays deleted, though it is named again.
    EXPECT_TRUE(w.grid().followStoredRows({.table = "stock", .changed = {2}}));
    EXPECT_TRUE(w.grid().followStoredRows(added));
    EXPECT_EQ(w.rows({"name", "count"}), Texts({"邮票1|9", "别处|1"}));
    EXPECT_TRUE(w.grid().save());
    EXPECT_EQ(stored("select name, count from stock"), Texts({"邮票1|9", "邮票3|3", "别处|1", "太多|5", "未说|0"}));
    EXPECT_TRUE(w.grid().followStoredRows(added));
    EXPECT_EQ(w.rows({"name"}), Texts({"邮票1", "别处"}));
}

TEST_F(GridViews, RowsThatCannotBeReadAgainStayAsTheyWereAndSaySo)
{
    const Driver w = openStock(2);
    w.setCell(0, "count", "10");
    sql("alter table stock rename to gone");
    EXPECT_FALSE(w.grid().followStoredRows({.table = "stock", .changed = {1, 2}}));
    EXPECT_EQ(w.rows({"name", "count"}), Texts({"邮票1|10", "邮票2|2"}));
    sql("alter table gone rename to stock");
    EXPECT_TRUE(w.grid().followStoredRows({.table = "stock", .changed = {1, 2}}));
    EXPECT_EQ(w.rows({"name", "count"}), Texts({"邮票1|10", "邮票2|2"}));
}

TEST_F(GridViews, ASaveSaysWhichRowsItWrote)
{
    const Driver w = openStock(4);
    w.setCell(0, "count", "10");
    w.clickRow(2);
    w.grid().deleteSelectedRows();
    w.grid().addRow();
    w.setCell(3, "name", "新");
    ASSERT_TRUE(w.grid().save());
    const StoredRows saved = w.grid().lastSaved();
    EXPECT_EQ(saved.table, "stock");
    EXPECT_EQ(saved.changed, std::vector<qint64>{1});
    EXPECT_EQ(saved.deleted, std::vector<qint64>{3});
    EXPECT_EQ(saved.added, std::vector<qint64>{5});
    ASSERT_TRUE(w.grid().save());
    EXPECT_TRUE(w.grid().lastSaved().isEmpty()) << "nothing to write";
}

TEST_F(GridViews, AFormSavesTheFieldBeingTypedUnlessItIsRefused)
{
    const Driver w = openStock(1, d_form);
    EXPECT_FALSE(w.grid().hasChanges());
    w.setCell(0, "count", "1.5");
    w.typeInCell(0, "price", "2.345");
    EXPECT_FALSE(w.grid().save());
    w.typeInCell(0, "count", "7");
    EXPECT_TRUE(w.grid().save());
    EXPECT_EQ(stored("select price, count from stock"), Texts{"2.35|7"});
    EXPECT_TRUE(printed(w).value(0).contains("价格2.35"));
}

TEST_F(GridViews, EachColumnIsAsWideAsItsTextsAndAListThatScrollsCutsNone)
{
    struct Shape {
        const char* what;
        int columns;
        /// In characters: of the first column's longest text, which stands in the row given, and of the others'.
        int longest;
        int rowOfLongest;
        int others;
    };
    const Shape shapes[]{
        {"few short texts", 3, 4, 0, 4},
        {"a long text far down", 3, 41, 300, 4},
        {"many short texts", 16, 3, 5, 3},
        {"many long texts", 16, 30, 10, 30},
    };
    // Definitions outlive the windows that show them.
    static std::deque<GridDefinition> definitions;
    for (const Shape& shape : shapes) {
        QStringList names;
        GridDefinition& definition = definitions.emplace_back(GridDefinition{.table = "shapes", .editable = true});
        for (int column = 1; column <= shape.columns; ++column) {
            names << QString("c%1").arg(column);
            // A least width of its own does not keep room for short texts.
            definition.columns.push_back(text(names.last(), QString("栏目%1").arg(column)).wide(14));
        }
        sql("create table shapes (" + names.join(", ") + ")");
        // Each column repeats a character of its own.
        QStringList texts;
        for (int column = 0; column < shape.columns; ++column)
            texts << QString("replace(hex(zeroblob(%1)), '00', char(%2))")
                         .arg(column == 0 ? "iif(i = ?1, ?2, ?2 / 2)" : "?3")
                         .arg(int(u'甲') + column);
        sql("with recursive n(i) as (select 0 union all select i + 1 from n where i < 399) insert into shapes select "
                + texts.join(", ") + " from n",
            {shape.rowOfLongest, shape.longest, shape.others});
        const Driver w = open("w_grid");
        w.grid().setDefinition(definition);
        ASSERT_TRUE(w.grid().retrieve());
        for (const QSize room : {QSize(1366, 768), QSize(683, 384)}) {
            SCOPED_TRACE(QString("%1 at %2 x %3").arg(shape.what).arg(room.width()).arg(room.height()).toStdString());
            Frame::instance()->resize(room);
            settle();
            EXPECT_EQ(w.columnFaults(), Texts());
        }
        w.close();
        settle();
        sql("drop table shapes");
    }
}

TEST(GridColumns, TheWidestGiveWayUntilAllFitNoneBelowItsLeastAndTheRoomLeftGoesToTheCut)
{
    using Widths = std::vector<int>;
    const std::tuple<Widths, Widths, Widths, int, Widths> cases[]{
        {{100, 400, 80}, {100, 60, 80}, {100, 400, 80}, 600, {100, 400, 80}},
        {{100, 400, 80}, {100, 60, 80}, {100, 400, 80}, 500, {100, 320, 80}},
        {{100, 400, 300}, {100, 60, 60}, {100, 400, 300}, 500, {100, 200, 200}},
        {{100, 400, 300}, {100, 60, 250}, {100, 400, 300}, 500, {100, 150, 250}},
        // Where they cannot all be in sight, they scroll, and each is as wide as it wants.
        {{100, 400, 300}, {100, 60, 250}, {100, 400, 300}, 300, {100, 400, 300}},
        {{100, 400, 300}, {100, 60, 60}, {100, 900, 300}, 100, {100, 400, 300}},
        {{100, 200, 80}, {100, 60, 80}, {100, 500, 80}, 600, {100, 420, 80}},
        {{100, 200, 150}, {100, 60, 60}, {100, 500, 300}, 600, {100, 250, 250}},
        {{100, 200, 150}, {100, 60, 60}, {100, 500, 300}, 1000, {100, 500, 300}},
        {{}, {}, {}, 0, {}},
    };
    for (const auto& [wanted, least, whole, room, shared] : cases)
        EXPECT_EQ(shareWidths(wanted, least, whole, room), shared) << room;
}

TEST(GridCells, TheBreadthOfAValueCountsAWideCharacterAsTwo)
{
    const std::pair<Value, int> cases[]{
        {Value(), 0},       {"", 0},          {"abc", 3},   {"国", 2},
        {"T46 庚申年", 10}, {"Café Noël", 9}, {"邮😀票", 6}, {"一二三四五六七八九十", 20},
        {"abcdefgh", 8},    {"abcdefghi", 9}, {0, 1},       {-10, 3},
        {123456789012, 12}, {Value(-2.5), 2},
    };
    Cells cells(1);
    for (const auto& [value, breadth] : cases) {
        cells.append({value});
        EXPECT_EQ(cells.breadth(cells.rowCount() - 1, 0), breadth) << value.text().toStdString();
    }
}

TEST(GridColumns, AMomentIsKeptAsWrittenOrInItsOneForm)
{
    const GridColumn any = moment("indate", "日期"), memo = moment("tdate", "时间").inOneForm();
    const std::tuple<QString, QString, QString> cases[]{
        {"2003-05-20 10:00:00", "2003-05-20 10:00:00", "2003-05-20  10:00:00"},
        {"2003-05-20  10:00", "2003-05-20  10:00", "2003-05-20  10:00:00"},
        {"2003-05-20", "2003-05-20", "2003-05-20"},
    };
    for (const auto& [text, kept, memoKept] : cases) {
        EXPECT_EQ(any.fromPlain(text), Value(kept)) << text.toStdString();
        EXPECT_EQ(memo.fromTyped(text), Value(memoKept)) << text.toStdString();
    }
}

TEST(GridFiles, EveryValueSurvivesTheRoundTrip)
{
    const std::vector<Values> rows{
        {"甲\t乙\r\n", "\"引\"", -0.0001_d, 7, "20040230"},
        {"", Value(), 1234567.5_d, Value(), Value()},
        {"乗\\t£", " ", Value(), -3, "00000000"},
    };
    GridModel model(d_list);
    model.addRows(rows);
    const QByteArray bytes = asText(model);
    EXPECT_EQ(bytes.split('\n').at(1), "\"\"\t\t1234567.5\t\t\r");
    EXPECT_EQ(bytes.count('\n'), 3);
    EXPECT_EQ(readText(bytes, d_list).rows, rows);
}

/// One and two columns of text, for the encodings.
const GridDefinition d_one{.table = "stock", .columns = {text("name", "名称")}};
const GridDefinition d_two{.table = "stock", .columns = {text("name", "名称"), text("unit", "币种")}};

TEST(GridFiles, AFileIsReadWholeOrNotAtAll)
{
    const ReadText read = readText(gbk::encode(u"\"神舟\"飞船\t\t1,000.5\t\t\n\r\n\n乙\t\t\t\t\r\n"), d_list);
    EXPECT_EQ(read.rows, std::vector<Values>({{"\"神舟\"飞船", Value(), 1000.5_d, Value(), Value()},
                                              {"乙", Value(), Value(), Value(), Value()}}));

    using Fault = ReadText::Fault;
    // The line, what is wrong with it, and the column of a bad value or the count of values.
    const std::tuple<QByteArray, Fault, int> badLines[]{
        {"a\tb\t1\t2\t20030101\tmore", Fault::TooManyValues, 6},
        {"a\tb\t1\t2\t20030101\t", Fault::TooManyValues, 6},
        {"a\tb", Fault::TooFewValues, 2},
        {"a\tb\t1\t2", Fault::TooFewValues, 4},
        {"a", Fault::TooFewValues, 1},
        {"a\tb\tten\t\t", Fault::BadValue, 2},
        {"a\tb\t1\t1.5\t", Fault::BadValue, 3},
        {"a\tb\t1\t1\t2003", Fault::BadValue, 4},
        {"a\tb\t99999999999999999999\t\t", Fault::BadValue, 2},
        {"a\tb\t2,25\t\t", Fault::BadValue, 2},
        {"a\tb\t0,720\t\t", Fault::BadValue, 2},
        {"a\tb\t1\t1,00,0\t", Fault::BadValue, 3},
        {QByteArray("a\0b\t\t\t\t", 7), Fault::NoText, 0},
        {"\xFF\xFF\t\t\t\t", Fault::NoText, 0},
        {"cut\xD3", Fault::NoText, 0},
    };
    for (const auto& [line, fault, where] : badLines) {
        const ReadText bad = readText("good\t\t\t\t\r\n\r\n" + line + "\r\n", d_list);
        EXPECT_EQ(bad.badLine, 3) << line.toStdString();
        EXPECT_EQ(bad.fault, fault) << line.toStdString();
        EXPECT_EQ(fault == Fault::BadValue ? bad.badColumn
                  : fault == Fault::NoText ? 0
                                           : bad.valueCount,
                  where)
            << line.toStdString();
        EXPECT_TRUE(bad.rows.empty());
    }
}

TEST(GridFiles, APackCutShortAnywhereInItsLastLineIsRefused)
{
    GridModel model(d_list);
    model.addRows({{"甲", "美元", 1234.56_d, 7, "20040230"},
                   {"乙", Value(), 9.5_d, Value(), Value()},
                   {"丙", "港币", 1234.56_d, 12, "20030520"}});
    const QByteArray whole = asText(model);
    const qsizetype lastLine = whole.lastIndexOf('\n', whole.size() - 2) + 1;
    for (qsizetype size = lastLine + 1; size < whole.size(); ++size) {
        const ReadText read = readText(whole.left(size), d_list);
        EXPECT_EQ(read.fault, ReadText::Fault::CutShort) << whole.left(size).toHex().toStdString();
        EXPECT_EQ(read.badLine, 3);
        EXPECT_TRUE(read.rows.empty());
    }
    EXPECT_EQ(readText(whole.left(lastLine), d_list).rows.size(), 2);
    EXPECT_EQ(readText(whole, d_list).rows.size(), 3);
    EXPECT_EQ(readText(whole + "\r\n\r", d_list).rows.size(), 3) << "an empty last line loses nothing";
    EXPECT_EQ(readText("", d_list).rows.size(), 0);
}

TEST(GridFiles, AFileInUtf8IsReadAsUtf8)
{
    const QByteArray mark = "\xEF\xBB\xBF";
    const std::pair<QByteArray, std::vector<Values>> files[]{
        {"美元\t港币\r\n", {{"美元", "港币"}}},
        {mark + "美元\t港币\r\n", {{"美元", "港币"}}},
        {mark + "USD\tHKD\n", {{"USD", "HKD"}}},
        {"USD\tHKD\n", {{"USD", "HKD"}}},
        {gbk::encode(u"美元\t港币\r\n"), {{"美元", "港币"}}},
    };
    for (const auto& [bytes, rows] : files)
        EXPECT_EQ(readText(bytes, d_two).rows, rows) << bytes.toHex().toStdString();

    for (const QByteArray& broken : {mark + "good\n\xE7\xBE\n", mark + "美元\n" + gbk::encode(u"港币\n")}) {
        const ReadText read = readText(broken, d_one);
        EXPECT_EQ(read.badLine, 2) << broken.toHex().toStdString();
        EXPECT_TRUE(read.rows.empty());
    }
}

TEST(GridFiles, EveryCharacterOfGbkReadsBackAloneAndBesideAPlainLineAndAfterALetter)
{
    ASSERT_EQ(gbkCharacters().size(), 21873);
    for (const QString& character : gbkCharacters()) {
        for (const QString& file : {character + "\r\n", character + "\r\n欧元\r\n", "欧元\r\n" + character + "\r\n",
                                    "欧元\r\nA" + character + "\r\n"}) {
            std::vector<Values> lines;
            for (const QString& line : file.split("\r\n", Qt::SkipEmptyParts))
                lines.push_back({line});
            ASSERT_EQ(readText(gbk::encode(file), d_one).rows, lines) << file.toStdString();
        }
    }
}

TEST(GridFiles, EveryHanziOfGbkBeyondGb2312ReadsBackInEitherEncodingAloneInPairsAndAmongOtherLines)
{
    const QStringList& beyond = hanziBeyondGb2312();
    const auto n = beyond.size();
    const auto rowsOf = [](const QStringList& lines) {
        std::vector<Values> rows;
        for (const QString& line : lines)
            rows.push_back({line});
        return rows;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QString pair = beyond[i] + beyond[(i * 7 + 1) % n];
        const QString name = "张" + beyond[i];
        const QString surname = beyond[i] + "红";
        for (const QStringList& lines : {QStringList{pair}, QStringList{"美元", pair}, QStringList{pair, name, "港币"},
                                         QStringList{"£¥", name}, QStringList{surname, "Ωμ"}}) {
            const QString file = lines.join("\r\n") + "\r\n";
            ASSERT_EQ(readText(file.toUtf8(), d_one).rows, rowsOf(lines)) << file.toStdString();
        }
        for (const QStringList& lines : {QStringList{name}, QStringList{surname, "美元"}, QStringList{"港币", name}}) {
            const QString file = lines.join("\r\n") + "\r\n";
            ASSERT_EQ(readText(gbk::encode(file), d_one).rows, rowsOf(lines)) << file.toStdString();
        }
    }
}

TEST(GridFiles, ACharacterOfEveryPlaneReadsBackInEitherEncoding)
{
    const QByteArray mark = "\xEF\xBB\xBF";
    for (const QString character : {"邮", "😀", "𠀀", "𪚥", "🀄"}) {
        const std::vector<Values> rows{{character}, {"邮票" + character}};
        const QString file = character + "\r\n邮票" + character + "\r\n";
        EXPECT_EQ(readText(gbk::encode(file), d_one).rows, rows) << character.toStdString();
        EXPECT_EQ(readText(mark + file.toUtf8(), d_one).rows, rows) << character.toStdString();
        // A hanzi of the later additions alone reads more plainly as the two of GBK that its bytes are there.
        if (character != "𪚥") {
            EXPECT_EQ(readText(file.toUtf8() + "美元\r\n", d_one).rows.size(), 3) << character.toStdString();
        }
    }
    const ReadText alone = readText(QString("😀\r\n").toUtf8(), d_one);
    ASSERT_TRUE(alone.doubt) << "as 馃榾 in GBK";
    EXPECT_EQ(alone.doubt->asUtf8, "😀");
}

TEST(GridFiles, APackIsOfOneEncoding)
{
    const QByteArray pound = gbk::encode(u"英镑\r\n");
    const QByteArray euro = gbk::encode(u"欧元\r\n");
    const QByteArray dollar = QString("美元\r\n").toUtf8();
    const QByteArray mark = "\xEF\xBB\xBF";
    const std::tuple<QByteArray, qsizetype, Encoding> mixed[]{
        {pound + dollar, 2, Encoding::Gbk},
        {dollar + pound, 2, Encoding::Utf8},
        {dollar + pound + euro + pound, 1, Encoding::Gbk},
        {mark + dollar + euro, 2, Encoding::Utf8},
    };
    for (const auto& [bytes, line, encoding] : mixed) {
        const ReadText read = readText(bytes, d_one);
        EXPECT_EQ(read.badLine, line) << bytes.toHex().toStdString();
        EXPECT_TRUE(read.fault == ReadText::Fault::OtherEncoding && read.encoding == encoding && read.rows.empty());
    }
    EXPECT_EQ(readText(euro + "\r\n" + euro, d_one).rows, std::vector<Values>({{"欧元"}, {"欧元"}}));
    // Signs standing alone read more plainly as GBK, but a file that says it is UTF-8, or whose other lines are
    // UTF-8, holds them as written; before them or after.
    for (const QString signs : {"½", "£¥", "§ ©", "Ωμ"}) {
        const std::pair<QByteArray, std::vector<Values>> files[]{
            {mark + (signs + "\r\n美元\r\n").toUtf8(), {{signs}, {"美元"}}},
            {(signs + "\r\n美元\r\n").toUtf8(), {{signs}, {"美元"}}},
            {("美元\r\n" + signs + "\r\n" + signs + "\r\n").toUtf8(), {{"美元"}, {signs}, {signs}}},
        };
        for (const auto& [file, rows] : files)
            EXPECT_EQ(readText(file, d_one).rows, rows) << file.toHex().toStdString();
    }
    EXPECT_EQ(readText(pound + euro + dollar + "\xD3\n", d_one).badLine, 3);
}

TEST(GridFiles, APackThatReadsAsPlainlyInBothIsReadAsTheUserSays)
{
    const QByteArray cafe = QString("Café\t5\r\n").toUtf8();
    const ReadText doubtful = readText("EUR\t\r\n" + cafe, d_two);
    ASSERT_TRUE(doubtful.doubt);
    EXPECT_EQ(doubtful.doubt->line, 2);
    EXPECT_EQ(doubtful.doubt->asUtf8, "Café\t5");
    EXPECT_EQ(doubtful.doubt->asGbk, gbk::decode("Caf\xC3\xA9\t5").value());
    EXPECT_TRUE(doubtful.rows.empty() && !doubtful.badLine);

    EXPECT_EQ(readText(cafe, d_two, Encoding::Utf8).rows, std::vector<Values>({{"Café", "5"}}));
    EXPECT_EQ(readText(cafe, d_two, Encoding::Gbk).rows, std::vector<Values>({{doubtful.doubt->asGbk.left(4), "5"}}));
    EXPECT_EQ(readText(cafe + QString("美元\t\n").toUtf8(), d_two).rows,
              std::vector<Values>({{"Café", "5"}, {"美元", Value()}}));
    EXPECT_EQ(readText("\xEF\xBB\xBF" + cafe, d_two).rows, std::vector<Values>({{"Café", "5"}}));
}

TEST(GridFiles, HtmlShowsMarkupAsText)
{
    GridModel model(d_list);
    model.addRows({{"<b>\"甲\"&%1", Value(), 1000_d}});
    EXPECT_THAT(asHtml(model, "<库存>").toStdString(),
                testing::AllOf(testing::HasSubstr("<h1>&lt;库存&gt;"), testing::HasSubstr("1,000.00"),
                               testing::HasSubstr("<td>&lt;b&gt;&quot;甲&quot;&amp;%1</td>")));
}

} // namespace

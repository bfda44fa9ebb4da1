#include "functions/categories.h"
#include "functions/globals.h"
#include "functions/settings.h"
#include "runtime/grid/list_view.h"
#include "runtime/grid/text_files.h"
#include "runtime/shell/fields.h"
#include "runtime/shell/frame.h"
#include "runtime/storage/files.h"
#include "runtime/values/text.h"
#include "tests/windows/collectibles/collectibles.h"
#include "windows/collectibles/catalogue.h"
#include "windows/collectibles/grids.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QToolTip>
#include <sqlite3.h>

namespace {

/// The rows that the statements give while it lives, whoever runs them.
class RowsRead {
public:
    RowsRead() { sqlite3_trace_v2(sqlca.handle(), SQLITE_TRACE_ROW, &RowsRead::count, this); }
    RowsRead(const RowsRead&) = delete;
    RowsRead& operator=(const RowsRead&) = delete;
    ~RowsRead() { sqlite3_trace_v2(sqlca.handle(), 0, nullptr, nullptr); }

    int count() const { return m_count; }

private:
    static int count(unsigned, void* self, void*, void*)
    {
        ++static_cast<RowsRead*>(self)->m_count;
        return 0;
    }

    int m_count = 0;
};

int rowsReadWhile(const std::function<void()>& step)
{
    const RowsRead read;
    step();
    return read.count();
}

const QString tradeSaved = "输入我的交易明细: 数据保存成功!";

Driver trade(const Typing& typing)
{
    const Driver w(findWindow("w_scpsaleinput"));
    w.type("ddlb_2", "王记邮社");
    w.fill(typing);
    w.click("cb_1");
    return w;
}

TEST_F(Collectibles, TheSheetListsByKindCategoryAndQuery)
{
    addThreeItems();
    Driver w = sheetOn("T票");
    EXPECT_EQ(w.rows({"bh", "num", "sj"}), Texts{"T46|2|1,800.50"});
    w.pick("plb_1", "我的收藏品");
    EXPECT_EQ(w.rows({"bh"}), Texts({"T46", "JN1"}));
    EXPECT_FALSE(menuItem("m_data/m_delete")->isEnabled());
    w.type("sle_1", " 兰 ");
    w.click("cb_1");
    EXPECT_EQ(w.rows({"bh"}), Texts{"J94"});

    w.pick("ddlb_1", "钱币");
    w.close();
    w = open("w_scp");
    EXPECT_EQ(w.entries("plb_1"), Texts({"  纪念币", "市场价格行情", "我的交易明细", "我的收藏品", "显示所有"}));
    w.pick("ddlb_1", "所有种类");
    EXPECT_EQ(boxes().size(), 1);
    w.close();
    EXPECT_EQ(open("w_scp").entries("plb_1").size(), 7);
}

TEST_F(Collectibles, OnTheScreenEveryColumnIsInSightAndACutNameShowsWholeInItsTip)
{
    const QString longName = "T46 庚申年（猴）特种邮票（1枚全）整版原封带版号，附原装邮局护邮袋及说明书，"
                             "另附1980年原版首日封两枚、纪念张一枚及邮票发行公报原件";
    addItem("邮票", "生肖邮票", "T46-B", longName, 1, 43440, 110230.75_d);
    addItem("邮票", "生肖邮票", "T46", "庚申年", 1, 3427.8_d, 12500);
    Frame::instance()->resize(1366, 768);
    const Driver w = sheetOn("显示所有");
    auto* list = w.grid().findChild<QTableView*>();
    EXPECT_LE(list->horizontalHeader()->length(), list->viewport()->width());
    for (const char* column : {"sj", "jin", "indate"})
        EXPECT_GE(list->columnWidth(w.grid().definition().indexOf(column)),
                  list->fontMetrics().horizontalAdvance("0000-00-00"));

    const auto tipAt = [&](int row) {
        const QRect cell = list->visualRect(w.grid().model().index(row, w.grid().definition().indexOf("scname")));
        QHelpEvent hover(QEvent::ToolTip, cell.center(), list->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(list->viewport(), &hover);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // A name that is whole leaves the grid's own tip.
    EXPECT_EQ(tipAt(1), "双击这里显示收藏品附加信息(含图片)，点击右键显示菜单");
    EXPECT_EQ(QTextDocumentFragment::fromHtml(tipAt(0)).toPlainText(), longName);
}

TEST_F(Collectibles, ANameThatCanBeWholeIsNeverCutThoughTheListMustScroll)
{
    // Of 41 to 56 characters, each shorter than a column may be.
    const QString name =
        "中华人民共和国成立五十周年纪念邮票及小型张全套连同首日封与纪念封原装珍藏版邮册附收藏证书与原始发行公告及说明书两份";
    ASSERT_GE(name.size(), 56);
    for (int item = 17; item <= 32; ++item) {
        addItem("邮票", "纪特", QString("T%1").arg(item), name.left(24 + item), 1, 10, 20);
        put("scpsale", {{"cpzl", "邮票"},
                        {"cptype", "纪特"},
                        {"bh", QString("T%1").arg(item)},
                        {"scname", name.left(24 + item)},
                        {"saletype", "买进"},
                        {"num", 1},
                        {"cjj", 10}});
    }
    Frame::instance()->resize(1366, 768);
    const Driver sheet = sheetOn("显示所有");
    EXPECT_EQ(sheet.cutCells(), Texts());
    EXPECT_TRUE(sheet.scrollsSideways());
    const Driver summaries = open("w_huizong");
    summaries.pick("plb_1", "买卖收藏品报表");
    settle();
    EXPECT_EQ(summaries.cutCells(), Texts());
}

TEST_F(Collectibles, ANameTooLongForTheReportIsCutAloneAndTheOthersStayWholeAsTheListScrolls)
{
    Frame::instance()->resize(1366, 768);
    for (const int tooLong : {0, 1, 2}) {
        SCOPED_TRACE(tooLong);
        sql("delete from scpsale");
        std::vector<int> lengths{40, 48, 55, 60};
        lengths.insert(lengths.end(), tooLong, 92);
        for (int number = 0; const int length : lengths)
            put("scpsale", {{"cptype", "T票"},
                            {"bh", QString("T%1").arg(++number)},
                            {"saletype", "卖出"},
                            {"scname", QString(length, u'名')},
                            {"num", 1},
                            {"cjj", 10_d}});
        const Driver w = open("w_huizong");
        w.pick("plb_1", "买卖收藏品报表");
        settle();
        Texts cut;
        for (int row = 0; row < w.grid().rowCount(); ++row)
            if (w.grid().value(row, "scname").text().size() > 60)
                cut << QString("名称 %1").arg(row);
        EXPECT_EQ(w.cutCells(), cut);
        EXPECT_TRUE(w.scrollsSideways());
        EXPECT_EQ(w.columnFaults(), Texts());
        w.close();
    }
}

TEST_F(Collectibles, EveryListKeepsShortTextsNarrowAndShowsLongNamesOnLargeAndSmallScreens)
{
    const QString longName = "中华人民共和国成立五十周年纪念邮票及小型张全套连同首日封与纪念封原装珍藏版邮册第%1号";
    for (int item = 1; item <= 30; ++item) {
        const QString name = longName.arg(item, 2, 10, QChar(u'0'));
        addItem("邮票", item % 2 ? "编年邮票" : "纪特", QString("1999-%1").arg(item), name, item, 10, 20);
        put("scpsale", {{"cpzl", "邮票"},
                        {"cptype", "编年邮票"},
                        {"bh", "1999-1"},
                        {"scname", name},
                        {"jydate", "20030520"},
                        {"saletype", "买进"},
                        {"num", 1},
                        {"cjj", 10}});
    }
    ASSERT_GE(longName.size(), 41);
    GridModel pack(d_scpexp);
    ASSERT_TRUE(pack.retrieve(sqlca, {""}) && writeFile(scratch("pack.txt"), asText(pack)));

    const auto expectEachRoom = [&](const Driver& w, const QString& entry) {
        for (const QSize room : {QSize(1366, 768), QSize(683, 384)}) {
            SCOPED_TRACE(QString("%1 %2 at %3 x %4")
                             .arg(w->objectName(), entry)
                             .arg(room.width())
                             .arg(room.height())
                             .toStdString());
            Frame::instance()->resize(room);
            if (w->isModal())
                w->resize(room);
            settle();
            EXPECT_EQ(w.columnFaults(), Texts());
            const QFontMetrics metrics = w.grid().findChild<QTableView*>()->fontMetrics();
            EXPECT_GE(w.columnWidth("scname") - 2 * ListView::cellPadding, metrics.horizontalAdvance(longName.left(20)))
                << "a name shows no fewer than 20 characters";
        }
    };
    const Driver sheet = open("w_scp");
    for (const QString& entry : {collectibles::allItemsView, collectibles::tradesView}) {
        sheet.pick("plb_1", entry);
        expectEachRoom(sheet, entry);
    }
    const Driver exporting = open("w_scpexp");
    ASSERT_EQ(exporting.grid().rowCount(), 30);
    expectEachRoom(exporting, {});
    exporting.close();
    const Driver importing = open("w_scpimp");
    answerFile(scratch("pack.txt"));
    importing.click("cb_3");
    ASSERT_EQ(importing.grid().rowCount(), 30);
    expectEachRoom(importing, {});
}

TEST_F(Collectibles, AnotherListSavesFirstAndStaysAwayIfThatFails)
{
    const Driver w = sheetOn("显示所有");
    choose("m_data/m_add");
    w.setCell(0, "bh", "T46");
    w.typeInCell(0, "sj", "12.345");
    failCommits();
    w.pick("plb_1", "我的交易明细");
    heal();
    EXPECT_EQ(boxes(), Texts{"错误: E00080"});
    EXPECT_EQ(w.rows({"bh", "sj"}), Texts{"T46|12.35"});

    w.pick("plb_1", "我的交易明细");
    EXPECT_EQ(boxes(), Texts());
    EXPECT_EQ(stored("select bh, scname, num, sj from scp"), Texts{"T46|NULL|0|12.35"});
    EXPECT_FALSE(menuItem("m_data/m_add")->isEnabled());
}

TEST_F(Collectibles, TradesMoveTheHoldingAndAddTheDealer)
{
    addItem("邮@票", "T=票", "T#46", "庚申*年", 0, 0, 1800);
    sql("drop table scpsale");
    const Driver sheet = sheetOn("显示所有");
    const auto holding = [] { return stored("select num, jin, indate from scp")[0]; };

    choose("m_data/m_scpsale");
    EXPECT_EQ(window("w_scpsaleinput").texts({"st_22", "mle_1", "ddlb_1", "em_4"}), "T#46|庚申*年|买进|1,800.00");
    EXPECT_FALSE(window("w_scpsaleinput").isEnabled("ddlb_1"));
    EXPECT_FALSE(trade({{"em_1", "3"}, {"em_4", "800"}, {"em_5", "5"}, {"sle_6", "123"}}).isOpen());
    EXPECT_EQ(holding(), "3|800.00|2003-05-20");

    const std::pair<Typing, QString> later[]{
        {{{"ddlb_1", "借出"}, {"em_2", "20030521"}}, "3|800.00|2003-05-21"},
        {{{"ddlb_1", "卖出 "}, {"em_1", "5"}}, "-2|800.00|2003-05-20"},
        {{{"st_22", "没有"}}, "-2|800.00|2003-05-20"},
    };
    for (const auto& [typing, expected] : later) {
        choose("m_data/m_scpsale");
        trade(typing);
        EXPECT_EQ(holding(), expected);
    }
    EXPECT_EQ(boxes(), Texts(4, tradeSaved));
    EXPECT_EQ(stored("select saletype, num, cjj, yf from scpsale"),
              Texts({"买进|3|800.00|5.00", "借出|1|1800.00|0.00", "卖出|5|1800.00|0.00", "买进|1|1800.00|0.00"}));
    EXPECT_EQ(stored("select sx, name, gx, tel1 from tel"), Texts{"WJYS|王记邮社|商家|123"});
}

TEST_F(Collectibles, ATradeIsStoredWholeOrNotAtAll)
{
    addThreeItems();
    const Arguments item{"T46", "庚申年", "邮票", "T票", "1800.5"};
    const auto everything = [] {
        return stored("select * from scp") + stored("select * from scpsale") + stored("select * from tel");
    };
    const Texts before = everything();

    for (const Typing& typing : {Typing{{"em_1", "0"}},
                                 {{"em_4", ""}},
                                 {{"ddlb_2", " "}},
                                 {{"em_2", "20030231"}},
                                 {{"em_2", "2003052"}},
                                 {{"em_3", "1000"}},
                                 {{"em_5", "-"}},
                                 {{"mle_1", ""}}}) {
        open("w_scpsaleinput", item);
        trade(typing).close();
        EXPECT_EQ(boxes(), Texts{"错误: E00100"}) << typing[0].first.toStdString();
    }

    open("w_scpsaleinput", item);
    const std::pair<std::function<void()>, QString> faults[]{
        {[] { failWrites("scpsale", "insert"); }, "输入交易明细数据保存失败!"},
        {[] { failWrites("scp", "update"); }, "输入交易明细数据保存失败!"},
        {[] { failWrites("tel", "insert"); }, "数据保存失败!"},
        {failCommits, "输入交易明细数据保存失败!"},
    };
    for (const auto& [fault, message] : faults) {
        fault();
        EXPECT_TRUE(trade({}).isOpen());
        heal();
        EXPECT_EQ(boxes(), Texts{"输入我的交易明细: " + message});
    }
    EXPECT_EQ(everything(), before);
}

TEST_F(Collectibles, AQuoteCanBecomeTheMarketPrice)
{
    put("scp", {{"bh", "T46"}, {"cpzl", "邮票"}});
    sql("drop table scphtr");
    sheetOn("显示所有");
    choose("m_data/m_sjhq");
    const Driver w = window("w_sjhq");
    w.click("cb_1");
    w.type("em_4", "1900");
    failWrites("scp", "update");
    w.click("cb_1");
    heal();
    w.click("cb_1");
    w.click("cbx_1");
    w.fill({{"em_2", "20030101"}, {"em_4", "1700"}});
    w.click("cb_1");
    EXPECT_EQ(boxes().replaceInStrings("输入收藏品市价行情: ", ""),
              Texts({"新市价必须大于零!", "数据保存失败!", "数据保存成功!", "数据保存成功!"}));
    EXPECT_EQ(stored("select sjdate, sjtime, sj from scphtr"),
              Texts({"20030520|100000|1900.00", "20030101|100000|1700.00"}));
    EXPECT_EQ(stored("select sj from scp"), Texts{"1900.00"});

    for (const auto& [field, typed] : {std::pair("em_2", "2003010"), {"em_3", "1000"}}) {
        w.fill({{"em_2", "20030102"}, {"em_3", "100000"}, {field, typed}});
        w.click("cb_1");
        EXPECT_EQ(boxes(), Texts{"错误: E00100"});
        EXPECT_EQ(w.focused() + ' ' + w.text(field), QString(field) + ' ' + typed);
    }
    EXPECT_EQ(stored("select count(*) from scphtr"), Texts{"2"});
}

TEST_F(Collectibles, LongCategoriesAndNamesShowWholeFromTheirBeginning)
{
    const QString category = "中华人民共和国编年邮票及小型张";
    const QString name = "中华人民共和国成立五十周年纪念邮票及小型张全套连同首日封与纪念封原装珍藏版邮册";
    addItem("邮票", category, "1999-12", name, 1, 10, 20);
    const Driver sheet = sheetOn("显示所有");

    choose("m_data/m_sjhq");
    const Driver quote = window("w_sjhq");
    EXPECT_TRUE(quote.showsWhole("st_10"));
    EXPECT_TRUE(quote.hasRoomFor("st_10", QString(nameCharacters, u'藏')));
    EXPECT_TRUE(quote->control<QPlainTextEdit>("mle_1")) << "the name has a box of several lines";
    EXPECT_TRUE(quote.showsWhole("mle_1"));
    EXPECT_EQ(quote.text("mle_1"), name);
    const auto* label = quote->control<QLabel>("st_4");
    const auto* box = quote->control<QPlainTextEdit>("mle_1");
    const int lineHeight = label->fontMetrics().height();
    const QRect labelText = label->contentsRect();
    const int labelTop = label->alignment() & Qt::AlignTop ? labelText.top()
                         : label->alignment() & Qt::AlignBottom
                             ? labelText.bottom() - lineHeight
                             : labelText.top() + (labelText.height() - lineHeight) / 2;
    const int firstLineTop = box->cursorRect(QTextCursor(box->document())).top();
    EXPECT_NEAR(label->mapTo(quote.operator->(), QPoint(0, labelTop)).y(),
                box->viewport()->mapTo(quote.operator->(), QPoint(0, firstLineTop)).y(), 2)
        << "the label stands beside the name's first line";
    quote.close();

    choose("m_data/m_scpsale");
    const Driver trade = window("w_scpsaleinput");
    for (const char* field : {"st_21", "mle_1"})
        EXPECT_TRUE(trade.showsWhole(field)) << field;
    trade.close();

    const Driver renaming = open("w_updcptype", {category});
    for (const char* field : {"ddlb_1", "ddlb_2"})
        EXPECT_TRUE(renaming.showsWhole(field)) << field;
    renaming.close();

    // The details show them whole where the screen has room for two fields to a line, and on a small screen, one
    // to a line, at least as many characters as a name field shows.
    for (const QSize screen : {QSize(1366, 768), QSize(683, 384)}) {
        onScreen(screen);
        sheet.doubleClickRow(0);
        const Driver details = window("w_scp2");
        for (const char* field : {"cptype", "scname"}) {
            if (screen.width() > 1000) {
                EXPECT_TRUE(details.showsWhole(field)) << field;
            }
            EXPECT_TRUE(details.hasRoomFor(field, QString(nameCharacters, u'藏'))) << field << " at " << screen.width();
            EXPECT_EQ(details->control<QLineEdit>(field)->cursorPosition(), 0) << field;
        }
        details.close();
    }
}

TEST_F(Collectibles, TheDetailsRefreshTheAppreciationAndSaveTheirEdits)
{
    addThreeItems();
    addItem("邮票", "T票", "T1", "体操", -1, 10, 20);
    addItem("外票", "T票", "T46", "庚申年");
    sql("update scp set szl = 9");
    sql("alter table scp drop fxl");
    sheetOn("显示所有").doubleClickRow(2);
    EXPECT_EQ(stored("select printf('%.4f', szl), szl is null from scp"),
              Texts({"1.2506|0", "0.0000|1", "0.5000|0", "9.0000|0", "0.0000|1"}));

    const Driver w = window("w_scp2");
    EXPECT_EQ(w.texts({"scname", "szl"}), "建国35周年|50.00");
    const QString pieces = w.text("ms");
    w.type("ms", "1,2");
    w.close();
    ASSERT_TRUE(w.isOpen());
    EXPECT_EQ(boxes().filter("E000"), Texts{"收藏品附加信息(按ESC键退出): E00080"}) << "a refused field says why";
    EXPECT_EQ(w.focused(), "dw_1");
    w.type("ms", pieces);
    w.type("fxl", "20410000");
    failCommits();
    w.close();
    heal();
    ASSERT_TRUE(w.isOpen());
    w.close();
    EXPECT_EQ(boxes().filter("E000"),
              Texts({"收藏品附加信息(按ESC键退出): E00080", "收藏品附加信息(按ESC键退出): E00082"}));
    EXPECT_EQ(stored("select fxl from scp where bh = 'JN1'"), Texts{"20410000"});

    sql("update scp set sj = sj * 2");
    failWrites("scp", "update");
    EXPECT_EQ(open("w_scp2", {"JN1", "建国35周年"}).text("szl"), "200.00") << "though it could not be stored";
    window("w_scp2").close();
    heal();

    const Driver twins = open("w_scp2", {"T46", "庚申年"});
    twins.type("zz", "黄永玉");
    for (QScrollBar* bar : twins.grid().findChildren<QScrollBar*>())
        bar->setValue(bar->isVisible());
    twins.type("zz", "邵柏林");
    twins.click("cb_1");
    EXPECT_EQ(stored("select cpzl, zz from scp where bh = 'T46'"), Texts({"邮票|黄永玉", "外票|邵柏林"}));
}

TEST_F(Collectibles, APictureIsShownOnlyFromWithinThePictureFolder)
{
    // A screen with room for a picture beside the details.
    onScreen({1366, 768});
    addItem("邮票", "T票", "T46", "庚申年");
    addItem("邮票", "T票", "../../secret", "甲");
    addItem("../outside", "T票", "X", "乙");
    QImage image(3000, 4000, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(inProgramFolder("secret.jpg")));

    for (const Arguments& item : {Arguments{"T46", "庚申年"}, {"../../secret", "甲"}, {"X", "乙"}}) {
        const Driver w = open("w_scp2", item);
        EXPECT_TRUE(w.text("mle_1").contains("不存在"));
        EXPECT_FALSE(isOpen("w_scpimage"));
        w.close();
    }
    EXPECT_FALSE(QDir(inProgramFolder("outside")).exists());

    ASSERT_TRUE(image.save(gs_picdir + "邮票/T46.jpg"));
    const Driver w = open("w_scp2", {"T46", "庚申年"});
    const Driver viewer = window("w_scpimage");
    EXPECT_EQ(viewer->windowTitle(), "图片:T46 庚申年");
    EXPECT_LT(viewer->height(), 1000);
    EXPECT_FALSE(viewer->geometry().intersects(w->geometry()));
    // Beside a tall picture the details stay whole, and both are on the screen.
    const QRect screen = w->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(w->geometry())) << "the details";
    EXPECT_TRUE(screen.contains(viewer->geometry())) << "the picture";
    w.click("shl_1");
    EXPECT_EQ(launched(), Texts{"xdg-open|" + gs_picdir + "邮票"});
    w.close();
    EXPECT_FALSE(viewer.isOpen());

    // A low picture lies below the details, which leave it room on the screen.
    ASSERT_TRUE(image.scaled(600, 150).save(gs_picdir + "邮票/T46.jpg"));
    const Driver above = open("w_scp2", {"T46", "庚申年"});
    const QRect below = window("w_scpimage")->geometry();
    EXPECT_TRUE(screen.contains(above->geometry()) && screen.contains(below));
    EXPECT_GT(below.top(), above->geometry().bottom());
    above.close();

    ASSERT_TRUE(writeFile(gs_picdir + "邮票/T46.jpg", "\xFF\xD8\xFF broken"));
    open("w_scp2", {"T46", "庚申年"});
    EXPECT_EQ(window("w_scpimage").text("p_1"), "没有可显示的图片");
}

TEST_F(Collectibles, BesideAPictureTheDetailsStayWholeOnEveryScreen)
{
    addItem("邮票", "T票", "T46", "庚申年");
    for (const QSize screen : {QSize(1366, 768), QSize(683, 384), QSize(2732, 1536)}) {
        const std::string on = std::to_string(screen.width()) + " by " + std::to_string(screen.height());
        onScreen(screen);
        QFile::remove(gs_picdir + "邮票/T46.jpg");
        Driver w = open("w_scp2", {"T46", "庚申年"});
        const QSize whole = w->size();
        w.close();
        for (const QSize picture : {QSize(300, 400), QSize(600, 150), QSize(3000, 4000)}) {
            const std::string shape =
                on + ", a picture of " + std::to_string(picture.width()) + " by " + std::to_string(picture.height());
            QImage image(picture, QImage::Format_RGB32);
            image.fill(Qt::red);
            ASSERT_TRUE(image.save(gs_picdir + "邮票/T46.jpg"));
            w = open("w_scp2", {"T46", "庚申年"});
            const QRect room = w->screen()->availableGeometry();
            EXPECT_EQ(w->size(), whole) << shape;
            EXPECT_TRUE(room.contains(w->geometry())) << shape;
            // Nothing of them lies beyond the sides, where only a scroll bar would show it.
            for (const QScrollArea* area : w->findChildren<QScrollArea*>())
                EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << shape;
            // Where there is room, the picture stands beside the details or under them; elsewhere it stands over
            // them when the person asks for it.
            if (screen.width() > 1000) {
                EXPECT_TRUE(isOpen("w_scpimage")) << shape;
            }
            if (!isOpen("w_scpimage")) {
                QContextMenuEvent click(QContextMenuEvent::Mouse, {10, 10}, w.grid().mapToGlobal(QPoint(10, 10)));
                QApplication::sendEvent(&w.grid(), &click);
                settle();
            }
            ASSERT_TRUE(isOpen("w_scpimage")) << shape;
            const QRect viewer = window("w_scpimage")->geometry();
            EXPECT_TRUE(room.contains(viewer)) << shape;
            if (screen.width() > 1000) {
                EXPECT_FALSE(viewer.intersects(w->geometry())) << shape;
            }
            w.close();
            settle();
        }
    }
}

TEST_F(Collectibles, WhereAPictureLiesBreaksOnlyAtTheSeparatorsOfItsPathAndKeepsItsQuote)
{
    ASSERT_TRUE(settings::homePage.write("http://www.velmora.example/download/pictures"));
    ASSERT_TRUE(restart());
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (const QString number : {"T46", "1999-18-D", "JP12345678", "SB(23)2001"}) {
        addItem("邮票", "T票", number, "庚申年");
        for (const bool found : {false, true}) {
            if (found) {
                ASSERT_TRUE(image.save(gs_picdir + "邮票/" + number + ".jpg"));
            }
            const Driver w = open("w_scp2", {number, "庚申年"});
            const auto* box = w->control<QPlainTextEdit>("mle_1");
            const QString path = gs_picdir + "邮票/" + number + ".jpg";
            const QString text = w.text("mle_1");
            const qsizetype pathStart = text.indexOf(path);
            ASSERT_GE(pathStart, 0) << text.toStdString();
            // What each line shows, without the marks that take no room.
            qsizetype at = 0;
            for (QTextBlock block = box->document()->firstBlock(); block.isValid(); block = block.next()) {
                for (int i = 0; i < block.layout()->lineCount(); ++i) {
                    const QTextLine line = block.layout()->lineAt(i);
                    QString shown = block.text().mid(line.textStart(), line.textLength());
                    shown.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
                    shown.replace(QChar::Nbsp, u' ');
                    EXPECT_TRUE(text.mid(at).startsWith(shown)) << shown.toStdString();
                    EXPECT_FALSE(shown.startsWith(u'”') || shown.startsWith(u'。')) << shown.toStdString();
                    if (at > pathStart && at < pathStart + path.size()) {
                        EXPECT_EQ(text[at - 1], u'/') << "a line starts with " << shown.toStdString();
                    }
                    at += shown.size();
                }
                ++at;
            }
            w.close();
            if (isOpen("w_scpimage"))
                window("w_scpimage").close();
        }
    }
}

TEST_F(Collectibles, ASentenceSaysWhenTheMakersPageOrAddressIsNotSet)
{
    using collectibles::missingPicture, collectibles::sharingInvitation;
    const std::tuple<QString, QString, QString> cases[]{
        {missingPicture("/p/", "T46", ".jpg", "http://v.cn"), "“/p/T46.jpg ”不存在!请在 http://v.cn 下载区下载", ""},
        // Where no page is set, the note says where the picture belongs, and points nowhere.
        {missingPicture("/p/", "T46", ".jpg", ""),
         "“/p/T46.jpg ”不存在!图片应放在文件夹 “/p/” 中，文件名为 “编号.jpg”。", "下载"},
        {missingPicture("/p/", "T46", ".png", "  "),
         "“/p/T46.png ”不存在!图片应放在文件夹 “/p/” 中，文件名为 “编号.png”。", "主页"},
        {sharingInvitation("a@v.cn"), "电子邮件请发送到：a@v.cn。", ""},
        {sharingInvitation(""), "电子邮件请发送到作者信箱（尚未设置）。", "："},
    };
    for (const auto& [sentence, holds, lacks] : cases) {
        EXPECT_THAT(sentence.toStdString(), testing::HasSubstr(holds.toStdString()));
        if (!lacks.isEmpty()) {
            EXPECT_THAT(sentence.toStdString(), testing::Not(testing::HasSubstr(lacks.toStdString())));
        }
    }

    addItem("邮票", "T票", "T46", "庚申年");
    for (const QString page : {"", "http://v.cn"}) {
        ASSERT_TRUE(settings::homePage.write(page) && settings::contactAddress.write(page.isEmpty() ? "" : "a@v.cn"));
        ASSERT_TRUE(restart());
        const Driver details = open("w_scp2", {"T46", "庚申年"});
        EXPECT_EQ(details.text("mle_1"), missingPicture(gs_picdir + "邮票/", "T46", ".jpg", page));
        details.close();
        const Driver pack = open("w_scpexp");
        EXPECT_EQ(pack.text("st_1"), sharingInvitation(page.isEmpty() ? "" : "a@v.cn"));
        EXPECT_EQ(pack.isVisible("shl_1"), !page.isEmpty());
    }
}

TEST_F(Collectibles, ACategoryIsRenamedAndDeletedByItsNameWhateverBlanksItWasStoredWith)
{
    addThreeItems();
    addItem("钱币", "T票", "X", "同名");
    // Stored with blanks at its edges before they were dropped: the same category.
    addItem("邮票", " T票 ", "Y", "带空格");
    Driver w = sheetOn("我的收藏品");
    w.chooseFromPopup("plb_1", "m_delsctype");
    EXPECT_TRUE(boxes()[0].startsWith("删除收藏品类别: “市场价格行情”"));
    EXPECT_EQ(w.entries("plb_1").filter("T票"), Texts{"  T票"});

    w.pick("plb_1", "T票");
    w.chooseFromPopup("plb_1", "m_updsctype");
    window("w_updcptype").type("ddlb_2", " J票 ");
    answer({Answer::Yes});
    window("w_updcptype").click("cb_1");
    EXPECT_THAT(boxes().join("").toStdString(), testing::ContainsRegex("共有 3 行.*修改成功!"));
    EXPECT_FALSE(w.isOpen() || isOpen("w_updcptype"));
    EXPECT_EQ(stored("select cptype from scp"), Texts({"J票", "J票", "纪念币", "J票", "J票"}));

    answer({Answer::Yes});
    w = sheetOn("J票");
    failCommits();
    w.chooseFromPopup("plb_1", "m_delsctype");
    heal();
    EXPECT_TRUE(boxes().last().endsWith("删除失败!"));
    EXPECT_EQ(stored("select count(*) from scp"), Texts{"5"});

    sql("update scp set cptype = 'J票 ' where bh = 'Y'");
    answer({Answer::Yes});
    w = sheetOn("J票");
    w.chooseFromPopup("plb_1", "m_delsctype");
    EXPECT_THAT(boxes().join("").toStdString(), testing::ContainsRegex("共有 4 行.*删除成功!"));
    EXPECT_EQ(stored("select cptype from scp"), Texts{"纪念币"});
}

TEST_F(Collectibles, ASheetThatCannotReadWhatWasStoredElsewhereSaysSo)
{
    addThreeItems();
    const Driver w = sheetOn("T票");
    const Texts shown = w.rows({"bh", "scname"});
    sql("alter table scp rename to gone");
    tellStored({.table = "scp", .changed = {1}});
    const std::vector<Box> said = takeBoxes();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said[0].text.startsWith("已保存的数据无法在此显示，请重新查询。\n")) << said[0].text.toStdString();
    EXPECT_GT(said[0].text.size(), 20) << "with the cause";
    EXPECT_EQ(w.rows({"bh", "scname"}), shown);
    sql("alter table gone rename to scp");
}

TEST_F(Collectibles, ADeletedCategoryLeavesTheGridAtOnce)
{
    addThreeItems();
    addItem("钱币", "T票", "X1", "同名");
    Driver w = sheetOn("T票");
    ASSERT_EQ(w.rows({"bh"}), Texts({"T46", "X1"}));
    w.setCell(1, "scname", "改名");
    choose("m_data/m_add");
    w.setCell(2, "bh", "T58");
    answer({Answer::Yes, Answer::Cancel});
    w.chooseFromPopup("plb_1", "m_delsctype");
    EXPECT_TRUE(w.isOpen());
    EXPECT_EQ(w.rows({"bh"}), Texts{"T58"});

    takeBoxes();
    choose("m_data/m_save");
    EXPECT_EQ(boxes(), Texts());
    EXPECT_FALSE(w.grid().hasChanges());
    EXPECT_EQ(stored("select bh from scp"), Texts({"J94", "JN1", "T58"}));
}

TEST_F(Collectibles, ARenamedCategoryShowsInTheGridAtOnceBesideThePendingEdits)
{
    addThreeItems();
    addItem("钱币", "T票", "X1", "同名");
    Driver w = sheetOn("T票");
    w.setCell(0, "scname", "改名");
    w.setCell(1, "cptype", "自选");
    renameKeepingEdits(w, "J票");
    EXPECT_TRUE(w.isOpen());
    EXPECT_FALSE(isOpen("w_updcptype"));
    EXPECT_EQ(w.rows({"bh", "cptype", "scname"}), Texts({"T46|J票|改名", "X1|自选|同名"}));

    takeBoxes();
    choose("m_data/m_save");
    EXPECT_FALSE(w.grid().hasChanges());
    EXPECT_EQ(stored("select bh, cptype, scname from scp"),
              Texts({"T46|J票|改名", "J94|J票|梅兰芳", "JN1|纪念币|建国35周年", "X1|自选|同名"}));
}

TEST_F(Collectibles, ATradeAQuoteOrTheDetailsShowInTheSheetsGridAtOnce)
{
    addThreeItems();
    const Driver sheet = sheetOn("T票");
    sheet.setCell(0, "cpmz", "8");
    choose("m_data/m_scpsale");
    trade({{"ddlb_1", "买进"}, {"em_1", "3"}, {"em_4", "900"}});
    EXPECT_EQ(sheet.rows({"num", "jin", "indate", "cpmz"}), Texts{"5|900.00|2003-05-20|8.00"});

    choose("m_data/m_sjhq");
    window("w_sjhq").type("em_4", "1900");
    window("w_sjhq").click("cb_1");
    EXPECT_EQ(sheet.rows({"sj", "cpmz"}), Texts{"1,900.00|8.00"});
    window("w_sjhq").close();

    sheet.doubleClickRow(0);
    window("w_scp2").type("cpfxj", "0.08");
    window("w_scp2").click("cb_1");
    EXPECT_EQ(sheet.rows({"cpfxj", "cpmz"}), Texts{"0.08|8.00"});
    window("w_scp2").close();
    EXPECT_TRUE(sheet.grid().hasChanges());
}

TEST_F(Collectibles, ASaveElsewhereShowsInTheSheetWhichReadsOnlyTheRowsWritten)
{
    addThreeItems();
    constexpr int others = 2000;
    sql("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
        "insert into scp (cpzl, cptype, bh, scname, num) select '钱币', '流通币', 'L' || i, '硬币' || i, 0 from n",
        {others});
    const Driver sheet = sheetOn("T票");
    // What the window that stores reads, and the sheet its one row and its kinds and categories.
    constexpr int few = 30;

    sheet.doubleClickRow(0);
    window("w_scp2").type("cpfxj", "0.08");
    EXPECT_LT(rowsReadWhile([] { window("w_scp2").click("cb_1"); }), few) << "details";
    window("w_scp2").close();
    EXPECT_EQ(sheet.rows({"bh", "cpfxj"}), Texts{"T46|0.08"});

    choose("m_data/m_sjhq");
    window("w_sjhq").type("em_4", "1900");
    EXPECT_LT(rowsReadWhile([] { window("w_sjhq").click("cb_1"); }), few) << "quote";
    window("w_sjhq").close();
    EXPECT_EQ(sheet.rows({"bh", "sj"}), Texts{"T46|1,900.00"});

    choose("m_data/m_scpsale");
    const Driver trading = window("w_scpsaleinput");
    trading.type("ddlb_2", "王记邮社");
    trading.fill({{"ddlb_1", "买进"}, {"em_1", "3"}, {"em_4", "900"}});
    EXPECT_LT(rowsReadWhile([&] { trading.click("cb_1"); }), few) << "trade";
    EXPECT_EQ(sheet.rows({"bh", "num", "jin"}), Texts{"T46|5|900.00"});

    choose("m_data/m_import");
    const Driver importing = window("w_scpimp");
    ASSERT_TRUE(writeFile(scratch("in.txt"), packOf("邮票\tT票\tT58\t新票")));
    answerFile(scratch("in.txt"));
    importing.click("cb_3");
    EXPECT_LT(rowsReadWhile([&] { importing.click("cb_1"); }), few) << "import";
    EXPECT_EQ(sheet.rows({"bh"}), Texts({"T46", "T58"}));

    // A new row keeps the sheet open through its close question.
    choose("m_data/m_add");
    sheet.setCell(2, "bh", "T59");
    answer({Answer::Yes, Answer::Cancel});
    EXPECT_LT(rowsReadWhile([&] { sheet.chooseFromPopup("plb_1", "m_delsctype"); }), few) << "a category deleted";
    ASSERT_TRUE(sheet.isOpen());
    EXPECT_EQ(sheet.rows({"bh"}), Texts{"T59"});
    EXPECT_EQ(stored("select count(*) from scp"), Texts{QString::number(others + 2)});
}

TEST_F(Collectibles, TheSideListShowsTheStoredCategoriesAtOnceAfterARenameOrADeletion)
{
    addThreeItems();
    addItem("钱币", "T票", "X1", "同名");
    const Driver w = sheetOn("T票");
    w.setCell(0, "scname", "改名");
    renameKeepingEdits(w, "K票");
    ASSERT_TRUE(w.isOpen());
    EXPECT_EQ(w.entries("plb_1").mid(0, 3), Texts({"  J票", "  K票", "  纪念币"}));
    EXPECT_EQ(w.text("plb_1"), "  K票");
    EXPECT_TRUE(w.grid().hasChanges());

    takeBoxes();
    w.pick("plb_1", "K票");
    EXPECT_EQ(boxes(), Texts());
    EXPECT_EQ(w.rows({"bh", "cptype", "scname"}), Texts({"T46|K票|改名", "X1|K票|同名"}));

    choose("m_data/m_add");
    w.setCell(2, "bh", "T58");
    answer({Answer::Yes, Answer::Cancel});
    w.chooseFromPopup("plb_1", "m_delsctype");
    ASSERT_TRUE(w.isOpen());
    EXPECT_EQ(w.entries("plb_1").mid(0, 3), Texts({"  J票", "  纪念币", collectibles::quotesView}));
    EXPECT_EQ(w.text("plb_1"), "");
    EXPECT_EQ(w.rows({"bh"}), Texts{"T58"});
}

TEST_F(Collectibles, ANewQuoteOrTradeJoinsAnOpenListOfThemAtOnceBesideThePendingEdits)
{
    addThreeItems();
    const Driver w = sheetOn("显示所有");
    const std::function<void(const QString&)> quote = [](const QString& price) {
        choose("m_data/m_sjhq");
        const Driver quoting = window("w_sjhq");
        quoting.type("em_4", price);
        quoting.click("cb_1");
        quoting.close();
    };
    const std::function<void(const QString&)> buy = [](const QString& price) {
        choose("m_data/m_scpsale");
        trade({{"ddlb_1", "买进"}, {"em_1", "1"}, {"em_4", price}});
    };
    quote("1100");
    buy("1100");

    for (const auto& [entry, add, price, table] : {std::tuple(collectibles::quotesView, quote, "sj", "scphtr"),
                                                   {collectibles::tradesView, buy, "cjj", "scpsale"}}) {
        SCOPED_TRACE(entry.toStdString());
        w.pick("plb_1", entry);
        ASSERT_EQ(w.rows({"bh", price}), Texts{"T46|1,100.00"});
        add("1200");
        EXPECT_EQ(w.rows({"bh", price}), Texts({"T46|1,100.00", "T46|1,200.00"}));
        EXPECT_FALSE(w.grid().hasChanges());

        w.setCell(0, price, "1000");
        add("1300");
        EXPECT_EQ(w.rows({"bh", price}), Texts({"T46|1,000.00", "T46|1,200.00", "T46|1,300.00"}));
        takeBoxes();
        choose("m_data/m_save");
        EXPECT_EQ(boxes(), Texts());
        EXPECT_EQ(stored(QString("select %1 from %2").arg(price, table)), Texts({"1000.00", "1200.00", "1300.00"}));
    }
}

TEST_F(Collectibles, ATradesQuantityInTheListIsAboveZero)
{
    addThreeItems();
    const Driver w = sheetOn("显示所有");
    choose("m_data/m_scpsale");
    trade({{"ddlb_1", "买进"}, {"em_1", "2"}, {"em_4", "1100"}});
    w.pick("plb_1", collectibles::tradesView);
    takeBoxes();
    for (const QString typed : {"-3", "0", "0.4", "-0"}) {
        w.setCell(0, "num", typed);
        choose("m_data/m_save");
        const std::vector<Box> shown = takeBoxes();
        ASSERT_EQ(shown.size(), 1u) << typed.toStdString();
        EXPECT_TRUE(shown[0].text.contains("“数量”中的内容不能接受：这里只能填大于 0 的整数")) << typed.toStdString();
        w.press(Qt::Key_Escape);
    }
    w.setCell(0, "num", "3");
    choose("m_data/m_save");
    EXPECT_EQ(boxes(), Texts());
    EXPECT_EQ(stored("select num from scpsale"), Texts{"3"});
}

TEST_F(Collectibles, ARowDeletedElsewhereNeverStandsForANewOne)
{
    addItem("邮票", "T票", "T46", "庚申年");
    const Driver w = sheetOn("显示所有");
    sql("delete from scp");
    choose("m_data/m_add");
    w.setCell(1, "bh", "T58");
    choose("m_data/m_save");

    w.clickRow(0);
    answer({Answer::Yes});
    choose("m_data/m_delete");
    EXPECT_EQ(stored("select bh from scp"), Texts{"T58"});
}

TEST_F(Collectibles, SavesTheListAsHtmlOrSaysWhyNot)
{
    addItem("邮票", "T票", "T46", "<script>&", 1);
    sheetOn("我的收藏品");
    for (const char* name : {"list.HTML", "list.doc"}) {
        answerFile(scratch(name));
        choose("m_data/m_saveas");
    }
    EXPECT_EQ(boxes(), Texts{"错误: E00080"});
    EXPECT_TRUE(readFile(scratch("list.HTML")).value().contains("&lt;script&gt;&amp;"));
    EXPECT_FALSE(QFile::exists(scratch("list.doc")));
}

TEST_F(Collectibles, ARefusedCellHoldsUpEverySaveExportAndCommandOnItsRowAndSaysWhy)
{
    addThreeItems();
    // The way to a command, in the catalogue unless it names another window, and what a command would open.
    struct Command {
        const char* window;
        const char* way;
        const char* column;
        const char* opens;
    };
    const Command commands[]{
        {"w_scp", "m_data/m_save", "cpfxj", nullptr}, {"w_scp", "m_data/m_saveas", "sj", nullptr},
        {"w_scp", "m_data/m_sjhq", "sj", "w_sjhq"},   {"w_scp", "m_data/m_scpsale", "cpfxj", "w_scpsaleinput"},
        {"w_scp", "m_data/m_fujia", "sj", "w_scp2"},  {"w_scp", "double-click", "cpfxj", "w_scp2"},
        {"w_scpexp", "cb_1", "sj", nullptr},
    };
    for (const Command& command : commands) {
        const Driver w = command.window == QString("w_scp") ? sheetOn("我的收藏品") : open(command.window);
        const int row = w.grid().rowCount() - 1;
        w.typeInCell(row, command.column, "1,5");
        takeBoxes();
        if (command.way == QString("double-click"))
            w.doubleClickRow(0);
        else if (command.way[0] == 'm')
            choose(command.way);
        else
            w.click(command.way);

        const std::vector<Box> shown = takeBoxes();
        ASSERT_FALSE(shown.empty()) << command.way << " says nothing";
        const QString heading = w.grid().model().heading(w.grid().definition().indexOf(command.column));
        for (const Box& box : shown)
            EXPECT_TRUE(box.text.contains("“" + heading + "”中的内容不能接受："))
                << command.way << ": " << box.text.toStdString();
        if (command.way != QString("double-click")) {
            EXPECT_TRUE(shown[0].text.startsWith("[E00080]")) << command.way;
        }
        EXPECT_EQ(w.focused(), "dw_1") << command.way;
        EXPECT_EQ(w.grid().currentRow(), row) << command.way;
        if (command.opens) {
            EXPECT_FALSE(isOpen(command.opens)) << command.way;
        }
        // The pack maker writes no table, and asks nothing.
        if (command.window == QString("w_scp"))
            answer({Answer::No});
        w.close();
        ASSERT_FALSE(w.isOpen());
    }
    EXPECT_EQ(stored("select count(*) from scp where sj = 15 or cpfxj = 15"), Texts{"0"});
}

TEST_F(Collectibles, NoRowIsChosenAddedOrDeletedPastARefusedCellInTheCatalogueOrAnImport)
{
    addThreeItems();
    ASSERT_TRUE(writeFile(scratch("in.txt"), packOf("邮票\tT票\tT58\t新票\n邮票\tT票\tT59\t又一新票")));
    // A grid, and the ways to add a row (if it has one) and to delete the rows selected.
    const auto expectNothingPast = [&](const Driver& w, const char* add, const QString& remove) {
        const int rows = w.grid().rowCount();
        const std::vector<int> selected = w.grid().selectedRows();
        w.typeInCell(0, "sj", "1,5");
        takeBoxes();
        const auto expectRefused = [&](const char* when) {
            const std::vector<Box> shown = takeBoxes();
            ASSERT_EQ(shown.size(), 1) << when;
            EXPECT_TRUE(shown[0].text.contains("“市价”中的内容不能接受：")) << when;
            EXPECT_EQ(w.grid().rowCount(), rows) << when;
            EXPECT_EQ(w.grid().selectedRows(), selected) << when;
        };
        w.clickRow(rows - 1);
        expectRefused("a click");
        if (remove.startsWith("m_"))
            choose(remove);
        else
            w.click(remove);
        expectRefused("deleting");
        if (add) {
            choose(add);
            expectRefused("adding");
        }
        w.typeInCell(0, "sj", "1.5");
        w.press(Qt::Key_Return);
        takeBoxes();
    };
    const Driver sheet = sheetOn("显示所有");
    expectNothingPast(sheet, "m_data/m_add", "m_data/m_delete");
    choose("m_data/m_import");
    const Driver importing = window("w_scpimp");
    answerFile(scratch("in.txt"));
    importing.click("cb_3");
    expectNothingPast(importing, nullptr, "cb_4");
}

TEST_F(Collectibles, AnImportKeepsTheCategoriesThatTheSideListShowsForEveryKindChosen)
{
    addThreeItems();
    ASSERT_TRUE(writeFile(scratch("in.txt"), packOf("邮票\t新票类\tX9\t新票\n钱币\t纪念币\tJN9\t新币")));
    // The kinds chosen one after another, and the categories listed after the import.
    const std::pair<Texts, Texts> cases[]{
        {{}, {"J票", "T票", "纪念币", "新票类"}},         {{"邮票"}, {"J票", "T票", "新票类"}}, {{"钱币"}, {"纪念币"}},
        {{"邮票", "所有种类"}, {"J票", "T票", "新票类"}}, {{"钱币", "所有种类"}, {"纪念币"}},
    };
    for (const auto& [kinds, listed] : cases) {
        sql("delete from scp where bh in ('X9', 'JN9')");
        const Driver w = open("w_scp");
        for (const QString& kind : kinds)
            w.pick("ddlb_1", kind);
        takeBoxes();
        choose("m_data/m_import");
        const Driver importing = window("w_scpimp");
        answerFile(scratch("in.txt"));
        importing.click("cb_3");
        importing.click("cb_1");
        ASSERT_FALSE(importing.isOpen()) << kinds.join(u',').toStdString();
        Texts categories;
        for (const QString& entry : w.entries("plb_1"))
            if (entry.startsWith("  "))
                categories << entry.trimmed();
        EXPECT_EQ(categories, listed) << kinds.join(u',').toStdString();
        takeBoxes();
        w.close();
    }
}

} // namespace

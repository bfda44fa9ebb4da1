#include "controls/buttons.h"
#include "controls/datagrid.h"
#include "functions/grid_actions.h"
#include "runtime/shell/frame.h"
#include "tests/support/fixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMetaEnum>
#include <QTableView>
#include <QtTest/QTest>

namespace {

using namespace columns;

const GridDefinition d_stock{
    .table = "stock",
    .columns = {text("name", "名称"), money("price", "价格"), day("bought", "日期"),
                coded("state", "状态", {{"0", "持有"}, {"1", "售出"}})},
    .search = {"name"},
    .editable = true,
};

class w_stock : public Window {
public:
    w_stock() : Window(Sheet, "库存") { layOut(Column{dw_1, Buttons{cb_1}}); }

private:
    uo_datagrid* dw_1 = add<uo_datagrid>("dw_1", d_stock);
    uo_cb_exit* cb_1 = add<uo_cb_exit>("cb_1");
};

const WindowClass<w_stock> windowClass("w_stock");

/// The same list with the sorting grid alone.
class w_sorted : public Window {
public:
    w_sorted() : Window(Sheet, "库存") { layOut(add<uo_dwsort>("dw_1", d_stock)); }
};

const WindowClass<w_sorted> sortedClass("w_sorted");

class DataGrid : public Fixture {
protected:
    Driver openStock(const QString& window = "w_stock")
    {
        sql("create table stock (name text unique, price currency, bought text, state text)");
        const std::pair<const char*, Value> rows[]{
            {"张", 100_d}, {"安", 20.5_d}, {"李", Value()}, {"Zoo_1", 1234567.891_d}, {"陈", 20.5_d}};
        for (const auto& [name, price] : rows)
            put("stock", {{"name", name}, {"price", price}, {"state", "0"}});
        const Driver w = open(window);
        EXPECT_TRUE(w.grid().retrieve({""}));
        return w;
    }

    using Rows = std::vector<int>;
};

TEST_F(DataGrid, SearchesForALiteralTextWhateverItsCase)
{
    const Driver w = openStock();
    const std::pair<const char*, Texts> cases[]{
        {"zOO", {"Zoo_1|1,234,567.89|持有"}}, {"_", {"Zoo_1|1,234,567.89|持有"}}, {"%", {}}, {"' or 1 --", {}}};
    for (const auto& [wanted, found] : cases) {
        w.grid().retrieve({wanted});
        EXPECT_EQ(w.rows({"name", "price", "state"}), found) << wanted;
    }
}

TEST_F(DataGrid, HeadingsSortByTypeAndKeepEqualRowsInOrder)
{
    const Driver w = openStock();
    w.clickHeading("name");
    EXPECT_EQ(w.rows({"name"}), Texts({"Zoo_1", "安", "陈", "李", "张"}));
    w.clickHeading("price");
    EXPECT_EQ(w.rows({"name"}), Texts({"李", "安", "陈", "张", "Zoo_1"}));
    w.clickHeading("price");
    EXPECT_EQ(w.rows({"name"}), Texts({"Zoo_1", "张", "安", "陈", "李"}));

    w.grid().retrieve({""});
    EXPECT_EQ(w.rows({"name"}).first(), "Zoo_1") << "a retrieve keeps the sort";
    w.clickHeading("price");
    w.grid().setDefinition(d_stock);
    w.grid().retrieve({""});
    w.clickHeading("price");
    EXPECT_EQ(w.rows({"name"}).first(), "李") << "a new definition starts ascending again";
}

/// Codes, texts and moments, as some sheets keep them.
const GridDefinition d_codes{
    .table = "codes",
    .columns = {text("code", "代码"), coded("kind", "种类", {{"2", "乙"}, {"10", "癸"}, {"1", "甲"}}),
                text("name", "名称"), moment("moment", "时间")},
    .editable = true,
};

class w_codes : public Window {
public:
    w_codes() : Window(Sheet, "代码") { layOut(add<uo_datagrid>("dw_1", d_codes)); }
};

const WindowClass<w_codes> codesClass("w_codes");

TEST_F(DataGrid, AColumnOfNumbersSortsAsNumbersAndMomentsByTheirTime)
{
    sql("create table codes (code text, kind text, name text, moment text)");
    sql("insert into codes values ('10', '10', '10', '2003-05-20  18:00:00'), ('2', '2', 'A', '2003-05-20 08:00:00'), "
        "('', '1', '2', '2003-05-21'), ('-1.5', '2', '1', '2003-05-20'), (null, '10', 'b', '2003-05-19  23:59:00'), "
        "('010', '1', '10', '2003-05-20 12:00')");
    const Driver w = open("w_codes");
    w.grid().retrieve();
    const std::pair<const char*, Texts> sorts[]{
        {"code", {"", "", "-1.5", "2", "10", "010"}},
        {"kind", {"甲", "甲", "乙", "乙", "癸", "癸"}},
        {"name", {"1", "10", "10", "2", "A", "b"}},
        {"moment",
         {"2003-05-19  23:59:00", "2003-05-20", "2003-05-20 08:00:00", "2003-05-20 12:00", "2003-05-20  18:00:00",
          "2003-05-21"}},
    };
    for (const auto& [column, sorted] : sorts) {
        w.clickHeading(column);
        EXPECT_EQ(w.rows({column}), sorted) << column;
    }
    w.clickHeading("moment");
    EXPECT_EQ(w.rows({"moment"}).first(), "2003-05-21");
}

TEST_F(DataGrid, TheSortingGridSortsByItsHeadingsAndSelectsNothing)
{
    const Driver w = openStock("w_sorted");
    auto& grid = dynamic_cast<uo_dwsort&>(w.grid());
    EXPECT_EQ(grid.is_ordercol() + grid.is_sorttype(), "D");
    const std::tuple<const char*, const char*, Texts> clicks[]{
        {"name", "nameA", {"Zoo_1", "安", "陈", "李", "张"}},   {"name", "nameD", {"张", "李", "陈", "安", "Zoo_1"}},
        {"name", "nameA", {"Zoo_1", "安", "陈", "李", "张"}},   {"price", "priceA", {"李", "安", "陈", "张", "Zoo_1"}},
        {"price", "priceD", {"Zoo_1", "张", "安", "陈", "李"}}, {"name", "nameA", {"Zoo_1", "安", "陈", "李", "张"}},
    };
    for (const auto& [heading, sort, rows] : clicks) {
        w.clickHeading(heading);
        EXPECT_EQ(grid.is_ordercol() + grid.is_sorttype(), sort);
        EXPECT_EQ(w.rows({"name"}), rows) << sort;
    }
    EXPECT_EQ(w.grid().selectedRows(), Rows{}) << "a retrieve selects nothing";
    w.clickRow(2);
    w.clickRow(3, Qt::ShiftModifier);
    EXPECT_EQ(w.grid().selectedRows(), Rows{});
}

TEST_F(DataGrid, ClicksSelectRows)
{
    const Driver w = openStock();
    EXPECT_EQ(w.grid().selectedRows(), Rows{0});
    const std::tuple<int, Qt::KeyboardModifiers, Rows> clicks[]{
        {2, Qt::NoModifier, {2}},
        {2, Qt::ControlModifier, {2}},
        {4, Qt::ShiftModifier, {2, 3, 4}},
        {0, Qt::ShiftModifier, {0, 2, 3, 4}},
        {3, Qt::ShiftModifier | Qt::ControlModifier, {3}},
        {1, Qt::ControlModifier, {1, 3}},
    };
    for (const auto& [row, modifiers, selected] : clicks) {
        w.clickRow(row, modifiers);
        EXPECT_EQ(w.grid().selectedRows(), selected);
        EXPECT_EQ(w.grid().currentRow(), row);
    }
}

TEST_F(DataGrid, SelectionAndEditsFollowTheirRowsThroughASort)
{
    const Driver w = openStock();
    w.clickRow(2);
    w.typeInCell(0, "price", "7.005");
    w.clickHeading("name");
    w.grid().deleteSelectedRows();
    ASSERT_TRUE(w.grid().save());
    EXPECT_EQ(stored("select name, price from stock order by rowid"),
              Texts({"张|7.01", "安|20.50", "Zoo_1|1234567.891", "陈|20.50"}));
}

TEST_F(DataGrid, OpeningACellOrAddingARowIsNoChange)
{
    const Driver w = openStock();
    w.typeInCell(3, "price", "1234567.891");
    w.setCell(0, "bought", "");
    w.grid().addRow();
    EXPECT_FALSE(w.grid().hasChanges());
    w.setCell(1, "state", "售出");
    ASSERT_TRUE(w.grid().save());
    EXPECT_EQ(stored("select count(*), sum(state) from stock"), Texts{"5|1"});
}

TEST_F(DataGrid, ARefusedTextKeepsTheCursorNothingIsWrittenAndTheSaveSaysWhy)
{
    const Driver w = openStock();
    w.setCell(0, "name", "王");
    const std::tuple<const char*, const char*, const char*> cases[]{
        {"price", "十元", "“价格”中的内容不能接受：这里只能填数目，如 1,234.50，逗号只用来分开每三位数字。"},
        {"price", "9e99", "“价格”"},
        {"price", "2,25", "“价格”"},
        {"bought", "2003", "“日期”中的内容不能接受：这里只能填八位数字的日期，如 20030520。"},
    };
    for (const auto& [column, typed, why] : cases) {
        w.setCell(1, column, typed);
        w.focus("cb_1");
        EXPECT_FALSE(saveGrid(w.grid(), Success::Announced)) << typed;
        EXPECT_EQ(w.focused(), "dw_1");
        const std::vector<Box> shown = takeBoxes();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].title, "错误");
        EXPECT_TRUE(shown[0].text.startsWith("[E00080]") && shown[0].text.contains(why)) << shown[0].text.toStdString();
        w.press(Qt::Key_Escape);
        ASSERT_TRUE(w.isOpen()) << "Esc only closes the cell";
    }
    EXPECT_EQ(stored("select name from stock where rowid = 1"), Texts{"张"});
}

TEST_F(DataGrid, ADayOrAnAmountTypedInFullWidthOrPastedFromASpreadsheetIsTakenAndWhatIsNotSaysWhy)
{
    const Driver w = openStock();
    QTableView* table = w.grid().findChild<QTableView*>();
    // The column, what is typed key by key (or pasted, after a "^"), and what is stored of it; "×" where it is refused.
    const std::tuple<QString, QString, QString> cases[]{
        {"bought", "２００３０５２０", "20030520"},
        {"bought", "^20240101\r\n", "20240101"},
        {"bought", "^\t20240102 ", "20240102"},
        {"bought", "2003.0520", "×"},
        {"bought", "2003-05-20", "20030520"},
        {"bought", "-20030520", "×"},
        {"bought", "－20030520", "×"},
        {"bought", "2003e0520", "×"},
        {"bought", "20030520日", "20030520"},
        {"bought", "^2024年1月1日", "×"},
        {"price", "１２３４。５", "1234.50"},
        {"price", "^1234.5\r\n", "1234.50"},
        {"price", "^1234.6\t", "1234.60"},
        {"price", "1，5", "×"},
    };
    for (const auto& [column, typed, kept] : cases) {
        const std::string what = (typed + " in " + column).toStdString();
        w.typeInCell(0, column, "");
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(table->isAncestorOf(editor)) << what;
        if (typed.startsWith(u'^')) {
            QApplication::clipboard()->setText(typed.mid(1));
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        } else {
            for (const QChar c : typed)
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), {});
        }
        w.press(Qt::Key_Return);
        w.focus("cb_1");
        const bool saved = saveGrid(w.grid(), Success::Silent);
        const Texts shown = boxes();
        if (kept == "×") {
            EXPECT_FALSE(saved) << what;
            EXPECT_EQ(shown, Texts{"错误: E00080"}) << what;
            w.press(Qt::Key_Escape);
        } else {
            EXPECT_TRUE(saved) << what;
            EXPECT_EQ(stored("select " + column + " from stock where rowid = 1"), Texts{kept}) << what;
        }
    }
}

/// A column of each kind of number.
const GridDefinition d_numbers{
    .table = "numbers",
    .columns = {whole("n", "整数"), whole("days", "天数").count(), money("amount", "金额"), rate("rate", "利率"),
                ratio("ratio", "比率")},
    .editable = true,
};

class w_numbers : public Window {
public:
    w_numbers() : Window(Sheet, "数目") { layOut(Column{dw_1, Buttons{cb_1}}); }

private:
    uo_datagrid* dw_1 = add<uo_datagrid>("dw_1", d_numbers);
    uo_commandbutton* cb_1 = add<uo_commandbutton>("cb_1", "保存(&S)");
};

const WindowClass<w_numbers> numbersClass("w_numbers");

TEST_F(DataGrid, EveryKindOfNumberIsStoredAsItShowsOrRefused)
{
    sql("create table numbers (n integer, days integer, amount currency, rate currency, ratio real)");
    sql("insert into numbers values (0, 0, 0, 0, 0.0)");
    const Driver w = open("w_numbers");
    w.grid().retrieve();
    // What each column stores of the text, in the order of the columns; "×" where it is refused.
    const std::pair<QString, Texts> cases[]{
        {"1,234", {"1234", "1234", "1234.00", "1234.00", "1234"}},
        {"-12,345,678", {"-12345678", "×", "-12345678.00", "-12345678.00", "-12345678"}},
        {"12,345.678", {"×", "×", "12345.68", "12345.678", "12345.678"}},
        {" 7 ", {"7", "7", "7.00", "7.00", "7"}},
        {"2,25", {"×", "×", "×", "×", "×"}},
        {"1,5", {"×", "×", "×", "×", "×"}},
        {"3,3,3", {"×", "×", "×", "×", "×"}},
        {"1,00,0", {"×", "×", "×", "×", "×"}},
        {"0,720", {"×", "×", "×", "×", "×"}},
        {"00,500", {"×", "×", "×", "×", "×"}},
        {"0,001", {"×", "×", "×", "×", "×"}},
        {"123,456", {"123456", "123456", "123456.00", "123456.00", "123456"}},
        {"1234,567", {"×", "×", "×", "×", "×"}},
        {"1,234.5,6", {"×", "×", "×", "×", "×"}},
        // Full-width digits and signs read as their plain forms, and "。" as the point where a column takes one.
        {"１２", {"12", "12", "12.00", "12.00", "12"}},
        {"－１，２３４．５", {"×", "×", "-1234.50", "-1234.50", "-1234.5"}},
        {"12。5", {"×", "×", "12.50", "12.50", "12.5"}},
        {"1，5", {"×", "×", "×", "×", "×"}},
        {"1、5", {"×", "×", "×", "×", "×"}},
        {"20.4", {"×", "×", "20.40", "20.40", "20.4"}},
        {"12元", {"×", "×", "×", "×", "×"}},
        {"12元5", {"×", "×", "×", "×", "×"}},
        {"1e3", {"×", "×", "×", "×", "×"}},
        {"1a2", {"×", "×", "×", "×", "×"}},
        {"1-2", {"×", "×", "×", "×", "×"}},
        {"－101", {"-101", "×", "-101.00", "-101.00", "-101"}},
        {"1.2万", {"×", "×", "×", "×", "×"}},
        {"12%", {"×", "×", "×", "×", "×"}},
    };
    for (const auto& [typed, kept] : cases) {
        for (int column = 0; column < int(d_numbers.columns.size()); ++column) {
            const QString name = d_numbers.columns[column].name;
            const std::string what = (typed + " in " + name).toStdString();
            w.setCell(0, name, typed);
            w.focus("cb_1");
            const bool saved = saveGrid(w.grid(), Success::Silent);
            const Texts shown = boxes();
            if (kept[column] == "×") {
                EXPECT_FALSE(saved) << what;
                EXPECT_EQ(shown, Texts{"错误: E00080"}) << what;
                EXPECT_EQ(w.focused(), "dw_1") << what;
                w.press(Qt::Key_Escape);
                EXPECT_FALSE(w.grid().hasChanges()) << what;
            } else {
                EXPECT_TRUE(saved) << what;
                EXPECT_EQ(stored("select " + name + " from numbers"), Texts{kept[column]}) << what;
                w.setCell(0, name, "0");
                EXPECT_TRUE(saveGrid(w.grid(), Success::Silent));
            }
        }
    }
}

TEST_F(DataGrid, AFailedSaveLosesNothingAndARetryWritesEachChangeOnce)
{
    const Driver w = openStock();
    const Texts before = stored("select * from stock");
    w.grid().deleteSelectedRows();
    w.setCell(0, "price", "1");
    w.typeInCell(w.grid().addRow(), "name", "张");

    const std::function<void()> faults[]{[] { failWrites("stock", "delete"); }, [] { failWrites("stock", "update"); },
                                         [] { failWrites("stock", "insert"); }, failCommits};
    for (const auto& fault : faults) {
        fault();
        EXPECT_FALSE(saveGrid(w.grid(), Success::Announced));
        EXPECT_EQ(boxes(), Texts{"错误: E00080"});
        EXPECT_EQ(stored("select * from stock"), before);
        heal();
    }

    EXPECT_TRUE(saveGrid(w.grid(), Success::Announced));
    w.setCell(4, "price", "2");
    EXPECT_TRUE(saveGrid(w.grid(), Success::Silent));
    EXPECT_EQ(boxes(), Texts{"恭喜: E00082"});
    EXPECT_EQ(stored("select name, price from stock where price < 30000 order by rowid"),
              Texts({"安|1.00", "张|2.00"}));
}

TEST_F(DataGrid, SavingTouchesOnlyTheEditedCellsOfRowsThatStillExist)
{
    const Driver w = openStock();
    w.setCell(0, "name", "王");
    sql("update stock set price = 0");
    EXPECT_TRUE(w.grid().save());
    EXPECT_EQ(stored("select name, price from stock where rowid = 1"), Texts{"王|0.00"});

    w.setCell(1, "name", "赵");
    sql("delete from stock");
    EXPECT_FALSE(w.grid().save());
}

} // namespace

namespace {

/// The editor of a cell, opened as a user opens it: a click on the row, and a second on the cell.
QComboBox* openListCell(const Driver& w, int row, int column)
{
    auto* table = w.grid().findChild<QTableView*>();
    const QModelIndex cell = table->model()->index(row, column);
    table->scrollTo(cell);
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
        settle();
    }
    for (int waited = 0; waited < 40 && !table->indexWidget(cell); waited += 1)
        QTest::qWait(25);
    return qobject_cast<QComboBox*>(table->indexWidget(cell));
}

} // namespace

TEST_F(Fixture, EveryListInACellOpensAndChoosesByTheMouseAndByTheKeys)
{
    put("pbmr", {{"obank", "工商银行"}, {"actno", "1"}, {"bi", "人民币"}, {"actcls", "正常"}, {"fznflg", "0"}});
    put("zzmr", {{"obank", "工商银行"}, {"actno", "2"}, {"bi", "人民币"}, {"actcls", "正常"}, {"fznflg", "0"}});
    const std::pair<const char*, const char*> sheets[]{{"w_fzn", "活期"}, {"w_fzn", "整存整取"}, {"w_postpage", ""}};
    enum class Opening { Arrow, Cell, AltDown, F4, Space };
    for (const auto& [window, kind] : sheets) {
        const Driver w = open(window);
        if (*kind)
            w.pick("ddlb_1", kind);
        const GridDefinition& definition = w.grid().definition();
        for (int column = 0; column < int(definition.columns.size()); ++column) {
            if (definition.columns[column].choices.empty() || !w.grid().model().isEditable(column))
                continue;
            // Each way to open the list, and both ways to choose from it.
            const std::pair<Opening, bool> ways[]{{Opening::Arrow, true},
                                                  {Opening::Cell, false},
                                                  {Opening::AltDown, true},
                                                  {Opening::F4, false},
                                                  {Opening::Space, true}};
            for (const auto& [opening, byMouse] : ways) {
                const std::string what = std::string(window) + ' ' + kind + ' '
                                         + definition.columns[column].name.toStdString() + ' '
                                         + std::to_string(int(opening)) + (byMouse ? " mouse" : " keys");
                const QPointer<QComboBox> list = openListCell(w, 0, column);
                ASSERT_TRUE(list) << what;
                const int before = list->currentIndex();
                const int wanted = (before + 1) % list->count();
                switch (opening) {
                case Opening::Arrow:
                    QTest::mouseClick(list, Qt::LeftButton, {}, {list->width() - 4, list->height() / 2});
                    break;
                case Opening::Cell:
                    QTest::mouseClick(list, Qt::LeftButton, {}, {list->width() / 3, list->height() / 2});
                    break;
                case Opening::AltDown:
                    QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
                    break;
                case Opening::F4:
                    QTest::keyClick(list, Qt::Key_F4);
                    break;
                case Opening::Space:
                    QTest::keyClick(list, Qt::Key_Space);
                    break;
                }
                settle();
                ASSERT_TRUE(list) << what << ": the cell is closed";
                const QPointer<QAbstractItemView> entries = list->view();
                ASSERT_TRUE(entries->isVisible()) << what << ": the list does not open";
                if (byMouse) {
                    const QRect entry = entries->visualRect(entries->model()->index(wanted, 0));
                    // A list that has just opened lets no button go for the time of a double click.
                    QTest::qWait(QApplication::doubleClickInterval() + 20);
                    QTest::mouseMove(entries->viewport(), entry.center());
                    QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, entry.center());
                } else {
                    for (int step = before; step < wanted; ++step)
                        QTest::keyClick(entries, Qt::Key_Down);
                    for (int step = wanted; step < before; ++step)
                        QTest::keyClick(entries, Qt::Key_Up);
                    QTest::keyClick(entries, Qt::Key_Return);
                }
                settle();
                ASSERT_TRUE(list && list->isVisible()) << what << ": the cell is closed";
                EXPECT_FALSE(entries->isVisible()) << what;
                EXPECT_EQ(list->currentIndex(), wanted) << what;
                const QString chosen = list->itemText(wanted);
                QTest::keyClick(list, Qt::Key_Return);
                settle();
                EXPECT_EQ(w.rows({definition.columns[column].name}).value(0), chosen) << what;
            }
        }
        takeBoxes();
        answer({Answer::No});
        w.close();
    }
}

namespace {

using KeyedGrid = DataGrid;

/// Presses a key on the list itself, or on the cell open in it.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    settle();
}

TEST_F(KeyedGrid, AMoveByKeysSelectsTheRowItMovesToAndCtrlOrShiftExtendIt)
{
    const Driver w = openStock();
    w.focus("dw_1");
    // The key, and the rows selected and the current one after it.
    const std::tuple<Qt::Key, Qt::KeyboardModifiers, Rows, int> presses[]{
        {Qt::Key_Down, Qt::NoModifier, {1}, 1},
        {Qt::Key_Down, Qt::NoModifier, {2}, 2},
        {Qt::Key_Down, Qt::ShiftModifier, {2, 3}, 3},
        {Qt::Key_Up, Qt::ShiftModifier, {2}, 2},
        {Qt::Key_Up, Qt::ShiftModifier, {1, 2}, 1},
        {Qt::Key_Down, Qt::ControlModifier, {1, 2}, 2},
        {Qt::Key_Down, Qt::ControlModifier, {1, 2}, 3},
        {Qt::Key_Space, Qt::ControlModifier, {1, 2, 3}, 3},
        {Qt::Key_Space, Qt::ControlModifier, {1, 2}, 3},
        {Qt::Key_End, Qt::ControlModifier, {1, 2}, 4},
        {Qt::Key_Space, Qt::ShiftModifier, {1, 2, 4}, 4},
        {Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, {0, 1, 2, 3, 4}, 0},
        {Qt::Key_PageDown, Qt::NoModifier, {4}, 4},
        {Qt::Key_Up, Qt::NoModifier, {3}, 3},
    };
    for (const auto& [key, modifiers, selected, current] : presses) {
        const std::string what = QKeySequence(QKeyCombination(modifiers, key)).toString().toStdString();
        press(key, modifiers);
        EXPECT_EQ(w.grid().selectedRows(), selected) << what;
        EXPECT_EQ(w.grid().currentRow(), current) << what;
    }
    EXPECT_EQ(w.focused(), "dw_1") << "Space with Ctrl or Shift types nothing";

    // A click starts what Shift extends; Tab and Enter select the row that they reach.
    w.clickRow(1);
    press(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(w.grid().selectedRows(), (Rows{1, 2}));
    w.typeInCell(2, "state", "售出");
    press(Qt::Key_Tab);
    EXPECT_EQ(w.grid().selectedRows(), Rows{3});
    EXPECT_EQ(w.grid().currentRow(), 3);
}

TEST_F(KeyedGrid, TheSortingGridStillSelectsNothingByKeys)
{
    const Driver w = openStock("w_sorted");
    w.focus("dw_1");
    for (const Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier}) {
        press(Qt::Key_Down, modifiers);
        press(Qt::Key_Space, modifiers);
    }
    EXPECT_EQ(w.grid().selectedRows(), Rows{});
}

TEST_F(KeyedGrid, EveryKeyThatMovesTheCursorSaysWhyWhileTheTextIsRefused)
{
    openStock();
    const QMetaEnum keys = QMetaEnum::fromType<Qt::Key>();
    Texts faults;
    int moving = 0;
    for (int combination = 0; combination < 8; ++combination) {
        const Qt::KeyboardModifiers modifiers = Qt::KeyboardModifiers(combination * Qt::ShiftModifier);
        for (int index = 0; index < keys.keyCount(); ++index) {
            const auto key = Qt::Key(keys.value(index));
            const QString what = QKeySequence(QKeyCombination(modifiers, key)).toString();
            SCOPED_TRACE(what.toStdString());
            // First with a text that the cell takes, to see whether the key moves the cursor; then refused.
            bool moves = false;
            for (const QString text : {"", "1,5"}) {
                if (!isOpen("w_stock")) {
                    open("w_stock");
                    window("w_stock").grid().retrieve({""});
                }
                const Driver w = window("w_stock");
                // What the key opened, a calculator of the main menu say, closes again.
                for (Window* opened : openWindows())
                    if (opened->objectName() != "w_stock" && opened != Frame::instance())
                        opened->close();
                settle();
                w.typeInCell(2, "price", text);
                if (!text.isEmpty())
                    w.press(Qt::Key_Return);
                takeBoxes();
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), key, QString(), modifiers);
                settle();
                const std::vector<Box> shown = takeBoxes();
                if (!w.isOpen()) {
                    if (!text.isEmpty() && key != Qt::Key_Escape)
                        faults << what + " closed the window";
                    break;
                }
                auto* table = w.grid().findChild<QTableView*>();
                const QModelIndex cell = table->model()->index(2, d_stock.indexOf("price"));
                const auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(cell));
                if (text.isEmpty()) {
                    moves = table->currentIndex() != cell;
                    moving += moves;
                } else {
                    if (table->currentIndex() != cell || (key != Qt::Key_Escape && !editor))
                        faults << what + " left the cell";
                    const bool said = std::ranges::any_of(
                        shown, [](const Box& box) { return box.text.contains("“价格”中的内容不能接受"); });
                    // Enter and Tab keep the cell, tinted, without a word, as they always have.
                    const bool movesOn = Texts{"Tab", "Backtab", "Return", "Enter"}.contains(
                        QMetaEnum::fromType<Qt::Key>().valueToKey(key) + 4);
                    if (moves && !said && !movesOn)
                        faults << what + " said nothing";
                }
                if (table->indexWidget(table->currentIndex()))
                    w.press(Qt::Key_Escape);
            }
        }
    }
    EXPECT_GT(moving, 30);
    EXPECT_EQ(faults, Texts());
}

TEST_F(KeyedGrid, ARightClickPastARefusedTextSaysWhyAndOpensNoPopup)
{
    const Driver w = openStock();
    bool popup = false;
    ::QObject::connect(&w.grid(), &Grid::popupRequested, [&popup] { popup = true; });
    w.typeInCell(1, "price", "1,5");
    auto* table = w.grid().findChild<QTableView*>();
    const QPoint other = table->visualRect(table->model()->index(3, 0)).center();
    QTest::mouseClick(table->viewport(), Qt::RightButton, {}, other);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, other, table->viewport()->mapToGlobal(other));
    QApplication::sendEvent(table->viewport(), &menu);
    settle();
    EXPECT_FALSE(popup);
    const std::vector<Box> shown = takeBoxes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.contains("“价格”中的内容不能接受"));
    EXPECT_EQ(w.grid().currentRow(), 1);

    w.typeInCell(1, "price", "1.5");
    QTest::mouseClick(table->viewport(), Qt::RightButton, {}, other);
    QApplication::sendEvent(table->viewport(), &menu);
    settle();
    EXPECT_TRUE(popup) << "a good text is stored, and the popup comes";
    EXPECT_EQ(takeBoxes().size(), 0);
}

} // namespace

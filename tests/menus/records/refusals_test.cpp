#include "tests/support/fixture.h"

#include <QLineEdit>

namespace {

using enum Answer;

struct Cell {
    int row;
    const char* column;
    const char* text;
};

/// A sheet in which a refused cell meets a save, and the ways to save it.
struct RefusingSheet {
    const char* window;
    const char* table;
    /// A menu item "m_data/m_save", a button "cb_3", or an item of the grid's popup "popup m_save".
    const char* save;
    /// The same for adding a row, if the sheet offers it, and for deleting the selected rows.
    const char* add;
    const char* remove;
    /// Typed first, and to be kept.
    Cell valid;
    Cell refused;
    const char* heading;
    /// What mends the refused cell.
    const char* mended;
};

void PrintTo(const RefusingSheet& sheet, std::ostream* out)
{
    *out << sheet.window << ' ' << sheet.refused.text;
}

class RefusedCell : public Fixture, public testing::WithParamInterface<RefusingSheet> {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        sql("insert into bwlmx (jdate, tdate, tql, txt) values ('2003-05-01 08:00:00', '2003-06-01', 3, '甲'), "
            "('2003-05-02 08:00:00', '2003-06-02', 3, '乙')");
    }

    void save(const Driver& w) const { command(w, sheet.save); }

    /// The box of the failed save, after the question if there was one, which says which cell it is and why.
    void expectReason(const Driver& w, const char* when, bool asked = false)
    {
        const std::vector<Box> shown = takeBoxes();
        ASSERT_EQ(shown.size(), asked ? 2 : 1) << when;
        if (asked) {
            EXPECT_EQ(shown[0].text, "数据已经改变。\n\n是否保存更改?") << when;
        }
        EXPECT_EQ(shown.back().title, "错误") << when;
        EXPECT_EQ(shown.back().icon, QMessageBox::Critical) << when;
        const QString text = shown.back().text;
        EXPECT_TRUE(text.startsWith("[E00080]") && text.contains(QString("“%1”中的内容不能接受：").arg(sheet.heading)))
            << when << ": " << text.toStdString();
        EXPECT_EQ(w.focused(), "dw_1") << when;
        const auto* editor = w.grid().findChild<QLineEdit*>();
        ASSERT_TRUE(editor && editor->isVisible()) << when;
        EXPECT_EQ(editor->text(), sheet.refused.text) << when;
        EXPECT_EQ(stored(everything()), m_before) << when;
    }

    QString everything() const { return QString("select * from %1 order by rowid").arg(sheet.table); }

    /// The edits that are to be stored in the end, as the grid holds them.
    std::vector<std::pair<Cell, Value>> edits(const Driver& w) const
    {
        std::vector<std::pair<Cell, Value>> edits;
        for (const Cell& cell : {sheet.valid, Cell{sheet.refused.row, sheet.refused.column, sheet.mended}}) {
            const GridColumn& column = w.grid().definition().columns[w.grid().definition().indexOf(cell.column)];
            edits.emplace_back(cell, column.fromTyped(cell.text).value());
        }
        return edits;
    }

    /// How many rows hold the value of each edit.
    Texts holding(const Driver& w) const
    {
        Texts counts;
        for (const auto& [cell, value] : edits(w))
            counts += stored(QString("select count(*) from %1 where %2 = ?").arg(sheet.table, cell.column), {value});
        return counts;
    }

    const RefusingSheet& sheet = GetParam();
    Texts m_before;
};

INSTANTIATE_TEST_SUITE_P(
    Sheets, RefusedCell,
    testing::Values(
        RefusingSheet{"w_rate",
                      "rate",
                      "m_data/m_save",
                      "m_data/m_add",
                      "m_data/m_deleete",
                      {1, "int01", "1,234.5"},
                      {0, "int00", "2,25"},
                      "活期",
                      "2.25"},
        RefusingSheet{"w_rate",
                      "rate",
                      "m_data/m_save",
                      "m_data/m_add",
                      "m_data/m_deleete",
                      {1, "bi", "港币"},
                      {0, "int12", "abc"},
                      "一年",
                      "3"},
        RefusingSheet{
            "w_bzrate", "bzrate", "cb_3", "cb_1", "cb_2", {1, "rate", "3.5"}, {0, "rate", "1、2"}, "贴补率(%)", "12"},
        RefusingSheet{"w_wh",
                      "wh",
                      "popup m_save",
                      "popup m_add",
                      "popup m_delete",
                      {1, "hbfh", "XX"},
                      {0, "xhin", "12元"},
                      "现汇买入价",
                      "12"},
        RefusingSheet{"w_postpage",
                      "postage",
                      "popup m_save",
                      nullptr,
                      "popup m_delete",
                      {1, "pg2", "9.99"},
                      {0, "pg1", "1,2"},
                      "资费1",
                      "1.25"},
        RefusingSheet{"w_emspg",
                      "emspg",
                      "cb_3",
                      "cb_1",
                      "cb_2",
                      {1, "ccname", "某地"},
                      {0, "pgwj", "3,3,3"},
                      "文件首重500克(元)",
                      "333"},
        RefusingSheet{
            "w_bwlmx", "bwlmx", "cb_4", "cb_3", "cb_5", {1, "txt", "改"}, {0, "tql", "1,00,0"}, "提前量(天)", "1000"},
        RefusingSheet{"w_bwlmx",
                      "bwlmx",
                      "cb_4",
                      "cb_3",
                      "cb_5",
                      {1, "txt", "改"},
                      {0, "tdate", "2003-13-01"},
                      "事件发生时间",
                      "2003-12-01"}),
    [](const auto& info) { return std::string(info.param.window) + '_' + std::to_string(info.index); });

TEST_P(RefusedCell, ASaveOrTheCloseQuestionSaysWhyAndLosesNothing)
{
    const Driver w = open(sheet.window);
    m_before = stored(everything());
    const Texts holdingBefore = holding(w);
    w.setCell(sheet.valid.row, sheet.valid.column, sheet.valid.text);
    w.setCell(sheet.refused.row, sheet.refused.column, sheet.refused.text);
    EXPECT_EQ(w.focused(), "dw_1");
    EXPECT_EQ(boxes(), Texts());

    save(w);
    expectReason(w, "saving");

    answer({Yes});
    w.close();
    ASSERT_TRUE(w.isOpen());
    expectReason(w, "Yes at the close question", true);

    answer({Yes});
    choose("m_system/m_exit");
    ASSERT_TRUE(w.isOpen());
    expectReason(w, "leaving the program", true);

    w.setCell(sheet.refused.row, sheet.refused.column, sheet.mended);
    save(w);
    const Texts saved = boxes();
    EXPECT_TRUE(saved == Texts() || saved == Texts{"恭喜: E00082"}) << saved.join(u',').toStdString();
    EXPECT_FALSE(w.grid().hasChanges());
    Texts holdingAfter;
    for (const QString& count : holdingBefore)
        holdingAfter << QString::number(count.toInt() + 1);
    EXPECT_EQ(holding(w), holdingAfter) << "both edits are stored";
    w.close();
    EXPECT_FALSE(w.isOpen());
}

TEST_P(RefusedCell, AClickASortADeleteOrAnAddSaysWhyAndTakesNothing)
{
    const Driver w = open(sheet.window);
    m_before = stored(everything());
    w.setCell(sheet.refused.row, sheet.refused.column, sheet.refused.text);
    const int rows = w.grid().rowCount();
    const int other = rows - 1;
    ASSERT_NE(other, sheet.refused.row);
    const std::vector<int> selected = w.grid().selectedRows();
    takeBoxes();

    // The last box says which cell holds what, the cell stays open with its text, and nothing else moved.
    const auto expectRefused = [&](const char* when, const QString& title = {}) {
        const std::vector<Box> shown = takeBoxes();
        ASSERT_FALSE(shown.empty()) << when << " says nothing";
        if (!title.isEmpty()) {
            EXPECT_EQ(shown.back().title, title) << when;
        }
        EXPECT_TRUE(shown.back().text.contains(QString("“%1”中的内容不能接受：").arg(sheet.heading)))
            << when << ": " << shown.back().text.toStdString();
        EXPECT_EQ(w.focused(), "dw_1") << when;
        const auto* editor = w.grid().findChild<QLineEdit*>();
        ASSERT_TRUE(editor && editor->isVisible()) << when;
        EXPECT_EQ(editor->text(), sheet.refused.text) << when;
        EXPECT_EQ(w.grid().rowCount(), rows) << when;
        EXPECT_EQ(w.grid().selectedRows(), selected) << when;
        EXPECT_EQ(stored(everything()), m_before) << when;
    };
    w.clickRow(other);
    expectRefused("a click on another row", w->windowTitle());
    w.clickRow(other, Qt::ControlModifier);
    expectRefused("a click with Ctrl");
    w.clickHeading(sheet.valid.column);
    expectRefused("a click on a heading");
    EXPECT_FALSE(w.grid().model().sorting());
    command(w, sheet.remove);
    expectRefused("deleting");
    if (sheet.add) {
        command(w, sheet.add);
        expectRefused("adding");
    }

    // Mended, the same click selects its row alone, and the delete takes that one.
    w.setCell(sheet.refused.row, sheet.refused.column, sheet.mended);
    w.clickRow(other);
    EXPECT_EQ(w.grid().selectedRows(), std::vector<int>{other});
    const Value kept = w.grid().value(sheet.refused.row, sheet.refused.column);
    answer({Yes});
    command(w, sheet.remove);
    EXPECT_EQ(w.grid().rowCount(), rows - 1);
    EXPECT_EQ(w.grid().value(sheet.refused.row, sheet.refused.column), kept);
    takeBoxes();
}

TEST_P(RefusedCell, ARowDeletedElsewhereLeavesTheRefusedTextInItsCell)
{
    const Driver w = open(sheet.window);
    const int rows = w.grid().rowCount();
    w.setCell(sheet.refused.row, sheet.refused.column, sheet.refused.text);
    const qint64 last = stored("select max(rowid) from " + QString(sheet.table)).value(0).toLongLong();
    sql("delete from " + QString(sheet.table) + " where rowid = ?", {last});
    m_before = stored(everything());
    ASSERT_TRUE(w.grid().followStoredRows({.table = sheet.table, .deleted = {last}}));
    settle();
    EXPECT_EQ(w.grid().rowCount(), rows - 1);
    const auto* editor = w.grid().findChild<QLineEdit*>();
    ASSERT_TRUE(editor && editor->isVisible());
    EXPECT_EQ(editor->text(), sheet.refused.text);
    EXPECT_EQ(w.grid().currentRow(), sheet.refused.row);
    takeBoxes();
    save(w);
    expectReason(w, "saving after the deletion elsewhere");
}

} // namespace

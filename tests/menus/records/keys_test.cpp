#include "tests/support/fixture.h"

#include <QLineEdit>

namespace {

/// A sheet whose table keeps a key unique, with the ways to save it.
struct KeyedSheet {
    const char* window;
    /// A menu item "m_data/m_save", a button "cb_3", or an item of the grid's popup "popup m_save".
    const char* save;
    /// The columns of the unique key; the first is the one whose texts change places.
    QStringList key;
    /// A text of that column that no row holds.
    const char* fresh;
};

void PrintTo(const KeyedSheet& sheet, std::ostream* out)
{
    *out << sheet.window;
}

class Keys : public Fixture, public testing::WithParamInterface<KeyedSheet> {
protected:
    void save(const Driver& w) const { command(w, sheet().save); }

    /// Every row that the sheet shows, in every column, in pinyin order.
    static Texts everyRow(const Driver& w)
    {
        QStringList columns;
        for (const GridColumn& column : w.grid().definition().columns)
            columns << column.name;
        Texts rows = w.rows(columns);
        rows.sort();
        return rows;
    }

    /// Three rows that differ only in the first column of the key.
    static std::vector<int> threeRows(const Driver& w)
    {
        QStringList others = sheet().key.mid(1);
        std::map<QString, std::vector<int>> groups;
        const Texts rest = others.isEmpty() ? Texts(w.grid().rowCount()) : w.rows(others);
        for (int row = 0; row < rest.size(); ++row)
            if (std::vector<int>& group = groups[rest[row]]; group.push_back(row), group.size() == 3)
                return group;
        return {};
    }

    static const KeyedSheet& sheet() { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(
    Sheets, Keys,
    testing::Values(KeyedSheet{"w_bzrate", "cb_3", {"txdate"}, "19000101"},
                    KeyedSheet{"w_emspg", "cb_3", {"ccname"}, "某地"},
                    KeyedSheet{"w_rate", "m_data/m_save", {"txdate", "cdk", "bi", "aptype"}, "19000101"},
                    KeyedSheet{"w_wh", "popup m_save", {"bi", "txdate"}, "新币"},
                    KeyedSheet{"w_postpage", "popup m_save", {"pwhere", "ptype", "bwb", "sdate"}, "某地"}),
    [](const auto& info) { return std::string(info.param.window); });

TEST_P(Keys, RowsMayExchangeRotateAndMoveTheirKeysInOneSave)
{
    const QString column = sheet().key[0];
    constexpr int fresh = -1;
    // Which row's key each of three rows takes in one save.
    const std::pair<const char*, std::array<int, 3>> moves[]{
        {"exchanged", {1, 0, 2}},
        {"rotated", {2, 0, 1}},
        {"moved on", {1, fresh, 0}},
    };
    for (const auto& [how, taken] : moves) {
        const Driver w = open(sheet().window);
        const std::vector<int> rows = threeRows(w);
        ASSERT_EQ(rows.size(), 3) << how << ": three rows that differ in " << column.toStdString() << " alone";
        QStringList keys;
        for (const int row : rows)
            keys << w.grid().model().index(row, w.grid().definition().indexOf(column)).data(Qt::EditRole).toString();
        for (int row = 0; row < 3; ++row)
            if (taken[row] != row)
                w.setCell(rows[row], column, taken[row] == fresh ? QString(sheet().fresh) : keys[taken[row]]);
        const Texts expected = everyRow(w);
        takeBoxes();
        save(w);
        const Texts shown = boxes();
        EXPECT_TRUE(shown.isEmpty() || shown == Texts{"恭喜: E00082"}) << how << ": " << shown.join(u',').toStdString();
        EXPECT_FALSE(w.grid().hasChanges()) << how;

        w.close();
        ASSERT_FALSE(w.isOpen()) << how;
        const Driver again = open(sheet().window);
        EXPECT_EQ(everyRow(again), expected) << how;
        again.close();
        takeBoxes();
    }
}

TEST_P(Keys, TwoRowsWithTheSameKeyAreRefusedAndNothingIsWritten)
{
    const Driver w = open(sheet().window);
    const std::vector<int> rows = threeRows(w);
    ASSERT_EQ(rows.size(), 3);
    const QString column = sheet().key[0];
    const QString first =
        w.grid().model().index(rows[0], w.grid().definition().indexOf(column)).data(Qt::EditRole).toString();
    const QString everything = "select * from " + w.grid().definition().table + " order by rowid";
    const Texts before = stored(everything);
    w.setCell(rows[2], column, sheet().fresh);
    w.setCell(rows[1], column, first);
    save(w);
    const Texts shown = boxes();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), "错误: E00080");
    EXPECT_TRUE(w.grid().hasChanges());
    EXPECT_EQ(stored(everything), before);
}

} // namespace

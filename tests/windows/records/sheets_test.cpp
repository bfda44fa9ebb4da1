#include "functions/globals.h"
#include "runtime/shell/frame.h"
#include "runtime/shell/look.h"
#include "tests/support/fixture.h"
#include "windows/records/contacts.h"

#include <QAbstractItemView>

namespace {

using enum Answer;

const QString saveQuestion = "数据已经改变。\n\n是否保存更改?";

/// A sheet with a menu bar, and how its commands differ from its sisters'.
struct Sheet {
    const char* window;
    const char* table;
    const char* column;
    const char* queryField;
    bool announcesSave;
    Answer deleteDefault;
    bool offersSaveAfterDelete;
};

class BarSheet : public Fixture, public testing::WithParamInterface<Sheet> {
protected:
    Driver openWithRows()
    {
        for (const char* name : {"甲", "乙", "丙", "丁"})
            put(sheet.table, {{sheet.column, name}});
        const Driver w = open(sheet.window);
        w.type(sheet.queryField, " ");
        w.click("cb_1");
        return w;
    }

    Texts storedNames() const
    {
        return stored(QString("select %1 from %2 order by rowid").arg(sheet.column, sheet.table));
    }

    const Sheet& sheet = GetParam();
};

INSTANTIATE_TEST_SUITE_P(Records, BarSheet,
                         testing::Values(Sheet{"w_tel2", "tel", "name", "ddlb_1", false, No, true},
                                         Sheet{"w_book", "book", "title", "ddlb_1", false, No, true},
                                         Sheet{"w_gj", "gj", "title", "ddlb_1", true, Yes, false},
                                         Sheet{"w_zl", "ziliao", "title", "sle_1", true, Yes, true}),
                         [](const auto& info) { return info.param.window; });

void PrintTo(const Sheet& sheet, std::ostream* out)
{
    *out << sheet.window;
}

TEST_P(BarSheet, SavesARowThatIsStillBeingTypedAndFindsItAgain)
{
    const Driver w = openWithRows();
    choose("m_data/m_add");
    EXPECT_EQ(w.focused(), "dw_1");
    w.typeInCell(4, sheet.column, "100% 戊");
    choose("m_data/m_save");
    EXPECT_EQ(boxes(), sheet.announcesSave ? Texts{"恭喜: E00082"} : Texts());
    EXPECT_EQ(w.focused(), sheet.queryField);

    w.type(sheet.queryField, " % ");
    w.click("cb_1");
    EXPECT_EQ(w.rows({sheet.column}), Texts{"100% 戊"});
}

TEST_P(BarSheet, DeletesTheSelectedRowsAndNoOther)
{
    const Driver w = openWithRows();
    w.clickRow(1);
    w.clickRow(3, Qt::ControlModifier);
    w.grid().setCurrentRow(0);
    answer({Yes, No});
    choose("m_data/m_delete");
    const std::vector<Box> asked = takeBoxes();
    EXPECT_EQ(asked.at(0).preselected, sheet.deleteDefault);
    EXPECT_EQ(asked.size(), sheet.offersSaveAfterDelete ? 2u : 1u);
    EXPECT_EQ(w.rows({sheet.column}), Texts({"甲", "丙"}));
    EXPECT_EQ(storedNames().size(), 4) << "the deletion is still pending";

    if (sheet.offersSaveAfterDelete)
        answer({No});
    w.click("cb_1");
    EXPECT_EQ(w.rows({sheet.column}).size(), 4) << "No drops it";
}

TEST_P(BarSheet, NothingDropsAChangeAfterCancelOrAFailedSave)
{
    const Driver w = openWithRows();
    w.typeInCell(0, sheet.column, "改");
    failCommits();
    const std::function<void()> ways[]{[&] { w.click("cb_1"); }, [&] { w.click("cb_2"); },
                                       [] { choose("m_print/m_exit0"); }, [] { choose("m_system/m_exit"); }};
    for (const auto& way : ways) {
        answer({Cancel, Yes});
        way();
        way();
        EXPECT_EQ(boxes().last(), "错误: E00080");
        EXPECT_EQ(w.rows({sheet.column}).first(), "改");
    }

    heal();
    w.close();
    EXPECT_FALSE(w.isOpen());
    EXPECT_EQ(storedNames(), Texts({"改", "乙", "丙", "丁"}));
}

using AddressBook = Fixture;

TEST_F(AddressBook, ListsTheRelationsInPinyinOrderAndShowsTheOneChosen)
{
    sql("insert into tel (name, gx) values ('张三', '同事'), ('李四', '朋友'), ('王五', ''), ('赵六', null)");
    const Driver w = open("w_tel2");
    EXPECT_EQ(w.entries("plb_1"), Texts({"  朋友", "  同事", "所有关系"}));
    EXPECT_EQ(w.entries("ddlb_1"), Texts({"朋友", "同事"}));
    EXPECT_EQ(w.text("ddlb_1"), "");
    EXPECT_EQ(w.focused(), "ddlb_1");
    EXPECT_EQ(w.grid().rowCount(), 0);

    w.pick("plb_1", "同事");
    w.setCell(0, "tel1", "123");
    answer({Cancel});
    w.pick("plb_1", "所有关系");
    EXPECT_EQ(boxes(), Texts{"Velmora通讯录: " + saveQuestion});
    EXPECT_EQ(w.text("plb_1"), "  同事");
    EXPECT_EQ(w.rows({"name", "tel1"}), Texts{"张三|123"});

    w.chooseFromPopup("dw_1", "m_save");
    w.pick("plb_1", "所有关系");
    EXPECT_EQ(w.rows({"name", "tel1"}), Texts({"张三|123", "李四|", "王五|", "赵六|"}));
}

/// Whether the control shows the focus mark in the program's accent colour, as it is drawn now.
bool showsFocusMark(QWidget* control)
{
    const QImage drawn = control->grab().toImage();
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixelColor(x, y) == colours::accent)
                return true;
    return false;
}

TEST_F(AddressBook, TheSideListAndAnEmptyGridShowTheFocusAndTheFirstDownTakesTheFirstEntry)
{
    sql("insert into tel (name, gx) values ('张三', '同事'), ('李四', '朋友')");
    const Driver w = open("w_tel2");
    for (const char* control : {"plb_1", "dw_1"}) {
        auto* view = qobject_cast<QAbstractItemView*>(w->control<QWidget>(control));
        if (!view)
            view = w->control<QWidget>(control)->findChild<QAbstractItemView*>();
        EXPECT_FALSE(showsFocusMark(view)) << control;
        view->setFocus(Qt::TabFocusReason);
        settle();
        EXPECT_TRUE(showsFocusMark(view)) << control << " shows no focus";
    }
    w->control<QWidget>("plb_1")->setFocus(Qt::TabFocusReason);
    w.press(Qt::Key_Down);
    EXPECT_EQ(w.text("plb_1"), "  朋友");
    EXPECT_EQ(w.rows({"name"}), Texts{"李四"});
}

TEST_F(AddressBook, TheSimpleOneQueriesOnEnterAndLetsOnlyAnAdministratorDelete)
{
    sql("insert into tel (sx, name) values ('ZS', '张三'), ('LS', '李四')");
    gi_qx = 1;
    EXPECT_FALSE(open("w_tel").isEnabled("cb_4"));
    window("w_tel").close();

    gi_qx = 0;
    const Driver w = open("w_tel");
    w.type("sle_1", "ls");
    w.press(Qt::Key_Return);
    EXPECT_EQ(w.rows({"name"}), Texts{"李四"});
    EXPECT_EQ(w.text("sle_1"), "");

    w.click("cb_4");
    EXPECT_EQ(boxes(), Texts{"Velmora通讯录: 选中的数据：李四\n\n确实要删除被选中的数据吗?"});
    w.press(Qt::Key_Escape);
    EXPECT_EQ(boxes(), Texts({"Velmora通讯录: " + saveQuestion, "恭喜: E00082"}));
    EXPECT_EQ(stored("select name from tel"), Texts{"张三"});
}

TEST_F(AddressBook, AContactIsAddedOnlyIfUnknown)
{
    sql("insert into tel (name) values ('张三'), ('张三')");
    for (const char* name : {"张三", "李四", "李四"})
        EXPECT_TRUE(records::addContactUnlessKnown(sqlca, {.name = name, .relation = "商家", .telephone = "123"}));
    EXPECT_EQ(stored("select sx, name, gx, tel1, tel2 from tel where rowid > 2"), Texts{"LS|李四|商家|123|NULL"});

    failWrites("tel", "insert");
    EXPECT_FALSE(records::addContactUnlessKnown(sqlca, {.name = "王五"}));
}

using StampCompanies = Fixture;

TEST_F(StampCompanies, ARegionAsksAboutChangesButRefreshUndoesThem)
{
    sql("insert into ypgs (ss, ypgs) values ('上海', '沪公司'), ('北京', '京公司')");
    const Driver w = open("w_ypgs");
    w.setCell(0, "ypgs", "改");
    answer({Cancel});
    w.pick("ddlb_1", "北京");
    EXPECT_EQ(w.rows({"ypgs"}), Texts({"改", "京公司"}));

    takeBoxes();
    w.click("cb_1");
    EXPECT_EQ(w.rows({"ypgs"}), Texts({"沪公司", "京公司"}));
    w.pick("ddlb_1", "北京");
    EXPECT_EQ(w.rows({"ypgs"}), Texts{"京公司"});
    EXPECT_EQ(w.text("ddlb_1"), "");
    EXPECT_EQ(boxes(), Texts());
}

TEST_F(StampCompanies, MakesItsTableIfItIsMissing)
{
    sql("drop table ypgs");
    const Driver w = open("w_ypgs");
    w.click("cb_3");
    w.typeInCell(0, "ss", "天津");
    w.click("cb_4");
    EXPECT_EQ(stored("select Id, ss from ypgs"), Texts{"1|天津"});

    w.clickRow(0);
    w.click("cb_5");
    EXPECT_EQ(stored("select * from ypgs"), Texts());
}

} // namespace

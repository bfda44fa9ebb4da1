#include "runtime/shell/frame.h"
#include "tests/support/fixture.h"

#include <QMenu>

namespace {

using SheetMenus = Fixture;

/// The items that show, by name; a separator is "-", and a greyed item stands in brackets.
QString outline(const QList<QAction*>& items)
{
    Texts names;
    for (const QAction* item : items)
        if (!item || item->isSeparator())
            names << "-";
        else if (item->isVisible())
            names << (item->isEnabled() ? item->objectName() : '(' + item->objectName() + ')');
    return names.join(u' ');
}

TEST_F(SheetMenus, EachHasItsOwnItems)
{
    const QString printing = "m_printsetup m_preview (m_cancelview) m_print0 - m_exit0";
    const std::tuple<const char*, const char*, QString> cases[]{
        {"m_ratemenu", "m_data", "m_add m_save m_deleete - m_import m_export"},
        {"m_ratemenu", "m_print", "m_printsetup m_preview (m_cancelview) m_pritn0 - m_exit0"},
        {"m_wh2", "m_data", "m_add m_save m_delete - m_import m_export"},
        {"m_tel_print", "m_data", "m_save m_add m_delete"},
        {"m_pcode", "m_print", printing},
        {"m_pcode", "m_system", "(m_login) - m_exit"},
        {"m_printdata", "m_print", printing},
        {"m_print", "m_file", "m_printsetup m_preview m_cancelview m_print0 - m_exit"},
        {"m_wh", "m_print", "m_printsetup m_preview m_cancelview m_print0 - m_exit0"},
        {"m_scp", "m_data", "m_add m_save m_delete - m_exit"},
        {"m_book", "m_数据d", "m_add m_save"},
        {"m_huizong", "m_print", "m_print0 - m_printsetup"},
        {"m_zqhtr2", "m_print", "m_print0 - m_printsetup"},
        {"m_emspg", "m_print", "m_print0 m_printsetup - m_import m_export"},
        {"m_postage", "m_print", "m_print0 m_printsetup - m_import m_export - m_save m_delete"},
    };
    for (const auto& [name, submenu, items] : cases)
        EXPECT_EQ(outline(Menu(name, nullptr).findSubmenu(submenu)->actions()), items) << name;
}

/// The texts that the separators of a menu and its submenus would show.
Texts separatorTexts(const QList<QAction*>& items)
{
    Texts texts;
    for (const QAction* item : items) {
        if (item->isSeparator())
            texts << item->text();
        if (item->menu())
            texts << separatorTexts(item->menu()->actions());
    }
    return texts;
}

TEST_F(SheetMenus, SeparatorsArePlainLinesInBarsAndPopups)
{
    for (const char* name : {"m_main", "m_scpmenu", "m_ratemenu", "m_print", "m_huizong", "m_postage", "m_zhzd"}) {
        const Menu menu(name, nullptr);
        const Texts texts = separatorTexts(menu.topLevel());
        EXPECT_FALSE(texts.isEmpty()) << name;
        EXPECT_EQ(texts, Texts(texts.size(), "")) << name;
    }
}

TEST_F(SheetMenus, TheFrameShowsTheBarOfTheActiveSheet)
{
    const auto bar = [] { return outline(Frame::instance()->showingMenu()->topLevel()); };
    const Driver books = open("w_book");
    EXPECT_TRUE(bar().endsWith("m_window m_data m_print"));
    EXPECT_TRUE(outline(Frame::instance()->showingMenu()->tools())
                    .endsWith("m_index - m_exit - m_add m_save m_delete - "
                              "m_printsetup m_preview (m_cancelview) m_print0 - m_exit0"));
    const Driver manuscripts = open("w_gj");
    EXPECT_TRUE(bar().endsWith("m_window m_help m_print m_data"));

    choose("m_select/m_book");
    choose("m_data/m_add");
    EXPECT_EQ(books.grid().rowCount(), 1);
    EXPECT_EQ(manuscripts.grid().rowCount(), 0);

    books.close();
    manuscripts.close();
    EXPECT_TRUE(bar().endsWith("m_window m_help"));
}

TEST_F(SheetMenus, APreviewSwitchesItsItemsAndClearsTheSelection)
{
    put("ziliao", {{"title", "甲"}});
    const Driver w = open("w_zl");
    const auto items = [] { return outline(menuItem("m_print")->menu()->actions()); };
    choose("m_print/m_preview");
    EXPECT_TRUE(w.grid().isPreview());
    EXPECT_EQ(items(), "(m_printsetup) (m_preview) m_cancelview m_pritn0 - m_exit0");
    choose("m_print/m_cancelview");
    EXPECT_FALSE(w.grid().isPreview());
    EXPECT_EQ(items(), "m_printsetup m_preview (m_cancelview) m_pritn0 - m_exit0");
    EXPECT_TRUE(w.grid().selectedRows().empty());
}

TEST_F(SheetMenus, ThePostagePopupStoresADeletionAtOnceOrSaysThatItCouldNot)
{
    sql("insert into ziliao (title) values ('甲'), ('乙')");
    const Driver w = open("w_zl");
    Menu popup("m_postage", w.operator->());
    w.typeInCell(1, "title", "改");

    failCommits();
    answer({Answer::Yes, Answer::Yes});
    popup.run("m_print/m_delete");
    EXPECT_EQ(boxes().last(), "错误: E00080");
    heal();
    popup.run("m_print/m_delete");
    EXPECT_EQ(boxes().size(), 1);
    EXPECT_EQ(stored("select title from ziliao"), Texts{"改"});
}

TEST_F(SheetMenus, OneThatNamesAClosedSheetDoesNothing)
{
    Menu menu("m_scp", nullptr);
    for (const char* item : {"m_data/m_add", "m_data/m_save", "m_data/m_delete", "m_data/m_exit", "m_print/m_print0"})
        menu.run(item);
    EXPECT_EQ(boxes(), Texts());
}

} // namespace

#include "functions/settings.h"
#include "runtime/shell/frame.h"
#include "runtime/storage/files.h"
#include "tests/support/fixture.h"

#include <QMenu>

namespace {

using MainMenu = Fixture;

TEST_F(MainMenu, TheToolbarHasItsButtonsInSevenGroups)
{
    Texts buttons;
    for (const QAction* button : Frame::instance()->showingMenu()->tools()) {
        buttons << (button ? button->iconText() : "|");
        EXPECT_TRUE(!button || !button->icon().pixmap(22).isNull()) << buttons.last().toStdString();
    }
    EXPECT_EQ(buttons.join(u' '),
              "收藏品 通讯录 | 续存 支取 算息 | 汇总图形 行情分析 | 选项 | 屏保 计算器 记事本 股票 | 帮助 | 退出");
}

TEST_F(MainMenu, KeysWorkUnderEveryBarAndASheetsButtonWinsItsAccessKey)
{
    put("tel", {{"name", "张三"}});
    window("w_main").press(Qt::Key_F3);
    const Driver w = window("w_tel2");
    w.press(Qt::Key_F1);
    EXPECT_EQ(launched(), Texts{"xdg-open|" + inProgramFolder("kavo.html")});
    w.press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(w.grid().rowCount(), 1);
}

TEST_F(MainMenu, SheetsAreListedAndArrangedFromAnyBar)
{
    const Driver books = open("w_book");
    const Driver memos = open("w_bwlmx");
    const QList<QAction*> items = menuItem("m_window")->menu()->actions();
    EXPECT_EQ(items.last()->text(), "&2 备忘录明细");
    items.at(items.size() - 2)->trigger();
    EXPECT_EQ(Frame::instance()->activeSheet(), books.operator->());

    choose("m_window/m_vv");
    EXPECT_LT(books->parentWidget()->geometry().bottom(), memos->parentWidget()->geometry().top());
}

TEST_F(MainMenu, SettlementOpensOnlyOnItsDayAsWritten)
{
    setClock("2003-06-30");
    for (const auto& [written, title] : {std::pair("630", "提示:结息日应为 630"), {"", "提示:结息日尚未设置"}}) {
        settings::settlementDay.write(written);
        choose("m_cuxu/m_tesu/m_jiexi");
        EXPECT_EQ(boxes(), Texts{title + QString(": E02300")});
        EXPECT_FALSE(isOpen("w_jiexi"));
    }
}

TEST_F(MainMenu, TheStockProgramIsStartedWithoutAShell)
{
    installProgram("stocks");
    settings::stockProgram.write(R"(stocks "a b" $HOME;c)");
    choose("m_gongnum/m_gupiao");
    EXPECT_EQ(launched(), Texts{"stocks|a b|$HOME;c"});

    settings::stockProgram.write("");
    choose("m_gongnum/m_gupiao");
    EXPECT_EQ(boxes(), Texts{"提示: 股票软件启动失败!"});
    EXPECT_TRUE(isOpen("w_option"));
}

TEST_F(MainMenu, DataSharingIsDeclinedByDefaultAndLeavesUnsavedSheetsTheirSay)
{
    choose("m_admin/m_datashared");
    EXPECT_EQ(settings::dataSharing.text(), "");

    const Driver w = open("w_gj");
    w.typeInCell(w.grid().addRow(), "title", "甲");
    answer({Answer::Ok, Answer::Cancel});
    choose("m_admin/m_datashared");
    EXPECT_TRUE(w.isOpen());
    EXPECT_EQ(settings::dataSharing.text(), "1");
}

} // namespace

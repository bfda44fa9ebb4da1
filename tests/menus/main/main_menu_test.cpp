#include "functions/globals.h"
#include "functions/settings.h"
#include "runtime/shell/fields.h"
#include "runtime/shell/frame.h"
#include "runtime/storage/files.h"
#include "tests/support/fixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <set>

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

TEST_F(MainMenu, WhereNoProgramOpensTheHelpOrAFolderItIsSaidWhereItIs)
{
    // As xdg-open ends where it finds no program for a file.
    installProgram("xdg-open", "exit 3");
    put("scp", {{"cpzl", "邮票"}, {"cptype", "T票"}, {"bh", "T46"}, {"scname", "庚申年"}});
    window("w_main").press(Qt::Key_F1);
    for (const char* item : {"m_help/m_new", "m_help/m_jiqiao"})
        choose(item);
    const Driver details = open("w_scp2", {"T46", "庚申年"});
    details.click("shl_1");
    details.close();
    const Texts said = boxes();
    ASSERT_EQ(said.size(), 4) << said.join('\n').toStdString();
    for (int i = 0; i < 4; ++i) {
        const QString where =
            i < 3 ? inProgramFolder(Texts{"kavo.html", "whatsnew.txt", "velmsyjq.txt"}[i]) : gs_picdir + "邮票";
        EXPECT_THAT(said[i].toStdString(), testing::HasSubstr("无法打开:\n" + where.toStdString() + "\n"));
    }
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
    const auto border = [](QWidget* sheet) {
        while (!qobject_cast<QMdiSubWindow*>(sheet))
            sheet = sheet->parentWidget();
        return sheet->geometry();
    };
    EXPECT_LT(border(books.operator->()).bottom(), border(memos.operator->()).top());
}

TEST_F(MainMenu, SettlementOpensOnlyOnItsDayAsWritten)
{
    setClock("2003-06-30");
    settings::settlementDay.write("0710");
    choose("m_cuxu/m_tesu/m_jiexi");
    EXPECT_EQ(boxes(), Texts{"提示:结息日应为 0710: E02300"});
    // Not a day of every year, which 选项 refuses too
    for (const char* written : {"630", "", "0230", "0229", "1300", "0631x"}) {
        settings::settlementDay.write(written);
        choose("m_cuxu/m_tesu/m_jiexi");
        const std::vector<Box> shown = takeBoxes();
        ASSERT_EQ(shown.size(), 1) << written;
        EXPECT_THAT(shown[0].text.toStdString(), testing::HasSubstr(QString("pbjx=%1)").arg(written).toStdString()))
            << written;
        EXPECT_THAT(shown[0].text.toStdString(), testing::HasSubstr("选项"));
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

/// The sheets that the main menu opens.
const char* const sheets[]{"w_scp",  "w_tel2",  "w_pcode",    "w_rate",  "w_bzrate", "w_wh",    "w_book", "w_gj",
                           "w_zl",   "w_bwlmx", "w_postpage", "w_emspg", "w_ypgs",   "w_zhzd",  "w_hqmx", "w_fzn",
                           "w_zqmr", "w_zqhtr", "w_huizong",  "w_cxtj",  "w_zqtj",   "w_sjhqfx"};

/// Whether every part of a control shows, none cut off by the edge of the sheet, its holder or the frame.
bool showsWhole(const QWidget* control)
{
    QRect whole = control->rect();
    QRect shown = whole;
    for (const QWidget* inner = control; !inner->isWindow(); inner = inner->parentWidget()) {
        whole.translate(inner->pos());
        shown = shown.translated(inner->pos()) & inner->parentWidget()->rect();
    }
    return shown == whole;
}

/// The controls of a sheet, and its list, that lie partly outside what the frame shows of it.
Texts cutControls(const Window* sheet)
{
    Texts cut;
    for (const QWidget* control : sheet->findChildren<QWidget*>()) {
        const bool isControl = qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QLabel*>(control)
                               || qobject_cast<const QLineEdit*>(control) || qobject_cast<const QComboBox*>(control)
                               || qobject_cast<const QAbstractItemView*>(control);
        if (!isControl || !control->isVisible() || control->objectName().isEmpty())
            continue;
        if (!showsWhole(control))
            cut << control->objectName();
    }
    if (const auto* list = sheet->findChild<QTableView*>()) {
        const QScrollBar* bar = list->verticalScrollBar();
        if (bar->isVisible() && !showsWhole(bar))
            cut << "the list's scroll bar";
        const QHeaderView* heading = list->horizontalHeader();
        if (heading->length() > list->viewport()->width() && !list->horizontalScrollBar()->isVisible())
            cut << "the list's last column";
    }
    return cut;
}

TEST_F(MainMenu, EverySheetHasAShortTabAndAnEntryOfItsOwnInTheWindowList)
{
    const QString longName = "1997-10 香港回归祖国（金箔小型张）邮票（1枚全）单枚原胶全品";
    put("scphtr",
        {{"cpzl", "邮票"}, {"cptype", "小型张"}, {"bh", "1997-10"}, {"scname", longName}, {"sjdate", "20030301"}});
    Frame::instance()->resize(1366, 768);
    const auto* tabs = Frame::instance()->findChild<QTabBar*>();
    for (const char* name : {"w_sjhqfx", "w_scp", "w_tel2", "w_huizong", "w_cxtj", "w_zqtj"})
        open(name);
    settle();
    for (int tab = 0; tab < tabs->count(); ++tab)
        EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(tab))) << "beside the price history, tab " << tab << " shows";
    EXPECT_EQ(tabs->tabToolTip(0), window("w_sjhqfx")->windowTitle());

    for (const char* name : sheets)
        open(name);
    settle();
    const Texts listed = [] {
        Texts texts;
        for (const QAction* item : menuItem("m_window")->menu()->actions())
            if (item->isCheckable())
                texts << item->text();
        return texts;
    }();
    ASSERT_EQ(listed.size(), std::size(sheets));
    EXPECT_TRUE(listed[0].contains(longName)) << "the list names a sheet whole";
    std::set<QString> keys;
    for (const QString& text : listed)
        if (const QKeySequence key = QKeySequence::mnemonic(text); !key.isEmpty()) {
            EXPECT_TRUE(keys.insert(key.toString()).second) << text.toStdString();
        }
    // Alt+W, then 1, opens the first at once.
    QMenu* list = menuItem("m_window")->menu();
    list->popup({0, 0});
    QTest::keyClick(list, Qt::Key_1);
    settle();
    EXPECT_EQ(Frame::instance()->activeSheet(), findWindow("w_sjhqfx"));
}

TEST_F(MainMenu, EverySheetFitsTheFrameAtTwiceTheScaleAndKeepsItsWidthsAtOnce)
{
    put("tel", {{"name", "张三"}, {"gx", "大学同学和老同事们"}});
    put("scp", {{"cpzl", "邮票"}, {"cptype", "中华人民共和国特种纪念邮票"}, {"bh", "T46"}});
    // The price history's title names it.
    const QString longName = "1997-10 香港回归祖国（金箔小型张）邮票（1枚全）单枚原胶全品";
    put("scphtr",
        {{"cpzl", "邮票"}, {"cptype", "小型张"}, {"bh", "1997-10"}, {"scname", longName}, {"sjdate", "20030301"}});
    // A screen of 1366 by 768 at twice the scale leaves the frame this much.
    Frame::instance()->resize(683, 384);
    for (const char* name : sheets) {
        const Driver sheet = open(name);
        settle();
        EXPECT_EQ(cutControls(sheet.operator->()), Texts()) << name;
        const auto* tabs = Frame::instance()->findChild<QTabBar*>();
        EXPECT_LE(tabs->tabRect(0).right(), tabs->width()) << name << "'s tab ends in sight";
        if (std::string_view(name) == "w_sjhqfx") {
            EXPECT_THAT(sheet->windowTitle().toStdString(), testing::HasSubstr(longName.toStdString()));
            EXPECT_EQ(tabs->tabToolTip(0), sheet->windowTitle()) << "a cut title shows whole in the tab's tip";
        }
        if (std::string_view(name) == "w_scp") {
            for (const QString& entry : sheet.entries("plb_1")) {
                sheet.pick("plb_1", entry);
                settle();
                EXPECT_EQ(cutControls(sheet.operator->()), Texts()) << name << " " << entry.toStdString();
            }
        }
        sheet.close();
    }

    // Where the frame has room, every field and list keeps the width that it asks for.
    Frame::instance()->resize(1366, 768);
    for (const char* name : sheets) {
        const Driver sheet = open(name);
        settle();
        for (const QWidget* field : sheet->findChildren<QWidget*>()) {
            const bool asks = qobject_cast<const QLineEdit*>(field) || qobject_cast<const QComboBox*>(field)
                              || qobject_cast<const ListBox*>(field);
            if (asks && field->isVisible() && !field->objectName().isEmpty()) {
                EXPECT_GE(field->width(), field->sizeHint().width())
                    << name << " " << field->objectName().toStdString();
            }
        }
        EXPECT_EQ(cutControls(sheet.operator->()), Texts()) << name;
        sheet.close();
    }
}

/// Whether all of a control shows within the scrolling area of its dialog, or as much of its beginning as the area
/// has room for.
bool inView(const QWidget* control)
{
    const auto* area = qobject_cast<const QScrollArea*>(control->window()->findChild<QScrollArea*>());
    const QSize room = area ? area->viewport()->size() : control->size();
    return control->isVisible() && control->visibleRegion() == QRegion(QRect({}, control->size().boundedTo(room)));
}

/// A button that stands in the line of a field, as 计算 beside the interest that it works out, comes into view with
/// the field.
bool besideAField(const QPushButton* button)
{
    for (const QBoxLayout* row : button->window()->findChildren<QBoxLayout*>())
        if (row->direction() == QBoxLayout::LeftToRight && row->indexOf(button) >= 0)
            for (int i = 0; i < row->count(); ++i)
                if (qobject_cast<QLineEdit*>(row->itemAt(i)->widget()))
                    return true;
    return false;
}

TEST_F(MainMenu, EveryDialogOpensWithTheFocusWhereItsTypingGoesAndItsButtonsInViewOnEveryScreen)
{
    put("scp", {{"cpzl", "邮票"}, {"cptype", "T票"}, {"bh", "T46"}, {"scname", "庚申年"}, {"jin", 100}});
    const Arguments item{"T46", "庚申年", "邮票", "T票", "1800.5"};
    const std::tuple<const char*, Arguments, const char*> dialogs[]{
        {"w_kh", {}, "ddlb_2"},
        {"w_xc", {}, "em_1"},
        {"w_zq", {}, "em_1"},
        {"w_qh", {}, "ddlb_1"},
        {"w_lockamt", {}, "ddlb_1"},
        {"w_guasi", {}, "ddlb_type"},
        {"w_jiexi", {}, "cb_2"},
        {"w_zwkh", {}, "sle_1"},
        {"w_hk", {}, "ddlb_1"},
        {"w_updqx", {}, "ddlb_1"},
        {"w_jslx", {}, "ddlb_1"},
        {"w_change", {}, "ddlb_1"},
        {"w_gnyz", {}, "em_1"},
        {"w_gjpg", {}, "sle_1"},
        {"w_gjems", {}, "ddlb_1"},
        {"w_jsyz", {}, "ddlb_1"},
        {"w_scpsaleinput", item, "st_20"},
        {"w_sjhq", item, "em_2"},
        {"w_scp2", {"T46", "庚申年"}, "dw_1"},
        {"w_updcptype", {"T票"}, "ddlb_2"},
        {"w_scpfxl", {}, "ddlb_1"},
        {"w_scpexp", {"我的收藏品"}, "rb_1"},
        {"w_bwladd", {}, "em_1"},
        {"w_option", {}, "sle_lxsl"},
        {"w_change_pwd", {}, "sle_1"},
        {"w_add_user", {}, "sle_1"},
        {"w_upd_qx", {}, "ddlb_1"},
        {"w_restone", {}, "sle_1"},
    };
    for (const QSize screen : {QSize(1366, 768), QSize(683, 384), QSize(2732, 1536)}) {
        onScreen(screen);
        for (const auto& [name, arguments, focused] : dialogs) {
            const Driver w = open(name, arguments);
            EXPECT_EQ(w.focused(), QString(focused)) << name << " at " << screen.width() << " by " << screen.height();
            EXPECT_TRUE(inView(w->focusWidget())) << name << " at " << screen.width();
            // The control that has the focus shows it from the opening: it looks otherwise once the focus leaves.
            QWidget* first = w->focusWidget();
            const QImage focusedLook = first->grab().toImage();
            w.press(Qt::Key_Tab);
            takeBoxes();
            if (w->focusWidget() != first) {
                EXPECT_NE(first->grab().toImage(), focusedLook) << name << " at " << screen.width();
            }
            first->setFocus();
            // Its command buttons, which Tab may not reach, are whole in sight, wherever the rest scrolls.
            const QRect room = w->screen()->availableGeometry();
            EXPECT_TRUE(room.contains(w->geometry())) << name << " at " << screen.width();
            for (const QPushButton* button : w->findChildren<QPushButton*>(QRegularExpression("^cb_")))
                if (button->isVisibleTo(w.operator->()) && !besideAField(button)) {
                    EXPECT_EQ(button->visibleRegion(), QRegion(button->rect()))
                        << name << " " << button->objectName().toStdString() << " at " << screen.width();
                }
            for (Window* open : openWindows())
                if (open->kind() != Window::Sheet && open != Frame::instance())
                    open->close();
            takeBoxes();
            settle();
        }
    }
}

/// The controls that the focus visits from where it is, by Tab or by `key` in a field, until it comes round again.
QString round(const Driver& w, Qt::Key key, const std::function<void()>& afterEach)
{
    const QString first = w.focused();
    QStringList visited{first};
    for (int step = 0; step < 40; ++step) {
        const bool inField = !qobject_cast<QAbstractButton*>(w->focusWidget());
        w.press(inField ? key : Qt::Key_Tab);
        afterEach();
        if (w.focused() == first)
            return visited.join(u' ');
        visited << w.focused();
    }
    return visited.join(u' ') + " …";
}

TEST_F(MainMenu, TabAndEnterGoRoundEachDialogInItsOrderAndPassOverWhatLiesOutsideIt)
{
    // Fields that only show a value, and controls that are disabled, are passed by while they are so.
    const std::tuple<const char*, Arguments, const char*> dialogs[]{
        {"w_kh",
         {},
         "ddlb_2 sle_1 sle_99 sle_100 sle_13 sle_6 ddlb_7 sle_8 sle_9 sle_10 sle_11 sle_12 ddlb_14 ddlb_15 sle_2 "
         "sle_33 cb_2 ddlb_1"},
        {"w_xc", {}, "em_1 sle_3 em_2 ddlb_2 ddlb_3 ddlb_4 cb_2 ddlb_1"},
        {"w_zq", {}, "em_1 sle_3 em_2 ddlb_2 ddlb_3 ddlb_4 cb_2 ddlb_1"},
        {"w_qh", {}, "ddlb_1 em_1 ddlb_2 ddlb_3"},
        {"w_lockamt", {}, "ddlb_1 em_1 ddlb_2 ddlb_3 ddlb_4 em_3 rb_1 cb_1 cb_2"},
        {"w_guasi", {}, "ddlb_type ddlb_1 em_1 ddlb_2 ddlb_3"},
        {"w_zwkh", {}, "sle_1 em_1 ddlb_1 ddlb_2 ddlb_3 em_2 ddlb_4 em_3 em_4 sle_3 em_5 sle_4"},
        {"w_hk", {}, "ddlb_1 em_7 em_4 em_5 cb_1 cb_2"},
        {"w_updqx", {}, "ddlb_1 em_4 em_5 cb_1 cb_2"},
        {"w_jslx", {}, "ddlb_1 em_1 ddlb_2 em_2 ddlb_3 em_8 sle_1 em_4 sle_3 sle_2 em_7 em_5 em_6 pb_1 cb_1 cb_2"},
        {"w_change", {}, "ddlb_1 em_1 em_2 em_3 em_4 em_5"},
        {"w_gnyz", {}, "em_1 cb_1 cb_2 ddlb_1 ddlb_2 ddlb_3"},
        {"w_gjpg", {}, "sle_1 em_4 cb_1 cb_2 ddlb_1 ddlb_2"},
        {"w_gjems", {}, "ddlb_1 ddlb_2 sle_1 em_1 cb_1 cb_2"},
        {"w_updcptype", {"T票"}, "ddlb_2 cb_1 cb_2"},
    };
    put("scp", {{"cpzl", "邮票"}, {"cptype", "T票"}, {"bh", "T46"}, {"scname", "庚申年"}});
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
        for (const auto& [name, arguments, order] : dialogs) {
            // Enter presses 计算 in the converter.
            if (key == Qt::Key_Return && std::string_view(name) == "w_change")
                continue;
            const Driver w = open(name, arguments);
            EXPECT_EQ(round(w, key, [&] { takeBoxes(); }), QString(order))
                << name << (key == Qt::Key_Tab ? " by Tab" : " by Enter");
            w.close();
            takeBoxes();
            settle();
        }
    }
}

TEST_F(MainMenu, AControlOutsideTheTabOrderTakesTheFocusByTheMouse)
{
    const Driver w = open("w_kh");
    for (const char* control : {"em_1", "ddlb_5", "em_3"}) {
        QTest::mouseClick(w->control<QWidget>(control), Qt::LeftButton);
        EXPECT_EQ(w.focused(), QString(control));
    }
    w.press(Qt::Key_Return);
    EXPECT_NE(w.focused(), "em_3") << "Enter moves on from it";
}

TEST_F(MainMenu, TabBringsEachFieldWholeIntoViewWithItsLabelInADialogThatScrolls)
{
    onScreen({683, 384});
    for (const char* name : {"w_kh", "w_zq", "w_gnyz", "w_jslx", "w_zwkh", "w_qh"}) {
        const Driver w = open(name);
        ASSERT_TRUE(w->findChild<QScrollArea*>()) << name << " scrolls on the small screen";
        const QString first = w.focused();
        for (int tab = 0; tab < 40; ++tab) {
            w.press(Qt::Key_Tab);
            takeBoxes();
            const QWidget* field = w->control<QWidget>(w.focused());
            EXPECT_TRUE(inView(field)) << name << " " << w.focused().toStdString();
            for (const QLabel* label : w->findChildren<QLabel*>()) {
                if (label->buddy() == field) {
                    EXPECT_TRUE(inView(label)) << name << " " << label->objectName().toStdString();
                }
            }
            if (w.focused() == "sle_9" && std::string_view(name) == "w_kh") {
                EXPECT_TRUE(inView(w->control<QWidget>("cb_3"))) << "计算 stands beside the interest";
            }
            if (w.focused() == first)
                break;
        }
        w.close();
    }
}

} // namespace

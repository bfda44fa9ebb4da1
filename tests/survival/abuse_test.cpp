#include "functions/grid_actions.h"
#include "runtime/shell/frame.h"
#include "runtime/shell/menu.h"
#include "tests/windows/savings/savings.h"
#include "windows/debts/loans.h"
#include "windows/rates/tables.h"

#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <random>

namespace {

const Texts hostileTexts{
    "'; drop table pbmr; --\"",
    "#*@=%1_\\\t,",
    "../x",
    "<b>&amp;<img src=x>",
    QString(400, u'长'),
    "999999999999.99",
    "99999999999999999999999",
    "-0.005",
    "20030231",
    "99999999",
    "00000000",
    " ",
    "",
};
const Texts plainTexts{"1", "12", "250.50", "20030630", "张三", "人民币", "2003-05-20"};

/// Works the program blindly. The fixture fails the test if any event ends in an unexpected failure.
class Abuse : public Savings {
protected:
    void SetUp() override
    {
        Savings::SetUp();
        // No real outside program is to be started.
        qputenv("PATH", scratch("bin").toUtf8());
        setClock("2003-06-30");
        openAccount(demand("1"), 1000);
        openAccount(fixedTerm("2"), 1000);
        const debts::Debt debt{"3", "张三", "我", "人民币", 1000, 50, 5, Day(20030101), 12, Day(20040101)};
        ASSERT_EQ(debts::open(sqlca, debt, Stamp::now()), std::nullopt);
        put("scp", {{"cpzl", "邮票"}, {"cptype", "T票"}, {"bh", "T46"}, {"scname", "庚申年"}, {"num", 1}, {"sj", 1}});
    }

    void TearDown() override
    {
        EXPECT_EQ(stored("pragma integrity_check"), Texts{"ok"});
        EXPECT_EQ(stored("select actno from pbmr where avbal not in "
                         "(select avbal from pbhtr where obank = pbmr.obank and actno = pbmr.actno)"),
                  Texts());
        Savings::TearDown();
    }

    /// The items that can be chosen, but for those that leave the program or the login.
    static void collect(const QList<QAction*>& items, QList<QAction*>& leaves)
    {
        static const Texts leaving{"m_system", "m_datashared"};
        for (QAction* item : items) {
            if (!item->isVisible() || !item->isEnabled() || item->isSeparator() || leaving.contains(item->objectName()))
                continue;
            if (item->menu())
                collect(item->menu()->actions(), leaves);
            else
                leaves << item;
        }
    }

    static QList<QAction*> menuItems()
    {
        QList<QAction*> leaves;
        collect(Frame::instance()->showingMenu()->topLevel(), leaves);
        return leaves;
    }

    template <class Control>
    static QList<QPointer<Control>> usable(const QWidget* window)
    {
        QList<QPointer<Control>> controls;
        for (Control* control : window->findChildren<Control*>())
            if (control->isVisible() && control->isEnabled() && control->window() == window->window())
                controls << control;
        return controls;
    }

    static void paste(QWidget* field, const QString& text)
    {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, text.isEmpty() ? Qt::Key_Delete : Qt::Key_V,
                        text.isEmpty() ? Qt::NoModifier : Qt::ControlModifier);
    }

    /// Pastes into every field and into every cell of a new row.
    static void fillWith(Window* window, const QString& text)
    {
        for (const auto& field : usable<QLineEdit>(window)) {
            field->setFocus();
            paste(field, text);
        }
        for (const auto& field : usable<QPlainTextEdit>(window))
            paste(field, text);
        auto* grid = window->findChild<Grid*>();
        if (!grid || !grid->model().isEditable(0) || grid->definition().style != GridDefinition::List)
            return;
        const int row = grid->addRow();
        for (int column = 0; column < grid->model().columnCount(); ++column)
            grid->model().setData(grid->model().index(row, column), text);
    }

    void abuse(const std::function<void()>& opens, const QString& text)
    {
        opens();
        settle();
        const QPointer<Window> window = openWindows().last();
        if (window == Frame::instance())
            return;
        fillWith(window, text);
        for (const auto& button : usable<QPushButton>(window))
            if (button && window->isOpen() && !QApplication::activePopupWidget()
                && !button->text().contains(QRegularExpression("退出|取消|打印"))) {
                button->click();
                settle();
            }
        // What cannot be saved is given up.
        closeAll(Answer::Yes);
        closeAll(Answer::No);
    }

    void closeAll(Answer answer)
    {
        m_answer = answer;
        for (QList<Window*> windows = openWindows(); windows.size() > 1;)
            windows.takeLast()->close();
        m_answer.reset();
        settle();
    }

    Answer unpreparedAnswer(const QList<Answer>& offered) override
    {
        return m_answer && offered.contains(*m_answer) ? *m_answer : anyOf(offered);
    }

    template <class List>
    typename List::value_type anyOf(const List& list)
    {
        return list[m_random() % list.size()];
    }

    void doAnything()
    {
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            QList<QAction*> items;
            collect(popup->actions(), items);
            popup->close();
            return items.isEmpty() ? void() : anyOf(items)->trigger();
        }
        if (QWidget* list = QApplication::activePopupWidget()) {
            QTest::keyClick(list->focusWidget(), anyOf(QList{Qt::Key_Down, Qt::Key_End, Qt::Key_Return}));
            return;
        }

        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && m_random() % 8 == 0) {
            const QList<QAction*> items = menuItems();
            // Every other time one of the last, which belong to the sheet.
            return anyOf(m_random() % 2 ? items : items.last(std::min<qsizetype>(items.size(), 14)))->trigger();
        }
        QList<QPointer<QWidget>> controls = usable<QWidget>(modal ? modal : anyOf(openWindows()));
        controls.removeIf([](QWidget* w) { return w->focusPolicy() == Qt::NoFocus || w->focusProxy(); });
        if (!controls.isEmpty())
            work(anyOf(controls));
    }

    void work(QWidget* control)
    {
        static const QList keys{Qt::Key_Return, Qt::Key_Tab,   Qt::Key_Down, Qt::Key_Up,
                                Qt::Key_1,      Qt::Key_Space, Qt::Key_A};
        auto* area = qobject_cast<QAbstractScrollArea*>(control);
        auto* table = qobject_cast<QTableView*>(control);
        QWidget* surface = table && m_random() % 6 == 0 ? table->horizontalHeader()->viewport()
                           : area                       ? area->viewport()
                                                        : control;
        const QPoint point(m_random() % std::max(surface->width(), 1),
                           m_random() % std::clamp(surface->height(), 1, 90));
        control->activateWindow();
        control->setFocus();
        switch (m_random() % 8) {
        case 0:
        case 1:
            return QTest::mouseClick(surface, Qt::LeftButton, {}, point);
        case 2:
            return QTest::mouseDClick(surface, Qt::LeftButton, {}, point);
        case 3:
            if (QContextMenuEvent event(QContextMenuEvent::Mouse, point, point); area)
                QApplication::sendEvent(surface, &event);
            return;
        case 4:
            return paste(control, anyOf(hostileTexts));
        case 5:
            return paste(control, anyOf(plainTexts));
        default:
            return QTest::keyClick(control, anyOf(keys));
        }
    }

    std::mt19937 m_random{
        qEnvironmentVariableIsSet("VELMORA_SEED") ? unsigned(qEnvironmentVariableIntValue("VELMORA_SEED")) : 1};
    std::optional<Answer> m_answer;
};

TEST_F(Abuse, HostileTextInEveryFieldAndCell)
{
    for (const QString& text : hostileTexts) {
        SCOPED_TRACE(text.left(30).toStdString());
        for (QAction* item : menuItems())
            abuse([item] { item->trigger(); }, text);
        for (const char* name : {"w_scp2", "w_scpsaleinput", "w_sjhq", "w_updcptype", "w_bwladd", "w_hqmx2"})
            abuse([&] { openWindow(name, {text, text, text, text, text}); }, text);
    }
}

/// One notch of the wheel, sent to the control under the pointer: down, or up.
void turnWheel(QWidget* control, bool down)
{
    const QPointF at = QRectF(control->rect()).center();
    QWheelEvent event(at, control->mapToGlobal(at), {}, {0, down ? -120 : 120}, Qt::NoButton, {}, Qt::NoScrollPhase,
                      false);
    // As from the window system, so that what the control passes over goes on to what holds it; `sendEvent` would
    // deliver it to the control alone.
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(control, &event);
}

/// The nearest list or form around the control that has room to scroll down.
QScrollBar* scrollingAround(QWidget* control)
{
    for (QWidget* holder = control->parentWidget(); holder && holder != control->window();
         holder = holder->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(holder);
        if (area && area->verticalScrollBar()->maximum() > 0)
            return area->verticalScrollBar();
    }
    return nullptr;
}

TEST_F(Abuse, TheWheelOverADropDownOrAListCellChangesNoChoiceAndScrollsWhatHoldsIt)
{
    // At the small screen the forms scroll, and the wheel is how a mouse scrolls them.
    onScreen({683, 384});
    int lists = 0, cells = 0, scrolled = 0;
    const auto wheelOver = [&](QComboBox* list, const QString& where) {
        const QString before = list->currentText() + '|' + QString::number(list->currentIndex());
        for (const bool down : {true, false, true}) {
            QScrollBar* bar = scrollingAround(list);
            if (bar)
                bar->setValue(down ? bar->minimum() : bar->maximum());
            turnWheel(list, down);
            EXPECT_EQ(list->currentText() + '|' + QString::number(list->currentIndex()), before) << where.toStdString();
            if (bar) {
                EXPECT_NE(bar->value(), down ? bar->minimum() : bar->maximum()) << where.toStdString() << " scrolls";
                scrolled += bar->value() != (down ? bar->minimum() : bar->maximum());
            }
        }
    };
    const auto tryWindow = [&](const std::function<void()>& opens) {
        opens();
        settle();
        const QPointer<Window> window = openWindows().last();
        if (window == Frame::instance())
            return;
        for (const auto& list : usable<QComboBox>(window)) {
            const QString where = window->objectName() + ' ' + list->objectName();
            list->clearFocus();
            wheelOver(list, where + " without the focus");
            list->setFocus();
            wheelOver(list, where + " with the focus");
            ++lists;
        }
        for (Grid* grid : window->findChildren<Grid*>()) {
            auto* view = grid->findChild<QTableView*>();
            if (!view || !view->isVisible() || !grid->model().definition().editable)
                continue;
            for (int column = 0; column < grid->model().columnCount(); ++column) {
                if (grid->model().column(column).choices.empty() || !grid->model().isEditable(column))
                    continue;
                if (grid->rowCount() == 0)
                    grid->addRow();
                const QModelIndex cell = grid->model().index(0, column);
                view->setCurrentIndex(cell);
                view->edit(cell);
                settle();
                auto* list = qobject_cast<QComboBox*>(QApplication::focusWidget());
                ASSERT_TRUE(list) << window->objectName().toStdString() << " cell " << column;
                wheelOver(list, window->objectName() + " cell " + grid->model().column(column).name);
                ++cells;
            }
        }
        closeAll(Answer::No);
    };
    for (QAction* item : menuItems())
        tryWindow([item] { item->trigger(); });
    for (const char* name : {"w_scpsaleinput", "w_sjhq", "w_updcptype", "w_bwladd", "w_hqmx2"})
        tryWindow([&] { openWindow(name, {"T46", "庚申年", "1", "1", "1"}); });
    // The family is all there: the lists of the forms, the coded cells, and forms that scroll at this screen.
    EXPECT_GT(lists, 30);
    EXPECT_GT(cells, 2);
    EXPECT_GT(scrolled, 0);
}

TEST_F(Abuse, AKeyTypedWithBlanksAtItsEdgesIsStoredWithoutThemInEveryList)
{
    // Every column that rows are grouped or looked up by, in every list that the menu opens: the text typed keeps its
    // inner blank and loses those at its edges. A text of any other column keeps them.
    QStringList keys;
    put("tel", {{"name", "王建国"}, {"gx", "朋友"}});
    put("book", {{"title", "集邮"}, {"btype", "邮票"}});
    put("gj", {{"title", "稿"}, {"mname", "集邮报"}});
    put("ypgs", {{"ss", "北京"}, {"ypgs", "北京邮票公司"}});
    put("pcode", {{"qf", "国内"}, {"l1name", "北京"}, {"l2name", "东城"}});
    for (QAction* item : menuItems()) {
        item->trigger();
        settle();
        const QPointer<Window> window = openWindows().last();
        if (window == Frame::instance())
            continue;
        for (Grid* grid : window->findChildren<Grid*>()) {
            GridModel& model = grid->model();
            // A record sheet lists its rows at a query; the empty one lists all.
            if (grid->rowCount() == 0 && !model.definition().search.isEmpty())
                grid->retrieve({QString()});
            if (!model.definition().editable || grid->rowCount() == 0 || model.definition().table.isEmpty())
                continue;
            for (int column = 0; column < model.columnCount(); ++column) {
                const GridColumn& shape = model.column(column);
                if (shape.type != GridColumn::Text || !model.isEditable(column) || !shape.isStored()
                    || !shape.choices.empty())
                    continue;
                const QString where = window->objectName() + ' ' + shape.name;
                const QString before = model.value(0, column).text();
                const QString typed = "  " + before + " 乙 ";
                ASSERT_TRUE(model.setData(model.index(0, column), typed)) << where.toStdString();
                if (!saveGrid(*grid, Success::Silent)) {
                    takeBoxes();
                    ADD_FAILURE() << where.toStdString() << " was not saved";
                    continue;
                }
                const Texts now =
                    stored(QString("select %1 from %2 where %1 like '%乙%'").arg(shape.name, model.definition().table));
                EXPECT_EQ(now, Texts{shape.isKey ? before + " 乙" : typed}) << where.toStdString();
                if (shape.isKey)
                    keys << where;
                sql(QString("update %2 set %1 = ? where %1 like '%乙%'").arg(shape.name, model.definition().table),
                    {before});
                grid->retrieve(model.definition().search.isEmpty() ? Values() : Values{QString()});
            }
        }
        closeAll(Answer::No);
    }
    // The currencies and kinds of the rates and the exchange, the regions of the tariffs, a trade's kind and party,
    // an item's kind, category and number, and the names and groups of the records.
    EXPECT_GE(keys.size(), 15) << keys.join(", ").toStdString();
}

TEST_F(Abuse, RowsStoredWithBlanksAtTheEdgesOfAKeyJoinTheOthersInEveryLookup)
{
    sql("update emspg set ccname = '日本 ' where ccname = '日本'");
    sql("update rate set bi = bi || ' ' where bi = '人民币'");
    put("scp", {{"cpzl", "邮票 "}, {"cptype", " T票"}, {"bh", "T47"}, {"scname", "乙"}, {"num", 1}, {"sj", 1}});
    const debts::Debt other{"4", "张三 ", "我", "人民币 ", 1000, 50, 5, Day(20030101), 12, Day(20040101)};
    ASSERT_EQ(debts::open(sqlca, other, Stamp::now()), std::nullopt);

    const Driver ems = open("w_gjems");
    EXPECT_EQ(ems.entries("ddlb_2").filter("日本"), Texts{"日本"});
    ems.pick("ddlb_2", "日本");
    ems.type("sle_1", "500");
    ems.click("cb_1");
    EXPECT_EQ(ems.text("em_2"), "115.00");
    ems.close();

    EXPECT_EQ(rates::rateInForce(sqlca, "人民币", "整存整取", 12, Day(20151024)), 1.5_d);
    const Driver interest = open("w_jslx");
    EXPECT_EQ(interest.entries("ddlb_2").filter("人民币"), Texts{"人民币"});
    interest.close();

    const Driver catalogue = open("w_scp");
    EXPECT_EQ(catalogue.entries("plb_1").filter("T票"), Texts{"  T票"});
    catalogue.close();

    sql("update postage set pwhere = pwhere || ' '");
    const Driver domestic = open("w_gnyz");
    domestic.type("em_1", "20");
    domestic.click("cb_1");
    EXPECT_EQ(domestic.text("em_3"), "1.20");
    domestic.close();

    sql("insert into wh (bi, txdate) values ('美元 ', '20000101')");
    const Driver lending = open("w_zwkh");
    EXPECT_EQ(lending.entries("ddlb_3").filter("美元"), Texts{"美元"});
    lending.close();

    const Driver debtsRegister = open("w_zqmr");
    EXPECT_EQ(debtsRegister.entries("ddlb_1").filter("张三"), Texts{"张三"});
}

/// VELMORA_SEED gives another run.
TEST_F(Abuse, ALongRunOfRandomChoicesClicksAndKeys)
{
    for (int step = 0; step < 5000 && !HasFailure(); ++step) {
        doAnything();
        settle();
        if (step % 200 == 199)
            closeAll(Answer::No);
    }
}

} // namespace

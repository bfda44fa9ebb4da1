#include "controls/buttons.h"
#include "controls/inputs.h"
#include "controls/tooltip.h"
#include "runtime/shell/frame.h"
#include "tests/support/fixture.h"
#include "windows/debts/loans.h"
#include "windows/savings/postings.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolTip>

namespace {

Texts events;

class w_form : public Window {
public:
    w_form() : Window(Plain, "表单")
    {
        layOut(Column{sle_1, ddlb_1, em_1, em_2, Buttons{cb_1, add<uo_runcalc>("pb_1"), add<uo_cb_cancel>("cb_2")}});
        ddlb_1->setEntries({"Yuan", "美元"});
        events.clear();
        on(ddlb_1, &DropDown::chosen, [] { events << "chosen"; });
        onFocus(em_2, [] { events << "focus"; });
        onLeave(em_2, [] { events << "leave"; });
        onClick(cb_1, [] {
            const Transaction transaction(sqlca);
            std::ignore = sqlca.insert("book", {{"title", "甲"}});
            std::ignore = Decimal(1) / 0;
        });
    }

private:
    uo_sle* sle_1 = add<uo_sle>("sle_1");
    uo_ddlb* ddlb_1 = add<uo_ddlb>("ddlb_1");
    uo_emdate* em_1 = add<uo_emdate>("em_1");
    uo_emdec* em_2 = add<uo_emdec>("em_2");
    uo_commandbutton* cb_1 = add<uo_commandbutton>("cb_1", "出错");
};

const WindowClass<w_form> windowClass("w_form");

/// One field of each kind that takes a masked value.
class w_masks : public Window {
public:
    w_masks() : Window(Plain, "格式") { layOut(Column{day, time, moment, money, grams, rate, add<uo_sle>("sle_1")}); }

private:
    uo_emdate* day = add<uo_emdate>("day");
    TimeInput* time = add<TimeInput>("time");
    MomentField* moment = add<MomentField>("moment");
    uo_emdec* money = add<uo_emdec>("money");
    uo_emdec* grams = add<uo_emdec>("grams", 0, 5);
    uo_emdec* rate = add<uo_emdec>("rate", 4, 3);
};

const WindowClass<w_masks> masks("w_masks");

/// What a field stands for: "none" where it holds no value, "part" for digits that are not all there.
QString valueOf(const Driver& w, const QString& field)
{
    QWidget* control = w->control<QWidget>(field);
    if (const auto* day = dynamic_cast<DayField*>(control))
        return day->isIncomplete() ? "part" : day->day().isNone() ? "none" : day->day().text();
    if (const auto* digits = dynamic_cast<DigitsField*>(control))
        return digits->isIncomplete() ? "part" : digits->refusesText() ? "none" : digits->digits();
    if (const auto* moment = dynamic_cast<MomentField*>(control))
        return moment->isIncomplete() ? "part" : moment->moment().value_or("none");
    const std::optional<Decimal> number = dynamic_cast<NumberField*>(control)->value();
    return number ? number->plain() : "none";
}
/// A dialog of so many fields, or a window that asks for more room than a screen has.
class w_tall : public Window {
public:
    explicit w_tall(int fields, Kind kind = Modal) : Window(kind, "长表")
    {
        if (kind == Plain)
            resize(4000, 3000);
        std::vector<std::vector<Part>> lines;
        for (int line = 1; line <= fields; ++line)
            lines.push_back({label(QString("st_%1").arg(line), "字段:"), add<uo_sle>(QString("sle_%1").arg(line))});
        layOut(Form(lines));
    }
};

const WindowClass<w_tall> tallClass("w_tall", 60);
const WindowClass<w_tall> shortClass("w_short", 2);
const WindowClass<w_tall> wideClass("w_wide", 2, Window::Plain);

/// A row of fields that asks for more room than a frame at twice the scale has, as a sheet or as a dialog.
class w_row : public Window {
public:
    explicit w_row(Kind kind) : Window(kind, "一行")
    {
        ddlb_1->setCharacters(nameCharacters);
        sle_1->setColumns(40);
        sle_1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        layOut(Column{growing(add<ListBox>("plb_1")),
                      Row{stretch, label("st_1", "开户行:"), ddlb_1, label("st_2", "查询条件:"), sle_1,
                          add<uo_commandbutton>("cb_1", "查询(&S)"), add<uo_cb_exit>("cb_2")}});
    }

private:
    uo_ddlb* ddlb_1 = add<uo_ddlb>("ddlb_1");
    uo_sle* sle_1 = add<uo_sle>("sle_1");
};

const WindowClass<w_row> rowSheet("w_rowsheet", Window::Sheet);
const WindowClass<w_row> rowDialog("w_rowdialog", Window::Plain);

using Inputs = Fixture;

TEST_F(Inputs, EnterMovesOnPressesNothingAndLeavesTheTextAsTyped)
{
    const Driver w = open("w_form");
    const std::tuple<const char*, const char*, const char*, const char*> steps[]{
        {"sle_1", " 甲 ", " 甲 ", "ddlb_1"},
        {"ddlb_1", "Yuan", "Yuan", "em_1"},
        {"em_1", "2004-02-30", "20040230", "em_2"},
        {"em_2", "1234567.005", "1,234,567.01", "cb_1"},
    };
    for (const auto& [control, typed, shown, next] : steps) {
        w.type(control, typed);
        w.press(Qt::Key_Return);
        EXPECT_EQ(w.text(control), shown);
        EXPECT_EQ(w.focused(), next);
    }
    w.press(Qt::Key_Return);
    EXPECT_EQ(boxes(), Texts());
    EXPECT_EQ(events, Texts({"focus", "leave"})) << "typing an entry's text is not choosing it";

    w.press(Qt::Key_Escape);
    EXPECT_FALSE(w.isOpen());
}

TEST_F(Inputs, ADateIsTypedOverAndAnAmountHasTwelveDigits)
{
    const Driver w = open("w_form");
    w.type("em_1", "20030520");
    w.press(Qt::Key_Home);
    w.press(Qt::Key_1);
    // A thirteenth digit is kept, for the field to refuse, rather than dropped to give another amount.
    w.type("em_2", "1234567890123456");
    EXPECT_EQ(w.text("em_1") + ' ' + w.text("em_2"), "10030520 1234567890123456");
    EXPECT_FALSE(w->control<NumberField>("em_2")->value());
    w.type("em_2", "123456789012");
    EXPECT_EQ(w->control<NumberField>("em_2")->value(), Decimal(123456789012));
}

TEST_F(Inputs, EachKindOfFieldShowsAndGivesWhatWasTyped)
{
    const Driver w = open("w_masks");
    // The field, what is typed (or pasted, after a "^", or typed over its zeros, after a "~"), what the field shows on
    // leaving it, and what it stands for.
    const std::tuple<QString, QString, QString, QString> cases[]{
        {"day", "20041123", "20041123", "20041123"},
        {"day", "2004-11-23", "20041123", "20041123"},
        {"day", "2004061", "2004061", "part"},
        {"day", "20040610 1", "20040610", "20040610"},
        {"day", "2004.06-1x", "2004.061", "none"},
        {"day", "~2004.0610", "2004.061", "none"},
        {"day", "", "00000000", "none"},
        {"day", "00000000", "00000000", "none"},
        {"day", "20040230", "20040230", "20040230"},
        {"day", "^20040610", "20040610", "20040610"},
        {"day", "^2024-01-01", "20240101", "20240101"},
        {"day", "^ 2024/01/01 ", "20240101", "20240101"},
        {"day", "^2024年1月", "00000000", "none"},
        {"time", "^10:30:00", "103000", "103000"},
        {"time", "213005", "213005", "213005"},
        {"time", "21:30:05", "213005", "213005"},
        {"time", "2130", "2130", "part"},
        {"time", "", "000000", "000000"},
        {"moment", "2004-11-23  21:05:09", "2004-11-23  21:05:09", "2004-11-23  21:05:09"},
        {"moment", "2005-01-02  03:04:05", "2005-01-02  03:04:05", "2005-01-02  03:04:05"},
        {"moment", "20041123210509", "2004-11-23  21:05:09", "2004-11-23  21:05:09"},
        {"moment", "２００４１１２３２１０５０９", "2004-11-23  21:05:09", "2004-11-23  21:05:09"},
        {"moment", "2004-11-23 21:05:09 7", "2004-11-23  21:05:09", "2004-11-23  21:05:09"},
        {"moment", "2004-11-23", "2004-11-23  __:__:__", "part"},
        {"moment", "", "____-__-__  __:__:__", "none"},
        {"moment", "2004-02-30  21:05:09", "2004-02-30  21:05:09", "none"},
        {"moment", "2004-11-23  24:00:00", "2004-11-23  24:00:00", "none"},
        {"moment", "年2004", "2004-__-__  __:__:__", "part"},
        {"moment", "^2004-11-23  21:05:09", "2004-11-23  21:05:09", "2004-11-23  21:05:09"},
        {"money", "1234.5", "1,234.50", "1234.5"},
        {"money", "1,234.567", "1,234.57", "1234.57"},
        {"money", "-12", "-12.00", "-12"},
        {"money", "12元", "12.00", "12"},
        {"money", "1234567890123456", "1234567890123456", "none"},
        {"money", "-", "-", "none"},
        {"money", "^1,234.5", "1,234.50", "1234.5"},
        {"money", "-1,234,567.5", "-1,234,567.50", "-1234567.5"},
        {"money", "1,5", "1,5", "none"},
        {"money", "2,25", "2,25", "none"},
        {"money", "3,3,3", "3,3,3", "none"},
        {"money", "1,00,0", "1,00,0", "none"},
        {"money", "1234,567.5", "1234,567.5", "none"},
        {"money", "0,720", "0,720", "none"},
        {"money", "00,500", "00,500", "none"},
        {"money", "12,345", "12,345.00", "12345"},
        {"money", "１２", "12.00", "12"},
        {"grams", "20", "20", "20"},
        {"grams", "20.4", "20.4", "none"},
        {"grams", "-20", "-20", "none"},
        {"grams", "1,001", "1,001", "1001"},
        {"grams", "1,5", "1,5", "none"},
        {"grams", "123456", "123456", "none"},
        {"grams", "2克", "2", "2"},
        {"grams", "^20.4", "20.4", "none"},
        {"money", "^1234.5\r\n", "1,234.50", "1234.5"},
        {"money", "^\t1234.5\t", "1,234.50", "1234.5"},
        {"money", "^12元", "12元", "none"},
        {"day", "^20240101\r\n", "20240101", "20240101"},
        {"time", "^\t103000\n", "103000", "103000"},
        {"time", "250000", "250000", "none"},
        {"time", "235960", "235960", "none"},
        {"time", "235959", "235959", "235959"},
        {"rate", "2.25", "2.2500", "2.25"},
        {"rate", "1.98765", "1.9877", "1.9877"},
        {"rate", "-0.5", "-0.5000", "-0.5"},
        {"rate", ".", ".", "none"},
        {"rate", "2,25", "2,25", "none"},
    };
    for (const auto& [field, typed, shown, value] : cases) {
        if (typed.startsWith(u'^')) {
            w.type(field, "");
            QApplication::clipboard()->setText(typed.mid(1));
            w.press(Qt::Key_V, Qt::ControlModifier);
        } else if (typed.startsWith(u'~')) {
            // Typed over the zeros that a day field shows while it is empty.
            w.type(field, "");
            w.focus("sle_1");
            w.focus(field);
            w.press(Qt::Key_Home);
            for (const QChar c : typed.mid(1))
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), {});
        } else {
            w.type(field, typed);
        }
        w.focus("sle_1");
        EXPECT_EQ(w.text(field) + " = " + valueOf(w, field), shown + " = " + value) << typed.toStdString();
    }
}

TEST_F(Inputs, EveryCharacterTypedIsReadAsItsPlainFormOrKeptForTheRefusal)
{
    const Driver w = open("w_masks");
    // What is typed, then what each field shows on leaving it and stands for: the day, the time, the amount, the
    // whole grams and the rate.
    struct Case {
        QString typed;
        Texts kept;
    };
    std::vector<Case> cases;
    const auto wide = [](QString text) {
        for (QChar& c : text)
            c = QChar(c.unicode() - 0x21 + 0xFF01);
        return text;
    };
    for (char digit = '0'; digit <= '9'; ++digit) {
        const QString d(digit);
        cases.push_back({"1" + wide(d),
                         {"1" + d + " = part", "1" + d + " = part", "1" + d + ".00 = 1" + d, "1" + d + " = 1" + d,
                          "1" + d + ".0000 = 1" + d}});
        cases.push_back(
            {wide("2004061" + d),
             {"2004061" + d + " = 2004061" + d, "200406 = 200406", QString("20,040,61%1.00 = 2004061%1").arg(d),
              "2004061" + d + " = none", "2004061" + d + " = none"}});
    }
    const Case signs[]{
        {"1．5", {"1.5 = none", "1.5 = none", "1.50 = 1.5", "1.5 = none", "1.5000 = 1.5"}},
        {"1。5", {"1。5 = none", "1。5 = none", "1.50 = 1.5", "1。5 = none", "1.5000 = 1.5"}},
        {"1，234", {"1,234 = none", "1,234 = none", "1,234.00 = 1234", "1,234 = 1234", "1,234 = none"}},
        {"1，5", {"1,5 = none", "1,5 = none", "1,5 = none", "1,5 = none", "1,5 = none"}},
        {"1,234.5,6", {"1,234.5, = none", "1,234. = none", "1,234.5,6 = none", "1,234.5,6 = none", "1,234.5,6 = none"}},
        {"1、5", {"1、5 = none", "1、5 = none", "1、5 = none", "1、5 = none", "1、5 = none"}},
        // A sign and a letter that the number goes on after stand in it; before and after it, a letter or a unit is
        // passed over, and so is a separator among the digits of a day or a time.
        {"－12", {"-12 = none", "-12 = none", "-12.00 = -12", "-12 = none", "-12.0000 = -12"}},
        {"-101", {"-101 = none", "-101 = none", "-101.00 = -101", "-101 = none", "-101.0000 = -101"}},
        {"1e3", {"1e3 = none", "1e3 = none", "1e3 = none", "1e3 = none", "1e3 = none"}},
        {"１ａ２", {"1a2 = none", "1a2 = none", "1a2 = none", "1a2 = none", "1a2 = none"}},
        {"12元5", {"12元5 = none", "12元5 = none", "12元5 = none", "12元5 = none", "12元5 = none"}},
        {"1-2", {"12 = part", "12 = part", "1-2 = none", "1-2 = none", "1-2 = none"}},
        {"1 2", {"12 = part", "12 = part", "1 2 = none", "1 2 = none", "1 2 = none"}},
        {"2004年11月23日",
         {"20041123 = 20041123", "200411 = 200411", "2004年11月23 = none", "2004年11月23 = none",
          "2004年11月23 = none"}},
        {"12时30分15秒",
         {"123015 = part", "123015 = 123015", "12时30分15 = none", "12时30分15 = none", "12时30分15 = none"}},
        {"1kg2", {"1kg2 = none", "1kg2 = none", "1kg2 = none", "1kg2 = none", "1kg2 = none"}},
        {"元12", {"12 = part", "12 = part", "12.00 = 12", "12 = 12", "12.0000 = 12"}},
        {"12元", {"12 = part", "12 = part", "12.00 = 12", "12 = 12", "12.0000 = 12"}},
        {"12ｋｇ", {"12 = part", "12 = part", "12.00 = 12", "12 = 12", "12.0000 = 12"}},
        {"１２　", {"12 = part", "12 = part", "12.00 = 12", "12 = 12", "12.0000 = 12"}},
    };
    cases.insert(cases.end(), std::begin(signs), std::end(signs));
    const QString fields[]{"day", "time", "money", "grams", "rate"};
    for (const auto& [typed, kept] : cases) {
        for (int field = 0; field < 5; ++field) {
            w.type(fields[field], "");
            // Key by key, as an input method gives them, to the field that has the focus.
            for (const QChar c : typed)
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), {});
            w.focus("sle_1");
            EXPECT_EQ(w.text(fields[field]) + " = " + valueOf(w, fields[field]), kept[field])
                << typed.toStdString() << " in " << fields[field].toStdString();
        }
    }

    // The same typed among digits, after the cursor is moved back.
    const std::tuple<QString, QString, Texts> among[]{
        {"101", "-", {"-101 = none", "-101 = none", "-101.00 = -101", "-101 = none", "-101.0000 = -101"}},
        {"13", "e", {"1e3 = none", "1e3 = none", "1e3 = none", "1e3 = none", "1e3 = none"}},
    };
    for (const auto& [before, typed, kept] : among) {
        for (int field = 0; field < 5; ++field) {
            w.type(fields[field], before);
            w.press(typed == "-" ? Qt::Key_Home : Qt::Key_Left);
            QTest::keyClicks(QApplication::focusWidget(), typed);
            w.focus("sle_1");
            EXPECT_EQ(w.text(fields[field]) + " = " + valueOf(w, fields[field]), kept[field])
                << typed.toStdString() << " among " << before.toStdString() << " in " << fields[field].toStdString();
        }
    }
    // Each key is judged alone: a letter that was pasted does not hold back the keys typed or deleted beside it.
    w.type("money", "");
    QApplication::clipboard()->setText("12元");
    w.press(Qt::Key_V, Qt::ControlModifier);
    w.press(Qt::Key_Home);
    w.press(Qt::Key_Delete);
    QTest::keyClicks(QApplication::focusWidget(), "3");
    EXPECT_EQ(w.text("money"), "32元");
    // A unit passed over at the end waits for the next key only while the field keeps the focus.
    w.type("day", "2004年");
    w.focus("sle_1");
    w.focus("day");
    w.press(Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), "1");
    EXPECT_EQ(w.text("day"), "20041");
}

TEST_F(Inputs, ADayPastedFromTheMenuOfTheFieldIsTakenAsTyped)
{
    const Driver w = open("w_masks");
    auto* day = w->control<QLineEdit>("day");
    w.type("day", "");
    QApplication::clipboard()->setText("2024-01-01");
    QContextMenuEvent opening(QContextMenuEvent::Keyboard, QPoint(1, 1), day->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(day, &opening);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    const QString pasteKey = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    const QList<QAction*> items = menu->actions();
    const auto paste = std::ranges::find_if(items, [&](QAction* item) { return item->text().endsWith(pasteKey); });
    ASSERT_NE(paste, items.end());
    (*paste)->trigger();
    menu->close();
    EXPECT_EQ(day->text(), "20240101");

    // A paste that is no day, by the keys, says why it is not taken.
    takeBoxes();
    QApplication::clipboard()->setText("2024年1月\r\n");
    w.press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(day->text(), "20240101");
    EXPECT_EQ(boxes(), Texts{"粘贴: “2024年1月”没有填入：这里只能填 8 位数字。"});
}

TEST_F(Inputs, AnAmountThatIsNoNumberKeepsTheFocusAndIsTinted)
{
    const Driver w = open("w_form");
    auto* field = w->control<QLineEdit>("em_2");
    const QColor plain = field->palette().color(QPalette::Base);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
        for (const QString typed : {"2,25", "1,00,0", "-"}) {
            w.type("em_2", typed);
            w.press(key);
            EXPECT_EQ(w.focused(), "em_2") << typed.toStdString();
            EXPECT_NE(field->palette().color(QPalette::Base), plain) << typed.toStdString();
        }
        w.type("em_2", "2,250");
        EXPECT_EQ(field->palette().color(QPalette::Base), plain) << "typing takes the tint away";
        w.press(key);
        EXPECT_EQ(w.focused(), "cb_1");
        EXPECT_EQ(w.text("em_2"), "2,250.00");
    }
    EXPECT_EQ(boxes(), Texts());
}

TEST_F(Inputs, ARateOrAnAmountKeptAsPlainTextKeepsTheFocusAndIsTintedWhereItIsNoNumber)
{
    const std::pair<const char*, const char*> fields[]{
        {"w_jslx", "sle_1"}, {"w_jslx", "sle_3"}, {"w_jslx", "sle_2"}, {"w_kh", "sle_6"},
        {"w_kh", "sle_8"},   {"w_kh", "sle_10"},  {"w_qh", "sle_3"},
    };
    for (const auto& [name, control] : fields) {
        const Driver w = open(name);
        auto* field = w->control<QLineEdit>(control);
        const QColor plain = field->palette().color(QPalette::Base);
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
            for (const QString typed : {"2,25", "1,00,0", "1、5", "2.25", "1,234.5"}) {
                // A text longer than the field takes is not typed whole.
                if (typed.size() > field->maxLength())
                    continue;
                const bool isNumber = typed == "2.25" || typed == "1,234.5";
                const std::string what = std::string(name) + " " + control + " " + typed.toStdString();
                w.type(control, typed);
                w.press(key);
                takeBoxes();
                EXPECT_EQ(w.focused() == control, !isNumber) << what;
                EXPECT_EQ(field->palette().color(QPalette::Base) == plain, isNumber) << what;
                EXPECT_EQ(field->text(), typed) << what;
            }
        }
        w.close();
        settle();
    }
}

TEST_F(Inputs, AHalfTypedDayAndATextThatIsNoNumberAreRefusedAlikeByEveryButtonThatReadsThem)
{
    const savings::Opening demand{.key = {savings::Kind::Demand, "工商银行", "1", "人民币"},
                                  .holder = "张三",
                                  .amount = 1000,
                                  .opened = Day(20030101),
                                  .valueDate = Day(20030101)};
    ASSERT_EQ(savings::open(sqlca, demand, savings::counterStamp()), std::nullopt);
    ASSERT_TRUE(savings::addToPickList(sqlca, savings::bankList, "工商银行"));
    const debts::Debt debt{"A", "张三", "我", "人民币", 1000, 50, 5, Day(20030101), 12, Day(20040101)};
    ASSERT_EQ(debts::open(sqlca, debt, Stamp::now()), std::nullopt);
    const auto books = [] {
        Texts rows;
        for (const char* table : {"pbmr", "zzmr", "pbhtr", "zqmr", "zqhtr", "scpsale", "scphtr", "bwlmx"})
            rows << stored(QString("select * from ") + table);
        return rows;
    };
    const Texts before = books();

    const Arguments item{"T46", "庚申年", "邮票", "T票", "1800.5"};
    const Typing account{{"ddlb_2", "工商银行"}, {"ddlb_3", "1"}, {"em_2", "100"}};
    const Typing locking{{"ddlb_2", "工商银行"}, {"ddlb_3", "1"}};
    // The window, what it is opened with, what makes it ready to store, and its field with what is typed of it, and
    // the button that reads it where it is not cb_1.
    struct Case {
        QString name;
        Arguments arguments;
        Typing ready;
        QString field;
        QString typed;
        QString button;
    };
    std::vector<Case> cases{
        {"w_kh", {}, {{"ddlb_7", "12"}}, "em_1", "2003052"},
        {"w_kh", {}, {{"ddlb_7", "12"}}, "sle_6", "1,5"},
        {"w_kh", {}, {{"ddlb_7", "12"}}, "sle_6", "0,720"},
        {"w_kh", {}, {{"ddlb_1", "整存整取"}, {"ddlb_7", "12"}}, "sle_8", "2,25"},
        {"w_xc", {}, account, "em_2", "1,5"},
        {"w_zq", {}, account, "em_2", "."},
        {"w_qh", {}, {{"ddlb_1", "活期"}}, "em_1", "2003052", "cb_3"},
        {"w_qh", {}, {{"ddlb_1", "活期"}}, "sle_3", "1,5"},
        {"w_qh", {}, {{"ddlb_1", "活期"}}, "sle_3", "1,5", "cb_3"},
        {"w_lockamt", {}, locking, "em_3", "1,5"},
        {"w_lockamt", {}, locking, "em_1", "2003052"},
        {"w_jslx", {}, {}, "em_1", "2003052", "cb_1"},
        {"w_jslx", {}, {}, "em_8", "2003052", "cb_1"},
        {"w_jslx", {}, {}, "em_2", "1,5", "cb_1"},
        {"w_jslx", {}, {}, "sle_1", "2,25", "cb_1"},
        {"w_zwkh", {}, {}, "em_2", "1,5"},
        {"w_zwkh", {}, {}, "em_3", "2,25"},
        {"w_hk", {}, {{"ddlb_1", "A"}}, "em_5", "1,5"},
        {"w_updqx", {}, {{"ddlb_1", "A"}}, "em_5", "0,720"},
        {"w_scpsaleinput", item, {}, "em_4", "1,5"},
        {"w_sjhq", item, {}, "em_4", "1,5"},
        {"w_gnyz", {}, {}, "em_1", "1,5"},
        {"w_gjems", {}, {}, "sle_1", "1,5"},
        {"w_kh", {}, {{"ddlb_7", "12"}}, "em_2", "2003052"},
        {"w_xc", {}, account, "em_1", "2003052"},
        {"w_zq", {}, account, "em_1", "2003052"},
        {"w_qh", {}, {{"ddlb_1", "活期"}}, "em_1", "2003052"},
        {"w_zwkh", {}, {}, "em_1", "2003052"},
        {"w_zwkh", {}, {}, "em_5", "2004052"},
        {"w_hk", {}, {{"ddlb_1", "A"}}, "em_7", "2003052"},
        {"w_updqx", {}, {{"ddlb_1", "A"}}, "em_4", "2004052"},
        {"w_scpsaleinput", item, {}, "em_2", "2003052"},
        {"w_scpsaleinput", item, {}, "em_3", "1230"},
        {"w_sjhq", item, {}, "em_2", "2003052"},
        {"w_sjhq", item, {}, "em_3", "1230"},
        {"w_scpsaleinput", item, {}, "em_3", "250000"},
        {"w_sjhq", item, {}, "em_3", "235960"},
        {"w_scpsaleinput", item, {}, "em_1", "2.5"},
        {"w_scpsaleinput", item, {}, "em_4", "1，5"},
        {"w_scpsaleinput", item, {}, "em_4", "1,234.5,6"},
        {"w_xc", {}, account, "em_2", "12、5"},
        {"w_gnyz", {}, {}, "em_1", "20。4"},
        {"w_bwladd", {}, {{"sle_1", "3"}, {"mle_1", "到期"}}, "em_1", "2003-05-2"},
    };
    // A letter that the number goes on after, and a sign where the field takes none, in the amounts and counts of
    // windows that store them and of a calculator.
    const Case numbers[]{
        {"w_scpsaleinput", item, {}, "em_4"}, {"w_scpsaleinput", item, {}, "em_1"}, {"w_xc", {}, account, "em_2"},
        {"w_gnyz", {}, {}, "em_1"},           {"w_gjems", {}, {}, "sle_1"},
    };
    for (const Case& number : numbers) {
        for (const QString typed : {"1e3", "1a2", "12元5", "1-2", "-101", "－101"}) {
            const bool isWhole = number.name != "w_xc" && number.field != "em_4";
            if (isWhole || !typed.contains(QRegularExpression("^[-－]"))) {
                cases.push_back(number);
                cases.back().typed = typed;
            }
        }
    }
    std::optional<QString> first;
    for (const auto& [name, arguments, ready, field, typed, button] : cases) {
        const std::string what = (name + " " + field + " " + typed).toStdString();
        const Driver w = open(name, arguments);
        for (const auto& [control, text] : ready)
            control.startsWith("ddlb") ? w.pick(control, text) : w.type(control, text);
        takeBoxes();
        w.type(field, typed);
        w.click(button.isEmpty() ? "cb_1" : button);
        const std::vector<Box> shown = takeBoxes();
        ASSERT_EQ(shown.size(), 1u) << what;
        const QString refusal = shown[0].text.section(u'\n', 0, 0);
        EXPECT_EQ(shown[0].title + refusal, "错误" + first.value_or(refusal)) << what;
        first = refusal;
        // A point, a comma, a letter or a sign in a number, or a time past 23:59:59, is no value; digits of a day or
        // a time not all there are a part of one.
        const auto* control = w->control<QWidget>(field);
        const bool isTime = dynamic_cast<const TimeField*>(control) && typed.size() == 6;
        const bool isPart = dynamic_cast<const DigitsField*>(control) || dynamic_cast<const MomentField*>(control);
        const bool isWhole = (name == "w_gnyz" && field == "em_1") || (name == "w_gjems" && field == "sle_1")
                             || (name == "w_scpsaleinput" && field == "em_1");
        const char* because = isTime    ? "不是一个时间"
                              : isPart  ? "只填了一部分"
                              : isWhole ? "不是一个整数"
                                        : "不是一个数目";
        EXPECT_THAT(shown[0].text.section(u'\n', 1).toStdString(), testing::HasSubstr(because)) << what;
        EXPECT_EQ(w.focused(), field) << what;
        w.close();
        takeBoxes();
    }
    EXPECT_EQ(books(), before);

    // A unit after the number is passed over, as the mask does: the deposit is of 12.
    const Driver w = open("w_xc");
    w.fill(account);
    w.type("em_2", "12元");
    w.click("cb_1");
    EXPECT_EQ(takeBoxes().size(), 1u);
    EXPECT_EQ(stored("select avbal from pbmr"), Texts{"1012.00"});
}

TEST_F(Inputs, AFieldShowsItsBeginningWhereverTheUserIsNotAtWorkInIt)
{
    const Driver w = open("w_form");
    const QString bank = "中国建设银行北京海淀区中关村大街支行营业部";
    auto* sle_1 = w->control<TextField>("sle_1");
    auto* ddlb_1 = w->control<DropDown>("ddlb_1");
    ddlb_1->setEntries({"美元", bank});
    const auto cursorIn = [&](const QString& control) {
        return control == "sle_1" ? sle_1->cursorPosition() : ddlb_1->lineEdit()->cursorPosition();
    };
    const std::tuple<const char*, std::function<void()>, const char*, int> steps[]{
        {"set while elsewhere", [&] { w.focus("em_1"), sle_1->setText(bank); }, "sle_1", 0},
        {"set while elsewhere", [&] { ddlb_1->setText(bank); }, "ddlb_1", 0},
        {"typed", [&] { w.type("sle_1", bank); }, "sle_1", int(bank.size())},
        {"a box between", [&] { showMessage("甲", "乙"); }, "sle_1", int(bank.size())},
        {"left", [&] { w.press(Qt::Key_Tab); }, "sle_1", 0},
        {"typed and left", [&] { w.type("ddlb_1", bank), w.press(Qt::Key_Tab); }, "ddlb_1", 0},
        {"picked", [&] { w.pick("ddlb_1", "美元"), w.pick("ddlb_1", bank); }, "ddlb_1", 0},
        {"picked by key", [&] { w.focus("ddlb_1"), w.press(Qt::Key_Up), w.press(Qt::Key_Down); }, "ddlb_1", 0},
    };
    for (const auto& [what, step, control, cursor] : steps) {
        step();
        EXPECT_EQ(cursorIn(control), cursor) << what << " " << control;
    }
    EXPECT_EQ(ddlb_1->text(), bank);
    EXPECT_EQ(takeBoxes().size(), 1u);
}

TEST_F(Inputs, AFieldOfANameHasRoomForTwentyChineseCharacters)
{
    const Driver w = open("w_form");
    const QString twenty(nameCharacters, u'藏');
    w->control<TextField>("sle_1")->setCharacters(nameCharacters);
    w->control<DropDown>("ddlb_1")->setCharacters(nameCharacters);
    w->adjustSize();
    settle();
    for (const char* control : {"sle_1", "ddlb_1"}) {
        EXPECT_TRUE(w.hasRoomFor(control, twenty)) << control;
        EXPECT_FALSE(w.hasRoomFor(control, twenty + "藏藏藏")) << control << " asks for more room than it needs";
    }
}

TEST_F(Inputs, ADialogLargerThanTheScreenScrollsToTheFieldInUse)
{
    const Driver w = open("w_tall");
    const QRect screen = w->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(w->frameGeometry())) << "the dialog fits the screen";
    const auto inView = [&](const QString& field) { return !w->control<QWidget>(field)->visibleRegion().isEmpty(); };
    EXPECT_TRUE(inView("sle_1"));
    EXPECT_FALSE(inView("sle_60"));
    w.focus("sle_59");
    w.press(Qt::Key_Tab);
    EXPECT_EQ(w.focused(), "sle_60");
    EXPECT_TRUE(inView("sle_60"));

    const Driver small = open("w_short");
    EXPECT_FALSE(small->findChild<QScrollArea*>()) << "only where the screen is too small";
    EXPECT_TRUE(screen.contains(open("w_wide")->frameGeometry())) << "a window shrinks to the screen";
}

TEST_F(Inputs, ASheetsFieldsNarrowOnlyWhereTheFrameHasNoRoomForThem)
{
    const auto widths = [](const Driver& w) {
        std::vector<std::pair<int, int>> shownAndAsked;
        for (const char* field : {"ddlb_1", "sle_1"}) {
            const QWidget* control = w->control<QWidget>(field);
            shownAndAsked.emplace_back(control->width(), control->sizeHint().width());
        }
        return shownAndAsked;
    };
    Frame::instance()->resize(1366, 768);
    const Driver sheet = open("w_rowsheet");
    settle();
    for (const auto& [shown, asked] : widths(sheet))
        EXPECT_EQ(shown, asked);

    // A screen of 1366 by 768 at twice the scale.
    Frame::instance()->resize(683, 384);
    settle();
    for (const auto& [shown, asked] : widths(sheet)) {
        EXPECT_LT(shown, asked);
        EXPECT_GE(shown, asked / 2);
    }
    const QWidget* exit = sheet->control<QWidget>("cb_2");
    EXPECT_LE(exit->mapTo(Frame::instance(), QPoint(exit->width(), 0)).x(), Frame::instance()->width())
        << "the row ends in sight";
    const QString bank = "中国工商银行北京西城区金融街支行";
    sheet.type("ddlb_1", bank);
    sheet.focus("sle_1");
    EXPECT_EQ(sheet->control<DropDown>("ddlb_1")->lineEdit()->cursorPosition(), 0)
        << "a narrowed field shows its beginning";

    // A dialog keeps its fields' widths: it is shrunk to the screen and scrolls instead.
    const Driver dialog = open("w_rowdialog");
    settle();
    for (const auto& [shown, asked] : widths(dialog))
        EXPECT_GE(shown, asked);
}

TEST_F(Inputs, ComingBackFromABoxIsNotGettingTheFocus)
{
    const Driver w = open("w_form");
    w.focus("em_2");
    showMessage("甲", "乙");
    w.focus("em_2");
    EXPECT_EQ(events, Texts{"focus"});
}

TEST_F(Inputs, ABoxShowsAllOfItsTextUnderAShortTitleAndALongOne)
{
    const std::pair<QString, QString> cases[]{
        {"Velmora", "确实要删除被选中的数据吗?"},
        {"结息确认", "当前人民币活期利率为: 0.35 %\n\n警告:一但启动结息程序，所有活期数据将不可恢复到以前的状态!\n\n"
                     "确实要启动结息程序吗?"},
        {"Velmora", QString(90, u'藏') + "。"},
        {"/home/someone/.local/share/velmora/" + QString(60, u'x'), "甲"},
        {"资料库", "/home/someone/.local/share/velmora/" + QString(200, u'x') + ".txt"},
    };
    for (const auto& [title, text] : cases) {
        ask(title, text, Icon::Question, Choices::YesNoCancel);
        const std::vector<Box> shown = takeBoxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].whole) << text.toStdString();
    }
}

TEST_F(Inputs, AnUnexpectedFailureEndsOnlyItsEvent)
{
    const Driver w = open("w_form");
    w.click("cb_1");
    EXPECT_EQ(takeBoxes().at(0).icon, QMessageBox::Critical);
    EXPECT_EQ(stored("select * from book"), Texts());
    EXPECT_EQ(open("w_form").operator->(), w.operator->());

    installProgram("gnome-calculator");
    w.click("pb_1");
    EXPECT_EQ(launched(), Texts{"gnome-calculator"});
}

TEST_F(Inputs, TipsAreNumberedCutAndConfinedToTheirArea)
{
    const Driver w = open("w_form");
    QWidget* field = w->control<QWidget>("sle_1");
    nvo_tooltip tooltip;
    EXPECT_EQ(tooltip.addtool(nullptr, "甲"), -1);
    EXPECT_EQ(tooltip.addtool(field, QString(41, u'邮')), 2);
    EXPECT_EQ(field->toolTip(), QString(40, u'邮'));
    tooltip.settiptext(field, 2, QString(300, u'a'));
    EXPECT_EQ(field->toolTip().size(), 255);

    const auto showsAt = [&](QPoint at) {
        QHelpEvent request(QEvent::ToolTip, at, field->mapToGlobal(at));
        QApplication::sendEvent(field, &request);
        return QToolTip::isVisible();
    };
    tooltip.updatetiprect(field, 2, 0, 0, 10, 10);
    EXPECT_FALSE(showsAt({20, 5}));
    EXPECT_TRUE(showsAt({5, 5}));
}

} // namespace

namespace {

/// The mean lightness of a part of a picture.
int lightness(const QImage& picture, const QRect& part)
{
    long sum = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            sum += qGray(picture.pixel(x, y));
    return int(sum / (long(part.width()) * part.height()));
}

} // namespace

TEST(Look, AScrollBarsHandleStandsOutFromItsGroove)
{
    for (const Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
        QScrollBar bar(orientation);
        bar.resize(orientation == Qt::Vertical ? QSize(bar.sizeHint().width(), 300)
                                               : QSize(300, bar.sizeHint().height()));
        bar.setRange(0, 100);
        bar.setPageStep(20);
        bar.setValue(50);
        const QImage drawn = bar.grab().toImage();
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.orientation = orientation;
        option.minimum = bar.minimum();
        option.maximum = bar.maximum();
        option.sliderPosition = option.sliderValue = bar.value();
        option.pageStep = bar.pageStep();
        const QStyle* style = bar.style();
        const QRect handle = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
        const QRect groove = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddPage, &bar);
        const int inset = 3;
        EXPECT_GE(lightness(drawn, groove.adjusted(inset, inset, -inset, -inset))
                      - lightness(drawn, handle.adjusted(inset, inset, -inset, -inset)),
                  30)
            << (orientation == Qt::Vertical ? "vertical" : "horizontal");
    }
}

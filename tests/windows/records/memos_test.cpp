#include "functions/settings.h"
#include "runtime/shell/frame.h"
#include "tests/support/fixture.h"
#include "windows/records/memos.h"

#include <QScreen>

namespace {

using Memos = Fixture;

TEST_F(Memos, FallDueTheirNoticeBeforeTheirDayAndStayDue)
{
    const std::tuple<const char*, Value, bool> cases[]{
        {"2003-05-23  23:59:00", 3, true}, {"2003-05-24", 3, false},       {"2003-06-01", 12, true},
        {"2003-05-20", Value(), true},     {"2003-05-21", Value(), false}, {"1999-01-01", 0, true},
        {"some day", 9999, false},
    };
    for (const auto& [event, notice, due] : cases) {
        sql("delete from bwlmx");
        put("bwlmx", {{"tdate", event}, {"tql", notice}});
        EXPECT_EQ(records::hasDueMemo(sqlca, Day(20030520)), due) << event;
    }
}

TEST_F(Memos, TheReminderShowsTheComingDaysSoonestFirstThenThePastNewestFirst)
{
    // One blank before the time of day, or two.
    sql("insert into bwlmx (tdate, tql, txt) values ('2003-01-02', 0, '一月'), ('2003-05-22  08:00:00', 5, '后天'), "
        "('2003-05-19  23:00:00', 0, '昨天'), ('2003-05-20  18:00:00', 0, '今晚'), ('2003-05-21', 3, '明天'), "
        "('2003-05-20 07:00:00', 0, '今早'), ('2002-12-31', 0, '去年'), ('2003-05-30', 3, '未到'), "
        "('2003-05-20 12:00:00', 0, '中午'), ('2003-05-19 08:00:00', 0, '昨早')");
    const Driver reminder = open("w_bwltx");
    EXPECT_EQ(reminder.rows({"txt"}), Texts({"今早", "中午", "今晚", "明天", "后天", "昨天", "昨早", "一月", "去年"}));
    // Laid out for a large screen, it still fits a small one.
    const QSize screen = reminder->screen()->availableGeometry().size();
    EXPECT_EQ(screen.expandedTo(reminder->frameSize()), screen) << screen.width();
}

TEST_F(Memos, TheDialogStoresAMemoAndRefreshesTheList)
{
    const Driver list = open("w_bwlmx");
    list.click("cb_3");
    const Driver w = window("w_bwladd");
    EXPECT_EQ(w.text("sle_1"), "3");
    w.type("sle_1", " 5 ");
    w.type("mle_1", "  续订邮票 ");
    w.click("cb_1");
    EXPECT_EQ(boxes(), Texts{"添加备忘录: 保存成功!"});
    EXPECT_EQ(list.rows({"jdate", "tdate", "tql", "txt"}),
              Texts{"2003-05-20  10:00:00|2003-05-23  00:00:00|5|续订邮票"});
    EXPECT_EQ(w.text("sle_1") + w.text("mle_1"), "");

    w.close();
    list.click("cb_3");
    EXPECT_EQ(window("w_bwladd").text("sle_1"), "5");
}

TEST_F(Memos, TheDialogRefusesWhatItCannotStore)
{
    const Driver w = open("w_bwladd");
    failCommits();
    const std::tuple<QString, QString, QString, QString> cases[]{
        {"", "事", "错误: E00100", "sle_1"},
        {"三", "事", "错误: E00100", "sle_1"},
        {"3", "  ", "错误: E00100", "sle_1"},
        {"3", QString(127, u'事') + '!', "添加备记录: 备记录内容太长,系统不允许!", "mle_1"},
        {"3", QString(127, u'事'), "添加备忘录: 保存失败!", "sle_1"},
    };
    for (const auto& [notice, text, message, focused] : cases) {
        w.type("sle_1", notice);
        w.type("mle_1", text);
        w.click("cb_1");
        EXPECT_EQ(boxes(), Texts{message});
        EXPECT_EQ(w.focused(), focused);
        EXPECT_EQ(w.text("mle_1"), text);
    }
    EXPECT_EQ(stored("select * from bwlmx"), Texts());
}

TEST_F(Memos, TheDialogStoresTheMomentAsTypedOrRefusesIt)
{
    const Driver w = open("w_bwladd");
    EXPECT_EQ(w.text("em_1"), "2003-05-23  00:00:00");
    EXPECT_EQ(w.focused(), "em_1");
    for (const char digit : QByteArray("2004112"))
        w.press(Qt::Key(digit));
    EXPECT_EQ(w.text("em_1"), "2004-11-2_  __:__:__") << "typing starts at the first digit";
    const std::tuple<QString, QString, QString> cases[]{
        {"2004-11-23  21:05:09", "2004-11-23  21:05:09", "2004-11-23  21:05:09"},
        {"2005-01-02  03:04:05", "2005-01-02  03:04:05", "2005-01-02  03:04:05"},
        {"20041123210509", "2004-11-23  21:05:09", "2004-11-23  21:05:09"},
        {"2004-11-23 21:05", "2004-11-23  21:05:__", ""},
        {"2004-1-23  21:05:09", "2004-1_-23  21:05:09", ""},
        {"2004-02-30  21:05:09", "2004-02-30  21:05:09", ""},
        {"2004-11-23  24:00:00", "2004-11-23  24:00:00", ""},
    };
    for (const auto& [typed, shown, event] : cases) {
        sql("delete from bwlmx");
        w.fill({{"em_1", typed}, {"sle_1", "3"}, {"mle_1", "事"}});
        EXPECT_EQ(w.text("em_1"), shown);
        w.click("cb_1");
        EXPECT_EQ(boxes(), Texts{event.isEmpty() ? "错误: E00100" : "添加备忘录: 保存成功!"}) << shown.toStdString();
        EXPECT_EQ(stored("select tdate from bwlmx"), event.isEmpty() ? Texts() : Texts{event});
        if (event.isEmpty()) {
            EXPECT_EQ(w.focused() + ' ' + w.text("em_1"), "em_1 " + shown);
        }
    }

    w.fill({{"em_1", "20041123210509"}, {"sle_1", "-7"}, {"mle_1", "事"}});
    w.click("cb_1");
    EXPECT_EQ(boxes(), Texts{"错误: E00100"});
    EXPECT_EQ(stored("select * from bwlmx"), Texts());
}

TEST_F(Memos, TheListRefusesAnEmptyMomentAndNoticeBelowZero)
{
    ASSERT_TRUE(records::addReminder(sqlca, QDate(2003, 6, 1), 7, "到期"));
    const Driver list = open("w_bwlmx");
    list.setCell(0, "txt", "改");
    for (const auto& [column, typed] : {std::pair("tdate", ""), {"tdate", "2003-06-31"}, {"tql", "-7"}}) {
        list.setCell(0, column, typed);
        list.click("cb_4");
        EXPECT_EQ(list.focused(), "dw_1") << typed;
        EXPECT_EQ(boxes(), Texts{"错误: E00080"}) << typed;
        list.press(Qt::Key_Escape);
    }
    EXPECT_EQ(stored("select tdate, tql, txt from bwlmx"), Texts{"2003-06-01|7|到期"});
    list.click("cb_4");
    EXPECT_EQ(stored("select tdate, tql, txt from bwlmx"), Texts{"2003-06-01|7|改"}) << "the other edits are kept";
}

TEST_F(Memos, TheListShowsTheMemosByTheirMomentAndStoresOneForm)
{
    sql("insert into bwlmx (tdate, tql, txt) values ('2003-06-01  18:00:00', 0, '晚'), ('2003-05-01', 0, '早前'), "
        "('2003-06-01 08:00:00', 0, '早'), ('2003-06-01', 0, '当天'), ('2003-06-01 12:30:00', 0, '午')");
    const Driver list = open("w_bwlmx");
    EXPECT_EQ(list.rows({"txt"}), Texts({"早前", "当天", "早", "午", "晚"}));

    const std::pair<const char*, const char*> typed[]{
        {"2003-06-02 09:15", "2003-06-02  09:15:00"},
        {"2003-06-02   21:15:30", "2003-06-02  21:15:30"},
        {"2003-06-02", "2003-06-02"},
    };
    for (const auto& [text, kept] : typed) {
        list.setCell(0, "tdate", text);
        list.click("cb_4");
        EXPECT_EQ(boxes(), Texts{"恭喜: E00082"}) << text;
        EXPECT_EQ(stored("select tdate from bwlmx where txt = '早前'"), Texts{kept}) << text;
    }
    list.click("cb_1");
    EXPECT_EQ(list.rows({"txt"}), Texts({"当天", "早", "午", "晚", "早前"}));
}

TEST_F(Memos, AddingOneWaitsUntilTheListsChangesAreSettled)
{
    ASSERT_TRUE(records::addReminder(sqlca, QDate(2003, 6, 1), 7, "到期"));
    const Driver list = open("w_bwlmx");
    list.setCell(0, "txt", "改");
    answer({Answer::Cancel});
    list.click("cb_3");
    EXPECT_FALSE(isOpen("w_bwladd"));
    list.click("cb_3");
    EXPECT_TRUE(isOpen("w_bwladd"));
    EXPECT_EQ(stored("select * from bwlmx"), Texts{"2003-05-20 10:00:00|2003-06-01|7|改"});
}

TEST_F(Memos, AReminderRestsTheTimerUntilTheListIsSaved)
{
    sql("insert into bwlmx (tdate, tql, txt) values ('2003-05-21', 1, '近'), ('2003-12-01', 1, '远')");
    settings::reminderSeconds.write("45");
    Frame::instance()->setTimer(60);

    const Driver reminder = open("w_bwltx");
    EXPECT_EQ(reminder.rows({"txt"}), Texts{"近"});
    reminder.click("cb_1");
    EXPECT_FALSE(reminder.isOpen());
    EXPECT_EQ(Frame::instance()->timerSeconds(), 0);

    const Driver list = window("w_bwlmx");
    EXPECT_EQ(list.rows({"txt"}), Texts({"近", "远"}));
    list.click("cb_4");
    EXPECT_EQ(Frame::instance()->timerSeconds(), 45);
}

} // namespace

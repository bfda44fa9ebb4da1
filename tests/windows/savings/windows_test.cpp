#include "functions/dates.h"
#include "functions/globals.h"
#include "functions/settings.h"
#include "runtime/shell/fields.h"
#include "runtime/shell/frame.h"
#include "runtime/storage/files.h"
#include "runtime/values/password.h"
#include "runtime/values/text.h"
#include "tests/support/plot_watch.h"
#include "tests/windows/savings/savings.h"
#include "windows/savings/closing.h"

#include <QBarSeries>
#include <QChartView>
#include <QValueAxis>
#include <map>
#include <numeric>
#include <sqlite3.h>

#include <QDir>

namespace {

class SavingsWindows : public Savings {
protected:
    static Driver filledOpening(const QString& kind)
    {
        const Driver w = open("w_kh");
        w.pick("ddlb_1", kind);
        w.fill({{"ddlb_2", bank}, {"sle_1", "张三"}, {"sle_13", "A#1"}, {"sle_6", "1000.50"}});
        if (kind != "活期")
            w.pick("ddlb_7", "03");
        return w;
    }

    static Driver openOn(const QString& window, const QString& number, const QString& kind = "活期")
    {
        const Driver w = open(window);
        w.pick("ddlb_1", kind);
        w.pick("ddlb_2", bank);
        w.pick("ddlb_3", number);
        return w;
    }

    /// Presses `cb_1`, and gives the boxes that it shows.
    Texts save(const Driver& w)
    {
        w.click("cb_1");
        return boxes();
    }

    /// Runs the yearly settlement from the menu, answering its question, and gives the boxes after it.
    Texts settle()
    {
        choose("m_cuxu/m_tesu/m_jiexi");
        answer({Answer::Yes});
        return save(window("w_jiexi")).mid(1);
    }

    static qint64 product(const QString& number)
    {
        return stored("select dinum from pbmr where actno = ?", {number}).value(0).toLongLong();
    }
};

TEST_F(SavingsWindows, OpensADemandDepositWithItsFirstPosting)
{
    const Driver w = filledOpening("活期");
    EXPECT_FALSE(w.isEnabled("ddlb_7") || w.isEnabled("sle_33"));
    w.fill({{"em_1", "20030314"}, {"em_2", "20030315"}, {"sle_99", "123456"}, {"ddlb_14", "身份证"}});
    EXPECT_EQ(save(w), Texts{"活期开户: E02090"});
    EXPECT_EQ(stored("select actno, pinflg, pin2, opdate, isdate, avbal, dinum, ltxdate, actcls from pbmr"),
              Texts{"A#1|1||20030314|20030315|1000.50|106000|20030314|正常"});
    EXPECT_TRUE(matchesHash("123456", stored("select pin from pbmr")[0]));
    EXPECT_EQ(stored("select * from pbhtr"),
              Texts{"1234000|A#1|20030314|100000|开|1000.50|1000.50|106000|1234000|01|管理员|20030315|工商银行"});
    EXPECT_EQ(save(w), Texts{"活期开户: E02202"});

    ASSERT_TRUE(restart());
    const Driver next = open("w_kh");
    EXPECT_EQ(next.texts({"ddlb_2", "ddlb_14"}), "工商银行|身份证");
    EXPECT_EQ(next.entries("ddlb_2"), Texts{bank});
}

TEST_F(SavingsWindows, ADemandOpeningSaysWhenTheYearlyRunWouldFindNoDemandRateForItsCurrency)
{
    const auto demandRow = [](const QString& currency, const QString& day, const QString& column) {
        put("rate", {{"cdk", "0"}, {"bi", currency}, {"aptype", "活期"}, {"txdate", day}, {column, 0.5_d}});
    };
    demandRow("日元", "20020101", "int00");
    demandRow("港币", "20030521", "int00"); // in force from tomorrow only
    demandRow("欧元", "20020101", "int03"); // its demand rate left blank
    put("rate", {{"cdk", "0"}, {"bi", "英镑"}, {"aptype", "整存整取"}, {"txdate", "20020101"}, {"int03", 1_d}});

    const std::tuple<QString, QString, bool> openings[]{
        {"活期", "人民币", false}, {"活期", "日元", false},     {"活期", "美元", true}, {"活期", "港币", true},
        {"活期", "欧元", true},    {"整存整取", "英镑", false}, {"活期", "英镑", true},
    };
    const Driver w = open("w_kh");
    w.click("cbx_1");
    for (const auto& [kind, currency, warns] : openings) {
        w.pick("ddlb_1", kind);
        w.fill({{"ddlb_2", bank}, {"sle_1", "张三"}, {"sle_13", "A#1"}, {"ddlb_5", currency}, {"sle_6", "100"}});
        if (kind == "整存整取")
            w.pick("ddlb_7", "03");
        Texts expected{kind + "开户: E02090"};
        if (warns)
            expected << "活期开户: 利率表中没有" + currency
                            + "的活期利率。\n\n活期结息要用每个币种的活期利率，缺少其中一个，所有活期账户都不能结息。"
                              "请在 管理 > 利率 中补充"
                            + currency + "的活期利率。";
        EXPECT_EQ(save(w), expected) << (kind + currency).toStdString();
    }
    EXPECT_EQ(stored("select count(*) from pbmr"), Texts{"6"}) << "every account is opened, warned or not";
}

TEST_F(SavingsWindows, OpensAFixedTermDepositWithItsPreviewAndReminder)
{
    settings::interestTax.write("20");
    const Driver w = filledOpening("整存整取");
    w.fill({{"sle_6", "1000"}, {"em_2", "19991031"}});
    w.pick("ddlb_7", "03");
    const Texts preview{"sle_8", "st_17", "sle_9", "sle_11", "sle_12", "em_3"};
    EXPECT_EQ(w.texts(preview), "1.98|(三个月)|4.95|0.00|1004.95|20000131");
    w.type("em_2", "19991130");
    w.click("cb_3");
    EXPECT_EQ(w.texts(preview), "1.98|(三个月)|4.95|0.99|1003.96|20000230");

    w.type("sle_99", "secret");
    w.click("rb_2");
    failWrites("zzmr", "insert");
    EXPECT_EQ(save(w), Texts{"整存整取开户: E02091"});
    heal();
    EXPECT_EQ(save(w), Texts({"整存整取开户: E02090", "备忘录: 已加入备忘录成功。\n\n系统将会在到期前 7 天提醒!"}));
    EXPECT_EQ(stored("select pinflg, pin, iedate, rate, prdcd, bztx from zzmr"), Texts{"2||20000230|1.98|03|NULL"});
    EXPECT_EQ(stored("select tdate, tql, txt from bwlmx"),
              Texts{"2000-02-29|7|2000-02-29 工商银行 张三 整存整取 人民币 1000.00 元到期! 税后本息合计:1003.96"});
    w.fill({{"sle_13", "3"}, {"sle_8", "1.00"}});
    EXPECT_EQ(save(w).size(), 2);
    EXPECT_EQ(stored("select txt from bwlmx").last(),
              "2000-02-29 工商银行 张三 整存整取 人民币 1000.00 元到期! 税后本息合计:1002.00")
        << "at the rate stored, not the one previewed";

    w.type("sle_13", "2");
    failWrites("bwlmx", "insert");
    EXPECT_EQ(save(w), Texts({"整存整取开户: E02090", "备忘录: E02191"}));
    EXPECT_EQ(stored("select count(*) from zzmr"), Texts{"3"});
}

TEST_F(SavingsWindows, ADepositMaturingOnADayThatItsMonthLacksIsPaidOnTheMonthsLast)
{
    settings::interestTax.write("20");
    setClock("2002-06-30");
    const Driver opening = filledOpening("整存整取");
    opening.fill({{"sle_6", "20000"}, {"em_1", "20020331"}, {"em_2", "20020331"}});
    opening.pick("ddlb_7", "03");
    EXPECT_EQ(opening.texts({"sle_8", "sle_9", "sle_11", "sle_12", "em_3"}), "1.71|85.50|17.10|20068.40|20020631");
    EXPECT_EQ(save(opening).first(), "整存整取开户: E02090");
    EXPECT_EQ(stored("select iedate from zzmr union all select tdate from bwlmx"), Texts({"20020631", "2002-06-30"}));
    opening.close();

    const Driver w = openOn("w_qh", "A#1", "整存整取");
    w.type("em_1", "20020630");
    EXPECT_EQ(save(w), Texts{"清户: E02200"});
    EXPECT_EQ(w.texts({"em_5", "em_6", "em_7", "em_8"}), "85.50|0.00|17.10|20,068.40");
    EXPECT_EQ(stored("select clsdate, clslx, lxtax, bztx from zzmr"), Texts{"20020630|85.50|17.10|0.00"});
}

TEST_F(SavingsWindows, TheOpeningRefusesWhatCouldNotBeUsed)
{
    const QString incomplete = "开户: E00100";
    const std::tuple<QString, Typing, QString> cases[]{
        {"活期", {{"sle_13", " "}}, incomplete},
        {"活期", {{"sle_6", "-1"}}, incomplete},
        {"活期", {{"sle_6", "一千"}}, "错误: E00100"},
        {"活期", {{"sle_6", "1,5"}}, "错误: E00100"},
        {"活期", {{"sle_6", "0,720"}}, "错误: E00100"},
        {"活期", {{"sle_6", "99999999999999999999"}}, incomplete},
        {"活期", {{"em_1", "00000000"}}, incomplete},
        {"活期", {{"em_2", "20030230"}}, incomplete},
        {"整存整取", {{"ddlb_7", "18"}}, incomplete},
        {"整存整取", {{"sle_33", "七"}}, incomplete},
        {"整存整取", {{"sle_33", "-7"}}, incomplete},
        {"活期", {{"em_1", "2003052"}}, "错误: E00100"},
        {"活期", {{"em_2", "2003052"}}, "错误: E00100"},
        {"整存整取", {{"sle_6", "0.009"}}, "储蓄账户开户: 整存整取开户金额必须大于零"},
        {"整存整取", {{"sle_8", ""}}, "开户: E02101"},
    };
    for (const auto& [kind, typing, message] : cases) {
        const Driver w = filledOpening(kind);
        w.fill(typing);
        EXPECT_EQ(save(w), Texts{message}) << typing[0].second.toStdString();
        w.close();
    }
    EXPECT_EQ(books() + stored("select * from info"), Texts());
}

TEST_F(SavingsWindows, ADepositGoesToTheAccountOfTheEntryChosen)
{
    openAccount(demand("1", "美元"), 10);
    openAccount(demand("1"), 1000);
    openAccount(demand("2", "美元"), 10);
    sql("update pbmr set actcls = '卡正式挂失' where actno = '2'");
    sql("update pbmr set fznflg = '1'");

    const Driver w = openOn("w_xc", "1");
    EXPECT_EQ(w.entries("ddlb_3"), Texts({"1", "1"}));
    EXPECT_EQ(w.text("ddlb_4"), "美元");
    EXPECT_FALSE(w.isEnabled("cb_1"));
    w.press(Qt::Key_Down);
    EXPECT_EQ(w.text("ddlb_4"), "人民币");

    w.fill({{"em_2", "100.99"}, {"sle_3", " "}, {"em_1", "20031301"}});
    EXPECT_EQ(save(w), Texts{"错误: E00100"});
    w.type("em_1", "2003010");
    EXPECT_EQ(save(w), Texts{"错误: E00100"});
    EXPECT_EQ(w.focused() + ' ' + w.text("em_1"), "em_1 2003010");
    w.type("em_1", "20030101");
    EXPECT_EQ(save(w), Texts{"活期续存: E02200"});
    EXPECT_EQ(stored("select avbal, dinum, ltxdate from pbmr where bi = '人民币'"), Texts{"1100.99|198000|20030520"});
    EXPECT_EQ(stored("select zy, txamt from pbhtr").last(), "存|100.99");
    EXPECT_EQ(w.texts({"em_2", "sle_2"}), "|");

    sql("update pbmr set actcls = '清户' where bi = '美元'");
    w.pick("ddlb_4", "美元");
    w.type("em_2", "1");
    EXPECT_EQ(save(w), Texts{"错误: E02053"});
}

TEST_F(SavingsWindows, AfterTheDataFolderIsMovedAwayADepositAndTheLeavingSaySo)
{
    const QString folder = programFolder();
    const QString backup = folder + "/kavotest_mdb.bak";
    // The account opened in the same run as the deposit, or in the run before, whose leaving backed it up.
    for (const bool openedBefore : {false, true}) {
        SCOPED_TRACE(openedBefore ? "opened in the run before" : "opened in the same run");
        sql("delete from pbmr");
        openAccount(demand("1"), 1000);
        if (openedBefore) {
            choose("m_system/m_exit");
            ASSERT_TRUE(restart());
        }
        takeBoxes();
        const Driver w = openOn("w_xc", "1");
        w.fill({{"em_2", "100"}, {"em_1", "20030101"}});
        ASSERT_TRUE(QDir().rename(folder, scratch("moved")));
        w.click("cb_1");
        const std::vector<Box> refused = takeBoxes();
        ASSERT_EQ(refused.size(), 1);
        EXPECT_THAT(refused[0].text.toStdString(), testing::HasSubstr("数据库文件已经不在原来的位置"));
        EXPECT_THAT(refused[0].text.toStdString(), testing::Not(testing::HasSubstr("只读")));
        w.close();

        choose("m_system/m_exit");
        const Texts said = boxes();
        ASSERT_EQ(said.size(), 1);
        EXPECT_THAT(said[0].toStdString(),
                    testing::HasSubstr("没有写入备份:\n" + folder.toStdString() + "/kavotest.mdb"));
        stop();

        // Where it is now, it has the account as it was, and its next leaving writes the backup that it owes.
        ASSERT_TRUE(QDir().rename(scratch("moved"), folder));
        ASSERT_TRUE(restart());
        EXPECT_EQ(stored("select avbal from pbmr"), Texts{"1000.00"});
        choose("m_system/m_exit");
        Database written;
        ASSERT_TRUE(written.open(backup, Database::Access::ReadOnly));
        EXPECT_EQ(written.select("select avbal from pbmr").texts(), Texts{"10000000"});
        written.close();
        ASSERT_TRUE(restart());
    }
}

TEST_F(SavingsWindows, AWithdrawalShowsTheBalanceOfTheCurrencyChosen)
{
    openAccount(demand("1", "美元"), 1931.12_d);
    openAccount(demand("1"), 500);
    openAccount(demand("2", "港币"), 10);
    const Driver w = openOn("w_zq", "1");
    EXPECT_EQ(w.texts({"ddlb_4", "em_3"}), "美元|1,931.12");
    const std::pair<const char*, const char*> shown[]{
        {"人民币", "张三|500.00"}, {"港币", "|"}, {"美元", "张三|1,931.12"}, {"人民币", "张三|500.00"}};
    for (const auto& [currency, holderAndBalance] : shown) {
        w.pick("ddlb_4", currency);
        EXPECT_EQ(w.texts({"sle_2", "em_3"}), holderAndBalance) << currency;
    }
    w.type("em_2", "100");
    EXPECT_EQ(save(w), Texts{"活期支取: E02200"});
    EXPECT_EQ(stored("select bi, avbal from pbmr where actno = '1'"), Texts({"美元|1931.12", "人民币|400.00"}));
}

TEST_F(SavingsWindows, AWithdrawalRespectsTheBalanceTheLockAndTheFreeze)
{
    openAccount(demand("1"), 1000);
    sql("update pbmr set lockamt = ?, fznflg = '1'", {300_d});
    const Driver w = openOn("w_zq", "1");
    EXPECT_EQ(w.text("em_3"), "1,000.00");
    w.type("em_2", "1");
    EXPECT_EQ(save(w), Texts{"错误: E02077"});

    sql("update pbmr set fznflg = '0'");
    const std::pair<QString, QString> attempts[]{
        {"1000.01", "活期支取: E02051"},
        // A closing would be refused for the lock too.
        {"1000", "账户已锁定: 锁定金额为:300.00\n\n可用金额为:700.00"},
        {"700.01", "账户已锁定: 锁定金额为:300.00\n\n可用金额为:700.00"},
        {"699", "活期支取: E02200"},
        {"1", "错误: E02053"}, // the account must be chosen again
    };
    for (const auto& [amount, message] : attempts) {
        w.type("em_2", amount);
        EXPECT_EQ(save(w), Texts{message});
    }
    w.pick("ddlb_3", "1");
    EXPECT_EQ(save(w), Texts{"活期支取: E02200"});
    EXPECT_EQ(stored("select zy, txamt, avbal, dinum from pbhtr").last(), "取|1.00|300.00|151300");

    sql("update pbmr set lockamt = 0");
    w.pick("ddlb_3", "1");
    w.type("em_2", "300");
    EXPECT_EQ(save(w), Texts{"活期支取: 支取金额等于账户余额。\n\n全部余额请以清户支取。"});
}

TEST_F(SavingsWindows, TheSettlementRunsOnItsDayForAllAccountsOrNone)
{
    openAccount(demand("1"), 1000);
    openAccount(demand("2", "贝壳"), 1000);
    EXPECT_FALSE(open("w_jiexi").isEnabled("cb_1"));
    window("w_jiexi").close();

    setClock("2003-06-30");
    choose("m_cuxu/m_tesu/m_jiexi");
    const Driver w = window("w_jiexi");
    const Texts before = books();
    EXPECT_THAT(save(w)[0].toStdString(), testing::HasSubstr("当前人民币活期利率为: 0.72 %"));
    answer({Answer::Yes, Answer::Yes, Answer::Yes});
    EXPECT_EQ(save(w).last(),
              "活期结息: 结息失败!\n工商银行 2 贝壳\n\n没有贝壳的活期利率，请在 管理 > 利率 中补充后再结息。");
    EXPECT_EQ(w.text("st_1"), "1 OF 2");

    sql("update pbmr set bi = '人民币'");
    failCommits();
    EXPECT_TRUE(save(w).last().startsWith("活期结息: 结息失败!\nSQLCODE = "));
    heal();
    EXPECT_EQ(stored("select * from pbhtr"), before.mid(2));
    EXPECT_EQ(save(w).last(), "活期结息: E02301");
    EXPECT_FALSE(w.isOpen());
    EXPECT_EQ(stored("select avbal from pbmr"), Texts({"1003.60", "1003.60"}));
}

TEST_F(SavingsWindows, APostingAfterTheSettlementOnItsDayCountsForTheYearAndNoProductOwesInterest)
{
    setClock("2003-06-30 09:00:00");
    openAccount(demand("1"), 1000);
    openAccount(demand("2"), 100.99_d, Day(20030630));
    const Driver draw = openOn("w_zq", "2");
    draw.fill({{"em_1", "20030101"}, {"em_2", "100.50"}});
    EXPECT_EQ(save(draw), Texts{"活期支取: E02200"});
    draw.close();

    choose("m_cuxu/m_tesu/m_jiexi");
    answer({Answer::Yes});
    EXPECT_EQ(save(window("w_jiexi")).last(), "活期结息: E02301");

    setClock("2003-06-30 15:00:00");
    const Driver pay = openOn("w_xc", "1");
    pay.type("em_2", "1000");
    EXPECT_EQ(save(pay), Texts{"活期续存: E02200"});
    EXPECT_EQ(stored("select actno, avbal, dinum from pbmr"), Texts({"1|2003.60|721080", "2|0.49|0"}));
    EXPECT_EQ(stored("select actno, txamt from pbhtr where zy = '结息'"), Texts({"1|3.60", "2|0.00"}));
}

TEST_F(SavingsWindows, APostingTypedAfterTheRunCountsToTheNextYearsSettlement)
{
    setClock("2003-06-30");
    openAccount(demand("1"), 100000, Day(20030101));
    openAccount(demand("2"), 10000, Day(20030101));
    openAccount(demand("3"), 100000, Day(20030101));
    ASSERT_EQ(settle(), Texts{"活期结息: E02301"});

    // Days counted before this year's run, and after it: a value date past the day that the product runs to counts
    // back from it.
    const std::tuple<QString, int, int> cases[]{
        {"20040629", 2, 361},  {"20040630", 1, 360},  {"20040701", 0, 360},
        {"20040707", -6, 354}, {"20050630", -359, 1}, {"20030629", 361, 721},
    };
    for (const bool isAfterRun : {false, true}) {
        setClock(isAfterRun ? "2004-06-30 15:00:00" : "2004-06-30 09:00:00");
        for (const auto& [number, window] : {std::pair{"1", "w_xc"}, std::pair{"3", "w_zq"}}) {
            const Driver w = openOn(window, number);
            for (const auto& [valueDate, before, after] : cases) {
                const qint64 old = product(number);
                w.pick("ddlb_3", number);
                w.fill({{"em_1", valueDate}, {"em_2", "1000"}});
                EXPECT_EQ(save(w).value(0).right(6), "E02200");
                EXPECT_EQ((product(number) - old) * (number == QString("1") ? 1 : -1),
                          1000 * (isAfterRun ? after : before))
                    << window << " " << valueDate.toStdString() << (isAfterRun ? " after" : " before") << " the run";
            }
            w.close();
        }
        if (!isAfterRun) {
            setClock("2004-06-30 12:00:00");
            ASSERT_EQ(settle(), Texts{"活期结息: E02301"});
        }
    }

    // The money drawn as of the day before the run earns nothing in the coming year.
    const Driver draw = openOn("w_zq", "2");
    draw.fill({{"em_1", "20040629"}, {"em_2", "9000"}});
    EXPECT_EQ(save(draw), Texts{"活期支取: E02200"});
    EXPECT_EQ(stored("select avbal, dinum from pbmr where actno = '2'"), Texts{"1108.26|389880"});
    draw.close();
    setClock("2005-06-30");
    ASSERT_EQ(settle(), Texts{"活期结息: E02301"});
    EXPECT_EQ(stored("select txamt from pbhtr where actno = '2' and zy = '结息'").last(), "7.80");
}

TEST_F(SavingsWindows, ARunThatFindsNoAccountIsARunAllTheSame)
{
    setClock("2024-01-05");
    openAccount(demand("1"), 500, Day(20240105));
    openAccount(fixedTerm("2"), 500, Day(20240105));
    setClock("2024-06-01");
    ASSERT_EQ(savings::close(sqlca, demand("1"), Day(20240601), {.principal = 500}, savings::counterStamp()),
              std::nullopt);

    setClock("2024-06-30 09:00:00");
    const Texts before = books();
    ASSERT_EQ(settle(), Texts{"活期结息: E02301"});
    EXPECT_EQ(books(), before) << "no posting for it";

    setClock("2024-06-30 15:00:00");
    const Driver w = filledOpening("活期");
    w.fill({{"sle_13", "3"}, {"sle_6", "10000"}});
    EXPECT_EQ(save(w), Texts{"活期开户: E02090"});
    w.close();
    EXPECT_EQ(product("3"), 3600000) << "the whole coming year";
    choose("m_cuxu/m_tesu/m_jiexi");
    EXPECT_EQ(save(window("w_jiexi")), Texts{"活期结息: 上次结息已于 20240630 完成，一年之内不能再次结息。"});
    window("w_jiexi").close();

    setClock("2025-06-30");
    ASSERT_EQ(settle(), Texts{"活期结息: E02301"});
    EXPECT_EQ(stored("select txamt from pbhtr where actno = '3' and zy = '结息'"), Texts{"35.00"});
}

TEST_F(SavingsWindows, EveryPostingWindowCountsTheDaysToTheSettlementDaySet)
{
    // Days from the value date or the closing date to this year's settlement day, before its run and after it
    const std::tuple<int, int, int> cases[]{
        {-366, 360, 720}, // last year's run
        {-1, 2, 361},     // the day before this year's
        {0, 1, 360},      // on it
        {1, 0, 360},      // the day after it
        {7, -6, 354},     // a week after it
        {365, -359, 1},   // a year after it
    };
    for (const char* settlementDay : {"0630", "0701", "0710"}) {
        for (const char* table : {"pbmr", "pbhtr", "pbjxr", "pbqxr"})
            sql(QString("delete from ") + table);
        settings::settlementDay.write(settlementDay);
        const QDate settlement = Day::parse(QString("2004") + settlementDay)->toDateWithinMonth();
        setClock(settlement.addDays(-366).toString(Qt::ISODate));
        openAccount(demand("存"), 100000, Day(20030101));
        openAccount(demand("取"), 100000, Day(20030101));
        for (const bool isAfterRun : {false, true})
            for (const auto& [fromSettlement, before, after] : cases)
                openAccount(demand(QString("清%1%2").arg(fromSettlement).arg(isAfterRun)), 2000, Day(20030101));
        ASSERT_EQ(settle(), Texts{"活期结息: E02301"});

        for (const bool isAfterRun : {false, true}) {
            setClock(settlement.toString(Qt::ISODate) + (isAfterRun ? " 15:00:00" : " 09:00:00"));
            for (const auto& [fromSettlement, before, after] : cases) {
                const QString day = Day(settlement.addDays(fromSettlement)).text();
                const qint64 days = isAfterRun ? after : before;
                const std::string label =
                    (day + (isAfterRun ? " after" : " before") + " the run on " + settlementDay).toStdString();

                const Driver opening = filledOpening("活期");
                const QString opened = QString("开%1%2").arg(fromSettlement).arg(isAfterRun);
                opening.fill({{"sle_13", opened}, {"sle_6", "1000"}, {"em_1", day}, {"em_2", day}});
                EXPECT_EQ(save(opening), Texts{"活期开户: E02090"});
                opening.close();
                EXPECT_EQ(product(opened), 1000 * days) << "opening " << label;

                for (const auto& [window, number, sign] : {std::tuple{"w_xc", "存", 1}, std::tuple{"w_zq", "取", -1}}) {
                    const qint64 old = product(number);
                    const Driver w = openOn(window, number);
                    w.fill({{"em_1", day}, {"em_2", "1000"}});
                    EXPECT_EQ(save(w).value(0).right(6), "E02200") << window << " " << label;
                    w.close();
                    EXPECT_EQ((product(number) - old) * sign, 1000 * days) << window << " " << label;
                }

                // Only a day from the value date of the account's last posting on may close it.
                const QString closed = QString("清%1%2").arg(fromSettlement).arg(isAfterRun);
                const savings::Account account = *savings::find(sqlca, demand(closed));
                if (Day(settlement.addDays(fromSettlement)) < account.valueDate)
                    continue;
                const Driver closing = openOn("w_qh", closed);
                closing.type("em_1", day);
                EXPECT_EQ(save(closing), Texts{"活期清户: E02200"}) << label;
                closing.close();
                EXPECT_EQ(account.product - product(closed), account.balance.truncated() * days) << "closing " << label;
            }
            if (!isAfterRun) {
                setClock(settlement.toString(Qt::ISODate) + " 12:00:00");
                ASSERT_EQ(settle(), Texts{"活期结息: E02301"});
            }
        }
    }
}

TEST_F(SavingsWindows, APostingIsRefusedWithItsCauseWhenTheRunCannotBeRead)
{
    openAccount(demand("1"), 1000);
    const Texts before = books();
    const Driver pay = openOn("w_xc", "1");
    pay.fill({{"em_1", "20030520"}, {"em_2", "1000"}});
    sqlite3_set_authorizer(
        sqlca.handle(),
        [](void*, int action, const char* table, const char*, const char*, const char*) {
            return action == SQLITE_READ && table == std::string_view("pbhtr") ? SQLITE_DENY : SQLITE_OK;
        },
        nullptr);
    pay.click("cb_1");
    sqlite3_set_authorizer(sqlca.handle(), nullptr, nullptr);
    const std::vector<Box> shown = takeBoxes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, "活期续存");
    EXPECT_THAT(shown[0].text.toStdString(), testing::HasSubstr("[E02201]"));
    EXPECT_THAT(shown[0].text.toStdString(), testing::HasSubstr("pbhtr"));
    EXPECT_EQ(books(), before);
}

TEST_F(SavingsWindows, ASecondRunWithinAYearIsRefusedWithTheDayOfTheFirst)
{
    setClock("2004-06-30");
    openAccount(demand("1"), 1000, Day(20040101));
    ASSERT_EQ(settle(), Texts{"活期结息: E02301"});
    const Texts settled = books();
    const QString refusal = "活期结息: 上次结息已于 20040630 完成，一年之内不能再次结息。";

    const std::pair<const char*, const char*> days[]{{"0630", "2004-06-30"}, {"0710", "2004-07-10"}};
    for (const auto& [settlementDay, today] : days) {
        settings::settlementDay.write(settlementDay);
        setClock(today);
        choose("m_cuxu/m_tesu/m_jiexi");
        EXPECT_EQ(save(window("w_jiexi")), Texts{refusal}) << today;
        EXPECT_EQ(books(), settled) << today;
        window("w_jiexi").close();
    }

    // A day moved earlier is the coming year's.
    setClock("2005-06-29");
    settings::settlementDay.write("0629");
    EXPECT_EQ(settle(), Texts{"活期结息: E02301"});
}

TEST_F(SavingsWindows, AClosingPostsFiguresForTheDayAndTaxThatShow)
{
    openAccount(demand("1"), 500.80_d, Day(19990801));
    openAccount(demand("2"), 77);
    sql("update pbmr set dinum = 100000");
    const Driver w = openOn("w_qh", "1");
    w.fill({{"em_1", "19990731"}, {"sle_3", "20"}});
    EXPECT_EQ(save(w), Texts{"错误: E02011"});
    w.fill({{"em_1", "20000115"}, {"ddlb_3", "2"}});
    EXPECT_EQ(save(w), Texts{"错误: E02053"}) << "another number than the one loaded";

    w.fill({{"ddlb_3", "1"}, {"sle_3", "20%"}});
    EXPECT_EQ(save(w), Texts{"错误: E00100"}) << "a tax rate that is no number";

    // The figures of one day are not left beside another day typed in part.
    w.fill({{"sle_3", "20"}, {"em_1", "20000115"}});
    w.click("cb_3");
    EXPECT_EQ(w.texts({"em_5", "em_8"}), "0.47|501.18");
    w.type("em_1", "2000011");
    w.click("cb_3");
    EXPECT_EQ(boxes(), Texts{"错误: E00100"});
    EXPECT_EQ(w.texts({"em_5", "em_6", "em_7", "em_8"}), "|||");
    EXPECT_EQ(w.focused(), "em_1");
    w.type("em_1", "20000115");

    w.type("sle_3", "20");
    EXPECT_EQ(save(w), Texts{"活期清户: E02200"});
    EXPECT_EQ(w.texts({"em_5", "em_7", "em_8", "em_2"}), "0.47|0.09|501.18|");
    EXPECT_EQ(stored("select avbal, dinum, ltxdate, clsdate, actcls, clslx, lxtax from pbmr where actno = '1'"),
              Texts{"0.00|17000|20000115|20000115|清户|0.47|0.09"});
    EXPECT_EQ(stored("select txdate, zy, txamt, avbal, dinum, isdate from pbhtr").last(),
              "20030520|清|500.80|0.00|17000|20000115");
}

TEST_F(SavingsWindows, TheOpenRegistersFollowEveryPostingClosingLossReportAndFreeze)
{
    for (const char* number : {"1", "2", "3", "4"})
        openAccount(demand(number), 100);
    const Driver registers = open("w_zhzd");
    const Driver freezing = open("w_fzn");
    const auto shown = [&](const Driver& list) { return list.rows({"actno", "avbal", "actcls", "fznflg", "lockamt"}); };
    const auto shownInFreezing = [&] { return freezing.rows({"actno", "avbal", "actcls", "fznflg"}); };

    const Driver deposit = openOn("w_xc", "1");
    deposit.fill({{"em_2", "50"}});
    EXPECT_EQ(save(deposit), Texts{"活期续存: E02200"});
    deposit.close();
    const Driver closing = openOn("w_qh", "2");
    EXPECT_EQ(save(closing), Texts{"活期清户: E02200"});
    closing.close();
    const Driver loss = openOn("w_guasi", "3");
    loss.pick("ddlb_type", "存折临时挂失");
    save(loss);
    loss.close();
    const Driver lock = openOn("w_lockamt", "4");
    lock.type("em_3", "30");
    save(lock);
    lock.close();
    freezing.setCell(0, "fznflg", "冻结");
    freezing.click("cb_1");
    takeBoxes();

    EXPECT_EQ(shown(registers), Texts({"1|150.00|正常|冻结|0.00", "2|0.00|清户|未冻结|0.00",
                                       "3|100.00|存折临时挂失|未冻结|0.00", "4|100.00|正常|未冻结|30.00"}));
    EXPECT_EQ(shownInFreezing(), Texts({"1|150.00|正常|冻结", "2|0.00|清户|未冻结", "3|100.00|存折临时挂失|未冻结",
                                        "4|100.00|正常|未冻结"}));
}

TEST_F(SavingsWindows, AnAccountNumberOrABankIsNeverCutOnASmallScreen)
{
    for (const char* number : {"6013820100010001", "6013820100010002"}) {
        openAccount({savings::Kind::Demand, "中国银行北京分行营业部", number, "人民币"}, 100);
        openAccount({savings::Kind::FixedTerm, "中国银行北京分行营业部", number, "人民币"}, 100);
    }
    onScreen({683, 384});
    Frame::instance()->resize(683, 384);
    for (const char* window : {"w_fzn", "w_zhzd"}) {
        const Driver w = open(window);
        ::settle();
        EXPECT_EQ(w.cutCells(), Texts()) << window;
        w.close();
    }
}

TEST_F(SavingsWindows, AClosingIsPaidUpToItsDayAlsoPastTheSettlementDay)
{
    const auto closes = [&](const char* number, const char* closingDate) {
        const Driver w = openOn("w_qh", number);
        w.fill({{"em_1", closingDate}, {"sle_3", "20"}});
        EXPECT_EQ(save(w), Texts{"活期清户: E02200"});
        // A year and four days held
        EXPECT_EQ(w.texts({"em_5", "em_7", "em_8"}), "35.39|7.08|10,028.31") << number;
        w.close();
    };
    setClock("2024-06-30 09:00:00");
    openAccount(demand("0"), 1, Day(20240101));
    ASSERT_EQ(settle(), Texts{"活期结息: E02301"});
    setClock("2024-06-30 15:00:00");
    openAccount(demand("1"), 10000, Day(20240630));
    setClock("2025-06-20");
    closes("1", "20250705");

    // To a settlement day moved
    setClock("2025-06-30");
    ASSERT_EQ(settle(), Texts{"活期结息: E02301"});
    settings::settlementDay.write("0710");
    setClock("2025-07-01");
    openAccount(demand("2"), 10000, Day(20250701));
    setClock("2026-07-05");
    closes("2", "20260705");
}

TEST_F(SavingsWindows, AFixedTermDepositIsClosedOnceAndKeepsItsPrincipal)
{
    openAccount(fixedTerm("1"), 500, Day(20020520));
    const Driver w = openOn("w_qh", "1", "整存整取");
    EXPECT_EQ(w.texts({"ddlb_5", "sle_1", "em_4", "em_8"}), "12|1.98|20030520|509.90");

    const std::pair<QString, QString> attempts[]{
        {"fznflg = '1'", "错误: E02077"},
        {"fznflg = '0', lockamt = 1000000", "账户已锁定: 锁定金额为:100.00\n\n可用金额为:400.00"},
        {"lockamt = 0, avbal = 4000000", "整整清户: E02051"},
        {"avbal = 5000000", "清户: E02200"},
    };
    for (const auto& [change, message] : attempts) {
        sql("update zzmr set " + change);
        EXPECT_EQ(save(w), Texts{message});
    }
    w.type("em_1", "20040101");
    w.pick("ddlb_3", "1");
    EXPECT_EQ(save(w), Texts{"错误: E02053"});
    EXPECT_EQ(stored("select avbal, clsdate, clslx, lxtax, bztx, actcls from zzmr"),
              Texts{"500.00|20030520|9.90|0.00|0.00|清户"});
}

TEST_F(SavingsWindows, ALockMustBeReleasedBeforeItIsChanged)
{
    openAccount(demand("1"), 500);
    const Driver w = openOn("w_lockamt", "1");
    EXPECT_EQ(save(w), Texts{"错误: E02211"});
    w.type("em_3", "900");
    EXPECT_EQ(save(w), Texts{"锁定/解锁定: E02200"});
    EXPECT_EQ(save(w), Texts{"锁定出错: 账户已经锁定!\n\n锁定金额为:900.00"});
    w.click("rb_2");
    w.type("ddlb_3", "9");
    EXPECT_EQ(save(w), Texts{"锁定/解锁定: E02201"});
    w.type("ddlb_3", "1");
    EXPECT_EQ(save(w), Texts{"锁定/解锁定: E02200"});
    EXPECT_EQ(stored("select lockflg, lockamt from pbmr"), Texts{"0|0.00"});
    w.close();

    gi_qx = 1;
    EXPECT_FALSE(openOn("w_lockamt", "1").isEnabled("cb_1"));
}

TEST_F(SavingsWindows, AFailedLockLeavesNoCauseForTheNextMessage)
{
    openAccount(demand("1"), 500);
    const Driver w = openOn("w_lockamt", "1");
    w.type("em_3", "100");
    failWrites("pbmr", "update");
    EXPECT_EQ(save(w), Texts{"锁定/解锁定: E02201"});
    heal();
    w.type("em_3", "0");
    const std::vector<Box> shown = (w.click("cb_1"), takeBoxes());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text.section(u'\n', 1), "");
}

TEST_F(SavingsWindows, ALossReportLeavesAMemoAndNeverReopensAnAccount)
{
    openAccount(fixedTerm("1"), 1500);
    const Driver w = openOn("w_guasi", "1", "整存整取");
    w.pick("ddlb_type", "密码临时挂失");
    EXPECT_EQ(save(w), Texts({"挂失/撤消挂失: E02200", "备忘录: 已加入备忘录成功。\n\n系统将会在 2003-05-25 提醒!"}));
    EXPECT_EQ(stored("select actcls from zzmr"), Texts{"密码临时挂失"});
    EXPECT_EQ(save(w), Texts{"错误: E00100"});

    w.pick("ddlb_type", "撤消挂失");
    w.pick("ddlb_3", "1");
    EXPECT_EQ(save(w), Texts{"挂失/撤消挂失: E02200"});
    EXPECT_EQ(stored("select actcls, tdate, tql, txt from zzmr, bwlmx"),
              Texts{"正常|2003-05-27|2|工商银行 张三 整存整取 人民币 余额:1,500.00 的账户已于 20030520 办理 "
                    "密码临时挂失! 20030527 需要前往办理手续!账号:1"});

    w.pick("ddlb_3", "1");
    sql("update zzmr set actcls = '清户'");
    EXPECT_EQ(save(w), Texts{"挂失/撤消挂失: E02201"});
    w.pick("ddlb_2", bank);
    EXPECT_EQ(w.entries("ddlb_3"), Texts());
}

TEST_F(SavingsWindows, AFreezeIsNotDroppedBySwitchingTheKind)
{
    openAccount(demand("1"), 1);
    openAccount(fixedTerm("2"), 1);
    const Driver w = open("w_fzn");
    w.setCell(0, "fznflg", "冻结");

    answer({Answer::Cancel, Answer::Yes, Answer::Yes});
    w.pick("ddlb_1", "整存整取");
    failWrites("pbmr", "update");
    w.pick("ddlb_1", "整存整取");
    heal();
    EXPECT_EQ(boxes().last(), "错误: E00080");
    EXPECT_EQ(w.text("ddlb_1") + w.rows({"actno", "fznflg"})[0], "活期1|冻结");

    w.pick("ddlb_1", "整存整取");
    EXPECT_EQ(boxes().last(), "恭喜: E00082");
    EXPECT_EQ(w.rows({"actno", "fznflg"}), Texts{"2|未冻结"});
    EXPECT_EQ(stored("select fznflg from pbmr"), Texts{"1"});
}

TEST_F(SavingsWindows, ALongBankShowsWholeFromItsBeginningInEveryForm)
{
    const QString branch = "中国工商银行北京西城区金融街支行";
    openAccount({savings::Kind::Demand, branch, "A#1", "人民币"}, 100);
    openAccount({savings::Kind::FixedTerm, branch, "B#2", "人民币"}, 100);
    const QString twenty(nameCharacters, u'银');

    constexpr Setting lastBank{"last", "obank"};
    ASSERT_TRUE(lastBank.write(branch));
    const Driver opening = open("w_kh");
    EXPECT_TRUE(opening.showsWhole("ddlb_2"));
    EXPECT_TRUE(opening.hasRoomFor("ddlb_2", twenty));
    opening.type("ddlb_2", branch);
    opening.press(Qt::Key_Tab);
    EXPECT_TRUE(opening.showsWhole("ddlb_2")) << "once the user has left it";
    opening.close();

    const std::tuple<const char*, const char*, const char*, const char*> forms[]{
        {"w_xc", "ddlb_2", "ddlb_3", "sle_2"},
        {"w_zq", "ddlb_2", "ddlb_3", "sle_2"},
        {"w_qh", "ddlb_2", "ddlb_3", "sle_4"},
        {"w_hqmx", "ddlb_1", "ddlb_2", nullptr},
    };
    for (const auto& [window, bankList, numberList, holder] : forms) {
        const Driver w = open(window);
        if (w.entries("ddlb_1").contains("活期") && bankList != QString("ddlb_1"))
            w.pick("ddlb_1", "活期");
        w.pick(bankList, branch);
        w.pick(numberList, "A#1");
        EXPECT_TRUE(w.showsWhole(bankList)) << window;
        EXPECT_TRUE(w.hasRoomFor(bankList, twenty)) << window;
        if (holder) {
            EXPECT_TRUE(w.hasRoomFor(holder, twenty)) << window;
        }
        w.close();
        takeBoxes();
    }
}

TEST_F(SavingsWindows, StatementsShowOneBanksAccount)
{
    openAccount(demand("A#1"), 100);
    openAccount(demand("B"), 200);
    openAccount({savings::Kind::Demand, "建设银行", "A#1", "人民币"}, 300);

    const Driver sheet = open("w_hqmx");
    EXPECT_EQ(save(sheet), Texts{"错误: E00100"});
    sheet.pick("ddlb_1", "建设银行");
    sheet.type("ddlb_2", "B");
    EXPECT_EQ(save(sheet), Texts{"明细查询: E02053"});
    sheet.pick("ddlb_2", "A#1");
    EXPECT_EQ(save(sheet), Texts());
    EXPECT_EQ(sheet->windowTitle(), "活期明细 - 币种:人民币 户名:张三 账号:A#1");
    EXPECT_EQ(sheet.rows({"zy", "avbal"}), Texts{"开|300.00"});

    const Driver accounts = open("w_zhzd");
    accounts.doubleClickRow(1);
    window("w_hqmx2").click("cb_4");
    accounts.doubleClickRow(0);
    const Driver statement = window("w_hqmx2");
    EXPECT_EQ(statement->windowTitle(), "活期明细  开户行:工商银行 账号:A#1");
    EXPECT_EQ(statement.rows({"avbal"}), Texts{"100.00"});
    EXPECT_TRUE(statement.grid().isPreview() && statement.isEnabled("cb_3") && !statement.isEnabled("cb_2"));
}

TEST_F(SavingsWindows, StatementsShowAWithdrawalWithAMinus)
{
    // The two currencies of one number share the statement, and their postings interleave.
    openAccount(demand("1"), 100);
    const Stamp stamp = savings::counterStamp();
    const Day day(20030301);
    ASSERT_EQ(savings::deposit(sqlca, {demand("1"), 50, day, "工资"}, stamp), std::nullopt);
    openAccount(demand("1", "美元"), 200);
    ASSERT_EQ(savings::withdraw(sqlca, {demand("1"), 30, day, "学费"}, stamp), std::nullopt);
    ASSERT_EQ(savings::withdraw(sqlca, {demand("1", "美元"), 7, day}, stamp), std::nullopt);
    ASSERT_EQ(savings::deposit(sqlca, {demand("1"), 5, day}, stamp), std::nullopt);
    const Texts statement{"开|100.00|100.00",   "工资|50.00|150.00", "开|200.00|200.00",
                          "学费|-30.00|120.00", "取|-7.00|193.00",   "存|5.00|125.00"};

    const Driver sheet = open("w_hqmx");
    sheet.pick("ddlb_1", bank);
    sheet.type("ddlb_2", "1");
    sheet.click("cb_1");
    EXPECT_EQ(sheet.rows({"zy", "txamt", "avbal"}), statement);
    open("w_zhzd").doubleClickRow(0);
    EXPECT_EQ(window("w_hqmx2").rows({"zy", "txamt", "avbal"}), statement);
    EXPECT_EQ(stored("select txamt from pbhtr where zy = '学费'"), Texts{"30.00"});
}

TEST_F(SavingsWindows, StatementsSignEachPostingByItsEntryOrItsOwnCurrency)
{
    // On one number, yuan and dollars, whose balances meet: what each posting's sign must follow.
    struct Step {
        const char* currency;
        int sign;
        Decimal amount;
        QString entry;
    };
    const std::tuple<Decimal, Decimal, std::vector<Step>, Texts> cases[]{
        {1000,
         2000,
         {{"美元", 1, 1000, {}}, {"人民币", 1, 1000, {}}},
         {"存|1,000.00|3,000.00", "存|1,000.00|2,000.00"}},
        {3000,
         2000,
         {{"美元", -1, 1000, {}}, {"人民币", -1, 1000, {}}},
         {"取|-1,000.00|1,000.00", "取|-1,000.00|2,000.00"}},
        {1000,
         3000,
         {{"美元", -1, 1000, "学费"}, {"人民币", 1, 1000, "工资"}},
         {"学费|-1,000.00|2,000.00", "工资|1,000.00|2,000.00"}},
        {1000,
         1000,
         {{"美元", 1, 500, "奖金"}, {"人民币", -1, 500, "房租"}},
         {"奖金|500.00|1,500.00", "房租|-500.00|500.00"}},
        {1000,
         1000,
         {{"人民币", 1, 0.5_d, "利息"}, {"美元", -1, 0.5_d, "手续费"}},
         {"利息|0.50|1,000.50", "手续费|-0.50|999.50"}},
    };
    const Stamp stamp = savings::counterStamp();
    int number = 0;
    for (const auto& [yuan, dollars, steps, lines] : cases) {
        const QString actno = QString::number(++number);
        openAccount(demand(actno), yuan);
        openAccount(demand(actno, "美元"), dollars);
        for (const auto& [currency, sign, amount, entry] : steps) {
            const savings::Movement movement{demand(actno, currency), amount, Day(20030301), entry};
            ASSERT_EQ((sign > 0 ? savings::deposit : savings::withdraw)(sqlca, movement, stamp), std::nullopt);
        }
        const Texts statement = Texts{"开|" + yuan.grouped(2) + '|' + yuan.grouped(2),
                                      "开|" + dollars.grouped(2) + '|' + dollars.grouped(2)}
                                + lines;

        const Driver sheet = open("w_hqmx");
        sheet.pick("ddlb_1", bank);
        sheet.type("ddlb_2", actno);
        sheet.click("cb_1");
        EXPECT_EQ(sheet.rows({"zy", "txamt", "avbal"}), statement) << "case " << number;
        sheet.close();
        open("w_hqmx2", {actno, bank});
        EXPECT_EQ(window("w_hqmx2").rows({"zy", "txamt", "avbal"}), statement) << "case " << number;
        window("w_hqmx2").close();
    }
}

TEST_F(SavingsWindows, SummariesGroupBanksAndCurrenciesWithoutTheBlanksAtTheirEnds)
{
    for (const char* number : {"1", "2", "3", "4"})
        openAccount(demand(number, "美元"), 10);
    sql("update pbmr set obank = obank || ' ', bi = ' ' || bi where actno = '2'");
    sql("update pbmr set bi = bi || ' ' where actno = '3'");
    sql("update pbmr set obank = ' ' || obank where actno = '4'");
    const Driver w = open("w_cxtj");
    w.pick("plb_1", "活期报表");
    EXPECT_EQ(w.rows({"obank", "bi", "accounts", "avbal"}), Texts{"工商银行|美元|4|40.00"});
    EXPECT_EQ(w.grid().model().totals().size(), 1);
    w.pick("plb_1", "活期存款统计");
    EXPECT_EQ(w.grid().findChildren<QChartView*>().size(), 1);
}

TEST_F(SavingsWindows, SummariesKeepCurrenciesApartAndLeaveClosedAccountsOut)
{
    for (const char* number : {"1", "2", "3"})
        openAccount(fixedTerm(number), 100.01_d);
    sql("update zzmr set actcls = '清户', clsdate = '20030102' where actno = '3'");
    openAccount(demand("1"), 5);
    openAccount(demand("1", "美元"), 7);

    const Driver w = open("w_cxtj");
    EXPECT_EQ(w.rows({"obank", "avbal"}), Texts{"工商银行|200.02"});
    for (const QString& summary : w.entries("plb_1")) {
        w.pick("plb_1", summary);
        EXPECT_EQ(w.grid().title(), summary);
    }
    EXPECT_EQ(w.rows({"bi", "accounts", "avbal"}), Texts({"人民币|1|5.00", "美元|1|7.00"}));

    // Yuan and dollars share no axis: each currency has bars, or a pie, of its own.
    w.pick("plb_1", "活期存款统计");
    Texts axes;
    for (const QChartView* chart : w.grid().findChildren<QChartView*>()) {
        EXPECT_EQ(chart->chart()->series().size(), 1);
        for (const QAbstractSeries* series : chart->chart()->series())
            EXPECT_EQ(static_cast<const QAbstractBarSeries*>(series)->count(), 1);
        for (const QAbstractAxis* axis : chart->chart()->axes())
            if (qobject_cast<const QValueAxis*>(axis))
                axes << axis->titleText();
    }
    EXPECT_EQ(axes, Texts({"余额 (人民币)", "余额 (美元)"}));
    w.pick("plb_1", "活期存款百分比");
    const QList<QChartView*> pies = w.grid().findChildren<QChartView*>();
    ASSERT_EQ(pies.size(), 2);
    for (const QChartView* chart : pies)
        EXPECT_EQ(chart->chart()->series().size(), 1);

    const Driver accounts = open("w_zhzd");
    accounts.pick("plb_1", "整存整取");
    EXPECT_EQ(accounts.rows({"actno", "clsdate"}), Texts({"1|", "2|", "3|20030102"}));
    accounts.doubleClickRow(0);
    EXPECT_FALSE(isOpen("w_hqmx2"));
}

TEST_F(SavingsWindows, EveryListOfAccountsSortsAnAmountWithinItsCurrency)
{
    const Texts currencies{"人民币", "美元", "欧元", "日元", "港币", "英镑"};
    const std::pair<QString, QString> lists[]{{"w_zhzd", "活期"},     {"w_zhzd", "整存整取"},
                                              {"w_fzn", "活期"},      {"w_fzn", "整存整取"},
                                              {"w_cxtj", "活期报表"}, {"w_cxtj", "整存整取报表"}};
    for (int kinds = 1; kinds <= int(currencies.size()); ++kinds) {
        SCOPED_TRACE(kinds);
        sql("delete from pbmr");
        sql("delete from zzmr");
        for (int item = 1; item <= 24; ++item) {
            const auto amount = [&](int factor) { return Value(Decimal(item * factor % 101 * 1000 + item)); };
            std::vector<std::pair<QString, Value>> account{{"obank", item % 3 ? bank : "建设银行"},
                                                           {"actno", QString::number(item)},
                                                           {"bi", currencies[item % kinds]},
                                                           {"avbal", amount(37)},
                                                           {"actcls", item % 5 ? "正常" : "清户"},
                                                           {"clslx", amount(41)},
                                                           {"lxtax", amount(43)}};
            account.insert(account.end(), {{"lockamt", amount(47)}, {"dinum", item * 53 % 101}});
            put("pbmr", account);
            account.resize(account.size() - 2);
            account.insert(account.end(), {{"bztx", amount(59)}, {"rate", Value(Decimal(item * 61 % 101))}});
            put("zzmr", account);
        }
        for (const auto& [window, entry] : lists) {
            SCOPED_TRACE((window + " " + entry).toStdString());
            const Driver w = open(window);
            w.pick(window == "w_fzn" ? "ddlb_1" : "plb_1", entry);
            // As retrieved, and in the totals, the currencies come in their one order.
            const auto inOrder = [](const Texts& units) { return std::ranges::is_sorted(units, currencies::less); };
            if (window == "w_cxtj") {
                const Texts units = w.rows({"bi"});
                EXPECT_TRUE(inOrder(units)) << units.join(u' ').toStdString();
                Texts totalled;
                for (const QStringList& line : w.grid().model().totals())
                    totalled << line.at(w.grid().definition().indexOf("bi"));
                EXPECT_TRUE(inOrder(totalled)) << totalled.join(u' ').toStdString();
            }
            for (const GridColumn& column : w.grid().definition().columns) {
                const std::string name = column.name.toStdString();
                // A rate or a count is no amount of a currency: it sorts across them. Every other number is one.
                if (column.isNumber() && column.name != "rate" && column.name != "accounts") {
                    EXPECT_EQ(w.amountSortFaults("bi", column.name), Texts()) << name;
                    continue;
                }
                if (!column.isNumber() && column.name != "bi")
                    continue;
                for (const bool ascending : {true, false}) {
                    w.clickHeading(column.name);
                    ASSERT_EQ(w.grid().model().sorting()->order == Qt::AscendingOrder, ascending) << name;
                    Texts shown = w.rows({column.name});
                    if (!ascending)
                        std::ranges::reverse(shown);
                    if (column.name == "bi") {
                        EXPECT_TRUE(inOrder(shown)) << shown.join(u' ').toStdString();
                    } else {
                        std::vector<std::optional<Decimal>> numbers;
                        for (QString number : shown)
                            numbers.push_back(Decimal::parse(number.remove(u',')));
                        EXPECT_TRUE(std::ranges::is_sorted(numbers)) << name;
                    }
                }
            }
            w.close();
        }
    }
}

TEST_F(SavingsWindows, TheListOfSummariesDrawsItsPicturesInOneSize)
{
    for (const char* window : {"w_cxtj", "w_huizong", "w_zqtj"}) {
        const auto* plb_1 = open(window)->control<QListWidget>("plb_1");
        std::set<std::set<int>> sizes;
        for (int entry = 0; entry < plb_1->count(); ++entry) {
            std::set<int> widths;
            for (const QSize& size : plb_1->item(entry)->icon().availableSizes())
                widths.insert(size.width());
            sizes.insert(widths);
        }
        EXPECT_EQ(sizes.size(), 1) << window;
        EXPECT_FALSE(sizes.begin()->empty()) << window << ": no pictures at all";
    }
}

TEST_F(SavingsWindows, TheChartsOfEveryCurrencyAnswerAtOnce)
{
    static const Texts currencies{"人民币", "美元", "港币", "日元", "欧元", "英镑"};
    const QLocale before;
    Driver w = open("w_cxtj");
    for (qsizetype count = 1; count <= currencies.size(); ++count) {
        const QString currency = currencies[count - 1];
        for (const char* bank : {"中国工商银行北京西城区金融街支行", "招商银行北京分行营业部", "中行"})
            openAccount({savings::Kind::Demand, bank, QString::number(count), currency}, 1000 * count + 0.01_d);
        for (const char* locale : {"C", "zh_CN"}) {
            QLocale::setDefault(QLocale(locale));
            for (const QSize size : {QSize(1100, 640), QSize(683, 384)}) {
                w->resize(size);
                const PlotWatch watch;
                w.pick("plb_1", "活期存款统计");
                EXPECT_LE(watch.most(), 3) << count << " currencies, " << locale << ", " << size.width();
                EXPECT_EQ(w.grid().findChildren<QChartView*>().size(), count);
            }
        }
    }
    QLocale::setDefault(before);
}

/// Money in a demand deposit: whole yuan, negative where drawn, from its value date on.
struct Held {
    qint64 yuan;
    Day from;
};

/// The interest at 0.35 % on what is held from each value date up to `to`, both counted where `to` is a run's day,
/// only the first where it is a closing's.
Decimal interestHeld(const std::vector<Held>& money, Day to, bool isRun)
{
    qint64 yuanDays = 0;
    for (const Held& held : money)
        yuanDays += held.yuan * std::max(0, f_cxday(held.from, to) + (isRun ? 1 : 0));
    return std::max(Decimal(0), (Decimal(yuanDays) * 0.35_d / 100 / 360).rounded(2));
}

TEST_F(SavingsWindows, InterestFollowsTheSettlementDayWhereverAndWheneverItIsMoved)
{
    // How the day is set: in 选项, or in kavo.ini by hand and found at the next start.
    enum class Way { Options, ByHand };
    struct Move {
        const char* name;
        std::vector<std::pair<const char*, Way>> days;
    };
    const Move moves[]{
        {"later", {{"0710", Way::Options}}},
        {"earlier", {{"0601", Way::Options}}},
        {"back", {{"0710", Way::Options}, {"0630", Way::ByHand}}},
        {"to 1231", {{"1231", Way::ByHand}}},
        {"twice", {{"0710", Way::Options}, {"0720", Way::Options}}},
    };
    const auto setDay = [&](const char* day, Way way) {
        if (way == Way::ByHand) {
            ASSERT_TRUE(settings::settlementDay.write(day));
            ASSERT_TRUE(restart());
            EXPECT_EQ(boxes(), Texts());
            return;
        }
        const Driver options = open("w_option");
        options.type("sle_pbjx", day);
        EXPECT_EQ(save(options), Texts()) << day;
    };

    for (const Move& move : moves) {
        for (const bool isAfterRun : {false, true}) {
            const std::string label = std::string(move.name) + (isAfterRun ? " after the run" : " before the run");
            for (const char* table : {"pbmr", "pbhtr", "pbjxr", "pbqxr", "pbjxd"})
                sql(QString("delete from ") + table);
            settings::settlementDay.write("0630");
            // Last year's run, and this year's where the day is moved after it
            setClock("2024-06-30");
            openAccount(demand("0"), 1, Day(20240101));
            ASSERT_EQ(settle(), Texts{"活期结息: E02301"}) << label;
            if (isAfterRun) {
                setClock("2025-06-30");
                ASSERT_EQ(settle(), Texts{"活期结息: E02301"}) << label;
            }
            const int year = isAfterRun ? 2026 : 2025;
            const Day posted(year, 5, 20);
            const Day moved(year, 5, 25);
            const QString newDay = move.days.back().first;
            const Day run(year, newDay.left(2).toInt(), newDay.right(2).toInt());

            // Value dates from the day of posting to each side of the old day and the new one
            std::vector<Day> valueDates{posted};
            for (const Day day : {Day(year, 6, 30), run})
                for (const int step : {-1, 0, 1})
                    valueDates.push_back(Day(day.toDate().addDays(step)));
            std::ranges::sort(valueDates);
            valueDates.erase(std::unique(valueDates.begin(), valueDates.end()), valueDates.end());

            setClock(posted.toDate().toString(Qt::ISODate));
            std::map<QString, std::vector<Held>> held;
            for (const Day valueDate : valueDates) {
                const QString date = valueDate.text();
                const Driver opening = filledOpening("活期");
                opening.fill({{"sle_13", "开" + date}, {"sle_6", "1000"}, {"em_1", posted.text()}, {"em_2", date}});
                EXPECT_EQ(save(opening), Texts{"活期开户: E02090"}) << label;
                opening.close();
                held["开" + date] = {{1000, valueDate}};

                for (const auto& [window, what, sign] :
                     {std::tuple{"w_xc", "存", 1}, std::tuple{"w_zq", "取", -1}, std::tuple{"", "清", 0}}) {
                    const QString number = what + date;
                    openAccount(demand(number), 10000, posted);
                    held[number] = {{10000, posted}};
                    if (sign == 0)
                        continue;
                    const Driver w = openOn(window, number);
                    w.fill({{"em_1", date}, {"em_2", "1000"}});
                    EXPECT_EQ(save(w).value(0).right(6), "E02200") << window << " " << label;
                    w.close();
                    held[number].push_back({1000 * sign, valueDate});
                }
            }

            // The day is moved after the postings, and before its own day comes.
            setClock(moved.toDate().toString(Qt::ISODate));
            for (const auto& [day, way] : move.days)
                setDay(day, way);

            // Each closing on its day, paid for the days before it
            for (const Day closing : valueDates) {
                if (closing < moved || closing > run)
                    continue;
                const QString number = "清" + closing.text();
                const std::string closed = label + " closed " + closing.text().toStdString();
                setClock(closing.toDate().toString(Qt::ISODate));
                const Driver w = openOn("w_qh", number);
                w.fill({{"em_1", closing.text()}, {"sle_3", "0"}});
                EXPECT_EQ(save(w), Texts{"活期清户: E02200"}) << closed;
                EXPECT_EQ(w.text("em_5"), interestHeld(held[number], closing, false).fixed()) << closed;
                w.close();
                held.erase(number);
            }

            // This year's run and the next
            setClock(run.toDate().toString(Qt::ISODate));
            ASSERT_EQ(settle(), Texts{"活期结息: E02301"}) << label;
            const Day nextRun(year + 1, run.month(), run.day());
            setClock(nextRun.toDate().toString(Qt::ISODate));
            ASSERT_EQ(settle(), Texts{"活期结息: E02301"}) << label;
            for (const auto& [number, money] : held) {
                const std::string account = number.toStdString() + " " + label;
                const Texts paid =
                    stored("select txamt from pbhtr where actno = ? and zy = '结息' order by rowid", {number});
                ASSERT_EQ(paid.size(), 2) << account;
                EXPECT_EQ(paid[0], interestHeld(money, run, true).fixed()) << account;

                // The next year holds the balance from the day after the run, and what came later from its day.
                std::vector<Held> next;
                qint64 later = 0;
                for (const Held& item : money) {
                    if (item.from > run) {
                        next.push_back(item);
                        later += item.yuan;
                    }
                }
                const Decimal balanceAtRun =
                    std::accumulate(money.begin(), money.end(), *Decimal::parse(paid[0]),
                                    [](const Decimal& sum, const Held& item) { return sum + item.yuan; });
                next.push_back({balanceAtRun.truncated().toInteger() - later, Day(run.toDate().addDays(1))});
                EXPECT_EQ(paid[1], interestHeld(next, nextRun, true).fixed()) << "the year after, " << account;
            }
        }
    }
}

TEST_F(SavingsWindows, TheFiguresOfADayMovedWhileMoneyIsCounted)
{
    // At 0.35 %, tax 0: each case posts on its days, then moves the day, then pays by a run or a closing.
    struct Case {
        const char* name;
        std::function<void()> post;
        const char* moveOn;
        std::vector<const char*> days;
        const char* paidOn;
        bool isClosing;
        const char* paid;
    };
    const auto opens = [&](const char* number, const char* amount, const char* opened, const char* valued) {
        setClock(Day::parse(QString(opened))->toDate().toString(Qt::ISODate));
        const Driver w = filledOpening("活期");
        w.fill({{"sle_13", number}, {"sle_6", amount}, {"em_1", opened}, {"em_2", valued}});
        EXPECT_EQ(save(w), Texts{"活期开户: E02090"}) << number;
        w.close();
    };
    const auto pays = [&](const char* number, const char* amount, const char* on, const char* valued) {
        setClock(Day::parse(QString(on))->toDate().toString(Qt::ISODate));
        const Driver w = openOn("w_xc", number);
        w.fill({{"em_1", valued}, {"em_2", amount}});
        EXPECT_EQ(save(w), Texts{"活期续存: E02200"}) << number;
        w.close();
    };
    const Case cases[]{
        {"valued past the old day, the day later",
         [&] { opens("1", "1000", "20250601", "20250601"), pays("1", "100000", "20250620", "20250705"); },
         "20250625",
         {"0710"},
         "20250710",
         false,
         "6.22"},
        {"the same closed before the new day",
         [&] { opens("1", "1000", "20250601", "20250601"), pays("1", "100000", "20250620", "20250705"); },
         "20250625",
         {"0710"},
         "20250708",
         true,
         "3.28"},
        {"valued past the new day too",
         [&] { opens("1", "10000", "20250601", "20250601"), pays("1", "10000", "20250620", "20250720"); },
         "20250625",
         {"0710"},
         "20250710",
         false,
         "3.89"},
        {"valued before a day set later, which is set back",
         [&] { opens("1", "1000", "20250601", "20250601"), pays("1", "100000", "20250620", "20250705"); },
         "20250601",
         {"0710", "0630"},
         "20250630",
         false,
         "0.29"},
        {"opened after the run, the day later in the year after",
         [&] { opens("1", "10000", "20250701", "20250701"); },
         "20260601",
         {"0710"},
         "20260705",
         true,
         "35.39"},
    };
    // A day moved earlier after a run, that day of the coming year, is among the table of moves.
    for (const Case& example : cases) {
        for (const char* table : {"pbmr", "pbhtr", "pbjxr", "pbqxr", "pbjxd"})
            sql(QString("delete from ") + table);
        settings::settlementDay.write("0630");
        if (QString(example.name).startsWith("opened after the run")) {
            setClock("2025-06-30");
            openAccount(demand("0"), 1, Day(20250101));
            ASSERT_EQ(settle(), Texts{"活期结息: E02301"});
        }
        example.post();
        setClock(Day::parse(QString(example.moveOn))->toDate().toString(Qt::ISODate));
        for (const char* day : example.days) {
            const Driver options = open("w_option");
            options.type("sle_pbjx", day);
            EXPECT_EQ(save(options), Texts()) << example.name;
        }
        setClock(Day::parse(QString(example.paidOn))->toDate().toString(Qt::ISODate));
        if (example.isClosing) {
            const Driver w = openOn("w_qh", "1");
            w.fill({{"em_1", example.paidOn}, {"sle_3", "0"}});
            EXPECT_EQ(save(w), Texts{"活期清户: E02200"}) << example.name;
            EXPECT_EQ(w.text("em_5"), example.paid) << example.name;
            w.close();
        } else {
            ASSERT_EQ(settle(), Texts{"活期结息: E02301"}) << example.name;
            EXPECT_EQ(stored("select txamt from pbhtr where actno = '1' and zy = '结息'"), Texts{example.paid})
                << example.name;
        }
    }
}

TEST_F(SavingsWindows, AClosingDatedBeforeMoneyIsValuedIsRefusedWithThatDayBeforeTheRunAndAfterIt)
{
    const auto closes = [&](const char* day) {
        const Driver w = openOn("w_qh", "1");
        w.fill({{"em_1", day}, {"sle_3", "0"}});
        w.click("cb_1");
        const std::vector<Box> shown = takeBoxes();
        w.close();
        return shown.empty() ? QString() : shown[0].title + ": " + shown[0].text;
    };
    const QString refused =
        "错误: [E02011] 支取或清户日期不能早于起息日。\n\n账户中有 %1 起息的款项，清户日期不能早于这一天。";
    setClock("2025-06-01");
    openAccount(demand("1"), 100000, Day(20250601));
    setClock("2025-06-20");
    for (const auto& [valued, amount] : {std::pair{"20250731", "100000"}, {"20250621", "10"}}) {
        const Driver w = openOn("w_xc", "1");
        w.fill({{"em_1", valued}, {"em_2", amount}});
        ASSERT_EQ(save(w), Texts{"活期续存: E02200"});
    }
    const Texts before = books();
    EXPECT_EQ(closes("20250705"), refused.arg("20250731")) << "before the run";
    setClock("2025-06-30");
    ASSERT_EQ(settle(), Texts{"活期结息: E02301"});
    EXPECT_EQ(stored("select txamt from pbhtr where zy = '结息'"), Texts{"29.17"});
    const Texts settled = books();
    setClock("2025-07-05");
    EXPECT_EQ(closes("20250705"), refused.arg("20250731")) << "after the run";
    EXPECT_EQ(books(), settled);
    EXPECT_EQ(savings::close(sqlca, demand("1"), Day(20250730), {.principal = 200010}, savings::counterStamp()),
              savings::Failure::ValuedLater);

    setClock("2025-07-31");
    EXPECT_EQ(closes("20250731"), "活期清户: 业务办理成功。");
    // 100,039 yuan from 0701 to 0730, the 31st counting as the 30th
    EXPECT_EQ(stored("select clslx from pbmr"), Texts{"28.21"});
}

TEST_F(SavingsWindows, TheLastRunIsTheOneKeptAlsoWhereItSettledNothing)
{
    setClock("2024-06-30");
    openAccount(demand("1"), 1000, Day(20240101));
    ASSERT_EQ(settle(), Texts{"活期结息: E02301"});
    setClock("2024-07-01");
    const Driver w = openOn("w_qh", "1");
    w.fill({{"em_1", "20240701"}, {"sle_3", "0"}});
    ASSERT_EQ(save(w), Texts{"活期清户: E02200"});
    w.close();
    setClock("2025-06-30");
    ASSERT_EQ(settle(), Texts{"活期结息: E02301"});
    choose("m_cuxu/m_tesu/m_jiexi");
    EXPECT_EQ(save(window("w_jiexi")), Texts{"活期结息: 上次结息已于 20250630 完成，一年之内不能再次结息。"});
    window("w_jiexi").close();

    // Valued before this run, opened after it: its days up to the run come with the next year.
    setClock("2025-07-01");
    const Driver opening = filledOpening("活期");
    opening.fill({{"sle_13", "2"}, {"sle_6", "1000"}, {"em_1", "20250601"}, {"em_2", "20250601"}});
    EXPECT_EQ(save(opening), Texts{"活期开户: E02090"});
    EXPECT_EQ(product("2"), 1000 * 389);
}

TEST_F(SavingsWindows, ThePreviewTheReminderAndTheClosingTaxAtTheRateSet)
{
    const Driver options = open("w_option");
    options.type("sle_lxsl", "12.5");
    options.click("cb_1");
    EXPECT_EQ(boxes(), Texts{"选项: “利息税率(%)”应为0到100之间的整数，不带小数。"});
    options.type("sle_lxsl", "12");
    EXPECT_EQ(save(options), Texts());

    setClock("2024-05-20");
    const Driver opening = filledOpening("整存整取");
    opening.fill({{"sle_6", "10000"}, {"em_1", "20240520"}, {"em_2", "20240520"}});
    opening.pick("ddlb_7", "12");
    opening.type("sle_8", "2.00");
    opening.click("cb_3");
    EXPECT_EQ(opening.texts({"sle_10", "sle_11", "sle_12"}), "12|24.00|10176.00");
    EXPECT_EQ(save(opening).first(), "整存整取开户: E02090");
    EXPECT_THAT(stored("select txt from bwlmx").value(0).toStdString(), testing::EndsWith("税后本息合计:10176.00"));
    opening.close();

    setClock("2025-05-20");
    const Driver closing = openOn("w_qh", "A#1", "整存整取");
    closing.type("em_1", "20250520");
    EXPECT_EQ(save(closing), Texts{"清户: E02200"});
    EXPECT_EQ(closing.texts({"sle_3", "em_7", "em_8"}), "12|24.00|10,176.00");
}

} // namespace

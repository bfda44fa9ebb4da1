#include "functions/settings.h"
#include "runtime/shell/fields.h"
#include "tests/support/fixture.h"
#include "tests/support/plot_watch.h"
#include "windows/debts/loans.h"

#include <QPushButton>

namespace {

class Debts : public Fixture {
protected:
    /// 1,000.00 with 50.00 of interest.
    static void lend(const QString& number, const QString& debtor = "张三", const QString& currency = "人民币")
    {
        const debts::Debt debt{number, debtor, "我", currency, 1000, 50, 5, Day(20030101), 12, Day(20040101)};
        ASSERT_EQ(debts::open(sqlca, debt, Stamp::now()), std::nullopt);
    }

    static Driver filledOpening()
    {
        const Driver w = open("w_zwkh");
        w.fill({{"ddlb_1", "张三"}, {"ddlb_2", "我"}, {"em_2", "10000"}, {"em_3", "5.31"}, {"sle_3", "借条7"}});
        return w;
    }

    static Texts books() { return stored("select * from zqmr") + stored("select * from zqhtr"); }

    /// Fails the insertion of one kind of movement only.
    static void failMovement(const QString& kind)
    {
        sql("create temp trigger fail_movement before insert on zqhtr when new.zy = '" + kind
            + "' begin select raise(abort, 'the write failed'); end");
    }

    using Faults = std::vector<std::pair<std::function<void()>, QString>>;
    void expectEachFaultChangesNothing(const Driver& w, const Faults& faults)
    {
        const Texts before = books();
        for (const auto& [fault, message] : faults) {
            fault();
            w.click("cb_1");
            heal();
            EXPECT_EQ(boxes(), Texts{message});
            EXPECT_EQ(books(), before) << message.toStdString();
        }
    }
};

TEST_F(Debts, SavingByKeyFromTheRateFieldStoresTheInterest)
{
    const Driver w = filledOpening();
    w.type("em_3", "6");
    // As its key does, this presses the button without giving it the focus.
    w->control<QPushButton>("cb_1")->click();
    EXPECT_EQ(stored("select rete, ydlx from zqmr"), Texts{"6.00|150.00"});
}

TEST_F(Debts, TheNumberPartiesAndCurrencyOfADebtAreStoredWithoutTheBlanksAtTheirEdges)
{
    const Driver w = open("w_zwkh");
    w.fill({{"sle_1", " Z 1 "},
            {"ddlb_1", "王建国 "},
            {"ddlb_2", " 我"},
            {"ddlb_3", "美元 "},
            {"em_2", "10000"},
            {"em_3", "5.31"},
            {"sle_3", " 借条 7 "}});
    w.click("cb_1");
    takeBoxes();
    // Inner blanks stay, and so does every text that nothing is found or totalled by.
    EXPECT_EQ(stored("select actno, juser, zqr, bi, docnum from zqmr"), Texts{"Z 1|王建国|我|美元| 借条 7 "});
}

TEST_F(Debts, OpeningWritesTheAccountItsMovementsAndAReminder)
{
    settings::branch.write("01");
    const Driver w = filledOpening();
    EXPECT_EQ(w.text("em_4"), "132.75");
    w.click("cb_1");
    EXPECT_EQ(boxes(), Texts({"债务开户: E02090", "备忘录: 加入备忘录成功。\n\n系统将会在到期前 30 天提醒!"}));
    EXPECT_EQ(books(), Texts({"20030520-0001|20030520|张三|人民币|10000.00|5.31|我|3|132.75|未还|00000000|0.00|0.00|"
                              "借条7|01||管理员|20030820",
                              "20030520-0001|20030520|100000|张三|开本|10000.00|10000.00|01||管理员",
                              "20030520-0001|20030520|100000|张三|开息|132.75|10132.75|01||管理员"}));
    EXPECT_EQ(stored("select * from bwlmx"),
              Texts{"2003-05-20 10:00:00|2003-08-20|30|"
                    "张三 向 我 借款 人民币:10000.00,约定 20030820 归还!到期本息合计:10132.75"});

    w.click("cb_1");
    EXPECT_EQ(boxes(), Texts{"开户: E00100"}) << "the form is emptied for the next debt";
}

TEST_F(Debts, OpeningRefusesWhatIsMissingNegativeOrTaken)
{
    lend("A");
    const std::pair<Typing, QString> cases[]{
        {{{"sle_1", " "}}, "开户: E00100"},      {{{"em_1", "00000000"}}, "开户: E00100"},
        {{{"em_2", ""}}, "开户: E00100"},        {{{"em_2", "-1"}}, "开户: E00100"},
        {{{"em_4", "-0.01"}}, "开户: E00100"},   {{{"em_4", "-"}}, "错误: E00100"},
        {{{"ddlb_4", "半年"}}, "开户: E00100"},  {{{"sle_4", "三十"}}, "开户: E00100"},
        {{{"sle_4", "-7"}}, "开户: E00100"},     {{{"em_1", "2003052"}}, "错误: E00100"},
        {{{"em_5", "2003082"}}, "错误: E00100"}, {{{"sle_1", "A"}}, "开户: E03101"},
        {{{"ddlb_2", "张三"}}, "错误: E03111"},
    };
    for (const auto& [typing, message] : cases) {
        const Driver w = filledOpening();
        w.fill(typing);
        w.click("cb_1");
        EXPECT_EQ(boxes(), Texts{message}) << typing[0].first.toStdString();
        w.close();
    }
    EXPECT_EQ(books().size(), 3);
}

TEST_F(Debts, AReminderTakesTheMonthsLastDayAndItsFailureLeavesTheDebt)
{
    const Driver w = filledOpening();
    w.type("em_1", "20030131");
    w.pick("ddlb_4", "01");
    EXPECT_EQ(w.text("em_5") + w.text("st_12") + w.text("em_4"), "20030231(一个月)132.75");
    w.click("cb_1");
    EXPECT_EQ(stored("select iedate, tdate from zqmr, bwlmx"), Texts{"20030231|2003-02-28"});

    takeBoxes();
    filledOpening().fill({{"sle_1", "B"}, {"em_5", "00000000"}});
    w.click("cb_1");
    EXPECT_EQ(boxes(), Texts({"债务开户: E02090", "备忘录: E02191"}));
    EXPECT_EQ(stored("select count(*) from zqmr") + stored("select count(*) from bwlmx"), Texts({"2", "1"}));
}

TEST_F(Debts, ARepaymentLowersWhatIsOwedAndSetsTheState)
{
    const std::tuple<QString, QString, QString, Texts> cases[]{
        {"300", "20", "700.00|30.00|未还清|300.00|20.00", {"还本|300.00|750.00", "还息|20.00|730.00"}},
        {"1000", "", "0.00|50.00|欠息本清|1000.00|0.00", {"还本|1000.00|50.00", "还息|0.00|50.00"}},
        {"299.995", "50", "700.00|0.00|欠本息清|300.00|50.00", {"还本|300.00|750.00", "还息|50.00|700.00"}},
        {"0", "0", "1000.00|50.00|未还清|0.00|0.00", {"还本|0.00|1050.00", "还息|0.00|1050.00"}},
        {"1000", "50", "0.00|0.00|还清|1000.00|50.00", {"还本|1000.00|50.00", "还息|50.00|0.00"}},
    };
    for (const auto& [principal, interest, account, movements] : cases) {
        const QString number = ' ' + principal + '+' + interest + ' ';
        lend(number);
        const Driver w = open("w_hk");
        w.pick("ddlb_1", number);
        w.fill({{"em_7", "20030601"}, {"em_4", principal}, {"em_5", interest}});
        w.click("cb_1");
        w.click("cb_1");
        EXPECT_EQ(boxes(), Texts({"还款: E03120", "还款: E00100"}));
        EXPECT_EQ(stored("select avbal, ydlx, hkflg, hdbj, hklx from zqmr where actno = ?", {number}), Texts{account});
        EXPECT_EQ(stored("select zy, txamt, avbal from zqhtr where actno = ? and jdate = '20030601'", {number}),
                  movements);
        w.close();
    }
    EXPECT_EQ(open("w_hk").entries("ddlb_1").size(), 4) << "the debt that is paid off is no longer offered";
}

TEST_F(Debts, ARepaymentIsRefusedUnlessItFitsTheDebtShown)
{
    lend("A");
    lend("B");
    const Texts before = books();
    const Driver w = open("w_hk");
    const std::pair<Typing, QString> cases[]{
        {{{"em_4", "1000.01"}}, "E03131"}, {{{"em_5", "50.01"}}, "E03132"}, {{{"em_4", ""}, {"em_5", ""}}, "E00100"},
        {{{"em_5", "-1"}}, "E00100"},      {{{"ddlb_1", "B"}}, "E00100"},   {{{"em_7", "00000000"}}, "E00100"},
    };
    for (const auto& [typing, code] : cases) {
        w.pick("ddlb_1", "A");
        w.fill(typing);
        w.click("cb_1");
        EXPECT_EQ(boxes(), Texts{"还款: " + code}) << typing[0].first.toStdString();
    }
    // A half-typed day, and a text that is no number, as in every window.
    for (const auto& [field, typed] :
         {std::pair("em_4", "."), {"em_5", "1,5"}, {"em_5", "0,720"}, {"em_7", "2003060"}}) {
        w.pick("ddlb_1", "A");
        w.type(field, typed);
        w.click("cb_1");
        EXPECT_EQ(boxes(), Texts{"错误: E00100"}) << typed;
        EXPECT_EQ(w.focused(), field);
    }
    EXPECT_EQ(books(), before);
}

TEST_F(Debts, NewTermsChangeMaturityAndInterestOnly)
{
    lend("A");
    const Driver w = open("w_updqx");
    w.click("cb_1");
    w.pick("ddlb_1", "A");
    w.fill({{"em_4", "20050101"}, {"em_5", "-1"}});
    w.click("cb_1");
    w.type("em_5", "20");
    w.click("cb_1");
    w.click("cb_1");
    EXPECT_EQ(boxes(), Texts({"延期/变更利息: E00100", "延期/变更利息: E00100", "延期/变更利息: E03120",
                              "延期/变更利息: E00100"}));
    w.pick("ddlb_1", "A");
    w.fill({{"em_4", "2005010"}, {"em_5", "30"}});
    w.click("cb_1");
    EXPECT_EQ(boxes(), Texts{"错误: E00100"});
    EXPECT_EQ(w.focused(), "em_4");
    EXPECT_EQ(stored("select avbal, ydlx, iedate, jkqx, hkflg from zqmr"), Texts{"1000.00|20.00|20050101|12|未还"});
    EXPECT_EQ(stored("select jdate, zy, txamt, avbal from zqhtr where rowid > 2"),
              Texts{"20030520|调息|-30.00|1020.00"});
}

TEST_F(Debts, TheFormsShowALongPartyWholeFromItsBeginning)
{
    const QString bank = "中国建设银行北京海淀区中关村支行";
    const debts::Debt debt{"A", "王建国", bank, "人民币", 1000, 50, 5, Day(20030101), 12, Day(20040101)};
    ASSERT_EQ(debts::open(sqlca, debt, Stamp::now()), std::nullopt);
    const QString twenty(nameCharacters, u'银');

    for (const char* window : {"w_hk", "w_updqx"}) {
        const Driver w = open(window);
        w.pick("ddlb_1", "A");
        for (const char* party : {"sle_1", "sle_2"}) {
            EXPECT_TRUE(w.showsWhole(party)) << window << " " << party;
            EXPECT_TRUE(w.hasRoomFor(party, twenty)) << window << " " << party;
        }
        w.close();
    }

    const Driver opening = open("w_zwkh");
    opening.fill({{"ddlb_1", "王建国"}, {"ddlb_2", bank}, {"em_2", "10"}});
    for (const char* party : {"ddlb_1", "ddlb_2"}) {
        EXPECT_TRUE(opening.showsWhole(party)) << party;
        EXPECT_TRUE(opening.hasRoomFor(party, twenty)) << party;
    }
}

TEST_F(Debts, APostingIsStoredWholeOrNotAtAll)
{
    const Driver opening = filledOpening();
    expectEachFaultChangesNothing(opening, {{[] { failWrites("zqmr", "insert"); }, "债务主档: E03091"},
                                            {[] { failMovement("开本"); }, "债务开户: E03091"},
                                            {[] { failMovement("开息"); }, "债务明细: E02091"},
                                            {failCommits, "债务明细: E02091"}});
    opening.close();

    lend("A");
    const Driver repayment = open("w_hk");
    repayment.pick("ddlb_1", "A");
    expectEachFaultChangesNothing(repayment, {{[] { failWrites("zqmr", "update"); }, "还款: E03121"},
                                              {[] { failMovement("还本"); }, "还本: E03121"},
                                              {[] { failMovement("还息"); }, "还款: E03121"},
                                              {failCommits, "还款: E03121"}});
    repayment.close();

    const Driver terms = open("w_updqx");
    terms.pick("ddlb_1", "A");
    terms.type("em_5", "80");
    expectEachFaultChangesNothing(terms, {{[] { failWrites("zqmr", "update"); }, "延期/变更利息: E03121"},
                                          {[] { failMovement("调息"); }, "延期/变更利息: E03121"},
                                          {failCommits, "延期/变更利息: E03121"}});
    sql("delete from zqmr");
    expectEachFaultChangesNothing(terms, {{[] {}, "延期/变更利息: E03121"}});
}

TEST_F(Debts, TheRegisterFindsDebtsAndOpensTheirStatements)
{
    lend("A#1");
    lend(" B ", "李四");
    const Driver w = open("w_zqmr");
    // A number stored with blanks at its edges is offered, and found, without them.
    EXPECT_EQ(w.entries("ddlb_1"), Texts({"20030101", "A#1", "B", "李四", "张三"}));
    w.doubleClickRow(0);
    w.type("ddlb_1", " 李 ");
    w.click("cb_1");
    EXPECT_EQ(w.rows({"actno", "avbal"}), Texts{" B |1,000.00"});
    EXPECT_EQ(w.text("ddlb_1"), "");

    w.doubleClickRow(0);
    const Texts movements{"李四|开本|1,000.00", "李四|开息|1,050.00"};
    EXPECT_EQ(window("w_zqhtr2")->windowTitle(), "债务明细 - 账号: B ");
    EXPECT_EQ(window("w_zqhtr2").rows({"juser", "zy", "avbal"}), movements);

    const Driver statement = open("w_zqhtr");
    statement.pick("ddlb_1", "B");
    statement.click("cb_1");
    EXPECT_EQ(statement.rows({"juser", "zy", "avbal"}), movements);
    statement.type("ddlb_1", " A#1 ");
    statement.click("cb_1");
    EXPECT_EQ(statement->windowTitle(), "债务明细 账号:A#1");
}

TEST_F(Debts, StatementsShowARepaymentWithAMinus)
{
    lend("A");
    const std::optional<debts::Debt> debt = debts::find(sqlca, "A");
    ASSERT_EQ(debts::repay(sqlca, *debt, {Day(20030301), 100, 10}, Stamp::now()), std::nullopt);
    ASSERT_EQ(debts::changeTerms(sqlca, *debt, {Day(20040101), 30}, Stamp::now()), std::nullopt);
    const Texts movements{"开本|1,000.00|1,000.00", "开息|50.00|1,050.00", "还本|-100.00|950.00", "还息|-10.00|940.00",
                          "调息|-10.00|930.00"};

    const Driver statement = open("w_zqhtr");
    statement.pick("ddlb_1", "A");
    statement.click("cb_1");
    EXPECT_EQ(statement.rows({"zy", "txamt", "avbal"}), movements);
    open("w_zqmr").doubleClickRow(0);
    EXPECT_EQ(window("w_zqhtr2").rows({"zy", "txamt", "avbal"}), movements);
    EXPECT_EQ(stored("select txamt from zqhtr where zy like '还%'"), Texts({"100.00", "10.00"}));
}

TEST_F(Debts, TheSummariesGoByDebtorAndKeepCurrenciesApart)
{
    lend("A");
    lend("B");
    lend("C", "张三", "美元");
    const Driver w = open("w_zqtj");
    EXPECT_EQ(w.rows({"juser", "bi", "avbal"}), Texts({"张三|人民币|2,000.00", "张三|美元|1,000.00"}));
    w.pick("plb_1", "债权债务笔数");
    EXPECT_EQ(w.rows({"bi", "debts"}), Texts({"人民币|2", "美元|1"}));
    w.pick("plb_1", "债权债务报表");
    EXPECT_EQ(w.grid().model().totals().at(0), Texts({"合计", "人民币", "2", "2,000.00", "100.00", "2,100.00"}));
}

TEST_F(Debts, TheSummariesGroupDebtorsAndCurrenciesWithoutTheBlanksAtTheirEnds)
{
    lend("A", "王建国");
    lend("B", "王建国 ", "美元");
    lend("C", " 王建国", "美元 ");
    lend("D", "王 建国", " 美元");
    const Driver w = open("w_zqtj");
    EXPECT_EQ(w.grid().findChildren<QChartView*>().size(), 2);
    w.pick("plb_1", "债权债务报表");
    EXPECT_EQ(w.rows({"juser", "bi", "debts"}), Texts({"王建国|人民币|1", "王 建国|美元|1", "王建国|美元|2"}));
    Texts totals;
    for (const QStringList& line : w.grid().model().totals())
        totals << line.first() + ' ' + line.at(1) + ' ' + line.at(2);
    EXPECT_EQ(totals, Texts({"合计 人民币 1", "合计 美元 3"}));
}

TEST_F(Debts, TheReportSortedByAnAmountSortsWithinEachCurrency)
{
    const std::tuple<const char*, const char*, const char*, Decimal> debts[]{{"A", "张三", "人民币", 112599.96_d},
                                                                             {"B", "李四", "美元", 2120},
                                                                             {"C", "王五", "人民币", 500},
                                                                             {"D", "赵六", "美元", 90000}};
    for (const auto& [number, debtor, currency, amount] : debts)
        ASSERT_EQ(debts::open(sqlca, {number, debtor, "我", currency, amount, 0, 5, Day(20030101), 12, Day(20040101)},
                              Stamp::now()),
                  std::nullopt);
    const Driver w = open("w_zqtj");
    w.pick("plb_1", "债权债务报表");
    w.clickHeading("avbal");
    EXPECT_EQ(w.rows({"bi", "avbal"}),
              Texts({"人民币|500.00", "人民币|112,599.96", "美元|2,120.00", "美元|90,000.00"}));
    w.clickHeading("avbal");
    EXPECT_EQ(w.rows({"bi", "avbal"}),
              Texts({"人民币|112,599.96", "人民币|500.00", "美元|90,000.00", "美元|2,120.00"}));
}

TEST_F(Debts, TheSummariesOfThreeCurrenciesAnswerAtOnce)
{
    lend("A", "王建国");
    lend("B", "王建国", "港币");
    lend("C", "刘洋", "美元");
    const QLocale before;
    QLocale::setDefault(QLocale("C"));
    {
        const PlotWatch watch;
        const Driver w = open("w_zqtj");
        EXPECT_LE(watch.most(), 3);
        EXPECT_EQ(w.grid().findChildren<QChartView*>().size(), 3);
    }
    const PlotWatch watch;
    window("w_zqtj").pick("plb_1", "债权债务笔数");
    EXPECT_LE(watch.most(), 3);
    QLocale::setDefault(before);
}

TEST_F(Debts, TheRegisterSortsAnAmountWithinEachCurrency)
{
    const Texts currencies{"人民币", "美元", "欧元", "日元", "港币", "英镑"};
    for (int kinds = 1; kinds <= int(currencies.size()); ++kinds) {
        SCOPED_TRACE(kinds);
        sql("delete from zqmr");
        for (int item = 1; item <= 24; ++item) {
            const auto amount = [&](int factor) { return Value(Decimal(item * factor % 101 * 1000 + item)); };
            put("zqmr", {{"actno", QString::number(item)},
                         {"juser", "张三"},
                         {"bi", currencies[item % kinds]},
                         {"avbal", amount(37)},
                         {"ydlx", amount(41)},
                         {"hdbj", amount(43)},
                         {"hklx", amount(47)},
                         {"jkqx", item * 53 % 101}});
        }
        const Driver w = open("w_zqmr");
        for (const char* amount : {"avbal", "ydlx", "hdbj", "hklx"})
            EXPECT_EQ(w.amountSortFaults("bi", amount), Texts());
        // A term is no amount: it sorts across the currencies.
        w.clickHeading("jkqx");
        std::vector<int> terms;
        for (const QString& term : w.rows({"jkqx"}))
            terms.push_back(term.toInt());
        EXPECT_TRUE(std::ranges::is_sorted(terms));
        w.close();
    }
}

} // namespace

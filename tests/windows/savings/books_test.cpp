#include "functions/settings.h"
#include "tests/windows/savings/savings.h"
#include "windows/savings/closing.h"
#include "windows/savings/settlement.h"
#include "windows/savings/status.h"

#include <cstring>
#include <random>
#include <sqlite3.h>

namespace {

using namespace savings;

bool settleAll(int taxPercent = 20)
{
    return !settle(sqlca, taxPercent, [](int, int) {});
}

/// "interest|subsidy|tax|total" at a tax of 20 percent.
QString payout(const Key& key, int day)
{
    const rates::Payout paid = payoutAtClosing(sqlca, *find(sqlca, key), Day(day), 20);
    return Texts{paid.interest.fixed(), paid.subsidy.fixed(), paid.tax.fixed(), paid.total().fixed()}.join(u'|');
}

TEST_F(Savings, AYearOfPostingsAddsUpToTheFen)
{
    const std::vector keys{demand("1"), demand("2"), demand("3")};
    setClock("2002-01-01");
    for (const Key& key : keys)
        openAccount(key, 5000.55_d, Day(20020101));

    std::mt19937 random(7);
    int refused = 0;
    for (QDate date(2002, 1, 1); date.year() == 2002; date = date.addDays(1)) {
        setClock(date.toString(Qt::ISODate));
        const Movement movement{keys[random() % keys.size()], Decimal(1 + random() % 400'000) / 100, Day(date)};
        const auto failure = (random() % 2 ? deposit : withdraw)(sqlca, movement, counterStamp());
        ASSERT_TRUE(!failure || failure == Failure::BalanceTooLow);
        refused += failure.has_value();
        if (date == QDate(2002, 6, 30)) {
            ASSERT_TRUE(settleAll());
        }
    }

    EXPECT_GT(refused, 0);
    EXPECT_EQ(stored("select count(*) from pbhtr"), Texts{QString::number(3 + 365 - refused + 6)});
    for (const Key& key : keys) {
        Decimal balance;
        const Records postings = sqlca.select("select * from pbhtr where actno = ? order by rowid", {key.number});
        for (const Record& posting : postings) {
            const bool draws = posting["zy"].text() == "取" || posting["zy"].text() == "扣税";
            balance += posting["txamt"].money() * (draws ? -1 : 1);
            ASSERT_EQ(posting["avbal"].money(), balance);
        }
        EXPECT_EQ(find(sqlca, key)->balance, balance);
        EXPECT_EQ(find(sqlca, key)->product, postings.back()["dinum"].integer());
    }
}

TEST_F(Savings, AFailedWriteOrCommitLeavesTheBooksAsTheyWere)
{
    openAccount(demand("1"), 1000);
    openAccount(fixedTerm("2"), 1000);
    const Stamp stamp = counterStamp();
    const Day day = stamp.day;
    const auto opens = [&](const Key& key) {
        return !savings::open(
            sqlca, {.key = key, .holder = "李四", .amount = 5, .opened = day, .valueDate = day, .term = "12"}, stamp);
    };

    using Write = std::pair<QString, QString>;
    const Write postingRow{"pbhtr", "insert"};
    const Write demandRow{"pbmr", "update"};
    const std::pair<std::function<bool()>, std::vector<Write>> cases[]{
        {[&] { return opens(demand("3")); }, {{"pbmr", "insert"}, postingRow}},
        {[&] {
             return opens({Kind::FixedTerm, "新银行", "3", "人民币"});
         },
         {{"zzmr", "insert"}, {"info", "insert"}}},
        {[&] {
             return !deposit(sqlca, {demand("1"), 5, day}, stamp);
         },
         {postingRow, demandRow}},
        {[&] {
             return !withdraw(sqlca, {demand("1"), 5, day}, stamp);
         },
         {postingRow, demandRow}},
        {[&] { return settleAll(); }, {postingRow, demandRow}},
        {[&] { return setLock(sqlca, *find(sqlca, demand("3")), 1); }, {demandRow}},
        {[&] { return setState(sqlca, *find(sqlca, demand("3")), "卡临时挂失"); }, {demandRow}},
        {[&] { return !close(sqlca, demand("1"), day, {.principal = 1000}, stamp); }, {postingRow, demandRow}},
        {[&] { return !close(sqlca, fixedTerm("2"), day, {.principal = 1000}, stamp); }, {{"zzmr", "update"}}},
    };
    for (const auto& [posts, writes] : cases) {
        const Texts before = books();
        for (const auto& [table, operation] : writes) {
            failWrites(table, operation);
            EXPECT_FALSE(posts());
            heal();
        }
        failCommits();
        EXPECT_FALSE(posts());
        heal();
        EXPECT_EQ(books(), before);
        EXPECT_TRUE(posts());
        EXPECT_NE(books(), before);
    }
}

TEST_F(Savings, TheSettlementCreditsInterestLessTaxOnceAYear)
{
    openAccount(demand("1"), 1000, Day(20000701));
    openAccount(demand("lost"), 0, Day(20000701));
    openAccount(demand("closed"), 1000, Day(20000701));
    sql("update pbmr set actcls = iif(actno = 'lost', '卡正式挂失', '清户') where actno <> '1'");
    setClock("2001-06-30 09:00:59");

    ASSERT_TRUE(settleAll());
    const Texts settled = books();
    EXPECT_EQ(stored("select actno, txtime, zy, txamt, avbal, dinum from pbhtr where txdate = '20010630'"),
              Texts({"1|090059|结息|9.90|1009.90|363240", "1|090100|扣税|1.98|1007.92|362880",
                     "lost|090059|结息|0.00|0.00|0", "lost|090100|扣税|0.00|0.00|0"}));

    // The day of the run may be moved after it; a year's interest is paid once all the same.
    for (const char* day : {"2001-06-30", "2001-07-10", "2002-06-29"}) {
        setClock(day);
        const auto refusal = settle(sqlca, 20, [](int, int) {});
        ASSERT_TRUE(refusal.has_value()) << day;
        EXPECT_EQ(refusal->settledOn, Day(20010630)) << day;
        EXPECT_EQ(books(), settled) << day;
    }
    setClock("2002-06-30");
    EXPECT_EQ(settlementRefusal(sqlca, Day(20020630)), std::nullopt);
    EXPECT_EQ(stored("select avbal, dinum, isdate, ltxdate from pbmr where actno = '1'"),
              Texts{"1007.92|362880|20010630|20010630"});
    EXPECT_EQ(payout(demand("1"), 20010630), "0.00|0.00|0.00|1007.92") << "today is paid for";
    EXPECT_EQ(payout(demand("1"), 20020101), "4.99|0.00|1.00|1011.91");
}

TEST_F(Savings, ASettlementThatCannotLookForItsTablesPostsNothing)
{
    openAccount(demand("1"), 1000, Day(20000701));
    setClock("2001-06-30");
    // Every look at the list of tables fails, and nothing else.
    const auto refuseTheList = [](void*, int action, const char* table, const char*, const char*, const char*) {
        return action == SQLITE_READ && table && std::strcmp(table, "sqlite_master") == 0 ? SQLITE_DENY : SQLITE_OK;
    };
    sqlite3_set_authorizer(sqlca.handle(), refuseTheList, nullptr);
    EXPECT_EQ(sqlca.hasTable("pbjxr"), Found::Unknown);
    const Texts before = books();
    const std::optional<SettlementFailure> failure = settle(sqlca, 20, [](int, int) {});
    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->settledOn.has_value() || failure->unsettleable.has_value());
    sqlite3_set_authorizer(sqlca.handle(), nullptr, nullptr);
    EXPECT_EQ(books(), before);
}

TEST_F(Savings, WhatIsPostedAfterTheSettlementOnItsDayCountsForTheComingYear)
{
    setClock("2001-06-30 09:00:00");
    openAccount(demand("1"), 10000, Day(20010101));
    openAccount(demand("2"), 10000, Day(20010101));
    ASSERT_TRUE(settleAll(0));
    setClock("2001-06-30 15:00:00");
    const Stamp stamp = counterStamp();
    ASSERT_EQ(deposit(sqlca, {demand("1"), 10000, Day(20010630)}, stamp), std::nullopt);
    ASSERT_EQ(withdraw(sqlca, {demand("2"), 9000, Day(20010630)}, stamp), std::nullopt);
    openAccount(demand("3"), 1000.99_d, Day(20010630));
    EXPECT_FALSE(settleAll(0)) << "the day's run is made";
    EXPECT_EQ(payout(demand("3"), 20010630), "0.00|0.00|0.00|1000.99");
    EXPECT_EQ(payout(demand("3"), 20011231), "4.92|0.00|0.98|1004.93");

    // Whole yuan can take more away than they brought
    setClock("2001-07-01");
    openAccount(demand("4"), 100.99_d, Day(20010701));
    ASSERT_EQ(deposit(sqlca, {demand("4"), 100.99_d, Day(20010701)}, counterStamp()), std::nullopt);
    ASSERT_EQ(withdraw(sqlca, {demand("4"), 201.50_d, Day(20010701)}, counterStamp()), std::nullopt);

    EXPECT_EQ(stored("select actno, avbal, dinum from pbmr"),
              Texts({"1|20049.50|7217640", "2|1049.50|377640", "3|1000.99|360000", "4|0.48|-360"}));
    setClock("2002-06-30");
    ASSERT_TRUE(settleAll());
    EXPECT_EQ(stored("select actno, zy, txamt from pbhtr where txdate = '20020630'"),
              Texts({"1|结息|144.35", "1|扣税|28.87", "2|结息|7.55", "2|扣税|1.51", "3|结息|7.20", "3|扣税|1.44",
                     "4|结息|0.00", "4|扣税|0.00"}));
}

TEST_F(Savings, APostingCountsFromItsValueDateToTheSettlementThatTheProductRunsTo)
{
    // Days counted by how far the value date lies from this year's settlement day, the same on the usual day and on
    // one moved: where no run was ever made, and where last year's was, before this year's run at noon and after it.
    enum Pass { NeverRun, BeforeRun, AfterRun };
    const std::tuple<int, std::array<int, 3>> cases[]{
        {-361, {2, 361, 721}},  // the day before last year's run
        {-360, {1, 360, 720}},  // on it
        {-1, {2, 2, 361}},      // the day before this year's
        {0, {1, 1, 360}},       // on it
        {1, {0, 0, 360}},       // the day after it
        {7, {-6, -6, 354}},     // a week after it
        {360, {-359, -359, 1}}, // a year after it
    };
    for (const char* settlementDay : {"0630", "0701", "0710"}) {
        settings::settlementDay.write(settlementDay);
        const QDate settlement = Day::parse(QString("2004") + settlementDay)->toDateWithinMonth();
        const auto at = [&](int days, const char* time = "") {
            setClock(settlement.addDays(days).toString(Qt::ISODate) + time);
        };
        const auto keyOf = [](const char* what, int fromSettlement, int pass) {
            return demand(QString("%1%2%3").arg(what).arg(fromSettlement).arg(pass));
        };
        const auto postEach = [&](int pass) {
            for (const auto& [fromSettlement, expected] : cases) {
                // A year back means the day of last year's run, which 29 February makes longer.
                const Day day(settlement.addDays(fromSettlement == -360   ? -366
                                                 : fromSettlement == -361 ? -367
                                                 : fromSettlement == 360  ? 365
                                                                          : fromSettlement));
                const qint64 days = expected.at(pass);
                const auto product = [&](const char* what) {
                    return find(sqlca, keyOf(what, fromSettlement, pass))->product;
                };
                const std::string label =
                    QString("%1 in pass %2 on %3").arg(day.text()).arg(pass).arg(settlementDay).toStdString();

                const Key opened = keyOf("开", fromSettlement, pass);
                ASSERT_EQ(savings::open(
                              sqlca,
                              {.key = opened, .holder = "张三", .amount = 1000.99_d, .opened = day, .valueDate = day},
                              counterStamp()),
                          std::nullopt);
                EXPECT_EQ(find(sqlca, opened)->product, 1000 * days) << "opening " << label;

                const Decimal paidIn = product("存");
                ASSERT_EQ(deposit(sqlca, {keyOf("存", fromSettlement, pass), 1000, day}, counterStamp()), std::nullopt);
                EXPECT_EQ(product("存") - paidIn, 1000 * days) << "deposit " << label;

                const Decimal drawnFrom = product("取");
                ASSERT_EQ(withdraw(sqlca, {keyOf("取", fromSettlement, pass), 1000, day}, counterStamp()),
                          std::nullopt);
                EXPECT_EQ(drawnFrom - product("取"), 1000 * days) << "withdrawal " << label;

                // Only a day from the value date of the account's last posting on may close it.
                const Account closed = *find(sqlca, keyOf("清", fromSettlement, pass));
                if (day < closed.valueDate)
                    continue;
                ASSERT_EQ(close(sqlca, closed.key, day, {.principal = closed.balance}, counterStamp()), std::nullopt);
                EXPECT_EQ(closed.product - product("清"), closed.balance.truncated() * days) << "closing " << label;
            }
        };
        for (const std::vector<Pass>& passes : {std::vector{NeverRun}, std::vector{BeforeRun, AfterRun}}) {
            for (const char* table : {"pbmr", "pbhtr", "pbjxr", "pbqxr"})
                sql(QString("delete from ") + table);
            setClock("2003-01-01");
            for (const auto& [fromSettlement, expected] : cases)
                for (const Pass pass : passes)
                    for (const char* what : {"存", "取", "清"})
                        openAccount(keyOf(what, fromSettlement, pass), 2000, Day(20030101));
            if (passes.front() == BeforeRun) {
                at(-366);
                ASSERT_TRUE(settleAll());
            }
            for (const Pass pass : passes) {
                at(0, pass == AfterRun ? " 15:00:00" : " 09:00:00");
                postEach(pass);
                if (pass == BeforeRun) {
                    at(0, " 12:00:00");
                    ASSERT_TRUE(settleAll());
                }
            }
        }
    }
}

TEST_F(Savings, MoneyValuedPastTheSettlementEarnsFromItsValueDate)
{
    // At 0.35 % a year
    setClock("2024-06-30 09:00:00");
    openAccount(demand("0"), 1, Day(20240101));
    ASSERT_TRUE(settleAll(0));
    setClock("2024-06-30 15:00:00");
    openAccount(demand("1"), 10000, Day(20240630));

    setClock("2025-06-01");
    openAccount(demand("2"), 1000, Day(20250601));
    setClock("2025-06-20");
    ASSERT_EQ(deposit(sqlca, {demand("2"), 100000, Day(20250705)}, counterStamp()), std::nullopt);
    ASSERT_EQ(withdraw(sqlca, {demand("2"), 500, Day(20260705)}, counterStamp()), std::nullopt);
    EXPECT_EQ(payout(demand("1"), 20250705), "35.39|0.00|7.08|10028.31") << "a closing is paid up to its day";

    // Only the 1,000.00 has earned anything; the rest earns from its value date, and the 500.00 until its own.
    const auto interestPaid = [] { return stored("select txamt from pbhtr where actno = '2' and zy = '结息'"); };
    for (const char* day : {"2025-06-30", "2026-06-30", "2027-06-30"}) {
        setClock(day);
        ASSERT_TRUE(settleAll(0));
    }
    EXPECT_EQ(interestPaid(), Texts({"0.29", "349.61", "352.99"}));
}

TEST_F(Savings, AMovedSettlementDayIsTheOneThatTheDaysCountTo)
{
    setClock("2025-06-30");
    openAccount(demand("0"), 1, Day(20250101));
    ASSERT_TRUE(settleAll(0));
    settings::settlementDay.write("0710");
    setClock("2025-07-01");
    openAccount(demand("1"), 10000, Day(20250701));
    openAccount(demand("2"), 10000, Day(20250701));
    setClock("2026-07-05");
    EXPECT_EQ(payout(demand("1"), 20260705), "35.39|0.00|7.08|10028.31") << "364 days held";
    ASSERT_EQ(deposit(sqlca, {demand("2"), 5000, Day(20260705)}, counterStamp()), std::nullopt);
    setClock("2026-07-10");
    ASSERT_TRUE(settleAll(0));
    // 370 days for the 10,000.00, six for the 5,000.00
    EXPECT_EQ(stored("select txamt from pbhtr where actno = '2' and zy = '结息'"), Texts{"36.26"});
}

TEST_F(Savings, ADatabaseMadeBeforeTheDaysOfRunsWereKeptWorksAsItDid)
{
    sql("drop table pbjxr");
    sql("drop table pbqxr");
    sql("drop table pbjxd");
    setClock("2003-06-30 09:00:00");
    openAccount(demand("1"), 1000, Day(20030101));
    ASSERT_TRUE(settleAll(0));
    sql("drop table pbjxr");
    EXPECT_EQ(lastSettlement(sqlca), Day(20030630)) << "read from the postings";
    EXPECT_FALSE(settleAll(0));

    setClock("2003-06-30 15:00:00");
    ASSERT_EQ(deposit(sqlca, {demand("1"), 1000, Day(20040705)}, counterStamp()), std::nullopt);
    EXPECT_EQ(stored("select obank, actno, bi, isdate, txamt from pbqxr"), Texts{"工商银行|1|人民币|20040705|1000"});
    setClock("2004-06-30");
    ASSERT_TRUE(settleAll(0));
    EXPECT_EQ(stored("select txdate from pbjxr"), Texts{"20040630"});
    EXPECT_EQ(stored("select txamt from pbhtr where zy = '结息'").last(), "7.22") << "1,003 yuan for a year, at 0.72 %";
}

TEST_F(Savings, APostingWhoseProductCannotBeWorkedOutIsRefused)
{
    openAccount(demand("1"), 1000);
    setClock("2003-06-30 09:00:00");
    ASSERT_TRUE(settleAll());
    setClock("2003-06-30 15:00:00");
    const Texts settled = books();
    // Whether the run was made is read from the postings.
    sqlite3_set_authorizer(
        sqlca.handle(),
        [](void*, int action, const char* table, const char*, const char*, const char*) {
            return action == SQLITE_READ && table == std::string_view("pbhtr") ? SQLITE_DENY : SQLITE_OK;
        },
        nullptr);
    const Stamp stamp = counterStamp();
    EXPECT_EQ(deposit(sqlca, {demand("1"), 1000, Day(20030630)}, stamp), Failure::Posting);
    EXPECT_EQ(withdraw(sqlca, {demand("1"), 10, Day(20030630)}, stamp), Failure::Posting);
    EXPECT_EQ(close(sqlca, demand("1"), Day(20030630), {.principal = 1}, stamp), Failure::Posting);
    EXPECT_EQ(
        savings::open(sqlca,
                      {.key = demand("2"), .holder = "张三", .amount = 1, .opened = stamp.day, .valueDate = stamp.day},
                      stamp),
        Failure::Account);
    EXPECT_FALSE(settleAll());
    EXPECT_THAT(sqlca.error().toStdString(), testing::HasSubstr("prohibited"));
    sqlite3_set_authorizer(sqlca.handle(), nullptr, nullptr);
    EXPECT_EQ(books(), settled);
}

TEST_F(Savings, ADemandDepositPaysForTheDaysItWasHeld)
{
    openAccount(demand("1"), 10000.80_d, Day(19990801));
    openAccount(demand("2"), 10000, Day(20000601));
    openAccount(demand("3", "贝壳"), 500, Day(19990801));
    EXPECT_EQ(payout(demand("1"), 19991101), "24.75|0.00|0.00|10025.55");
    EXPECT_EQ(payout(demand("1"), 19991102), "25.03|0.00|5.01|10020.82");
    EXPECT_EQ(payout(demand("2"), 20000801), "0.00|0.00|0.00|10000.00") << "a missed settlement";
    EXPECT_EQ(payout(demand("3", "贝壳"), 20000101), "0.00|0.00|0.00|500.00");
}

TEST_F(Savings, AFixedTermDepositPaysByWhenItIsClosed)
{
    sql("delete from rate");
    sql("delete from bzrate");
    put("rate", {{"cdk", "0"}, {"bi", "人民币"}, {"aptype", "活期"}, {"txdate", "19800101"}, {"int00", 2.25_d}});
    for (const char* month : {"19920101", "19940701", "20010101"})
        put("bzrate", {{"txdate", month}, {"rate", 7.2_d}});

    const std::tuple<int, QString, int, QString> cases[]{
        {20000301, "36", 20030301, "135.00|0.00|27.00|608.00"}, // at maturity
        {20000301, "36", 20030302, "135.03|0.00|27.01|608.02"}, // a day late
        {20000301, "36", 20010301, "11.25|0.00|2.25|509.00"},   // early
        {19910711, "36", 19940711, "135.00|36.00|0.00|671.00"}, // subsidised from its start
        {19920711, "24", 19940711, "90.00|0.00|0.00|590.00"},   // too short for it
        {19890101, "36", 19920101, "135.00|0.00|0.00|635.00"},  // matured before it
        {19980101, "36", 20010101, "135.00|108.00|10.50|732.50"},
        {19980101, "36", 20000101, "22.50|108.00|0.38|630.12"},
        {19980101, "36", 20010201, "135.94|108.00|10.69|733.25"},
        {19980101, "12", 20000101, "56.25|0.00|0.38|555.87"}, // matured before the tax
    };
    int number = 0;
    for (const auto& [start, term, closed, expected] : cases) {
        const Key key = fixedTerm(QString::number(++number));
        openAccount(key, 500, Day(start), term, 9);
        EXPECT_EQ(payout(key, closed), expected) << "case " << number;
    }
}

} // namespace

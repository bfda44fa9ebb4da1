#include "windows/savings/settlement.h"

#include "functions/dates.h"
#include "runtime/storage/database.h"
#include "runtime/values/clock.h"
#include "windows/rates/interest.h"
#include "windows/rates/tables.h"

namespace savings {
namespace {

bool settleAccount(Database& database, const Account& account, const Decimal& rate, int taxPercent, Stamp stamp)
{
    const Decimal interest = interestOn(account.product, rate);
    const Decimal balance = account.balance + interest;
    const Posting credit{entries::interest, interest, stamp.day, balance, balance.truncated() * daysInYear};
    stamp.time = Clock::timeOfDay();
    if (!addPosting(database, account.key, credit, stamp))
        return false;

    const Decimal tax = rates::taxOn(interest, taxPercent);
    const Posting debit{entries::tax, tax, stamp.day, balance - tax, credit.product - tax.truncated() * daysInYear};
    stamp.time = Clock::now().addSecs(1).toString("HHmmss");
    return post(database, account.key, debit, stamp);
}

} // namespace

std::optional<Day> lastSettlement(Database& database)
{
    // Both postings of a run carry its day as the day and the value date. The index on the entry and the value date
    // finds the latest at once.
    const Records run =
        database.select("select isdate from pbhtr i where zy = ?1 and txdate = isdate and exists "
                        "(select 1 from pbhtr t where t.zy = ?2 and t.isdate = i.isdate and t.txdate = i.isdate) "
                        "order by isdate desc limit 1",
                        {entries::interest, entries::tax});
    if (run.failed)
        return std::nullopt;
    return run.empty() ? Day() : run.value().day();
}

int daysCounted(Day valueDate, Day lastRun)
{
    return valueDate <= lastRun ? f_cxday(valueDate, lastRun) + daysInYear : f_hqdays(valueDate);
}

std::optional<Decimal> productOfPosting(Database& database, const Decimal& amount, Day valueDate)
{
    const std::optional<Day> lastRun = lastSettlement(database);
    if (!lastRun)
        return std::nullopt;
    return amount.truncated() * daysCounted(valueDate, *lastRun);
}

std::optional<SettlementFailure> settlementRefusal(Database& database, Day today)
{
    const std::optional<Day> lastRun = lastSettlement(database);
    if (!lastRun)
        return SettlementFailure();
    // The product that the last run set is for the year after it, which a second run would pay again.
    if (!lastRun->isNone() && f_cxday(*lastRun, today) < daysInYear)
        return SettlementFailure{.settledOn = lastRun};
    return std::nullopt;
}

std::optional<SettlementFailure> settle(Database& database, int taxPercent,
                                        const std::function<void(int done, int count)>& progress)
{
    const Stamp stamp = Stamp::now();
    Transaction transaction(database);
    if (std::optional<SettlementFailure> refusal = settlementRefusal(database, stamp.day))
        return refusal;
    const Records rows = database.select(
        "select obank, actno, bi, avbal, dinum from pbmr where actcls <> ? order by rowid", {closedState});
    if (rows.failed)
        return SettlementFailure();

    const int count = static_cast<int>(rows.size());
    int done = 0;
    progress(done, count);
    for (const Record& row : rows) {
        const Key key{Kind::Demand, row["obank"].text(), row["actno"].text(), row["bi"].text()};
        const std::optional<Decimal> rate = rates::demandRate(database, key.currency, stamp.day);
        const std::optional<Decimal> balance = row["avbal"].optionalMoney();
        const std::optional<qint64> product = row["dinum"].optionalInteger();
        if (!rate || !balance || !product)
            return SettlementFailure{key};
        if (!settleAccount(database, {.key = key, .balance = *balance, .product = *product}, *rate, taxPercent, stamp))
            return SettlementFailure();
        progress(++done, count);
    }
    return transaction.commit() ? std::nullopt : std::optional(SettlementFailure());
}

Decimal interestOn(const Decimal& product, const Decimal& rate)
{
    return product < 0 ? Decimal(0) : (product * rate / 100 / daysInYear).rounded(2);
}

} // namespace savings

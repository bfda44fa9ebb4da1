#include "windows/savings/settlement.h"

#include "functions/settings.h"
#include "runtime/storage/database.h"
#include "runtime/values/clock.h"
#include "windows/rates/interest.h"
#include "windows/rates/tables.h"

namespace savings {
namespace {

const QString interestEntry = "结息";
const QString taxEntry = "扣税";
constexpr int daysInYear = 360;

bool settleAccount(Database& database, const Account& account, const Decimal& rate, int taxPercent, Stamp stamp)
{
    const Decimal interest = interestOn(account.product, rate);
    const Decimal balance = account.balance + interest;
    const Posting credit{interestEntry, interest, stamp.day, balance, balance.truncated() * daysInYear};
    stamp.time = Clock::timeOfDay();
    if (!addPosting(database, account.key, credit, stamp))
        return false;

    const Decimal tax = rates::taxOn(interest, taxPercent);
    const Posting debit{taxEntry, tax, stamp.day, balance - tax, credit.product - tax.truncated() * daysInYear};
    stamp.time = Clock::now().addSecs(1).toString("HHmmss");
    return post(database, account.key, debit, stamp);
}

/// 1 if the settlement was made on the day.
Records settlementOn(Database& database, Day day)
{
    // Both postings of a settlement carry its day as the day and the value date; those of a deposit could not.
    const QString posted = "exists (select 1 from pbhtr where zy = ?%1 and txdate = ?1 and isdate = ?1)";
    return database.select("select " + posted.arg(2) + " and " + posted.arg(3), {day, interestEntry, taxEntry});
}

} // namespace

bool isSettlementDay(Day day)
{
    return day.text().right(4) == settings::settlementDay.text();
}

bool isSettledOn(Database& database, Day day)
{
    return settlementOn(database, day).value().integer() == 1;
}

Decimal productOfPosting(Database& database, const Decimal& amount, Day valueDate)
{
    // The settlement is made only on its day, and the other days spare a look through all the postings.
    return isSettlementDay(valueDate) && isSettledOn(database, valueDate) ? amount.truncated() * daysInYear
                                                                          : productOf(amount, valueDate);
}

std::optional<SettlementFailure> settle(Database& database, int taxPercent,
                                        const std::function<void(int done, int count)>& progress)
{
    const Stamp stamp = Stamp::now();
    Transaction transaction(database);
    const Records settled = settlementOn(database, stamp.day);
    if (settled.failed)
        return SettlementFailure();
    const Records rows = settled.value().integer() == 1
                             ? Records()
                             : database.select("select obank, actno, bi, avbal, dinum from pbmr "
                                               "where actcls <> ? order by rowid",
                                               {closedState});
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

#include "windows/savings/settlement.h"

#include "runtime/storage/database.h"
#include "runtime/values/clock.h"
#include "windows/rates/interest.h"
#include "windows/rates/tables.h"

namespace savings {
namespace {

const QString interestEntry = "结息";
const QString taxEntry = "扣税";
constexpr int daysInYear = 360;

/// The SQL condition that the bank and number of `account` were settled on the day `?1`.
const QString wasSettled =
    QString("(select count(distinct zy) = 2 from pbhtr where obank = account.obank and actno = account.actno "
            "and isdate = ?1 and zy in ('%1', '%2'))")
        .arg(interestEntry, taxEntry);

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

} // namespace

bool isSettledOn(Database& database, const Key& key, Day day)
{
    const QString query = "select " + wasSettled + " from (select ?2 as obank, ?3 as actno) as account";
    return database.select(query, {day, key.bank, key.number}).value().integer() == 1;
}

std::optional<SettlementFailure> settle(Database& database, int taxPercent,
                                        const std::function<void(int done, int count)>& progress)
{
    const Stamp stamp = Stamp::now();
    Transaction transaction(database);
    const Records rows = database.select("select obank, actno, bi, avbal, dinum from pbmr as account "
                                         "where actcls <> ?2 and not "
                                             + wasSettled + " order by rowid",
                                         {stamp.day, closedState});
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
    return (product * rate / 100 / daysInYear).rounded(2);
}

} // namespace savings

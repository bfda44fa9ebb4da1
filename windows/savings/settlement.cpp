#include "windows/savings/settlement.h"

#include "functions/dates.h"
#include "functions/settings.h"
#include "runtime/storage/database.h"
#include "runtime/values/clock.h"
#include "windows/rates/interest.h"
#include "windows/rates/tables.h"

namespace savings {
namespace {

// Tables that a database made before them lacks: each is made by the first write that needs it, and reads as empty
// until then.
const QString runDaysTable = "pbjxr";
const QString runDaysColumns = "txdate text";
const QString laterValuesTable = "pbqxr";
const QString laterValuesColumns = "obank text, actno text, bi text, isdate text, txamt integer";

/// An account's bank, number and currency in one text.
QString accountText(const Record& row)
{
    return QStringList{row["obank"].text(), row["actno"].text(), row["bi"].text()}.join(u'\x1f');
}

bool makeIfMissing(Database& database, const QString& table, const QString& columns)
{
    return database.execute("create table if not exists " + table + " (" + columns + ")");
}

/// What the postings valued past the run's day bring to each account's product, by `accountText`: the run pays it
/// nothing, and it stays in the product of the year that follows.
std::optional<QHash<QString, Decimal>> carriedPast(Database& database, Day runDay)
{
    QHash<QString, Decimal> carried;
    const Found later = database.hasTable(laterValuesTable);
    if (later == Found::Unknown)
        return std::nullopt;
    if (later == Found::No)
        return carried;
    const Records postings = database.select(
        "select obank, actno, bi, isdate, txamt from " + laterValuesTable + " where isdate > ?", {runDay});
    if (postings.failed)
        return std::nullopt;
    for (const Record& posting : postings)
        carried[accountText(posting)] +=
            Decimal(posting["txamt"].integer()) * (f_cxday(posting["isdate"].day(), runDay) + 1);
    return carried;
}

bool settleAccount(Database& database, const Account& account, const Decimal& carried, const Decimal& rate,
                   int taxPercent, Stamp stamp)
{
    const Decimal interest = interestOn(account.product - carried, rate);
    const Decimal balance = account.balance + interest;
    const Posting credit{entries::interest, interest, stamp.day, balance, balance.truncated() * daysInYear + carried};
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
    const Day posted = run.empty() ? Day() : run.value().day();
    const Found runDays = database.hasTable(runDaysTable);
    if (runDays == Found::Unknown)
        return std::nullopt;
    if (runDays == Found::No)
        return posted;
    const Records kept = database.select("select max(txdate) from " + runDaysTable);
    if (kept.failed)
        return std::nullopt;
    return std::max(posted, kept.value().day());
}

SettlementDay SettlementDay::set()
{
    const QString set = settings::settlementDay.text();
    bool isNumber = false;
    const int digits = set.toInt(&isNumber);
    const SettlementDay settlement{digits / 100, digits % 100};
    if (set.size() != 4 || !isNumber || settlement.month < 1 || settlement.month > 12 || settlement.day < 1
        || settlement.day > 31)
        return {};
    return settlement;
}

Day comingSettlement(Day from, Day lastRun, SettlementDay settlement)
{
    for (int year = from.year();; ++year) {
        const Day day(year, settlement.month, settlement.day);
        if (day >= from && (lastRun.isNone() || f_cxday(lastRun, day) >= daysInYear))
            return day;
    }
}

int daysCounted(Day valueDate, Day lastRun, Day today, SettlementDay settlement)
{
    if (!lastRun.isNone() && valueDate <= lastRun)
        return f_cxday(valueDate, lastRun) + daysInYear;
    // A value date to come counts to the settlement that comes first from today.
    return f_cxday(valueDate, comingSettlement(std::min(valueDate, today), lastRun, settlement)) + 1;
}

std::optional<Decimal> productOfPosting(Database& database, const Decimal& amount, Day valueDate, Day today)
{
    const std::optional<Day> lastRun = lastSettlement(database);
    if (!lastRun)
        return std::nullopt;
    return amount.truncated() * daysCounted(valueDate, *lastRun, today);
}

bool noteLaterValueDate(Database& database, const Key& key, const Decimal& amount, Day valueDate, Day today)
{
    if (valueDate <= today)
        return true;
    const std::optional<Day> lastRun = lastSettlement(database);
    if (!lastRun)
        return false;
    if (valueDate <= comingSettlement(today, *lastRun))
        return true;
    return makeIfMissing(database, laterValuesTable, laterValuesColumns)
           && database.execute("create index if not exists pbqxr_account on pbqxr (obank, actno, bi)")
           && database.insert(laterValuesTable, {{"obank", key.bank},
                                                 {"actno", key.number},
                                                 {"bi", key.currency},
                                                 {"isdate", valueDate},
                                                 {"txamt", amount.truncated().toInteger()}});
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
    const std::optional<QHash<QString, Decimal>> carried = carriedPast(database, stamp.day);
    if (rows.failed || !carried || !makeIfMissing(database, runDaysTable, runDaysColumns)
        || !database.insert(runDaysTable, {{"txdate", stamp.day}}))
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
            return SettlementFailure{.unsettleable = key, .lacksRate = !rate};
        if (!settleAccount(database, {.key = key, .balance = *balance, .product = *product},
                           carried->value(accountText(row)), *rate, taxPercent, stamp))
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

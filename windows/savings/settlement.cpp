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
const QString dayKeptTable = "pbjxd";
const QString dayKeptColumns = "mmdd text";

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
std::optional<QHash<QString, Decimal>> carriedPast(Database& database, const SettlementYear& year, Day runDay)
{
    QHash<QString, Decimal> carried;
    const Found found = database.hasTable(laterValuesTable);
    if (found == Found::Unknown)
        return std::nullopt;
    if (found == Found::No)
        return carried;
    const Day runsTo = year.runsTo(runDay);
    const Records postings = database.select(
        "select obank, actno, bi, isdate, txamt from " + laterValuesTable + " where isdate > ?", {runsTo});
    if (postings.failed)
        return std::nullopt;
    for (const Record& posting : postings)
        carried[accountText(posting)] +=
            Decimal(posting["txamt"].integer()) * year.daysCounted(posting["isdate"].day(), runDay);
    return carried;
}

/// The settlement day that the products were last moved to.
struct Kept {
    bool failed = false;
    /// Nothing where none is kept yet.
    std::optional<SettlementDay> day;
};

Kept keptDay(Database& database)
{
    const Found found = database.hasTable(dayKeptTable);
    if (found == Found::Unknown)
        return {.failed = true};
    if (found == Found::No)
        return {};
    const Records kept = database.select("select mmdd from " + dayKeptTable + " limit 1");
    if (kept.failed)
        return {.failed = true};
    if (kept.empty())
        return {};
    const QString text = kept.value().text();
    return {.day = SettlementDay{text.left(2).toInt(), text.right(2).toInt()}};
}

bool keepDay(Database& database, const SettlementDay& day)
{
    return makeIfMissing(database, dayKeptTable, dayKeptColumns) && database.execute("delete from " + dayKeptTable)
           && database.insert(dayKeptTable, {{"mmdd", day.text()}});
}

/// Adds the whole balance times `days` to the product of every demand deposit that is not closed.
bool moveProducts(Database& database, int days)
{
    const Records rows =
        database.select("select rowid, avbal, dinum from pbmr where actcls <> ? and avbal is not null and dinum is "
                        "not null",
                        {closedState});
    if (rows.failed)
        return false;
    for (const Record& row : rows) {
        const Decimal product = row["dinum"].integer() + row["avbal"].money().truncated() * days;
        if (!database.change("update pbmr set dinum = ?2 where rowid = ?1",
                             {row["rowid"].integer(), product.toInteger()}))
            return false;
    }
    return true;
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

Day SettlementYear::runsTo(Day from) const
{
    const int firstYear = lastRun.isNone() ? from.year() : std::max(from.year(), lastRun.year() + 1);
    for (int year = firstYear;; ++year) {
        const Day settlement(year, day.month, day.day);
        if (settlement >= from)
            return settlement;
    }
}

int SettlementYear::daysCounted(Day valueDate, Day today) const
{
    const Day settlement = runsTo(std::min(valueDate, today));
    if (!lastRun.isNone() && valueDate <= lastRun)
        return f_cxday(valueDate, settlement);
    return f_cxday(valueDate, settlement) + 1;
}

std::variant<SettlementYear, YearFault> settlementYear(Database& database, Day today)
{
    const std::optional<SettlementDay> set = settings::settlementDaySet();
    if (!set)
        return YearFault::Setting;
    const std::optional<Day> lastRun = lastSettlement(database);
    if (!lastRun)
        return YearFault::Database;
    const Kept kept = keptDay(database);
    if (kept.failed)
        return YearFault::Database;
    SettlementYear year{.day = *set, .lastRun = *lastRun};
    // Where none is kept, the products were counted to the day set.
    if (kept.day && *kept.day != *set) {
        const SettlementYear before{.day = *kept.day, .lastRun = *lastRun};
        year.pendingMove = f_cxday(before.runsTo(today), year.runsTo(today));
    }
    return year;
}

std::variant<SettlementYear, YearFault> followSettlementDay(Database& database, Day today)
{
    std::variant<SettlementYear, YearFault> year = settlementYear(database, today);
    SettlementYear* found = std::get_if<SettlementYear>(&year);
    if (!found)
        return year;
    const Kept kept = keptDay(database);
    if (!kept.failed && kept.day == found->day)
        return year;
    if (kept.failed || (found->pendingMove != 0 && !moveProducts(database, found->pendingMove))
        || !keepDay(database, found->day))
        return YearFault::Database;
    found->pendingMove = 0;
    return year;
}

Decimal productOf(const SettlementYear& year, const Decimal& amount, Day valueDate, Day today)
{
    return amount.truncated() * year.daysCounted(valueDate, today);
}

bool noteLaterValueDate(Database& database, const Key& key, const Decimal& amount, Day valueDate, Day today)
{
    if (valueDate <= today)
        return true;
    return makeIfMissing(database, laterValuesTable, laterValuesColumns)
           && database.execute("create index if not exists pbqxr_account on pbqxr (obank, actno, bi)")
           && database.insert(laterValuesTable, {{"obank", key.bank},
                                                 {"actno", key.number},
                                                 {"bi", key.currency},
                                                 {"isdate", valueDate},
                                                 {"txamt", amount.truncated().toInteger()}});
}

std::optional<Day> valuedAfter(Database& database, const Account& account, Day day, bool& failed)
{
    failed = false;
    std::optional<Day> latest;
    if (account.valueDate > day)
        latest = account.valueDate;
    const Found found = database.hasTable(laterValuesTable);
    if (found == Found::Unknown) {
        failed = true;
        return std::nullopt;
    }
    if (found == Found::No)
        return latest;
    const Records later = database.select("select max(isdate) from " + laterValuesTable + whereKey + " and isdate > ?4",
                                          {account.key.bank, account.key.number, account.key.currency, day});
    if (later.failed) {
        failed = true;
        return std::nullopt;
    }
    if (!later.empty() && !later.value().isNull())
        latest = std::max(latest.value_or(Day()), later.value().day());
    return latest;
}

std::optional<SettlementFailure> settlementRefusal(Database& database, Day today)
{
    const std::variant<SettlementYear, YearFault> found = settlementYear(database, today);
    if (const YearFault* fault = std::get_if<YearFault>(&found))
        return SettlementFailure{.isSettingRefused = *fault == YearFault::Setting};
    const SettlementYear& year = std::get<SettlementYear>(found);
    // The products that the last run set are for the year after it, which a second run would pay again.
    if (!year.lastRun.isNone() && today < year.runsTo(year.lastRun))
        return SettlementFailure{.settledOn = year.lastRun};
    return std::nullopt;
}

std::optional<SettlementFailure> settle(Database& database, int taxPercent,
                                        const std::function<void(int done, int count)>& progress)
{
    const Stamp stamp = Stamp::now();
    Transaction transaction(database);
    const std::variant<SettlementYear, YearFault> followed = followSettlementDay(database, stamp.day);
    if (const YearFault* fault = std::get_if<YearFault>(&followed))
        return SettlementFailure{.isSettingRefused = *fault == YearFault::Setting};
    if (std::optional<SettlementFailure> refusal = settlementRefusal(database, stamp.day))
        return refusal;
    const Records rows = database.select(
        "select obank, actno, bi, avbal, dinum from pbmr where actcls <> ? order by rowid", {closedState});
    const std::optional<QHash<QString, Decimal>> carried =
        carriedPast(database, std::get<SettlementYear>(followed), stamp.day);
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

#include "windows/savings/closing.h"

#include "runtime/storage/database.h"
#include "runtime/values/clock.h"
#include "windows/rates/tables.h"
#include "windows/savings/postings.h"
#include "windows/savings/settlement.h"

namespace savings {
namespace {

rates::Payout demandPayout(Database& database, const Account& account, Day day, const Decimal& rate,
                           const Decimal& taxPercent)
{
    // The last run has paid up to its day. If that day cannot be read, nothing is paid but the balance, and the
    // closing itself is refused.
    const Day today = Clock::today();
    const std::variant<SettlementYear, YearFault> found = settlementYear(database, today);
    const SettlementYear* year = std::get_if<SettlementYear>(&found);
    if (!year || day <= year->lastRun)
        return {.principal = account.balance};
    // The product runs to the next settlement, once it is moved to the day set, so the days that the balance will not
    // stay come off it.
    const Decimal yuan = account.balance.truncated();
    const Decimal product = account.product + yuan * year->pendingMove - yuan * year->daysCounted(day, today);
    if (product < 0)
        return {.principal = account.balance};
    const Decimal interest = interestOn(product, rate);
    return {.principal = account.balance,
            .interest = interest,
            .tax = day <= rates::taxStart ? 0 : rates::taxOn(interest, taxPercent)};
}

bool markClosed(Database& database, const Key& key, Day day, const rates::Payout& payout, const Stamp& stamp)
{
    return database.change("update " + tableOf(key.kind)
                               + " set actcls = ?4, clsdate = ?5, clslx = ?6, lxtax = ?7, "
                                 "kinbr = ?8, termno = ?9, tlrno = ?10"
                               + whereKey,
                           {key.bank, key.number, key.currency, closedState, day, payout.interest, payout.tax,
                            stamp.branch, stamp.terminal, stamp.user});
}

bool recordSubsidy(Database& database, const Key& key, const Decimal& subsidy)
{
    return database.change("update zzmr set bztx = ?4" + whereKey, {key.bank, key.number, key.currency, subsidy});
}

/// The account is read anew, once its product follows the settlement day.
std::optional<Failure> drawBalance(Database& database, const Account& account, Day day, const Decimal& amount,
                                   const Stamp& stamp)
{
    const Key& key = account.key;
    const std::variant<SettlementYear, Failure> year = yearForPosting(database, stamp.day);
    if (const Failure* failure = std::get_if<Failure>(&year))
        return *failure;
    bool failed = false;
    const std::optional<Day> later = valuedAfter(database, account, day, failed);
    if (failed)
        return Failure::Posting;
    if (later)
        return Failure::ValuedLater;
    const std::optional<Account> moved = find(database, key);
    if (!moved)
        return Failure::Posting;
    const Decimal leaving = productOf(std::get<SettlementYear>(year), amount, day, stamp.day);
    const Posting posting{entries::closing, amount, day, account.balance - amount, moved->product - leaving};
    if (!addPosting(database, key, posting, stamp)
        || !database.change("update pbmr set avbal = ?4, dinum = ?5, ltxdate = ?6" + whereKey,
                            {key.bank, key.number, key.currency, posting.balance, posting.product.toInteger(), day}))
        return Failure::Posting;
    return std::nullopt;
}

} // namespace

rates::Payout payoutAtClosing(Database& database, const Account& account, Day day, const Decimal& taxPercent)
{
    const Decimal demandRate = rates::demandRate(database, account.key.currency, day).value_or(0);
    if (account.key.kind == Kind::Demand)
        return demandPayout(database, account, day, demandRate, taxPercent);

    const bool isSubsidised = rates::earnsSubsidy(account.key.currency, account.term);
    return rates::fixedTerm({.amount = account.balance,
                             .rate = account.rate,
                             .months = account.term.toInt(),
                             .start = account.valueDate,
                             .maturity = account.maturity,
                             .withdrawal = day,
                             .demandRate = demandRate,
                             .subsidyRate = isSubsidised ? rates::subsidyRate(database, account.maturity) : 0,
                             .taxPercent = taxPercent});
}

std::optional<Failure> close(Database& database, const Key& key, Day day, const rates::Payout& payout,
                             const Stamp& stamp)
{
    Transaction transaction(database);
    Account account;
    if (const std::optional<Failure> refusal = readForDrawing(database, key, account))
        return refusal;
    if (payout.principal > account.balance)
        return Failure::BalanceTooLow;
    if (payout.principal > account.available())
        return Failure::Locked;

    if (key.kind == Kind::Demand) {
        if (const std::optional<Failure> failure = drawBalance(database, account, day, payout.principal, stamp))
            return failure;
    } else if (!recordSubsidy(database, key, payout.subsidy)) {
        return Failure::Posting;
    }
    if (!markClosed(database, key, day, payout, stamp) || !transaction.commit())
        return Failure::Posting;
    return std::nullopt;
}

} // namespace savings

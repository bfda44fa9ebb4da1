#pragma once

#include "windows/savings/accounts.h"

#include <functional>

namespace savings {

/// The day on which the yearly settlement was last made, `Day()` if it never was; nothing if that could not be read.
/// The run settles the accounts that are not closed on that day; one opened later on the day is not settled, but its
/// product, as theirs, runs to the next year's settlement. A run that found no account leaves its day all the same.
std::optional<Day> lastSettlement(Database& database);

/// The month and day of the yearly run.
struct SettlementDay {
    int month = 6;
    int day = 30;

    /// As the settings name it, or 30 June where they name no day.
    static SettlementDay set();
};

/// The settlement day that a product runs to, counted from `from`: the first day on or after it that has the month and
/// day of the run, and on which a run would not be refused after `lastRun`.
Day comingSettlement(Day from, Day lastRun, SettlementDay settlement = SettlementDay::set());

/// The days for which a posting's amount counts in a demand deposit's product, when it is made on `today`: from its
/// value date to the settlement day that the product runs to, that day counted. A value date past that day counts
/// negative, so that the amount earns from its value date on and a closing is paid up to its day. A value date on or
/// before the last run was left out of that run: its days up to the run count with the whole year that follows.
int daysCounted(Day valueDate, Day lastRun, Day today, SettlementDay settlement = SettlementDay::set());

/// What a posting on `today` adds to a demand deposit's product: its whole yuan times `daysCounted`. Nothing if the
/// day of the last settlement could not be read.
std::optional<Decimal> productOfPosting(Database& database, const Decimal& amount, Day valueDate, Day today);

/// Keeps a posting valued past the settlement day that the product runs to, with its amount negative where it draws:
/// the run pays it nothing and carries its days into the following year. A step of the caller's transaction.
[[nodiscard]] bool noteLaterValueDate(Database& database, const Key& key, const Decimal& amount, Day valueDate,
                                      Day today);

struct SettlementFailure {
    /// The account that lacks a demand rate, a balance or a product. Without one, the database says what failed.
    std::optional<Key> unsettleable;
    /// Whether what it lacks is the demand rate of its currency.
    bool lacksRate = false;
    /// The day of the last run, which was less than a year ago.
    std::optional<Day> settledOn;
};

/// Why no run may be made today: the last one was less than a year ago, or could not be read.
std::optional<SettlementFailure> settlementRefusal(Database& database, Day today);

/// Credits a year's interest to every demand deposit that is not closed, and deducts the tax: to all or to none.
/// It is refused within a year of the last run, whose product is that of the year that follows it.
/// `progress` is told how many are done, and of how many.
[[nodiscard]] std::optional<SettlementFailure> settle(Database& database, int taxPercent,
                                                      const std::function<void(int done, int count)>& progress);

/// The interest on a product of yuan and days, to the fen. A negative product earns nothing.
Decimal interestOn(const Decimal& product, const Decimal& rate);

} // namespace savings

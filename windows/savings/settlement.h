#pragma once

#include "windows/savings/accounts.h"

#include <functional>

namespace savings {

/// The day on which the yearly settlement was last made, `Day()` if it never was; nothing if that could not be read.
/// The run settles the accounts that are not closed on that day; one opened later on the day is not settled, but its
/// product, as theirs, runs to the next year's settlement.
std::optional<Day> lastSettlement(Database& database);

/// The days for which a posting's amount counts in a demand deposit's product: from its value date to the settlement
/// day that the product runs to. That is the coming one of `f_hqdays` for a value date after the last run. A value
/// date on or before it was left out of that run: its days up to the run count with the whole year that follows.
int daysCounted(Day valueDate, Day lastRun);

/// What a posting adds to a demand deposit's product: its whole yuan times `daysCounted`. Nothing if the day of the
/// last settlement could not be read.
std::optional<Decimal> productOfPosting(Database& database, const Decimal& amount, Day valueDate);

struct SettlementFailure {
    /// The account that lacks a demand rate, a balance or a product. Without one, the database says what failed.
    std::optional<Key> unsettleable;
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

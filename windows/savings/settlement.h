#pragma once

#include "windows/savings/accounts.h"

#include <functional>

namespace savings {

/// Whether a day is the one of the yearly settlement, as the settings name it.
bool isSettlementDay(Day day);

/// Whether the yearly settlement was made on a day. It settles every account that is not closed, so an account that
/// is opened later on that day has been settled too: its product, as the others', is for the coming year.
bool isSettledOn(Database& database, Day day);

/// What a posting adds to a demand deposit's product: as `productOf`, but once the settlement of its value date has
/// been made, the amount counts for the whole coming year, as the settlement counts the balance.
Decimal productOfPosting(Database& database, const Decimal& amount, Day valueDate);

struct SettlementFailure {
    /// The account that lacks a demand rate, a balance or a product. Without one, the database says what failed.
    std::optional<Key> unsettleable;
};

/// Credits a year's interest to every demand deposit that is not closed, and deducts the tax: to all or to none.
/// Once made on a day, it finds nothing more to settle on it. `progress` is told how many are done, and of how many.
[[nodiscard]] std::optional<SettlementFailure> settle(Database& database, int taxPercent,
                                                      const std::function<void(int done, int count)>& progress);

/// The interest on a product of yuan and days, to the fen. A negative product earns nothing.
Decimal interestOn(const Decimal& product, const Decimal& rate);

} // namespace savings

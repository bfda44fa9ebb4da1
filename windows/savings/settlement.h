#pragma once

#include "windows/savings/accounts.h"

#include <functional>

namespace savings {

/// Whether a bank and number have both postings of a yearly settlement on a day.
bool isSettledOn(Database& database, const Key& key, Day day);

struct SettlementFailure {
    /// The account that lacks a demand rate, a balance or a product. Without one, the database says what failed.
    std::optional<Key> unsettleable;
};

/// Credits a year's interest to every demand deposit that is not closed, and deducts the tax: to all or to none.
/// Those already settled today are passed over. `progress` is told how many are done, and of how many.
[[nodiscard]] std::optional<SettlementFailure> settle(Database& database, int taxPercent,
                                                      const std::function<void(int done, int count)>& progress);

/// The interest on a product of yuan and days, to the fen.
Decimal interestOn(const Decimal& product, const Decimal& rate);

} // namespace savings

#pragma once

#include "windows/rates/interest.h"
#include "windows/savings/accounts.h"

namespace savings {

/// What closing an account on a day would pay. A rate that the tables lack counts as 0.
rates::Payout payoutAtClosing(Database& database, const Account& account, Day day, const Decimal& taxPercent);

/// Draws the payout's principal, and marks the account closed with the interest, subsidy and tax paid.
[[nodiscard]] std::optional<Failure> close(Database& database, const Key& key, Day day, const rates::Payout& payout,
                                           const Stamp& stamp);

} // namespace savings

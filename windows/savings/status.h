#pragma once

#include "windows/savings/accounts.h"

// Locks and loss reports. Each takes the account as the user sees it, and fails if the stored one is another.
namespace savings {

/// Locks an amount of a demand deposit, which may exceed its balance; 0 releases the lock.
[[nodiscard]] bool setLock(Database& database, const Account& seen, const Decimal& amount);
/// The amount that is locked now; 0 if there is none.
Decimal lockedAmount(Database& database, const Account& seen);

/// `state` is the kind of loss, or `inOrder` to cancel the report. A closed account stays closed.
[[nodiscard]] bool setState(Database& database, const Account& seen, const QString& state);

} // namespace savings

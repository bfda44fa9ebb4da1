#include "windows/savings/status.h"

#include "runtime/storage/database.h"

namespace savings {

bool setLock(Database& database, const Account& seen, const Decimal& amount)
{
    const Key& key = seen.key;
    Transaction transaction(database);
    return database.change(
               "update pbmr set lockflg = ?6, lockamt = ?7" + whereKey + " and name = ?4 and avbal = ?5",
               {key.bank, key.number, key.currency, seen.holder, seen.balance, amount > 0 ? "1" : "0", amount})
           && transaction.commit();
}

Decimal lockedAmount(Database& database, const Account& seen)
{
    const std::optional<Account> stored = find(database, seen.key);
    const bool isSame = stored && stored->holder == seen.holder && stored->balance == seen.balance;
    return isSame && stored->isLocked ? stored->locked : 0;
}

bool setState(Database& database, const Account& seen, const QString& state)
{
    const Key& key = seen.key;
    Transaction transaction(database);
    return database.change("update " + tableOf(key.kind) + " set actcls = ?6" + whereKey
                               + " and name = ?4 and actcls is not ?5",
                           {key.bank, key.number, key.currency, seen.holder, closedState, state})
           && transaction.commit();
}

} // namespace savings

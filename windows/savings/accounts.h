#pragma once

#include "functions/stamp.h"
#include "runtime/storage/stored_rows.h"
#include "runtime/values/decimal.h"

#include <QStringList>

class Database;

namespace savings {

enum class Kind { Demand, FixedTerm };

/// "活期" or "整存整取".
QString nameOf(Kind kind);
/// Any other text is a demand deposit.
Kind kindNamed(const QString& name);
QString tableOf(Kind kind);

// An account's state is one of these two, or else the kind of loss that was reported.
inline const QString inOrder = "正常";
inline const QString closedState = "清户";

/// The entry texts that the postings write; a person may type another.
namespace entries {
inline const QString opening = "开";
inline const QString deposit = "存";
inline const QString withdrawal = "取";
inline const QString interest = "结息";
inline const QString tax = "扣税";
inline const QString closing = "清";
} // namespace entries

/// The days of a year in a demand deposit's product.
inline constexpr int daysInYear = 360;

/// What names an account.
struct Key {
    Kind kind = Kind::Demand;
    QString bank;
    QString number;
    QString currency;

    bool operator==(const Key&) const = default;
};

/// The SQL condition on a key's bank, number and currency, as `?1`, `?2` and `?3`.
inline const QString whereKey = " where obank = ?1 and actno = ?2 and bi = ?3";

struct Account {
    Key key;
    QString holder;
    /// The number of the passbook, certificate or card.
    QString document;
    QString state;
    bool isFrozen = false;
    bool isLocked = false;
    Decimal locked;
    /// Of a fixed-term deposit, the principal.
    Decimal balance;
    Day valueDate;

    /// Of a demand deposit: its interest product, whole yuan times days (see `productOfPosting`).
    Decimal product;

    // Of a fixed-term deposit
    Decimal rate;
    QString term;
    Day maturity;

    Decimal available() const { return balance - locked; }
};

/// Why nothing was written.
enum class Failure {
    // Refusals
    NotValid,
    NumberTaken,
    NotFound,
    Frozen,
    BalanceTooLow,
    /// A withdrawal of all that is there, which only a closing takes.
    WholeBalance,
    Locked,
    /// A closing dated before money that the account holds or draws is valued.
    ValuedLater,
    /// The settlement day that the settings name is no day of every year.
    SettlementDaySetting,
    // The step that failed
    Account,
    /// The posting row, or the commit after it.
    Posting,
};

/// In whatever state. Nothing too if it could not be read.
std::optional<Account> find(Database& database, const Key& key);
/// The account's row, once a posting has changed it, for the windows that show its table (`tellStored`).
StoredRows changedRow(Database& database, const Key& key);

enum class Listed { InOrder, NotClosed, All };
/// A bank's accounts of one kind, by number.
std::vector<Key> accountsAt(Database& database, Kind kind, const QString& bank, Listed listed);

// The pick lists
inline const QString bankList = "开户银行";
inline const QString documentNumberList = "证件号码";
inline const QString documentTypeList = "证件种类";

/// In the order in which they were added.
QStringList pickList(Database& database, const QString& list);
/// Unless it is there already.
bool addToPickList(Database& database, const QString& list, const QString& value);

/// One line of a demand deposit's statement.
struct Posting {
    QString entry;
    Decimal amount;
    Day valueDate;
    /// The account's, after the posting.
    Decimal balance;
    Decimal product;
};

// These two are steps of a transaction that the caller holds.

[[nodiscard]] bool addPosting(Database& database, const Key& key, const Posting& posting, const Stamp& stamp);
/// Adds the posting, and carries its balance, product and dates into the account.
[[nodiscard]] bool post(Database& database, const Key& key, const Posting& posting, const Stamp& stamp);

/// Now, at the branch and terminal under which every posting but the yearly settlement is made.
Stamp counterStamp();

} // namespace savings

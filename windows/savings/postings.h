#pragma once

#include "windows/rates/interest.h"
#include "windows/savings/accounts.h"
#include "windows/savings/settlement.h"

#include <variant>

// Opening, paying in and drawing. Each writes the account and its posting together, or nothing.
namespace savings {

/// What the bank asks for at a withdrawal.
enum class Safeguard { None, Password, Seal, Fingerprint };

struct Opening {
    Key key;
    QString holder;
    Decimal amount;
    Day opened;
    Day valueDate;
    QString document;
    QString identityType;
    QString identityNumber;
    Safeguard safeguard = Safeguard::None;
    /// As typed. Only their hashes are stored.
    QString withdrawalPassword;
    QString queryPassword;

    // Of a fixed-term deposit
    QString term;
    Decimal rate;

    /// Whether all that is required is there, the dates are in the calendar and the term is one that matures.
    bool isComplete() const;
    Day maturity() const;
    /// What the deposit is to yield at maturity. It is taxed whole or not at all, by its value date, in whole percent.
    rates::Payout expectedPayout(const Decimal& taxPercent) const;
};

/// Its bank enters the pick list with it, since an account can be chosen only through its bank.
[[nodiscard]] std::optional<Failure> open(Database& database, const Opening& opening, const Stamp& stamp);

/// Money paid into or drawn from a demand deposit.
struct Movement {
    Key key;
    Decimal amount;
    Day valueDate;
    /// "存" or "取" if it is empty.
    QString entry;

    bool isComplete() const;
};

/// A frozen or locked account takes deposits too.
[[nodiscard]] std::optional<Failure> deposit(Database& database, const Movement& movement, const Stamp& stamp);
/// Something must remain: only a closing takes the whole balance.
[[nodiscard]] std::optional<Failure> withdraw(Database& database, const Movement& movement, const Stamp& stamp);

/// The settlement year of a posting on `today`, once the products follow the settlement day set: a step of the
/// caller's transaction, which the account is read in after it.
std::variant<SettlementYear, Failure> yearForPosting(Database& database, Day today);

/// Reads the account into `account`, and gives the reason if nothing may be drawn from it.
std::optional<Failure> readForDrawing(Database& database, const Key& key, Account& account);

} // namespace savings

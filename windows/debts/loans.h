#pragma once

#include "functions/stamp.h"
#include "runtime/values/decimal.h"

#include <QStringList>

class Database;

namespace debts {

/// What the debtor owes the creditor.
struct Debt {
    QString number;
    QString debtor;
    QString creditor;
    QString currency;
    /// What is still owed of each.
    Decimal principal;
    Decimal interest;
    /// Percent a year.
    Decimal rate;
    Day lent;
    qint64 months = 0;
    Day maturity;
    QString document;

    Decimal owed() const { return principal + interest; }
};

struct Repayment {
    Day day;
    Decimal principal;
    Decimal interest;
};

struct NewTerms {
    Day maturity;
    Decimal interest;
};

/// Why nothing was posted.
enum class Failure {
    // Refusals
    NotValid,
    NumberTaken,
    SameParties,
    TooMuchPrincipal,
    TooMuchInterest,
    // The step that failed
    Account,
    PrincipalMovement,
    /// The interest movement, or the commit after it.
    InterestMovement,
};

/// Simple interest for the term, to the fen.
Decimal agreedInterest(const Decimal& principal, const Decimal& rate, qint64 months);

std::optional<Debt> find(Database& database, const QString& number);
/// The numbers of the debts that are not paid off, in order.
QStringList unpaidNumbers(Database& database);

// Each of these writes the account and its movements together, or nothing.

[[nodiscard]] std::optional<Failure> open(Database& database, const Debt& debt, const Stamp& stamp);
/// `debt` only says which one is meant: the amounts owed are read anew.
[[nodiscard]] std::optional<Failure> repay(Database& database, const Debt& debt, const Repayment& repayment,
                                           const Stamp& stamp);
[[nodiscard]] std::optional<Failure> changeTerms(Database& database, const Debt& debt, const NewTerms& terms,
                                                 const Stamp& stamp);

/// Adds the memo of a new debt's maturity, in a transaction of its own. It fails if the maturity is no date.
[[nodiscard]] bool addReminder(Database& database, const Debt& debt, qint64 noticeDays);

} // namespace debts

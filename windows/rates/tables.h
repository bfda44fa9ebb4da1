#pragma once

#include "runtime/values/day.h"
#include "runtime/values/decimal.h"

#include <QStringList>

#include <map>

class Database;

/// Reading the published rates. A table that cannot be read throws, so that it is never taken for a rate of 0.
namespace rates {

inline const QString homeCurrency = "人民币";

// The kinds of deposit
inline const QString fixedTermKind = "整存整取";
inline const QString instalmentKind = "零存整取";
inline const QString flexibleKind = "定活两便";
inline const QString demandKind = "活期";

/// One row of the rate table: percent a year, by the term in months (0 is on demand).
struct TermRates {
    std::map<int, Decimal> byMonths;

    /// Nothing for a term that is not offered.
    std::optional<Decimal> of(int months) const;
};

/// The newest row of a currency and kind that is not after the day. An older one never stands in for it.
std::optional<TermRates> ratesInForce(Database& database, const QString& currency, const QString& kind, Day day);
std::optional<Decimal> rateInForce(Database& database, const QString& currency, const QString& kind, int months,
                                   Day day);
std::optional<Decimal> demandRate(Database& database, const QString& currency, Day day);

/// The inflation subsidy of the month in which a deposit matures; 0 if it has none.
Decimal subsidyRate(Database& database, Day maturity);

/// Yuan for an amount of a foreign currency.
struct Exchange {
    std::optional<Decimal> spotBuying;
    std::optional<Decimal> cashBuying;
    std::optional<Decimal> selling;
    std::optional<Decimal> middle;
};

/// At the currency's quotation on the newest date of the whole table; nothing if it has none on that date.
std::optional<Exchange> exchange(Database& database, const QString& currency, const Decimal& amount);
/// The quoted currencies but the home one, in pinyin order.
QStringList foreignCurrencies(Database& database);

} // namespace rates

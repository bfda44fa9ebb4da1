#include "windows/rates/tables.h"

#include "runtime/storage/database.h"

namespace rates {
namespace {

std::optional<Record> readOne(Database& database, const QString& sql, const Values& parameters)
{
    const Records rows = database.select(sql, parameters);
    if (rows.failed)
        throw std::runtime_error(database.takeError().toStdString());
    return rows.single();
}

} // namespace

std::optional<Decimal> TermRates::of(int months) const
{
    return byMonths.contains(months) ? std::optional(byMonths.at(months)) : std::nullopt;
}

std::optional<TermRates> ratesInForce(Database& database, const QString& currency, const QString& kind, Day day)
{
    const std::optional<Record> row = readOne(
        database,
        "select * from rate where trim(cdk, ' ') = '0' and trim(bi, ' ') = ?1 and trim(aptype, ' ') = ?2 and txdate = "
        "(select max(txdate) from rate where trim(bi, ' ') = ?1 and trim(aptype, ' ') = ?2 and txdate <= ?3)",
        {currency, kind, day});
    if (!row)
        return std::nullopt;
    TermRates rates;
    for (const int months : {0, 1, 3, 6, 9, 12, 24, 36, 60, 96})
        if (const std::optional<Decimal> rate = (*row)[QString::asprintf("int%02d", months)].optionalMoney())
            rates.byMonths[months] = *rate;
    return rates;
}

std::optional<Decimal> rateInForce(Database& database, const QString& currency, const QString& kind, int months,
                                   Day day)
{
    return ratesInForce(database, currency, kind, day).value_or(TermRates()).of(months);
}

std::optional<Decimal> demandRate(Database& database, const QString& currency, Day day)
{
    return rateInForce(database, currency, demandKind, 0, day);
}

Decimal subsidyRate(Database& database, Day maturity)
{
    const std::optional<Record> row =
        readOne(database, "select rate from bzrate where txdate = ?", {Day(maturity.year(), maturity.month(), 1)});
    return row ? row->at(0).money() : 0;
}

std::optional<Exchange> exchange(Database& database, const QString& currency, const Decimal& amount)
{
    const std::optional<Record> row = readOne(
        database, "select * from wh where trim(bi, ' ') = ? and txdate = (select max(txdate) from wh)", {currency});
    if (!row)
        return std::nullopt;
    const auto yuanAt = [&](const char* column) {
        const std::optional<Decimal> perHundred = (*row)[column].optionalMoney();
        return perHundred ? std::optional(amount * *perHundred / 100) : std::nullopt;
    };
    return Exchange{yuanAt("xhin"), yuanAt("xcin"), yuanAt("whout"), yuanAt("jzj")};
}

QStringList foreignCurrencies(Database& database)
{
    QStringList currencies = database.distinct("wh", "bi");
    currencies.removeAll(homeCurrency);
    return currencies;
}

} // namespace rates

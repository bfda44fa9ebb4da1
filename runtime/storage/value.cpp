#include "runtime/storage/value.h"

#include <QLocale>

Value::Value(const Decimal& amount)
{
    const std::optional<qint64> count = amount.toTenThousandths();
    m_stored = count ? Stored(*count) : Stored(TooLarge());
}

QString Value::text() const
{
    if (const auto* text = std::get_if<QString>(&m_stored))
        return *text;
    if (const auto* whole = std::get_if<qint64>(&m_stored))
        return QString::number(*whole);
    if (const auto* ratio = std::get_if<double>(&m_stored))
        return QString::number(*ratio, 'f', QLocale::FloatingPointShortest);
    return {};
}

std::optional<qint64> Value::optionalInteger() const
{
    if (const auto* whole = std::get_if<qint64>(&m_stored))
        return *whole;
    const std::optional<Decimal> number = optionalNumber();
    return number ? std::optional(number->toInteger()) : std::nullopt;
}

std::optional<Decimal> Value::optionalMoney() const
{
    const std::optional<Decimal> number = optionalNumber();
    return number ? std::optional(*number / 10'000) : std::nullopt;
}

std::optional<Decimal> Value::optionalNumber() const
{
    if (const auto* whole = std::get_if<qint64>(&m_stored))
        return *whole;
    return std::holds_alternative<double>(m_stored) ? Decimal::parse(text()) : std::nullopt;
}

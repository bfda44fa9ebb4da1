#include "runtime/values/decimal.h"

#include <stdexcept>

namespace {

mpz_class powerOfTen(int exponent)
{
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, exponent);
    return power;
}

} // namespace

Decimal Decimal::of(mpq_class value)
{
    Decimal number;
    number.m_value = std::move(value);
    return number;
}

std::optional<Decimal> Decimal::parse(QStringView text)
{
    text = text.trimmed();
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        text = text.mid(1);

    std::string digits;
    std::optional<int> places;
    // A comma only ever groups three digits, as a number is shown: "2,25" is no number, nor "1,00,0". Nor is "0,720",
    // which is meant as a decimal comma: a number shown in groups never begins with 0.
    bool isGrouped = false;
    qsizetype group = 0;
    const bool beginsWithZero = text.startsWith(u'0');
    const auto groupEnds = [&] { return !isGrouped || group == 3; };
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            digits += c.toLatin1();
            if (places)
                ++*places;
            else
                ++group;
        } else if (c == u'.' && !places && groupEnds()) {
            places = 0;
        } else if (c == u',' && !places && group > 0 && (isGrouped ? group == 3 : group <= 3 && !beginsWithZero)) {
            isGrouped = true;
            group = 0;
        } else {
            return std::nullopt;
        }
    }
    if (digits.empty() || !groupEnds())
        return std::nullopt;
    const Decimal magnitude = of(mpq_class(mpz_class(digits, 10)) / powerOfTen(places.value_or(0)));
    return negative ? -magnitude : magnitude;
}

mpz_class Decimal::scaled(int places) const
{
    const mpz_class& denominator = m_value.get_den();
    const mpz_class magnitude = (2 * ::abs(m_value.get_num()) * powerOfTen(places) + denominator) / (2 * denominator);
    return sgn(m_value) * magnitude;
}

Decimal Decimal::rounded(int places) const
{
    return of(mpq_class(scaled(places)) / powerOfTen(places));
}

Decimal Decimal::truncated() const
{
    return of(mpz_class(m_value.get_num() / m_value.get_den()));
}

Decimal Decimal::ceiling() const
{
    const Decimal whole = truncated();
    return whole < *this ? whole + 1 : whole;
}

qint64 Decimal::toInteger() const
{
    const mpz_class whole = truncated().m_value.get_num();
    if (!whole.fits_slong_p())
        throw std::overflow_error("数值过大");
    return whole.get_si();
}

std::optional<qint64> Decimal::toTenThousandths() const
{
    const mpz_class count = scaled(4);
    return count.fits_slong_p() ? std::optional<qint64>(count.get_si()) : std::nullopt;
}

QString Decimal::fixed(int places) const
{
    const mpz_class count = scaled(places);
    QString text = QString::fromStdString(mpz_class(::abs(count)).get_str()).rightJustified(places + 1, u'0');
    if (places > 0)
        text.insert(text.size() - places, u'.');
    return count < 0 ? u'-' + text : text;
}

QString Decimal::grouped(int places) const
{
    QString text = fixed(places);
    const qsizetype firstDigit = text.startsWith(u'-') ? 1 : 0;
    for (qsizetype at = text.size() - (places > 0 ? places + 1 : 0) - 3; at > firstDigit; at -= 3)
        text.insert(at, u',');
    return text;
}

int Decimal::placesNeeded(int least, int most) const
{
    const Decimal shown = rounded(most);
    int places = least;
    while (places < most && shown.rounded(places) != shown)
        ++places;
    return places;
}

Decimal operator/(const Decimal& a, const Decimal& b)
{
    if (b == 0)
        throw std::domain_error("除数为零");
    return Decimal::of(a.m_value / b.m_value);
}

Decimal operator""_d(const char* digits)
{
    return Decimal::parse(QString(digits).remove(u'\'')).value();
}

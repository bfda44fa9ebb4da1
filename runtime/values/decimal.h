#pragma once

#include <QString>

#include <compare>
#include <concepts>
#include <gmpxx.h>
#include <optional>

/// An exact number. Sums, products and quotients lose nothing; only `rounded` and its kin do.
class Decimal {
public:
    Decimal() = default;
    Decimal(std::integral auto whole) : m_value(static_cast<long>(whole)) {}

    /// Reads "-1,234.50" and the like, with blanks around it or not; a comma must group three digits before the
    /// point, after a first group that does not begin with 0. Gives nothing for any other text.
    static std::optional<Decimal> parse(QStringView text);

    /// Rounds halves away from zero.
    Decimal rounded(int places) const;
    /// Drops the fraction.
    Decimal truncated() const;
    /// The least whole number that is not below this one.
    Decimal ceiling() const;
    Decimal abs() const { return *this < 0 ? -*this : *this; }

    /// Drops the fraction. Throws `std::overflow_error` beyond 64 bits.
    qint64 toInteger() const;
    /// What a `currency` column holds, or nothing if the number is too large for one.
    std::optional<qint64> toTenThousandths() const;
    /// For drawing only.
    double toDouble() const { return m_value.get_d(); }

    /// "1234.50"
    QString fixed(int places = 2) const;
    /// "1,234.50"
    QString grouped(int places = 2) const;
    /// The fewest places that show the number exactly, between the two limits.
    int placesNeeded(int least = 0, int most = 4) const;
    /// "1234.5": no separators and no trailing zeros.
    QString plain() const { return fixed(placesNeeded()); }

    Decimal operator-() const { return of(-m_value); }
    friend Decimal operator+(const Decimal& a, const Decimal& b) { return of(a.m_value + b.m_value); }
    friend Decimal operator-(const Decimal& a, const Decimal& b) { return of(a.m_value - b.m_value); }
    friend Decimal operator*(const Decimal& a, const Decimal& b) { return of(a.m_value * b.m_value); }
    /// Throws `std::domain_error` for a divisor of 0.
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }

    friend bool operator==(const Decimal& a, const Decimal& b) { return a.m_value == b.m_value; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b)
    {
        return cmp(a.m_value, b.m_value) <=> 0;
    }

private:
    static Decimal of(mpq_class value);
    /// The number times 10 to the power of `places`, rounded to a whole one.
    mpz_class scaled(int places) const;

    mpq_class m_value;
};

/// `0.6_d` is exactly six tenths.
Decimal operator""_d(const char* digits);

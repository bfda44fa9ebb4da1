#pragma once

#include <QDate>
#include <QString>

#include <compare>
#include <optional>

/// A day as its eight digits, "yyyymmdd". It need not be in the calendar: "00000000" means no day, and a deposit
/// can mature on "20040230".
class Day {
public:
    constexpr Day() = default;
    constexpr explicit Day(int digits) : m_digits(digits) {}
    constexpr Day(int year, int month, int day) : m_digits(year * 10'000 + month * 100 + day) {}
    explicit Day(QDate date) : Day(date.year(), date.month(), date.day()) {}

    /// Gives nothing unless the text is eight digits.
    static std::optional<Day> parse(QStringView text);

    constexpr int year() const { return m_digits / 10'000; }
    constexpr int month() const { return m_digits / 100 % 100; }
    constexpr int day() const { return m_digits % 100; }
    constexpr bool isNone() const { return m_digits == 0; }
    bool isInCalendar() const { return toDate().isValid(); }

    QString text() const { return QString::number(m_digits).rightJustified(8, u'0'); }
    /// Invalid unless the day is in the calendar.
    QDate toDate() const { return {year(), month(), day()}; }
    /// As `toDate`, but a day that its month lacks (30 February) gives that month's last.
    QDate toDateWithinMonth() const;

    friend constexpr auto operator<=>(Day, Day) = default;

private:
    int m_digits = 0;
};

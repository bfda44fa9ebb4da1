#pragma once

#include "runtime/values/day.h"
#include "runtime/values/decimal.h"

#include <variant>
#include <vector>

/// What a column holds or a statement is given: NULL, a whole number, a ratio or a text.
/// A `Decimal` goes in as its ten-thousandths and comes back through `money`.
class Value {
public:
    /// An amount beyond what a column can hold. A statement that is given one fails.
    struct TooLarge {
        bool operator==(const TooLarge&) const = default;
    };
    using Stored = std::variant<std::monostate, qint64, double, QString, TooLarge>;

    Value() = default;
    Value(std::nullopt_t) {}
    Value(std::integral auto whole) : m_stored(static_cast<qint64>(whole)) {}
    explicit Value(double ratio) : m_stored(ratio) {}
    Value(QString text) : m_stored(std::move(text)) {}
    Value(const char* text) : m_stored(QString(text)) {}
    Value(Day day) : m_stored(day.text()) {}
    Value(const Decimal& amount);
    template <class T>
    Value(const std::optional<T>& value) : Value(value ? Value(*value) : Value())
    {
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(m_stored); }
    const Stored& stored() const { return m_stored; }

    // These read NULL as "", 0, 0.00 and "00000000".
    QString text() const;
    qint64 integer() const { return optionalInteger().value_or(0); }
    Decimal money() const { return optionalMoney().value_or(0); }
    Day day() const { return Day::parse(text()).value_or(Day()); }

    // These keep NULL apart. A text in a column of numbers counts as NULL.
    std::optional<qint64> optionalInteger() const;
    std::optional<Decimal> optionalMoney() const;
    /// The number as it is stored, not taken for ten-thousandths.
    std::optional<Decimal> optionalNumber() const;

    bool operator==(const Value&) const = default;

private:
    Stored m_stored;
};

using Values = std::vector<Value>;

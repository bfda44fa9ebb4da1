#include "runtime/grid/definition.h"

#include "runtime/values/moment.h"
#include "runtime/values/text.h"

namespace {

/// The ten-thousandths of a number that is plainly written, as nearly all in a text file are. It spares them the
/// cost of exact arithmetic.
std::optional<qint64> plainTenThousandths(QStringView text)
{
    constexpr qsizetype longest = 14, mostPlaces = 4;
    const qsizetype point = text.indexOf(u'.');
    const qsizetype places = point < 0 ? 0 : text.size() - point - 1;
    if (text.size() > longest || point == 0 || places > mostPlaces)
        return std::nullopt;
    qint64 count = 0;
    for (qsizetype i = 0; i < text.size() + mostPlaces - places; ++i) {
        const int digit = i < text.size() ? text[i].unicode() - u'0' : 0;
        if (i != point && (digit < 0 || digit > 9))
            return std::nullopt;
        count = i == point ? count : count * 10 + digit;
    }
    return count;
}

std::optional<Value> numberValue(GridColumn::Type type, const Decimal& number)
{
    // Whatever the type, a number that fits a currency column is far inside 64 bits.
    if (!number.toTenThousandths())
        return std::nullopt;
    if (type == GridColumn::Whole)
        return number == number.truncated() ? std::optional<Value>(number.toInteger()) : std::nullopt;
    return type == GridColumn::Currency ? Value(number) : Value(number.fixed(8).toDouble());
}

} // namespace

std::optional<Decimal> GridColumn::number(const Value& value) const
{
    return type == Currency ? value.optionalMoney() : value.optionalNumber();
}

QString GridColumn::shown(const Value& value) const
{
    if (const std::optional<Decimal> amount = isNumber() ? number(value) : std::nullopt)
        return amount->grouped(type == Whole ? 0 : amount->placesNeeded(2, places));
    const auto choice = std::ranges::find(choices, value.text(), &Choice::code);
    return choice == choices.end() ? value.text() : choice->label;
}

QString GridColumn::plain(const Value& value) const
{
    const std::optional<Decimal> amount = type == Currency ? number(value) : std::nullopt;
    return amount ? amount->plain() : value.text();
}

std::optional<Value> GridColumn::fromPlain(const QString& text) const
{
    const std::optional<Value> value = readPlain(text);
    const std::optional<Decimal> amount = isPositive && value ? number(*value) : std::nullopt;
    return amount && *amount <= 0 ? std::nullopt : value;
}

std::optional<Value> GridColumn::readPlain(const QString& text) const
{
    const QString bare = text.trimmed();
    if (isRequired && bare.isEmpty())
        return std::nullopt;
    if (type == Text)
        return text;
    if (bare.isEmpty())
        return Value();
    if (type == Date)
        return Day::parse(bare) ? std::optional<Value>(bare) : std::nullopt;
    if (type == Moment) {
        const std::optional<::Moment> moment = ::Moment::parse(bare);
        return moment ? std::optional<Value>(isInOneForm ? moment->text() : bare) : std::nullopt;
    }
    const std::optional<qint64> count = plainTenThousandths(bare);
    if (count && type == Currency)
        return *count;
    if (count && type == Whole && *count % 10'000 == 0)
        return *count / 10'000;
    const std::optional<Decimal> number = Decimal::parse(bare);
    return number && !(isCount && *number < 0) ? numberValue(type, *number) : std::nullopt;
}

std::optional<Value> GridColumn::fromTyped(const QString& text) const
{
    if (type == Text && isKey)
        return fromPlain(trimBlanks(text));
    const std::optional<Decimal> number = type == Currency ? Decimal::parse(text) : std::nullopt;
    if (number && isCount && (*number < 0 || (isPositive && number->rounded(places) <= 0)))
        return std::nullopt;
    return number ? numberValue(type, number->rounded(places)) : fromPlain(text);
}

QString GridColumn::whatItTakes() const
{
    switch (type) {
    case Date:
        return "这里只能填八位数字的日期，如 20030520";
    case Moment:
        return "这里只能填日期，或日期和时间，如 2003-05-20  14:30:00";
    case Whole:
        return isPositive ? "这里只能填大于 0 的整数" : isCount ? "这里只能填不小于 0 的整数" : "这里只能填整数";
    case Currency:
    case Ratio:
        return QString(isCount ? "这里只能填不小于 0 的数目" : "这里只能填数目")
               + "，如 1,234.50，逗号只用来分开每三位数字";
    default:
        return isRequired ? "这里不能空着" : QString();
    }
}

namespace columns {

GridColumn text(const QString& name, const QString& heading)
{
    return {name, heading};
}

GridColumn day(const QString& name, const QString& heading)
{
    return GridColumn{name, heading, GridColumn::Date}.wide(9);
}

GridColumn moment(const QString& name, const QString& heading)
{
    return GridColumn{name, heading, GridColumn::Moment}.wide(11);
}

GridColumn whole(const QString& name, const QString& heading)
{
    return {name, heading, GridColumn::Whole};
}

GridColumn money(const QString& name, const QString& heading)
{
    GridColumn amount{name, heading, GridColumn::Currency, 2};
    amount.isAmount = true;
    return std::move(amount).wide(9);
}

GridColumn rate(const QString& name, const QString& heading)
{
    return {name, heading, GridColumn::Currency, 4};
}

GridColumn ratio(const QString& name, const QString& heading)
{
    return {name, heading, GridColumn::Ratio, 2};
}

GridColumn coded(const QString& name, const QString& heading, std::vector<GridColumn::Choice> choices)
{
    return {.name = name, .heading = heading, .choices = std::move(choices)};
}

} // namespace columns

int GridDefinition::indexOf(const QString& column) const
{
    const auto found = std::ranges::find(columns, column, &GridColumn::name);
    if (found == columns.end())
        throw std::out_of_range("no grid column " + column.toStdString());
    return int(found - columns.begin());
}

QString GridDefinition::selectList() const
{
    QStringList selected;
    for (const GridColumn& column : columns)
        selected << (column.isStored() ? column.name : column.expression + " as " + column.name);
    if (editable)
        selected << "rowid";
    return selected.join(", ");
}

QString GridDefinition::condition() const
{
    QStringList conditions;
    if (!search.isEmpty())
        conditions << "(ifnull(?1, '') = '' or contains(?1, " + search.join(", ") + "))";
    if (!where.isEmpty())
        conditions << '(' + where + ')';
    return conditions.join(" and ");
}

int GridDefinition::currencyIndex() const
{
    return currency.isEmpty() ? -1 : indexOf(currency);
}

QString GridDefinition::selectStatement() const
{
    const bool isPlainTable = groupBy.isEmpty() && !table.contains(u' ');
    const QString order = orderBy.isEmpty() && isPlainTable ? "rowid" : orderBy;
    const auto clause = [](const char* keyword, const QString& sql) { return sql.isEmpty() ? "" : keyword + sql; };
    return "select " + selectList() + " from " + table + clause(" where ", condition()) + clause(" group by ", groupBy)
           + clause(" order by ", order);
}

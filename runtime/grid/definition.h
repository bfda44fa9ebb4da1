#pragma once

#include "runtime/storage/value.h"

#include <QStringList>

/// One column of a grid: where it comes from, and how it is shown, typed and stored. Made by the functions of
/// `columns` below and refined by its own: `money("avbal", "余额").readOnly().totalled()`.
struct GridColumn {
    enum Type {
        Text,
        /// Text that must be eight digits.
        Date,
        /// Text that must be "yyyy-mm-dd", with or without a time of day, after one blank or more.
        Moment,
        Whole,
        /// A `currency` column: ten-thousandths.
        Currency,
        Ratio,
    };
    struct Choice {
        QString code;
        QString label;
    };

    QString name;
    QString heading;
    Type type = Text;
    /// A typed number is rounded to so many places.
    int places = 0;
    /// A coded column shows the labels, and is edited with a list of them.
    std::vector<Choice> choices;
    /// SQL that computes the column; empty for one that is stored under its name.
    QString expression;
    /// What a new row starts with.
    Value initial;
    QString tip;
    /// The least width, in digits.
    int width = 0;
    bool isReadOnly = false;
    bool isTotalled = false;
    /// An empty cell is refused.
    bool isRequired = false;
    /// A number below zero is refused: days of notice, say.
    bool isCount = false;
    /// Zero is refused too: the quantity of a trade.
    bool isPositive = false;
    /// A text that rows are grouped or looked up by, as a currency, a kind or a name: it is stored as typed but for
    /// the blanks at its edges, which would make it a second one that reads the same.
    bool isKey = false;
    /// An amount of money in its row's currency, which is never compared with one of another currency: see
    /// `GridDefinition::currency`. A rate is no amount.
    bool isAmount = false;
    /// A moment is stored in its one form (`Moment::text`), however it was typed or read.
    bool isInOneForm = false;

    GridColumn readOnly() && { return with(&GridColumn::isReadOnly, true); }
    GridColumn required() && { return with(&GridColumn::isRequired, true); }
    GridColumn count() && { return with(&GridColumn::isCount, true); }
    GridColumn key() && { return with(&GridColumn::isKey, true); }
    GridColumn positive() && { return with(&GridColumn::isCount, true).with(&GridColumn::isPositive, true); }
    /// Of the row's currency, as money is, though shown as a number: money times days, say.
    GridColumn amount() && { return with(&GridColumn::isAmount, true); }
    GridColumn inOneForm() && { return with(&GridColumn::isInOneForm, true); }
    /// Added up below the rows: see `GridDefinition::totalsBy`.
    GridColumn totalled() && { return with(&GridColumn::isTotalled, true); }
    GridColumn as(const QString& sql) && { return with(&GridColumn::expression, sql); }
    /// A key typed by hand, read without the blanks at its ends, so that rows stored with them join their group.
    GridColumn trimmed() &&
    {
        const QString sql = "trim(" + name + ")";
        return with(&GridColumn::expression, sql);
    }
    GridColumn startingAs(const Value& value) && { return with(&GridColumn::initial, value); }
    GridColumn withTip(const QString& text) && { return with(&GridColumn::tip, text); }
    GridColumn wide(int digits) && { return with(&GridColumn::width, digits); }

    bool isNumber() const { return type == Whole || type == Currency || type == Ratio; }
    bool isStored() const { return expression.isEmpty(); }

    /// The number that a cell of this column stands for.
    std::optional<Decimal> number(const Value& value) const;
    /// As the user sees it: "1,234.50", or a code's label.
    QString shown(const Value& value) const;
    /// As it is edited and written to text files: "1234.5", or the code.
    QString plain(const Value& value) const;
    /// Reads what `plain` wrote. Gives nothing for a text that is not of the column's type; outside a text column,
    /// the empty text is NULL, unless the column is required.
    std::optional<Value> fromPlain(const QString& text) const;
    /// As `fromPlain`, but a number is rounded to the column's places, and a key loses the blanks at its edges.
    std::optional<Value> fromTyped(const QString& text) const;
    /// What a cell of the column takes, for a user whose text it refused; empty where it takes any text.
    QString whatItTakes() const;

private:
    /// As `fromPlain`, but for the rule of a positive number.
    std::optional<Value> readPlain(const QString& text) const;

    template <class Field>
    GridColumn with(Field GridColumn::*field, const Field& value)
    {
        this->*field = value;
        return std::move(*this);
    }
};

namespace columns {

GridColumn text(const QString& name, const QString& heading);
GridColumn day(const QString& name, const QString& heading);
GridColumn moment(const QString& name, const QString& heading);
GridColumn whole(const QString& name, const QString& heading);
/// To the fen.
GridColumn money(const QString& name, const QString& heading);
/// An interest or exchange rate: two places shown, and up to four.
GridColumn rate(const QString& name, const QString& heading);
/// A `real`, shown with two places.
GridColumn ratio(const QString& name, const QString& heading);
GridColumn coded(const QString& name, const QString& heading, std::vector<GridColumn::Choice> choices);

} // namespace columns

/// What a chart draws, by the names of its columns.
struct ChartColumns {
    /// Along the axis, or the slices. For lines, a day.
    QString category;
    QString value;
    /// Optional: one set of bars, one line or one pie for each value of it. Series are never added together.
    QString series;
    /// Series of different units, currencies say, share no axis: each gets bars of its own.
    bool seriesApart = false;
};

/// What a grid shows and where it stores it. The retrieval arguments are `?1`, `?2` ... in its SQL.
/// Definitions are constants: a grid keeps a reference to its own.
struct GridDefinition {
    enum Style { List, Form, Bars, Pie, Lines };

    /// Above a chart, and on each printed page.
    QString title;
    Style style = List;
    /// A table, or for a grid that is not editable whatever may follow FROM.
    QString table;
    std::vector<GridColumn> columns;
    /// Only rows in which the first argument stands in one of these columns; the empty text lists all.
    QStringList search;
    QString where;
    QString groupBy;
    /// Without one, rows that are not grouped come in the order in which they were stored.
    QString orderBy;
    bool editable = false;
    /// The column whose values (currencies, or kinds) each get a line of totals, in the order of currencies; without
    /// one there is a single line.
    QString totalsBy;
    /// The column that holds the currency of a row's amounts, where they may be of several. Sorted by an amount, the
    /// rows of each currency stand together, in the order of currencies (`currencies::less`); sorted by the currency,
    /// they go in that order too.
    QString currency;
    ChartColumns chart;
    /// The columns whose texts name a row to the user, as its key or its name do; without them, the first column.
    QStringList naming;

    bool isChart() const { return style == Bars || style == Pie || style == Lines; }
    /// Throws `std::out_of_range` if there is no such column.
    int indexOf(const QString& column) const;
    /// Of the column that holds the currency of the amounts, or -1 where they are all of one.
    int currencyIndex() const;
    /// The columns in their order, then the rowid if the grid is editable.
    QString selectStatement() const;
    /// What `selectStatement` selects, without its table or conditions.
    QString selectList() const;
    /// What a row must meet to be retrieved, with the same arguments; empty where every row is.
    QString condition() const;
};

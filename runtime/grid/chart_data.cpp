#include "runtime/grid/chart_data.h"

#include "runtime/values/text.h"

#include <numeric>

namespace {

/// Numbers texts in the order in which they are first met.
struct Names {
    QStringList inOrder;
    QHash<QString, int> numbers;

    int numberOf(const QString& name)
    {
        const int number = numbers.value(name, inOrder.size());
        if (number == inOrder.size()) {
            numbers.insert(name, number);
            inOrder << name;
        }
        return number;
    }
};

} // namespace

QString foldedName(qsizetype groups)
{
    return QString("其他 (%1项)").arg(groups);
}

ChartData ChartData::of(const GridModel& model)
{
    const GridDefinition& definition = model.definition();
    const int categoryColumn = definition.indexOf(definition.chart.category);
    const int valueColumn = definition.indexOf(definition.chart.value);
    const int seriesColumn = definition.chart.series.isEmpty() ? -1 : definition.indexOf(definition.chart.series);
    const auto nameIn = [&](int row, int column) {
        const QString name = model.shown(row, column);
        return name.trimmed().isEmpty() ? "(未填)" : name;
    };

    struct Point {
        int category;
        int series;
        Decimal value;
    };
    Names categories, series;
    std::vector<Point> points;
    points.reserve(model.rowCount());
    for (int row = 0; row < model.rowCount(); ++row)
        points.emplace_back(categories.numberOf(nameIn(row, categoryColumn)),
                            series.numberOf(seriesColumn < 0 ? model.heading(valueColumn) : nameIn(row, seriesColumn)),
                            model.column(valueColumn).number(model.value(row, valueColumn)).value_or(0));

    // Series of currencies go in the order of currencies, as the totals do; others in the order of the rows.
    std::vector<int> places(series.inOrder.size());
    std::iota(places.begin(), places.end(), 0);
    if (seriesColumn >= 0 && seriesColumn == definition.currencyIndex()) {
        std::vector<int> order = places;
        std::ranges::stable_sort(order, currencies::less, [&](int number) { return series.inOrder[number]; });
        for (int place = 0; place < int(order.size()); ++place)
            places[order[place]] = place;
    }

    ChartData data;
    data.categories = categories.inOrder;
    data.adds = model.column(valueColumn).isTotalled;
    data.series.resize(series.inOrder.size());
    for (int number = 0; number < int(series.inOrder.size()); ++number)
        data.series[places[number]] = {series.inOrder[number], std::vector<Decimal>(data.categories.size()),
                                       std::vector<bool>(data.categories.size())};
    for (const Point& point : points) {
        data.series[places[point.series]].values[point.category] += point.value;
        data.series[places[point.series]].held[point.category] = true;
    }
    return data;
}

ChartData ChartData::grouped(int most) const
{
    if (categories.size() <= most)
        return *this;

    std::vector<double> sizes(categories.size());
    for (const Series& one : series)
        for (size_t category = 0; category < sizes.size(); ++category)
            sizes[category] = std::max(sizes[category], std::abs(one.values[category].toDouble()));
    std::vector<int> kept(sizes.size());
    std::iota(kept.begin(), kept.end(), 0);
    std::ranges::stable_sort(kept, std::greater(), [&](int category) { return sizes[category]; });
    kept.resize(std::max(most - 1, 0));

    ChartData data;
    data.adds = adds;
    std::vector<qsizetype> places(categories.size(), kept.size());
    for (const int category : kept) {
        places[category] = data.categories.size();
        data.categories << categories[category];
    }
    data.categories << foldedName(categories.size() - kept.size());
    for (const Series& one : series) {
        Series& into = data.series.emplace_back(
            Series{one.name, std::vector<Decimal>(data.categories.size()), std::vector<bool>(data.categories.size())});
        for (qsizetype category = 0; category < categories.size(); ++category) {
            const qsizetype place = places[category];
            if (!one.held[category] || (place == std::ssize(kept) && !adds))
                continue;
            into.values[place] += one.values[category];
            into.held[place] = true;
        }
    }
    return data;
}

std::vector<ChartData> ChartData::apart() const
{
    std::vector<ChartData> parts;
    for (const Series& one : series) {
        ChartData& part = parts.emplace_back();
        part.adds = adds;
        Series& only = part.series.emplace_back(Series{.name = one.name});
        for (qsizetype category = 0; category < categories.size(); ++category)
            if (one.held[category]) {
                part.categories << categories[category];
                only.values.push_back(one.values[category]);
                only.held.push_back(true);
            }
    }
    return parts;
}

#include "runtime/grid/chart_data.h"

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

ChartData ChartData::of(const GridModel& model, int most)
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
    std::vector<double> sizes;
    points.reserve(model.rowCount());
    for (int row = 0; row < model.rowCount(); ++row) {
        const Point& point = points.emplace_back(
            categories.numberOf(nameIn(row, categoryColumn)),
            series.numberOf(seriesColumn < 0 ? model.heading(valueColumn) : nameIn(row, seriesColumn)),
            model.column(valueColumn).number(model.value(row, valueColumn)).value_or(0));
        sizes.resize(categories.inOrder.size());
        sizes[point.category] = std::max(sizes[point.category], std::abs(point.value.toDouble()));
    }

    std::vector<int> kept(sizes.size());
    std::iota(kept.begin(), kept.end(), 0);
    const bool hasRest = std::ssize(kept) > most;
    if (hasRest) {
        std::ranges::stable_sort(kept, std::greater(), [&](int category) { return sizes[category]; });
        kept.resize(most - 1);
    }

    ChartData data;
    std::vector<size_t> places(sizes.size(), kept.size());
    for (const int category : kept) {
        places[category] = data.categories.size();
        data.categories << categories.inOrder[category];
    }
    if (hasRest)
        data.categories << QString("其他(%1项)").arg(sizes.size() - kept.size());
    for (const QString& name : series.inOrder)
        data.series.push_back({name, std::vector<Decimal>(data.categories.size())});
    for (const Point& point : points)
        data.series[point.series].values[places[point.category]] += point.value;
    return data;
}

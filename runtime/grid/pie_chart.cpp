#include "runtime/grid/pie_chart.h"

#include <QPieSeries>
#include <QPieSlice>

#include <numbers>

namespace {

/// Of the plot's smaller side, what a pie takes where the shares around it have room.
constexpr double largestPie = 0.62;
/// Narrower slices would lay their shares over each other's: the list beside the pie has them all.
constexpr double leastLabelledShare = 0.05;
/// A slice whose arc is shorter, in pixels, cannot be seen.
constexpr double leastArc = 1.5;
const QColor foldedColour{0xB8, 0xBE, 0xC2};

} // namespace

PieChart::PieChart(const GridModel& model, const QString& title, const ChartData& data, qsizetype which,
                   const QHash<QString, int>& colours, bool scrolls)
    : ChartView(model, title), m_name(data.series.at(which).name), m_shares(sharesOf(data, which)), m_colours(colours)
{
    m_scrolls = scrolls;
    for (const Share& share : m_shares)
        m_total += share.value;
    redraw();
}

std::vector<PieChart::Share> PieChart::sharesOf(const ChartData& data, qsizetype which)
{
    const ChartData::Series& series = data.series.at(which);
    std::vector<Share> shares;
    for (qsizetype category = 0; category < data.categories.size(); ++category)
        if (series.held[category] && series.values[category] > 0)
            shares.push_back({data.categories[category], series.values[category]});
    std::ranges::stable_sort(shares, std::greater(), &Share::value);
    return shares;
}

QHash<QString, int> PieChart::coloursOf(const GridModel& model, const ChartData& data)
{
    std::vector<std::vector<Share>> all;
    size_t most = 0;
    for (qsizetype series = 0; series < std::ssize(data.series); ++series)
        most = std::max(most, all.emplace_back(sharesOf(data, series)).size());
    QStringList names;
    QSet<QString> named;
    for (size_t rank = 0; rank < most; ++rank)
        for (const std::vector<Share>& shares : all)
            if (rank < shares.size() && !named.contains(shares[rank].name)) {
                named.insert(shares[rank].name);
                names << shares[rank].name;
            }
    return model.groupColours(names);
}

QString PieChart::shareOf(const Decimal& value) const
{
    return (value * 100 / m_total).fixed(1) + '%';
}

qsizetype PieChart::namedAt(QSize size) const
{
    const auto keyOf = [&](qsizetype index) { return m_shares[index].name + "  " + shareOf(m_shares[index].value); };
    int longest = 0;
    for (qsizetype index = 0; index < std::ssize(m_shares); ++index)
        longest = std::max(longest, fontMetrics().horizontalAdvance(keyOf(index)));
    const int column = std::min(longest + line() + 8, int(size.width() * 0.42));
    const int room = size.height() - titleHeight() - 16 - line();
    // Where there is no room for the names on both sides, they stand on one.
    const double radius = largestPie * std::max(1, std::min(size.width() - column - 24, room)) / 2;
    const auto height = [&](const QString& key) { return keyHeight(key, column) + line() * 0.3; };

    double used = 0;
    for (qsizetype named = 0; named < std::ssize(m_shares); ++named) {
        const double share = (m_shares[named].value / m_total).toDouble();
        // A lone last group is named all the same, in the room that "其他 (1项)" would take.
        if (share * 2 * std::numbers::pi * radius < leastArc || shareOf(m_shares[named].value) == "0.0%")
            return named + 1 == std::ssize(m_shares) ? named + 1 : named;
        const qsizetype rest = std::ssize(m_shares) - named - 1;
        used += height(keyOf(named));
        // The last takes no more room than "其他 (1项)" would.
        if (named > 0 && rest > 0 && used + height(foldedName(rest) + "  00.0%") > room)
            return named;
    }
    return std::ssize(m_shares);
}

int PieChart::preferredHeight() const
{
    // The pie is at least as high as that, and its thinnest slices are seen there.
    const int least = line() * 18;
    const double radius = largestPie * (least - titleHeight() - 16 - line()) / 2;
    int keys = titleHeight() + 16 + line() * 3;
    for (const Share& share : m_shares)
        if ((share.value / m_total).toDouble() * 2 * std::numbers::pi * radius >= leastArc)
            keys += keyHeight(share.name + "  " + shareOf(share.value), int(width() * 0.42)) + int(line() * 0.3);
    return std::clamp(keys, least, line() * 32);
}

void PieChart::resizeEvent(QResizeEvent* event)
{
    if (event->size() != event->oldSize())
        redraw();
    QChartView::resizeEvent(event);
}

void PieChart::redraw()
{
    chart()->removeAllSeries();
    m_labels.clear();
    m_keys.clear();
    if (m_total == 0)
        return;

    auto* pie = new QPieSeries;
    pie->setName(m_name);
    pie->setPieSize(largestPie);
    pie->setHoleSize(pie->pieSize() * 0.6);
    chart()->addSeries(pie);
    m_labels.push_back({m_name + '\n' + written(m_total), {0.5, 0}, nullptr, {}, pie->holeSize() * 0.9});
    const qsizetype named = namedAt(size());
    const auto addSlice = [&](const QString& name, const Decimal& value, const QColor& colour) {
        QPieSlice* slice = pie->append(shareOf(value), value.toDouble());
        slice->setObjectName(name);
        slice->setColor(colour);
        slice->setLabelFont(font());
        slice->setLabelArmLengthFactor(0.12);
        // A whole ring needs no share beside it: its name in the list says 100%.
        slice->setLabelVisible((value / m_total).toDouble() >= leastLabelledShare && value != m_total);
        m_keys.push_back({name + "  " + slice->label(), colour});
    };
    for (qsizetype index = 0; index < named; ++index)
        addSlice(m_shares[index].name, m_shares[index].value, colourOf(m_colours.value(m_shares[index].name)));
    if (named < std::ssize(m_shares)) {
        Decimal rest;
        for (qsizetype index = named; index < std::ssize(m_shares); ++index)
            rest += m_shares[index].value;
        addSlice(foldedName(std::ssize(m_shares) - named), rest, foldedColour);
    }
    placeKeys();
}

void PieChart::placeKeys()
{
    const int plotHeight = height() - (chart()->title().isEmpty() ? 16 : line() * 3);
    const int keys = keysWidth() + 12;
    const int side = std::max(0, (width() - 2 * keys - int(plotHeight * 1.5)) / 2);
    m_margins = width() - 2 * keys >= int(plotHeight * 1.2) ? QMargins(keys + side, 8, keys + side, 8)
                                                            : QMargins(8, 8, keys, 8);
    chart()->setMargins(m_margins);
    fitPie();
    if (m_scrolls)
        setMinimumHeight(preferredHeight());
}

void PieChart::fitPie()
{
    auto* pie = qobject_cast<QPieSeries*>(chart()->series().value(0));
    if (!pie)
        return;
    const double across = width() - m_margins.left() - m_margins.right();
    const double down = height() - m_margins.top() - m_margins.bottom() - titleHeight();
    const double side = std::min(across, down);
    if (side <= 0)
        return;
    // A share, its arm and the room around it, on either side of the ring.
    const double share = fontMetrics().horizontalAdvance("00.0%") + line() * 2;
    pie->setPieSize(std::clamp(std::min((across - 2 * share) / side, (down - 3 * line()) / side), 0.3, largestPie));
    pie->setHoleSize(pie->pieSize() * 0.6);
    for (Label& label : m_labels)
        if (!label.series && label.within > 0)
            label.within = pie->holeSize() * 0.9;
}

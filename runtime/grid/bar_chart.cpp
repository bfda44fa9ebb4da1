#include "runtime/grid/bar_chart.h"

#include "runtime/grid/chart_stack.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QHorizontalBarSeries>
#include <QValueAxis>

namespace {

/// Bars that scroll end somewhere too: beyond so many the rest are one.
constexpr int mostScrolledBars = 400;
/// Standing bars, side by side; more, or long names, lie one under the other.
constexpr int mostStandingBars = 8;
constexpr int longestStandingName = 7;
/// Of the room of a category whose name stands above its bars, what the name and the bars take.
constexpr double barsAndNames = 0.9;

} // namespace

BarChart::BarChart(const GridModel& model, const QString& title, ChartData bars, bool scrolls, const QString& axisTitle)
    : ChartView(model, title), m_bars(std::move(bars)), m_names(m_bars.categories)
{
    m_scrolls = scrolls;
    m_valueTitle = axisTitle;
    // It places its plot itself: Qt's margins would only hide the first number of the axis.
    chart()->setTitle({});
    chart()->setMargins({});
    m_drawsTitle = true;
    m_lying = m_bars.categories.size() * m_bars.series.size() > mostStandingBars
              || std::ranges::any_of(m_bars.categories,
                                     [](const QString& name) { return name.size() > longestStandingName; });
    m_names << foldedName(m_bars.categories.size());
    // The series that the definition names are named above lying bars, under standing ones.
    m_keysAcross = true;
    for (const ChartData::Series& series : m_bars.series) {
        m_colours.insert(series.name, colourOf(model, series.name));
        if (!model.definition().chart.series.isEmpty())
            m_keys.push_back({series.name, m_colours.value(series.name)});
    }
    // It is drawn when it is given its size.
    m_nameLines = nameLinesAt(width());
}

void BarChart::joinStack(const ChartStack* stack, const QStringList& allNames)
{
    m_stack = stack;
    // Each of the stack names its one series in the title of its axis.
    m_keys.clear();
    m_names = allNames;
    m_names << foldedName(allNames.size());
    m_nameLines = nameLinesAt(width());
}

int BarChart::nameLinesAt(int width) const
{
    const int longest = longestName(m_names);
    if (!m_lying || longest <= width * 0.4)
        return 0;
    return std::clamp(int(std::ceil(longest / (width * 0.85 - 10))), 1, 3);
}

int BarChart::overhang(int side) const
{
    // The bar that folds categories is at most as long as all of them together.
    const bool folds = !m_scrolls || m_bars.categories.size() > mostScrolledBars;
    double most = 0;
    for (const ChartData::Series& series : m_bars.series) {
        double all = 0;
        for (const Decimal& value : series.values)
            if (const double length = value.toDouble() * side; length > 0)
                all = folds ? all + length : std::max(all, length);
        most = std::max(most, all);
    }
    // With room for one more digit, as the axis reaches beyond the longest bar.
    return fontMetrics().horizontalAdvance(most > 0 ? QLocale().toString(most * 10 * side, 'f', 0) : "0") / 2 + 4;
}

int BarChart::startNeeded(int width) const
{
    if (!m_lying) {
        // The numbers of the axis and its title beside them.
        double least = 0, greatest = 0;
        for (const ChartData::Series& series : m_bars.grouped(mostStandingBars).series)
            for (const Decimal& value : series.values) {
                least = std::min(least, value.toDouble());
                greatest = std::max(greatest, value.toDouble());
            }
        return scaleOf(least, greatest, false).widest + line() * 2 + 12;
    }
    // The first number of the axis stands half before the plot.
    return std::max(nameLinesAt(width) == 0 ? longestName(m_names) + 20 : 12, overhang(-1) + 8);
}

int BarChart::pitch() const
{
    // A name that is given less than its text and the margins around it shows as "…".
    const double series = std::max<double>(1, m_bars.series.size());
    if (m_nameLines == 0)
        return int(line() * std::max(1.8, 1.3 * series));
    return int(line() * 1.3 * (series + m_nameLines) / barsAndNames);
}

int BarChart::heightFor(qsizetype categories) const
{
    const double title = m_title.isEmpty() ? 0 : 2.4;
    return int(line() * (6 + title)) + keysRoom() + int(categories) * pitch();
}

int BarChart::keysRoom() const
{
    return m_keys.empty() ? 0 : keysHeight() + int(line() * 0.8);
}

int BarChart::preferredHeight() const
{
    return m_lying ? heightFor(std::min<qsizetype>(m_bars.categories.size(), mostScrolledBars)) : line() * 14;
}

void BarChart::resizeEvent(QResizeEvent* event)
{
    // The room for the figures beyond the bars, and in a fixed height the number of bars, depend on the size.
    if (event->size() != event->oldSize())
        redraw(event->size());
    QChartView::resizeEvent(event);
}

void BarChart::redraw(QSize size)
{
    m_nameLines = nameLinesAt(size.width());
    // The plot is placed here, not by Qt's layout, so that nothing drawn in it can move it again.
    const int start = m_stack ? m_stack->start(size.width()) : startNeeded(size.width());
    const int axis = int(line() * 2.8);
    const int keys = keysRoom();
    const int top = 8 + titleHeight() + (m_lying ? keys + (m_scrolls ? axis : line() / 2) : line() / 2);
    const int bottom = 8 + (m_lying ? (m_scrolls ? 0 : axis) : int(line() * 2.4) + keys);
    m_keysTop = m_lying ? 8 + titleHeight() : size.height() - 8 - keysHeight();
    const int right = 12 + (m_lying ? overhang(1) : 0);
    const QRectF plot(start, top, std::max(1, size.width() - start - right), std::max(1, size.height() - top - bottom));

    const ChartData shown = m_bars.grouped(!m_lying    ? mostStandingBars
                                           : m_scrolls ? mostScrolledBars
                                                       : std::max(2, int(plot.height() / pitch())));
    chart()->removeAllSeries();
    for (QAbstractAxis* axis : chart()->axes()) {
        chart()->removeAxis(axis);
        delete axis;
    }
    m_labels.clear();
    drawBars(shown, plot);
    chart()->setPlotArea(plot);
    if (m_scrolls)
        setMinimumHeight(preferredHeight());
}

void BarChart::drawBars(ChartData data, const QRectF& plot)
{
    if (m_lying) {
        // The first at the top.
        std::ranges::reverse(data.categories);
        for (ChartData::Series& series : data.series) {
            std::ranges::reverse(series.values);
            std::reverse(series.held.begin(), series.held.end());
        }
    }

    QAbstractBarSeries* bars = m_lying ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries) : new QBarSeries;
    const qsizetype count = data.series.size();
    // Above its bars, a name takes the places of as many bars as it has lines.
    const qsizetype places = count + m_nameLines;
    bars->setBarWidth(m_nameLines > 0 ? barsAndNames
                      : m_lying       ? (count == 1 ? 0.7 : 0.85)
                                      : std::min(0.7, 0.12 * data.categories.size() * count));
    double least = 0, greatest = 0;
    int widest = 0;
    // Lying, the first series is on top, as it is first among the keys.
    if (m_lying)
        std::ranges::reverse(data.series);
    for (const ChartData::Series& series : data.series) {
        const double offset = ((bars->count() + 0.5) / places - 0.5) * bars->barWidth();
        auto* set = new QBarSet(series.name.toHtmlEscaped());
        set->setColor(m_colours.value(series.name));
        for (const Decimal& value : series.values) {
            const QPointF end(set->count() + offset, value.toDouble());
            const int outwards = value < 0 ? -1 : 1;
            if (series.held[set->count()]) {
                m_labels.push_back({written(value), m_lying ? end.transposed() : end, bars,
                                    m_lying ? QPoint(outwards, 0) : QPoint(0, -outwards)});
                widest = std::max(widest, fontMetrics().horizontalAdvance(m_labels.back().text) + 12);
            }
            set->append(end.y());
            least = std::min(least, end.y());
            greatest = std::max(greatest, end.y());
        }
        bars->append(set);
    }
    if (m_nameLines > 0) {
        const double offset = ((count + m_nameLines / 2.0) / places - 0.5) * bars->barWidth();
        for (qsizetype category = 0; category < data.categories.size(); ++category)
            m_labels.push_back({data.categories[category], {0, category + offset}, bars, {1, 0}, 0, true});
    }
    for (int line = 0; line < m_nameLines; ++line) {
        auto* room = new QBarSet({});
        room->setBrush(Qt::NoBrush);
        room->setPen(Qt::NoPen);
        for (qsizetype category = 0; category < data.categories.size(); ++category)
            room->append(0);
        bars->append(room);
    }
    chart()->addSeries(bars);

    auto* names = new QBarCategoryAxis;
    for (const QString& name : data.categories)
        names->append(name.toHtmlEscaped());
    names->setGridLineVisible(false);
    names->setLabelsVisible(m_nameLines == 0);
    attach(names, m_lying ? Qt::AlignLeft : Qt::AlignBottom);
    // The figures lie beyond the bars, in about half the width of the plot.
    const double length = std::max(1.0, plot.width() * 0.6 - widest);
    QValueAxis* values =
        attachValueAxis(scaleOf(least, greatest, m_lying, m_lying ? std::clamp(widest / length, 0.12, 1.5) : 0.12,
                                m_lying ? plot.width() : 0),
                        m_lying ? (m_scrolls ? Qt::AlignTop : Qt::AlignBottom) : Qt::AlignLeft);
    // No line runs through the names above the bars.
    values->setGridLineVisible(m_nameLines == 0);
}

#include "runtime/grid/line_chart.h"

#include <QDateTimeAxis>
#include <QLineSeries>
#include <QValueAxis>

namespace {

constexpr int mostLabelledPoints = 16;

} // namespace

LineChart::LineChart(const GridModel& model, const QString& title, bool scrolls) : ChartView(model, title)
{
    m_scrolls = scrolls;
    m_keysAcross = true;
    drawLines(model);
    if (!m_keys.empty())
        placeKeys();
}

void LineChart::resizeEvent(QResizeEvent* event)
{
    if (!m_keys.empty())
        placeKeys();
    if (m_days) {
        fitDays();
        // No more ticks than the height has room for.
        chart()->removeAxis(m_values);
        delete m_values;
        const int across = std::max(1, event->size().height() - keysHeight() - line() * 6);
        m_values = attachValueAxis(scaleOf(m_least, m_greatest, false, 0.12, across), Qt::AlignLeft);
    }
    QChartView::resizeEvent(event);
}

void LineChart::placeKeys()
{
    // The dates at the ends of the axis stand half beyond the plot.
    const int halfDate = fontMetrics().horizontalAdvance("2000-00-00") / 2 + 4;
    chart()->setMargins(QMargins(halfDate, 8, halfDate, keysHeight() + 12));
    m_keysTop = height() - keysHeight() - 4;
    if (m_scrolls)
        setMinimumHeight(preferredHeight());
}

void LineChart::drawLines(const GridModel& model)
{
    const GridDefinition& definition = model.definition();
    const int dayColumn = definition.indexOf(definition.chart.category);
    const int valueColumn = definition.indexOf(definition.chart.value);
    const int seriesColumn =
        definition.chart.series.isEmpty() ? valueColumn : definition.indexOf(definition.chart.series);

    std::map<QString, std::multimap<QDate, Decimal>> lines;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QDate date = model.value(row, dayColumn).day().toDateWithinMonth();
        const std::optional<Decimal> value = m_value.number(model.value(row, valueColumn));
        if (date.isValid() && value)
            lines[seriesColumn == valueColumn ? m_value.heading : model.shown(row, seriesColumn)].emplace(date, *value);
    }
    if (lines.empty())
        return;

    QDate first = lines.begin()->second.begin()->first, last = first;
    double least = INFINITY, greatest = -INFINITY;
    for (const auto& [name, values] : lines) {
        auto* line = new QLineSeries;
        line->setName(name.toHtmlEscaped());
        line->setPen(QPen(colourOf(chart()->series().size()), 2));
        line->setMarkerSize(4);
        line->setPointsVisible(values.size() <= 200);
        QList<QPointF> points;
        for (const auto& [date, value] : values) {
            points << QPointF(date.startOfDay().toMSecsSinceEpoch(), value.toDouble());
            if (model.rowCount() <= mostLabelledPoints)
                m_labels.push_back({written(value), points.last(), line, {0, -1}});
            first = std::min(first, date);
            last = std::max(last, date);
            least = std::min(least, value.toDouble());
            greatest = std::max(greatest, value.toDouble());
        }
        line->replace(points);
        chart()->addSeries(line);
        m_keys.push_back({name, line->pen().color()});
    }
    m_days = new QDateTimeAxis;
    m_firstDay = first;
    m_lastDay = last;
    attach(m_days, Qt::AlignBottom);
    m_days->setFormat("yyyy-MM-dd");
    fitDays();
    m_least = least;
    m_greatest = greatest;
    m_values = attachValueAxis(scaleOf(least, greatest, false), Qt::AlignLeft);
}

void LineChart::fitDays()
{
    const int intervals =
        std::clamp(int(width() * 0.85 / (fontMetrics().horizontalAdvance("2000-00-00") + 24)) - 1, 1, 6);
    const qint64 span = m_firstDay.daysTo(m_lastDay);
    const qint64 step = (span + span / 10 + 2) / intervals + 1;
    const QDate from = m_firstDay.addDays(-(step * intervals - span) / 2);
    m_days->setTickCount(intervals + 1);
    m_days->setRange(from.startOfDay(), from.addDays(step * intervals).startOfDay());
}

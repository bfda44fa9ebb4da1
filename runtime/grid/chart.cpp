#include "runtime/grid/chart.h"

#include "runtime/grid/chart_data.h"
#include "runtime/shell/look.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QDateTimeAxis>
#include <QGraphicsLayout>
#include <QHorizontalBarSeries>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QValueAxis>

namespace {

constexpr int mostBars = 20;
constexpr int mostSlices = 12;
constexpr int mostLabelledPoints = 16;

QColor colourOf(qsizetype index)
{
    static const QColor palette[]{colours::accent, 0xE09F3E, 0xB5483F, 0x6A9F58, 0x4C78B0, 0x8E6BA8,
                                  0x5FB3B3,        0xC9795D, 0x8A8F3C, 0xC46A94, 0x3F4F6B, 0x9AA5AB};
    return palette[index % std::size(palette)];
}

class Chart : public QChartView {
public:
    Chart(const GridModel& model, const QString& title)
        : m_value(model.column(model.definition().indexOf(model.definition().chart.value)))
    {
        setRenderHint(QPainter::Antialiasing);
        setContextMenuPolicy(Qt::NoContextMenu);
        QFont large = font();
        large.setPointSizeF(large.pointSizeF() * 1.35);
        chart()->setTitleFont(large);
        chart()->setTitleBrush(palette().text());
        chart()->setTitle(title.toHtmlEscaped());
        chart()->setLocalizeNumbers(true);
        chart()->setBackgroundRoundness(0);
        chart()->layout()->setContentsMargins(0, 0, 0, 0);
        chart()->legend()->setFont(font());
        chart()->legend()->setAlignment(Qt::AlignBottom);
        chart()->legend()->setVisible(!model.definition().chart.series.isEmpty());

        if (model.rowCount() == 0)
            return;
        if (model.definition().style == GridDefinition::Bars)
            drawBars(ChartData::of(model, mostBars));
        else if (model.definition().style == GridDefinition::Pie)
            drawPies(ChartData::of(model, mostSlices));
        else
            drawLines(model);
    }

protected:
    /// Qt's own labels would show an amount without its fen, so these are drawn here.
    void drawForeground(QPainter* painter, const QRectF&) override
    {
        painter->setFont(font());
        painter->setPen(colours::quietText);
        if (chart()->series().isEmpty())
            painter->drawText(sceneRect(), Qt::AlignCenter, "没有记录");
        painter->setPen(palette().text().color());
        for (const Label& label : m_labels) {
            const QRectF plot = chart()->plotArea();
            const QPointF at = label.series ? chart()->mapToPosition(label.at, label.series)
                                            : QPointF(plot.left() + label.at.x() * plot.width(), plot.center().y());
            QRectF box(QPointF(), fontMetrics().size(0, label.text) + QSize(10, 8));
            box.moveCenter(at + QPointF(label.side.x() * box.width(), label.side.y() * box.height()) / 2);
            painter->drawText(box, Qt::AlignCenter, label.text);
        }
    }

private:
    struct Label {
        QString text;
        /// In the series' values. Without a series, x is a share of the plot's width.
        QPointF at;
        QAbstractSeries* series;
        /// Which way the text lies from its point.
        QPoint side;
    };

    QString written(const Decimal& value) const { return value.grouped(m_value.places); }

    void attach(QAbstractAxis* axis, Qt::Alignment edge)
    {
        axis->setLabelsFont(font());
        axis->setLabelsBrush(palette().text());
        axis->setGridLineColor(colours::rule);
        chart()->addAxis(axis, edge);
        for (QAbstractSeries* series : chart()->series())
            series->attachAxis(axis);
    }

    /// With round numbers at its ticks, and room for the labels beyond the longest bar.
    void attachValueAxis(double least, double greatest, Qt::Alignment edge)
    {
        const double room = std::max((greatest - least) * 0.12, m_value.type == GridColumn::Whole ? 1.0 : 0.05);
        const double rough = (greatest - least + room) / 6;
        const double magnitude = std::pow(10, std::floor(std::log10(rough)));
        const double round = magnitude * (rough > 5 * magnitude ? 10 : rough > 2 * magnitude ? 5 : 2);
        const double step = std::max(round, m_value.type == GridColumn::Whole ? 1.0 : 0.01);
        const double from = std::floor((least < 0 ? least - room : std::max(least - room, 0.0)) / step);
        const double to = std::ceil((greatest + room) / step);

        auto* axis = new QValueAxis;
        attach(axis, edge);
        axis->setRange(from * step, to * step);
        axis->setTickCount(int(to - from) + 1);
        axis->setLabelFormat(step < 1 ? "%.2f" : "%.0f");
        axis->setLineVisible(false);
        axis->setTitleFont(font());
        axis->setTitleBrush(colours::quietText);
        if (edge == Qt::AlignBottom)
            axis->setTitleText(m_value.heading);
    }

    void drawBars(ChartData data)
    {
        // Many or long names are only readable beside bars that lie, the first at the top.
        const bool lying = data.categories.size() * data.series.size() > 8
                           || std::ranges::any_of(data.categories, [](const QString& name) { return name.size() > 7; });
        if (lying) {
            std::ranges::reverse(data.categories);
            for (ChartData::Series& series : data.series)
                std::ranges::reverse(series.values);
        }

        QAbstractBarSeries* bars = lying ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries) : new QBarSeries;
        bars->setBarWidth(std::min(0.7, 0.12 * data.categories.size() * data.series.size()));
        const bool hasRoomForLabels = data.categories.size() * data.series.size() <= 2 * mostBars;
        double least = 0, greatest = 0;
        for (const ChartData::Series& series : data.series) {
            const double offset = ((bars->count() + 0.5) / data.series.size() - 0.5) * bars->barWidth();
            auto* set = new QBarSet(series.name.toHtmlEscaped());
            set->setColor(colourOf(bars->count()));
            for (const Decimal& value : series.values) {
                const QPointF end(set->count() + offset, value.toDouble());
                const int outwards = value < 0 ? -1 : 1;
                if (value != 0 && hasRoomForLabels)
                    m_labels.push_back({written(value), lying ? end.transposed() : end, bars,
                                        lying ? QPoint(outwards, 0) : QPoint(0, -outwards)});
                set->append(end.y());
                least = std::min(least, end.y());
                greatest = std::max(greatest, end.y());
            }
            bars->append(set);
        }
        chart()->addSeries(bars);

        auto* names = new QBarCategoryAxis;
        for (const QString& name : data.categories)
            names->append(name.toHtmlEscaped());
        names->setGridLineVisible(false);
        attach(names, lying ? Qt::AlignLeft : Qt::AlignBottom);
        attachValueAxis(least, greatest, lying ? Qt::AlignBottom : Qt::AlignLeft);
    }

    void drawPies(const ChartData& data)
    {
        constexpr double leastLabelledShare = 0.03;
        const int count = data.series.size();
        chart()->legend()->show();
        QSet<qsizetype> inLegend;
        for (int place = 0; const ChartData::Series& series : data.series) {
            Decimal total;
            for (const Decimal& value : series.values)
                total += std::max<Decimal>(value, 0);
            const double centre = (place++ + 0.5) / count;
            if (total == 0)
                continue;

            auto* pie = new QPieSeries;
            pie->setName(series.name);
            pie->setHorizontalPosition(centre);
            pie->setPieSize(std::min(0.68, 0.9 / count));
            pie->setHoleSize(pie->pieSize() * 0.55);
            chart()->addSeries(pie);
            m_labels.push_back({series.name + '\n' + written(total), {centre, 0}, nullptr, {}});
            for (qsizetype category = 0; category < data.categories.size(); ++category) {
                const Decimal& value = series.values[category];
                if (value <= 0)
                    continue;
                const QString name = data.categories[category].toHtmlEscaped();
                const QString share = (value * 100 / total).fixed(1) + '%';
                QPieSlice* slice = pie->append(name + ": " + share, value.toDouble());
                slice->setColor(colourOf(category));
                slice->setLabelFont(font());
                // The label of a whole ring hangs straight down, and needs more room.
                slice->setLabelArmLengthFactor(value == total ? 0.45 : 0.15);
                slice->setLabelVisible((value / total).toDouble() >= leastLabelledShare);

                // A category has one colour in every pie, and so one entry in the legend.
                QLegendMarker* marker = chart()->legend()->markers(pie).last();
                marker->setVisible(!inLegend.contains(category));
                if (count > 1)
                    marker->setLabel(name);
                inLegend << category;
            }
        }
        if (count == 1)
            chart()->legend()->setAlignment(Qt::AlignRight);
    }

    void drawLines(const GridModel& model)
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
                lines[seriesColumn == valueColumn ? m_value.heading : model.shown(row, seriesColumn)].emplace(date,
                                                                                                              *value);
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
        }
        attachDateAxis(first, last);
        attachValueAxis(least, greatest, Qt::AlignLeft);
    }

    /// Its ticks fall on whole days, and it reaches a little beyond the first and the last.
    void attachDateAxis(QDate first, QDate last)
    {
        constexpr int intervals = 6;
        const qint64 span = first.daysTo(last);
        const qint64 step = (span + span / 10 + 2) / intervals + 1;
        const QDate from = first.addDays(-(step * intervals - span) / 2);
        auto* axis = new QDateTimeAxis;
        attach(axis, Qt::AlignBottom);
        axis->setFormat("yyyy-MM-dd");
        axis->setTickCount(intervals + 1);
        axis->setRange(from.startOfDay(), from.addDays(step * intervals).startOfDay());
    }

    const GridColumn& m_value;
    std::vector<Label> m_labels;
};

} // namespace

QWidget* makeChart(const GridModel& model, const QString& title)
{
    return new Chart(model, title);
}

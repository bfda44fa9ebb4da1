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
#include <QScrollArea>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

constexpr int mostSlices = 12;
constexpr int mostLabelledPoints = 16;
/// Bars that scroll end somewhere too: beyond so many the rest are one.
constexpr int mostScrolledBars = 400;
/// Standing bars, side by side; more, or long names, lie one under the other.
constexpr int mostStandingBars = 8;
constexpr int longestStandingName = 7;
/// Of the room of a category whose name stands above its bars, what the name and the bars take.
constexpr double barsAndNames = 0.9;
/// Of the plot's smaller side, what a pie takes where the shares around it have room.
constexpr double largestPie = 0.62;

QColor colourOf(qsizetype index)
{
    static const QColor palette[]{colours::accent, 0xE09F3E, 0xB5483F, 0x6A9F58, 0x4C78B0, 0x8E6BA8,
                                  0x5FB3B3,        0xC9795D, 0x8A8F3C, 0xC46A94, 0x3F4F6B, 0x9AA5AB};
    return palette[index % std::size(palette)];
}

class Chart : public QChartView {
public:
    Chart(const GridModel& model, const QString& title)
        : m_value(model.column(model.definition().indexOf(model.definition().chart.value))),
          m_valueTitle(m_value.heading)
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
    }

    /// With `axisTitle` under the values.
    void showBars(ChartData data, bool scrolls, const QString& axisTitle)
    {
        m_bars = std::move(data);
        m_scrolls = scrolls;
        m_valueTitle = axisTitle;
        m_lying = m_bars.categories.size() * m_bars.series.size() > mostStandingBars
                  || std::ranges::any_of(m_bars.categories,
                                         [](const QString& name) { return name.size() > longestStandingName; });
        if (m_lying)
            chart()->legend()->setAlignment(Qt::AlignTop);
        redrawBars();
    }

    void showPie(const ChartData& data, qsizetype which, bool scrolls)
    {
        m_isOneShape = true;
        m_scrolls = scrolls;
        drawPie(data, which);
        placeKeys();
    }
    qsizetype rows() const { return m_bars.categories.size(); }
    void showLines(const GridModel& model, bool scrolls)
    {
        m_isOneShape = true;
        m_scrolls = scrolls;
        drawLines(model);
        if (!m_keys.empty())
            placeKeys();
    }

    /// Moves the plot right by so much, to line it up with the plots above and below.
    void setIndent(int indent)
    {
        m_indent = indent;
        chart()->setMargins(m_margins + QMargins(indent, 0, 0, 0));
        if (m_lying)
            redrawBars();
    }

    /// Charts one under the other show their names in one way: beside the bars only where all of them fit there.
    void shareNames(const QStringList& names) { m_sharedNames = names; }
    int indent() const { return m_indent; }

    /// In which so many lying categories can each be read.
    int heightFor(qsizetype categories) const
    {
        const int line = fontMetrics().height();
        const double titles = (chart()->title().isEmpty() ? 0 : 2.4) + (chart()->legend()->isVisible() ? 2 : 0);
        return int(line * (8 + titles)) + int(categories) * pitch();
    }

    /// In which a pie and the shares around it, the lines, or every bar can be read.
    int preferredHeight() const
    {
        const int line = fontMetrics().height();
        if (m_isOneShape)
            return m_keysBelow ? line * 11 + keysHeight() : std::max(line * 18, keysHeight() + line * 5);
        return m_lying ? heightFor(std::min<qsizetype>(rows(), mostScrolledBars)) : line * 14;
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        // The room for the figures beyond the bars, and in a fixed height the number of bars, depend on the size.
        if (m_lying && event->size() != event->oldSize())
            redrawBars();
        if (!m_keys.empty())
            placeKeys();
        if (m_days) {
            fitDays();
            // No more ticks than the height has room for.
            chart()->removeAxis(m_values);
            delete m_values;
            attachValueAxis(m_least, m_greatest, Qt::AlignLeft, 0.12,
                            std::max(1, event->size().height() - keysHeight() - fontMetrics().height() * 6));
        }
        QChartView::resizeEvent(event);
    }

    /// Qt's own labels would show an amount without its fen, so these are drawn here.
    void drawForeground(QPainter* painter, const QRectF&) override
    {
        painter->setFont(font());
        painter->setPen(colours::quietText);
        if (chart()->series().isEmpty())
            painter->drawText(sceneRect(), Qt::AlignCenter, "没有记录");
        painter->setPen(palette().text().color());
        const QRectF plot = chart()->plotArea();
        QRectF key = m_keysBelow ? QRectF(8, sceneRect().bottom() - keysHeight() - 4, keysWidth(), 0)
                                 : QRectF(plot.right() + 12, plot.center().y() - keysHeight() / 2.0, keysWidth(), 0);
        for (const auto& [name, colour] : m_keys) {
            const int line = fontMetrics().height();
            key.setHeight(fontMetrics().boundingRect(key.adjusted(line, 0, 0, 0).toRect(), keyWrapping, name).height());
            painter->fillRect(QRectF(key.left(), key.top() + line * 0.3, line * 0.55, line * 0.55), colour);
            painter->drawText(key.adjusted(line, 0, 0, 0), keyWrapping, name);
            key.translate(0, key.height() + line * 0.3);
        }
        for (const Label& label : m_labels) {
            if (label.isName) {
                painter->setFont(font());
                const QPointF at = chart()->mapToPosition(label.at, label.series);
                QRectF box(plot.left() + 4, 0, plot.width() - 8, 0);
                box.setHeight(fontMetrics().boundingRect(box.toRect(), keyWrapping, label.text).height());
                box.moveTop(at.y() - box.height() / 2);
                painter->drawText(box, Qt::AlignVCenter | keyWrapping, label.text);
                continue;
            }
            const QPointF at = label.series ? chart()->mapToPosition(label.at, label.series)
                                            : QPointF(plot.left() + label.at.x() * plot.width(), plot.center().y());
            QFont font = this->font();
            QSizeF size = fontMetrics().size(0, label.text);
            // A text in a ring's hole is made smaller rather than laid over the ring.
            const double room = label.within * std::min(plot.width(), plot.height());
            if (room > 0 && size.width() > room) {
                font.setPointSizeF(std::max(font.pointSizeF() * room / size.width(), 6.0));
                size = QFontMetricsF(font).size(0, label.text);
            }
            painter->setFont(font);
            QRectF box(QPointF(), size + QSizeF(10, 8));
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
        /// Where not 0: the widest the text may be, as a share of the plot's smaller side.
        double within = 0;
        /// A name that starts at the plot's left, and takes as many lines of its width as it needs.
        bool isName = false;
    };

    /// Between words and between Chinese characters, never within a figure.
    static constexpr int keyWrapping = Qt::AlignLeft | Qt::TextWordWrap;

    /// Qt's legend cuts long names short: the names are listed here, whole, beside a pie or under the lines.
    int keysWidth() const
    {
        int longest = 0;
        for (const auto& key : m_keys)
            longest = std::max(longest, fontMetrics().horizontalAdvance(key.first));
        return m_keysBelow ? width() - 16 : std::min(longest + fontMetrics().height() + 8, int(width() * 0.42));
    }

    int keysHeight() const
    {
        const int line = fontMetrics().height();
        const QRect within(0, 0, keysWidth() - line, 100000);
        double height = 0;
        for (const auto& key : m_keys)
            height += fontMetrics().boundingRect(within, keyWrapping, key.first).height() + line * 0.3;
        return int(height);
    }

    void placeKeys()
    {
        // The pie stands in the middle, under the title, where there is room for that; its names stand beside it.
        const int plotHeight = height() - (chart()->title().isEmpty() ? 16 : fontMetrics().height() * 3);
        const int keys = keysWidth() + 12;
        const int side = std::max(0, (width() - 2 * keys - int(plotHeight * 1.5)) / 2);
        // The dates at the ends of the axis stand half beyond the plot.
        const int halfDate = fontMetrics().horizontalAdvance("2000-00-00") / 2 + 4;
        m_margins = m_keysBelow                                   ? QMargins(halfDate, 8, halfDate, keysHeight() + 12)
                    : width() - 2 * keys >= int(plotHeight * 1.2) ? QMargins(keys + side, 8, keys + side, 8)
                                                                  : QMargins(8, 8, keys, 8);
        chart()->setMargins(m_margins);
        fitPie();
        if (m_scrolls)
            setMinimumHeight(preferredHeight());
    }

    /// A narrow pie, as at a large scale, shrinks so that the shares beside its ring are not cut short.
    void fitPie()
    {
        auto* pie = qobject_cast<QPieSeries*>(chart()->series().value(0));
        if (!pie)
            return;
        const int line = fontMetrics().height();
        const double across = width() - m_margins.left() - m_margins.right();
        const double down =
            height() - m_margins.top() - m_margins.bottom() - (chart()->title().isEmpty() ? 0 : line * 2.4);
        const double side = std::min(across, down);
        if (side <= 0)
            return;
        // A share, its arm and the room around it, on either side of the ring.
        const double share = fontMetrics().horizontalAdvance("00.0%") + line * 2;
        pie->setPieSize(std::clamp(std::min((across - 2 * share) / side, (down - 3 * line) / side), 0.3, largestPie));
        pie->setHoleSize(pie->pieSize() * 0.6);
        for (Label& label : m_labels)
            if (!label.series && label.within > 0)
                label.within = pie->holeSize() * 0.9;
    }

    /// Each lying category is as high as its name, and as its figures one under the other.
    int pitch() const
    {
        // A name that is given less than its text and the margins around it shows as "…".
        const double series = std::max<double>(1, m_bars.series.size());
        if (m_nameLines == 0)
            return int(fontMetrics().height() * std::max(1.8, 1.3 * series));
        return int(fontMetrics().height() * 1.3 * (series + m_nameLines) / barsAndNames);
    }

    /// Names that would leave the bars too little room stand above their bars, in as many lines as they need.
    void placeNames()
    {
        const double longest = std::max(longestName(m_bars.categories), longestName(m_sharedNames));
        const double across = width() * 0.85 - 10 - m_indent;
        m_nameLines = longest <= width() * 0.4 ? 0 : std::clamp(int(std::ceil(longest / across)), 1, 3);
    }

    QString written(const Decimal& value) const { return value.grouped(m_value.places); }

    void redrawBars()
    {
        placeNames();
        const ChartData shown = m_bars.grouped(!m_lying    ? mostStandingBars
                                               : m_scrolls ? mostScrolledBars
                                                           : std::max(2, int((height() - heightFor(0)) / pitch())));
        chart()->removeAllSeries();
        for (QAbstractAxis* axis : chart()->axes()) {
            chart()->removeAxis(axis);
            delete axis;
        }
        m_labels.clear();
        drawBars(shown);
        if (m_scrolls)
            setMinimumHeight(preferredHeight());
    }

    void attach(QAbstractAxis* axis, Qt::Alignment edge)
    {
        axis->setLabelsFont(font());
        axis->setLabelsBrush(palette().text());
        axis->setGridLineColor(colours::rule);
        chart()->addAxis(axis, edge);
        for (QAbstractSeries* series : chart()->series())
            series->attachAxis(axis);
    }

    /// With round numbers at its ticks, and room for the figures beyond the longest bar: `beyond` of its length.
    /// Lying `across` so many pixels, it has no more ticks than their numbers have room for.
    void attachValueAxis(double least, double greatest, Qt::Alignment edge, double beyond = 0.12, double across = 0)
    {
        const double room = std::max((greatest - least) * beyond, m_value.type == GridColumn::Whole ? 1.0 : 0.05);
        const double widestTick =
            (edge & (Qt::AlignLeft | Qt::AlignRight))
                ? fontMetrics().height() * 1.6
                : fontMetrics().horizontalAdvance(QLocale().toString(std::max(-least, greatest) * 10, 'f', 0)) + 16;
        const int intervals = across > 0 ? std::clamp(int(across / widestTick) - 1, 1, 6) : 6;
        const double rough = (greatest - least + room) / intervals;
        const double magnitude = std::pow(10, std::floor(std::log10(rough)));
        const double round = magnitude * (rough > 5 * magnitude ? 10 : rough > 2 * magnitude ? 5 : 2);
        const double step = std::max(round, m_value.type == GridColumn::Whole ? 1.0 : 0.01);
        const double from = std::floor((least < 0 ? least - room : std::max(least - room, 0.0)) / step);
        const double to = std::ceil((greatest + room) / step);

        auto* axis = m_values = new QValueAxis;
        attach(axis, edge);
        axis->setRange(from * step, to * step);
        axis->setTickCount(int(to - from) + 1);
        axis->setLabelFormat(step < 1 ? "%.2f" : "%.0f");
        axis->setLineVisible(false);
        axis->setTitleFont(font());
        axis->setTitleBrush(colours::quietText);
        axis->setTitleText(m_valueTitle.toHtmlEscaped());
    }

    void drawBars(ChartData data)
    {
        if (m_lying) {
            // The first at the top.
            std::ranges::reverse(data.categories);
            for (ChartData::Series& series : data.series) {
                std::ranges::reverse(series.values);
                std::reverse(series.held.begin(), series.held.end());
            }
        }

        QAbstractBarSeries* bars =
            m_lying ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries) : new QBarSeries;
        const qsizetype count = data.series.size();
        // Above its bars, a name takes the places of as many bars as it has lines.
        const qsizetype places = count + m_nameLines;
        bars->setBarWidth(m_nameLines > 0 ? barsAndNames
                          : m_lying       ? (count == 1 ? 0.7 : 0.85)
                                          : std::min(0.7, 0.12 * data.categories.size() * count));
        double least = 0, greatest = 0;
        int widest = 0;
        // Lying, the first series is on top, as it is first in the legend.
        if (m_lying)
            std::ranges::reverse(data.series);
        chart()->legend()->setReverseMarkers(m_lying);
        for (const ChartData::Series& series : data.series) {
            const double offset = ((bars->count() + 0.5) / places - 0.5) * bars->barWidth();
            auto* set = new QBarSet(series.name.toHtmlEscaped());
            set->setColor(colourOf(m_lying ? count - 1 - bars->count() : bars->count()));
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
        const QList<QLegendMarker*> markers = chart()->legend()->markers(bars);
        for (qsizetype marker = count; marker < markers.size(); ++marker)
            markers[marker]->setVisible(false);

        auto* names = new QBarCategoryAxis;
        for (const QString& name : data.categories)
            names->append(name.toHtmlEscaped());
        names->setGridLineVisible(false);
        names->setLabelsVisible(m_nameLines == 0);
        attach(names, m_lying ? Qt::AlignLeft : Qt::AlignBottom);
        // The figures lie beyond the bars, in about half the width that the names leave.
        const double across = width() * 0.9 - m_indent - (m_nameLines > 0 ? 0 : longestName(data.categories));
        const double length = std::max(1.0, across * 0.6 - widest);
        attachValueAxis(least, greatest, m_lying ? (m_scrolls ? Qt::AlignTop : Qt::AlignBottom) : Qt::AlignLeft,
                        m_lying ? std::clamp(widest / length, 0.12, 1.5) : 0.12, m_lying ? across : 0);
    }

    int longestName(const QStringList& names) const
    {
        int longest = 0;
        for (const QString& name : names)
            longest = std::max(longest, fontMetrics().horizontalAdvance(name));
        return longest;
    }

    /// The pie of one series: the names in the legend, whole, and beside the ring only the shares, which are short.
    /// A category has the same colour in the pie of every series.
    void drawPie(const ChartData& data, qsizetype which)
    {
        // Narrower slices would lay their shares over each other's: the list beside the pie has them all.
        constexpr double leastLabelledShare = 0.05;
        const ChartData::Series& series = data.series.at(which);
        chart()->legend()->hide();
        Decimal total;
        for (const Decimal& value : series.values)
            total += std::max<Decimal>(value, 0);
        if (total == 0)
            return;

        auto* pie = new QPieSeries;
        pie->setName(series.name);
        pie->setPieSize(largestPie);
        pie->setHoleSize(pie->pieSize() * 0.6);
        chart()->addSeries(pie);
        m_labels.push_back({series.name + '\n' + written(total), {0.5, 0}, nullptr, {}, pie->holeSize() * 0.9});
        for (qsizetype category = 0; category < data.categories.size(); ++category) {
            const Decimal& value = series.values[category];
            if (value <= 0)
                continue;
            QPieSlice* slice = pie->append((value * 100 / total).fixed(1) + '%', value.toDouble());
            slice->setColor(colourOf(category));
            slice->setLabelFont(font());
            slice->setLabelArmLengthFactor(0.12);
            // A whole ring needs no share beside it: its name in the list says 100%.
            slice->setLabelVisible((value / total).toDouble() >= leastLabelledShare && value != total);
            m_keys.emplace_back(data.categories[category] + "  " + slice->label(), colourOf(category));
        }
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
            m_keys.emplace_back(name, line->pen().color());
        }
        chart()->legend()->hide();
        m_keysBelow = true;
        attachDateAxis(first, last);
        m_least = least;
        m_greatest = greatest;
        attachValueAxis(least, greatest, Qt::AlignLeft);
    }

    void attachDateAxis(QDate first, QDate last)
    {
        m_days = new QDateTimeAxis;
        m_firstDay = first;
        m_lastDay = last;
        attach(m_days, Qt::AlignBottom);
        m_days->setFormat("yyyy-MM-dd");
        fitDays();
    }

    /// Its ticks fall on whole days, as many as their dates have room for, and it reaches a little beyond the first
    /// and the last.
    void fitDays()
    {
        const int intervals =
            std::clamp(int(width() * 0.85 / (fontMetrics().horizontalAdvance("2000-00-00") + 24)) - 1, 1, 6);
        const qint64 span = m_firstDay.daysTo(m_lastDay);
        const qint64 step = (span + span / 10 + 2) / intervals + 1;
        const QDate from = m_firstDay.addDays(-(step * intervals - span) / 2);
        m_days->setTickCount(intervals + 1);
        m_days->setRange(from.startOfDay(), from.addDays(step * intervals).startOfDay());
    }

    const GridColumn& m_value;
    QString m_valueTitle;
    std::vector<Label> m_labels;
    ChartData m_bars;
    bool m_lying = false;
    bool m_isOneShape = false;
    QMargins m_margins = chart()->margins();
    int m_indent = 0;
    QStringList m_sharedNames;
    QDateTimeAxis* m_days = nullptr;
    QValueAxis* m_values = nullptr;
    double m_least = 0, m_greatest = 0;
    QDate m_firstDay, m_lastDay;
    /// Names listed under the chart, not beside it.
    bool m_keysBelow = false;
    /// A pie's names, with the colours of their slices.
    std::vector<std::pair<QString, QColor>> m_keys;
    /// 0 where the names stand beside their bars.
    int m_nameLines = 0;
    bool m_scrolls = false;
};

/// Charts one under the other start their plots at one place, however long the names or figures beside them.
void lineUp(const std::vector<Chart*>& charts)
{
    const std::vector<QPointer<Chart>> all(charts.begin(), charts.end());
    const auto align = [all] {
        double start = 0;
        for (const Chart* chart : all)
            if (chart)
                start = std::max(start, chart->chart()->plotArea().left() - chart->indent());
        for (Chart* chart : all)
            if (const int indent = chart ? int(start - (chart->chart()->plotArea().left() - chart->indent())) : 0;
                chart && std::abs(indent - chart->indent()) > 1)
                chart->setIndent(indent);
    };
    for (Chart* chart : charts)
        QObject::connect(chart->chart(), &QChart::plotAreaChanged, chart, align);
}

} // namespace

QWidget* makeChart(const GridModel& model, const QString& title, bool scrolls)
{
    const GridDefinition& definition = model.definition();
    std::vector<Chart*> charts;
    if (definition.style == GridDefinition::Pie && model.rowCount() > 0) {
        // Each pie has a chart of its own, one under the other, with the names of its slices beside it.
        const ChartData data = ChartData::of(model, mostSlices);
        for (qsizetype series = 0; series < std::ssize(data.series); ++series)
            charts.emplace_back(new Chart(model, series == 0 ? title : QString()))->showPie(data, series, scrolls);
    } else if (definition.style != GridDefinition::Bars || model.rowCount() == 0) {
        auto* chart = charts.emplace_back(new Chart(model, title));
        if (model.rowCount() > 0 && definition.style == GridDefinition::Lines)
            chart->showLines(model, scrolls);
    } else if (ChartData data = ChartData::of(model); definition.chart.seriesApart && data.series.size() > 1) {
        const QString heading = model.heading(definition.indexOf(definition.chart.value));
        for (ChartData& part : data.apart()) {
            auto* chart = charts.emplace_back(new Chart(model, charts.empty() ? title : QString()));
            chart->chart()->legend()->hide();
            chart->shareNames(data.categories);
            const QString axisTitle = heading + " (" + part.series.front().name + ")";
            chart->showBars(std::move(part), scrolls, axisTitle);
        }
    } else {
        charts.emplace_back(new Chart(model, title))
            ->showBars(std::move(data), scrolls, model.heading(definition.indexOf(definition.chart.value)));
    }

    if (charts.size() == 1 && !scrolls)
        return charts.front();
    if (definition.style == GridDefinition::Bars)
        lineUp(charts);
    auto* frame = new QFrame;
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (Chart* chart : charts) {
        chart->setFrameShape(QFrame::NoFrame);
        // Each gets the share of the height that it needs.
        column->addWidget(chart, chart->preferredHeight());
    }
    if (!scrolls)
        return frame;
    auto* scrolling = new QScrollArea;
    scrolling->setWidgetResizable(true);
    scrolling->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrolling->setWidget(frame);
    return scrolling;
}

#include "runtime/grid/chart_view.h"

#include "runtime/shell/look.h"

#include <QGraphicsLayout>
#include <QLegend>
#include <QValueAxis>

ChartView::ChartView(const GridModel& model, const QString& title)
    : m_value(model.column(model.definition().indexOf(model.definition().chart.value))), m_title(title),
      m_valueTitle(m_value.heading)
{
    setRenderHint(QPainter::Antialiasing);
    setContextMenuPolicy(Qt::NoContextMenu);
    setFrameShape(QFrame::NoFrame);
    QFont large = font();
    large.setPointSizeF(large.pointSizeF() * 1.35);
    chart()->setTitleFont(large);
    chart()->setTitleBrush(palette().text());
    chart()->setTitle(title.toHtmlEscaped());
    chart()->setLocalizeNumbers(true);
    chart()->setBackgroundRoundness(0);
    chart()->layout()->setContentsMargins(0, 0, 0, 0);
    // Each chart lists its names itself, where they have room.
    chart()->legend()->hide();
}

QColor ChartView::colourOf(qsizetype index)
{
    static const QColor palette[]{colours::accent, 0xE09F3E, 0xB5483F, 0x6A9F58, 0x4C78B0, 0x8E6BA8,
                                  0x5FB3B3,        0xC9795D, 0x8A8F3C, 0xC46A94, 0x3F4F6B, 0x9AA5AB};
    // Past the palette, each round lightens or darkens it further, so that a pie of many names shows no colour twice.
    const QColor base = palette[index % std::size(palette)];
    const auto round = int(index / std::ssize(palette));
    if (round == 0)
        return base;
    return round % 2 == 1 ? base.lighter(100 + 45 * (round + 1) / 2) : base.darker(100 + 50 * round / 2);
}

QColor ChartView::colourOf(const GridModel& model, const QString& series)
{
    return colourOf(model.definition().chart.series.isEmpty() ? 0 : model.seriesColour(series));
}

int ChartView::longestName(const QStringList& names) const
{
    int longest = 0;
    for (const QString& name : names)
        longest = std::max(longest, fontMetrics().horizontalAdvance(name));
    return longest;
}

int ChartView::titleHeight() const
{
    return m_title.isEmpty() ? 0 : int(line() * 2.4);
}

void ChartView::drawForeground(QPainter* painter, const QRectF&)
{
    painter->setFont(font());
    painter->setPen(colours::quietText);
    if (chart()->series().isEmpty())
        painter->drawText(sceneRect(), Qt::AlignCenter, "没有记录");
    painter->setPen(palette().text().color());
    if (m_drawsTitle) {
        painter->setFont(chart()->titleFont());
        painter->drawText(QRectF(0, 8, width(), titleHeight()), Qt::AlignCenter, m_title);
        painter->setFont(font());
    }
    const QRectF plot = chart()->plotArea();
    const auto drawKey = [&](const Key& key, const QRectF& place) {
        painter->fillRect(QRectF(place.left(), place.top() + line() * 0.3, line() * 0.55, line() * 0.55), key.colour);
        painter->drawText(place.adjusted(line(), 0, 0, 0), keyWrapping, key.name);
    };
    if (m_keysAcross) {
        const std::vector<QRectF> places = keysInRows();
        for (size_t index = 0; index < m_keys.size(); ++index)
            drawKey(m_keys[index], places[index].translated(0, m_keysTop));
    } else {
        QRectF place(plot.right() + 12, plot.center().y() - keysHeight() / 2.0, keysWidth(), 0);
        for (const Key& key : m_keys) {
            place.setHeight(keyHeight(key.name, int(place.width())));
            drawKey(key, place);
            place.translate(0, place.height() + line() * 0.3);
        }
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

void ChartView::attach(QAbstractAxis* axis, Qt::Alignment edge)
{
    axis->setLabelsFont(font());
    axis->setLabelsBrush(palette().text());
    axis->setGridLineColor(colours::rule);
    chart()->addAxis(axis, edge);
    for (QAbstractSeries* series : chart()->series())
        series->attachAxis(axis);
}

ChartView::Scale ChartView::scaleOf(double least, double greatest, bool lying, double beyond, double across) const
{
    const bool whole = m_value.type == GridColumn::Whole;
    // Around a single value, as a price quoted once, a tenth of it, so that its steps are round numbers of its size.
    const double alone = least == greatest ? std::abs(greatest) * 0.1 : 0;
    const double room = std::max({(greatest - least) * beyond, alone, whole ? 1.0 : 0.05});
    const double widestTick =
        lying ? fontMetrics().horizontalAdvance(QLocale().toString(std::max(-least, greatest) * 10, 'f', 0)) + 16
              : line() * 1.6;
    const int intervals = across > 0 ? std::clamp(int(across / widestTick) - 1, 1, 6) : 6;
    const double rough = (greatest - least + room) / intervals;
    const double magnitude = std::pow(10, std::floor(std::log10(rough)));
    const double round = magnitude * (rough > 5 * magnitude ? 10 : rough > 2 * magnitude ? 5 : 2);
    const double step = std::max(round, whole ? 1.0 : 0.01);
    Scale scale{std::floor((least < 0 ? least - room : std::max(least - room, 0.0)) / step) * step,
                std::ceil((greatest + room) / step) * step, step, 0};
    for (double tick = scale.from; tick <= scale.to + step / 2; tick += step)
        scale.widest =
            std::max(scale.widest, fontMetrics().horizontalAdvance(QLocale().toString(tick, 'f', step < 1 ? 2 : 0)));
    return scale;
}

QValueAxis* ChartView::attachValueAxis(const Scale& scale, Qt::Alignment edge)
{
    auto* axis = new QValueAxis;
    attach(axis, edge);
    axis->setRange(scale.from, scale.to);
    axis->setTickCount(int(std::round((scale.to - scale.from) / scale.step)) + 1);
    axis->setLabelFormat(scale.step < 1 ? "%.2f" : "%.0f");
    axis->setLineVisible(false);
    axis->setTitleFont(font());
    axis->setTitleBrush(colours::quietText);
    axis->setTitleText(m_valueTitle.toHtmlEscaped());
    return axis;
}

int ChartView::keyHeight(const QString& name, int width) const
{
    return fontMetrics().boundingRect(QRect(0, 0, std::max(1, width - line()), 100000), keyWrapping, name).height();
}

int ChartView::keysWidth() const
{
    int longest = 0;
    for (const Key& key : m_keys)
        longest = std::max(longest, fontMetrics().horizontalAdvance(key.name));
    return std::min(longest + line() + 8, int(width() * 0.42));
}

int ChartView::keysHeight() const
{
    double height = 0;
    if (m_keysAcross) {
        for (const QRectF& place : keysInRows())
            height = std::max(height, place.bottom());
        return int(std::ceil(height));
    }
    for (const Key& key : m_keys)
        height += keyHeight(key.name, keysWidth()) + line() * 0.3;
    return int(height);
}

std::vector<QRectF> ChartView::keysInRows() const
{
    const double room = std::max(1, width() - 16);
    const double gap = line() * 1.5;
    std::vector<QRectF> places;
    size_t rowStart = 0;
    double x = 0, top = 0, rowHeight = 0;
    const auto centreRow = [&] {
        const double shift = 8 + std::max(0.0, room - (x - gap)) / 2;
        for (size_t index = rowStart; index < places.size(); ++index)
            places[index].translate(shift, 0);
        rowStart = places.size();
    };
    for (const Key& key : m_keys) {
        const double width = std::min<double>(line() + fontMetrics().horizontalAdvance(key.name) + 2, room);
        if (x > 0 && x + width > room) {
            centreRow();
            top += rowHeight + line() * 0.3;
            x = rowHeight = 0;
        }
        places.emplace_back(x, top, width, keyHeight(key.name, int(width)));
        rowHeight = std::max(rowHeight, places.back().height());
        x += width + gap;
    }
    centreRow();
    return places;
}

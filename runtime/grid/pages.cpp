#include "runtime/grid/pages.h"

#include "runtime/grid/chart.h"
#include "runtime/grid/printing.h"
#include "runtime/shell/look.h"
#include "runtime/values/clock.h"

#include <QApplication>
#include <QFrame>
#include <QPainter>

#include <numeric>

namespace {

constexpr int resolution = 96;
constexpr int titleHeight = 52;
constexpr int footHeight = 28;
constexpr int rowHeight = 24;
constexpr int padding = 6;
constexpr int textPixels = 13;
constexpr double smallestText = 8.0 / 72 * resolution / textPixels;
constexpr int widestColumn = 340;
constexpr int sampledRows = 500;
constexpr int wrapping = Qt::TextWordWrap | Qt::TextWrapAnywhere;

QImage pictureOfChart(const GridModel& model, QSize size)
{
    constexpr int sharpness = 3;
    const std::unique_ptr<QWidget> chart(makeChart(model, {}));
    static_cast<QFrame*>(chart.get())->setFrameShape(QFrame::NoFrame);
    chart->setAttribute(Qt::WA_DontShowOnScreen);
    chart->resize(size);
    chart->show();
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    QImage image(size * sharpness, QImage::Format_RGB32);
    image.setDevicePixelRatio(sharpness);
    image.fill(Qt::white);
    chart->render(&image);
    return image;
}

/// A text that is too long for its cell is narrowed, never cut.
void drawFitted(QPainter& painter, const QRectF& cell, Qt::Alignment alignment, const QString& text)
{
    const double narrowing = std::min(1.0, cell.width() / std::max(1, painter.fontMetrics().horizontalAdvance(text)));
    painter.save();
    painter.translate(cell.topLeft());
    painter.scale(narrowing, 1);
    painter.drawText(QRectF(0, 0, cell.width() / narrowing, cell.height()),
                     int(alignment) | Qt::TextSingleLine | Qt::TextDontClip, text);
    painter.restore();
}

} // namespace

Pages::Pages(const GridModel& model, const QString& title)
    : m_model(model), m_title(title), m_font(QApplication::font())
{
    const auto [layout, mayTurn] = printPaper();
    m_paper = layout;
    m_font.setPixelSize(textPixels);
    m_font.setHintingPreference(QFont::PreferNoHinting);
    if (model.definition().isChart()) {
        if (mayTurn)
            m_paper.setOrientation(QPageLayout::Landscape);
        m_chart = pictureOfChart(model, {body().width(), std::min(body().height(), body().width() * 3 / 4)});
        return;
    }
    chooseColumns();
    fitToPaper(mayTurn);
    paginate();
}

QSize Pages::size() const
{
    return m_paper.fullRectPixels(resolution).size();
}

QRect Pages::body() const
{
    return m_paper.paintRectPixels(resolution).adjusted(0, titleHeight, 0, -footHeight);
}

int Pages::rowCount() const
{
    return (isForm() ? 0 : m_model.rowCount()) + int(m_moreLines.size());
}

QString Pages::cell(int row, const Column& column) const
{
    const int more = row - (rowCount() - int(m_moreLines.size()));
    return more >= 0 ? m_moreLines[more][column.index] : m_model.shown(row, column.index);
}

void Pages::chooseColumns()
{
    for (int index = 0; index < m_model.columnCount(); ++index) {
        if (!isForm())
            m_columns.push_back(
                {index, m_model.heading(index), m_model.column(index).isNumber() ? Qt::AlignRight : Qt::AlignLeft});
        else if (m_model.rowCount() > 0)
            m_moreLines.push_back({m_model.heading(index), m_model.shown(0, index)});
    }
    if (isForm())
        m_columns = {{0, "项目", Qt::AlignLeft}, {1, "内容", Qt::AlignLeft}};
    else
        m_moreLines = m_model.totals();

    const QFontMetrics metrics(m_font);
    const int stride = std::max(1, rowCount() / sampledRows);
    for (Column& column : m_columns) {
        column.width = metrics.horizontalAdvance(column.heading);
        for (int row = rowCount() - 1; row >= 0; row -= stride)
            column.width = std::max(column.width, metrics.horizontalAdvance(cell(row, column)));
        column.wraps = column.width > widestColumn;
        column.width = std::min(column.width, widestColumn) + 2 * padding + 2;
    }
}

void Pages::fitToPaper(bool mayTurn)
{
    const auto width = [this] {
        return std::transform_reduce(m_columns.begin(), m_columns.end(), 0, std::plus(), std::mem_fn(&Column::width));
    };
    const auto isBlank = [this](const Column& column) {
        for (int row = 0; row < m_model.rowCount(); ++row)
            if (!m_model.value(row, column.index).text().isEmpty())
                return false;
        return true;
    };
    // A wide list first gives up the columns that hold nothing, then turns the page, and only then shrinks.
    if (width() > body().width() && !isForm() && !std::ranges::all_of(m_columns, isBlank))
        std::erase_if(m_columns, isBlank);
    if (width() * 0.85 > body().width() && mayTurn)
        m_paper.setOrientation(QPageLayout::Landscape);

    const double ratio = double(body().width()) / width();
    m_scale = std::clamp(ratio, smallestText, 1.0);
    for (Column& column : m_columns)
        column.width = int(column.width * std::max(ratio, 1.0));

    // What still does not fit goes onto pages of its own.
    const double room = body().width() / m_scale;
    for (size_t index = 0, used = 0; index < m_columns.size(); used += m_columns[index++].width) {
        if (used > 0 && used + m_columns[index].width > room) {
            m_firstColumns.push_back(index);
            used = 0;
        }
    }
}

std::span<const Pages::Column> Pages::columnsOf(int page) const
{
    const size_t set = size_t(page) % m_firstColumns.size();
    const size_t end = set + 1 < m_firstColumns.size() ? m_firstColumns[set + 1] : m_columns.size();
    return std::span(m_columns).subspan(m_firstColumns[set], end - m_firstColumns[set]);
}

int Pages::heightOf(int row) const
{
    const int tallest = int(body().height() / m_scale) - rowHeight;
    int height = rowHeight;
    for (const Column& column : m_columns) {
        if (!column.wraps)
            continue;
        const QRect room(0, 0, column.width - 2 * padding, tallest);
        height = std::max(height, QFontMetrics(m_font).boundingRect(room, wrapping, cell(row, column)).height() + 8);
    }
    return std::min(height, tallest);
}

void Pages::paginate()
{
    const double room = body().height() / m_scale - rowHeight;
    for (int row = 0, used = 0; row < rowCount(); ++row) {
        const int height = heightOf(row);
        if (used > 0 && used + height > room) {
            m_firstRows.push_back(row);
            used = 0;
        }
        used += height;
    }
}

void Pages::paint(QPainter& painter, int page) const
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect room = body();
    QFont large = m_font;
    large.setPixelSize(22);
    painter.setFont(large);
    painter.setPen(Qt::black);
    drawFitted(painter, QRect(room.left(), room.top() - titleHeight, room.width(), titleHeight - 12), Qt::AlignCenter,
               m_title);

    const QRect foot(room.left(), room.bottom(), room.width(), footHeight);
    painter.setFont(m_font);
    painter.setPen(colours::quietText);
    painter.drawText(foot, Qt::AlignLeft | Qt::AlignBottom, Clock::now().toString("yyyy年M月d日"));
    painter.drawText(foot, Qt::AlignRight | Qt::AlignBottom, QString("第 %1 页  共 %2 页").arg(page + 1).arg(count()));

    painter.translate(room.topLeft());
    painter.scale(m_scale, m_scale);
    if (m_chart.isNull())
        paintRows(painter, page);
    else
        painter.drawImage(0, 0, m_chart);
    painter.restore();
}

void Pages::paintRows(QPainter& painter, int page) const
{
    constexpr int headings = -1;
    const double width = body().width() / m_scale;
    const std::span<const Column> columns = columnsOf(page);
    const int rowSet = page / int(m_firstColumns.size());
    int top = 0;
    const auto paintRow = [&](int row) {
        const int height = row == headings ? rowHeight : heightOf(row);
        const bool standsOut = row == headings || (!isForm() && row >= m_model.rowCount());
        if (standsOut)
            painter.fillRect(QRectF(0, top, width, height), QColor(0xEE, 0xF1, 0xF2));
        painter.setPen(Qt::black);
        for (int left = 0; const Column& column : columns) {
            const QRectF room(left + padding, top, column.width - 2 * padding, height);
            if (row != headings && column.wraps)
                painter.drawText(room, Qt::AlignVCenter | wrapping, cell(row, column));
            else
                drawFitted(painter, room, column.alignment | Qt::AlignVCenter,
                           row == headings ? column.heading : cell(row, column));
            left += column.width;
        }
        top += height;
        painter.setPen(QPen(standsOut ? colours::quietText : colours::rule, 1));
        painter.drawLine(QLineF(0, top, width, top));
    };

    paintRow(headings);
    const int end = rowSet + 1 < int(m_firstRows.size()) ? m_firstRows[rowSet + 1] : rowCount();
    for (int row = m_firstRows[rowSet]; row < end; ++row)
        paintRow(row);
}

int Pages::headingAt(int page, QPointF point) const
{
    point = (point - body().topLeft()) / m_scale;
    if (isForm() || point.x() < 0 || point.y() < 0 || point.y() > rowHeight)
        return -1;
    for (int right = 0; const Column& column : columnsOf(page))
        if (point.x() < (right += column.width))
            return column.index;
    return -1;
}

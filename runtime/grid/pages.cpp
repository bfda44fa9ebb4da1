#include "runtime/grid/pages.h"

#include "runtime/grid/chart.h"
#include "runtime/grid/printing.h"
#include "runtime/shell/look.h"
#include "runtime/values/clock.h"

#include <QApplication>
#include <QFrame>
#include <QPainter>
#include <QTextLayout>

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
/// The texts of a column that are measured, out of those that count the most characters.
constexpr int measuredTexts = 16;
/// Above the first of a cell's lines and below the last.
constexpr int linePadding = 4;

QFont fontOfPages()
{
    QFont font = QApplication::font();
    font.setPixelSize(textPixels);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString numberOf(int page, int count)
{
    return QString("第 %1 页  共 %2 页").arg(page + 1).arg(count);
}

/// A page has room for at least the title, the headings, one row and the foot, with the day and the page number side
/// by side.
QSize leastRoom()
{
    const QFontMetrics metrics(fontOfPages());
    const int foot = metrics.horizontalAdvance("2000年12月31日") + metrics.horizontalAdvance(numberOf(998, 999));
    return {foot + 4 * padding, titleHeight + footHeight + 2 * rowHeight};
}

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

/// A text that is a little too long for its cell is narrowed, never cut.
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

/// Below the title's last line.
constexpr int belowTitle = 12;

/// A text broken into lines of at most `width`, at words where it can and anywhere where it must.
QStringList brokenInto(const QString& text, const QFont& font, int width)
{
    QTextLayout layout(text, font);
    QTextOption breaking;
    breaking.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(breaking);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        QString shown = text.mid(line.textStart(), line.textLength());
        if (shown.endsWith(QChar::LineSeparator))
            shown.chop(1);
        lines << shown;
    }
    layout.endLayout();
    return lines.isEmpty() ? QStringList{QString()} : lines;
}

} // namespace

Pages::Pages(const GridModel& model, const QString& title)
    : m_model(model), m_title(title), m_titleFont(fontOfPages()), m_titleLines{title}, m_titleHeight(titleHeight),
      m_font(fontOfPages())
{
    const auto [layout, mayTurn] = printPaper();
    m_paper = layout;
    m_lineSpacing = QFontMetrics(m_font).lineSpacing();
    m_wideCharacter = QFontMetrics(m_font).horizontalAdvance(u'国');
    if (refusalOf(m_paper)) {
        // Nothing is laid out on it, and nothing printed.
        m_pages.emplace_back();
        return;
    }
    if (model.definition().isChart()) {
        if (mayTurn)
            m_paper.setOrientation(QPageLayout::Landscape);
        layOutTitle();
        m_pages.emplace_back();
        m_chart = pictureOfChart(model, {body().width(), std::min(body().height(), body().width() * 3 / 4)});
        return;
    }
    chooseColumns();
    fitToPaper(mayTurn);
    layOutTitle();
    countLines();
    m_shares.resize(m_firstColumns.size());
    for (size_t set = 0; set < m_firstColumns.size(); ++set)
        paginate(set);
    // The pages of the first rows, each set of columns on pages of its own, then those of the rows that follow.
    for (size_t share = 0, left = 1; left > 0; ++share) {
        left = 0;
        for (size_t set = 0; set < m_shares.size(); ++set) {
            if (share < m_shares[set].size()) {
                m_pages.push_back({set, share});
                ++left;
            }
        }
    }
}

void Pages::layOutTitle()
{
    // One line, as large as has room; else as many lines as it takes at a size as legible as that. Where even the
    // body's size leaves no room for the headings and a row, the lines that have room are shown, the last with "…".
    constexpr int largest = 22, smallest = 15;
    const QRect paper = m_paper.paintRectPixels(resolution);
    const int width = paper.width();
    const int mostRoom = std::max(titleHeight, paper.height() - footHeight - 2 * rowHeight) - belowTitle;
    for (int pixels = largest; pixels >= smallest; --pixels) {
        m_titleFont.setPixelSize(pixels);
        if (QFontMetrics(m_titleFont).horizontalAdvance(m_title) <= width)
            break;
    }
    const int bodyPixels = std::max(1, int(textPixels * m_scale));
    for (int pixels = m_titleFont.pixelSize(); pixels >= std::min(smallest, bodyPixels); --pixels) {
        m_titleFont.setPixelSize(pixels);
        m_titleLines = brokenInto(QString(m_title).replace(u'\n', u' '), m_titleFont, width);
        if (m_titleLines.size() * QFontMetrics(m_titleFont).lineSpacing() <= mostRoom)
            break;
    }
    const QFontMetrics metrics(m_titleFont);
    const int shown = std::max(1, std::min(int(m_titleLines.size()), mostRoom / metrics.lineSpacing()));
    if (shown < m_titleLines.size()) {
        m_titleLines = m_titleLines.mid(0, shown);
        m_titleLines.last() = metrics.elidedText(m_titleLines.last() + "…", Qt::ElideRight, width);
    }
    m_titleHeight = std::max(titleHeight, int(m_titleLines.size()) * metrics.lineSpacing() + belowTitle);
}

std::optional<QString> Pages::refusalOf(const QPageLayout& paper)
{
    const QRect room = paper.paintRectPixels(resolution);
    const QSize least = leastRoom();
    if (room.width() >= least.width() && room.height() >= least.height())
        return std::nullopt;
    // What is needed rounds up, and what there is down, so that the two never read the same.
    const auto millimetres = [](int pixels, double (*round)(double)) {
        return QString::number(round(std::max(0, pixels) * 25.4 / resolution));
    };
    return QString("页边距太大，纸上没有可以打印的地方：页边距以内至少要有 %1 × %2 毫米，现在只有 %3 × %4 毫米。")
        .arg(millimetres(least.width(), std::ceil), millimetres(least.height(), std::ceil),
             millimetres(room.width(), std::floor), millimetres(room.height(), std::floor));
}

QSize Pages::size() const
{
    return m_paper.fullRectPixels(resolution).size();
}

QRect Pages::body() const
{
    return m_paper.paintRectPixels(resolution).adjusted(0, m_titleHeight, 0, -footHeight);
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

QStringList Pages::linesOf(int row, const Column& column) const
{
    QString text = cell(row, column);
    const int width = column.width - 2 * padding;
    // Most texts are short: one with room for twice a Chinese character's breadth a character fits unmeasured.
    const bool fits =
        !text.contains(u'\n')
        && (text.size() * 2 * m_wideCharacter <= width || QFontMetrics(m_font).horizontalAdvance(text) <= width);
    if (!column.wraps || fits)
        return {text};
    return brokenInto(text.replace(u'\n', QChar::LineSeparator), m_font, width);
}

int Pages::lineCount(size_t set, int row) const
{
    return m_lineCounts[set].empty() ? 1 : m_lineCounts[set][size_t(row)];
}

int Pages::heightOf(int lines) const
{
    return lines <= 1 ? rowHeight : std::max(rowHeight, lines * m_lineSpacing + 2 * linePadding);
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

    // Every row counts, however long the list: the texts that are likely to be widest are measured.
    const QFontMetrics metrics(m_font);
    for (Column& column : m_columns) {
        QStringList texts{column.heading};
        if (!isForm())
            texts += m_model.widestShown(column.index, 0, m_model.rowCount() - 1, measuredTexts);
        for (const QStringList& line : m_moreLines)
            texts << line[column.index];
        for (const QString& text : texts)
            column.width = std::max(column.width, metrics.horizontalAdvance(text));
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

    // A column wider than the page breaks its texts at the page's width; what still does not fit goes onto pages
    // of its own.
    const int room = int(body().width() / m_scale);
    for (Column& column : m_columns) {
        if (column.width > room) {
            column.width = room;
            column.wraps = true;
        }
    }
    for (size_t index = 0, used = 0; index < m_columns.size(); used += m_columns[index++].width) {
        if (used > 0 && used + m_columns[index].width > size_t(room)) {
            m_firstColumns.push_back(index);
            used = 0;
        }
    }
}

std::span<const Pages::Column> Pages::columnsOf(int page) const
{
    return columnsOfSet(m_pages[size_t(page)].set);
}

std::span<const Pages::Column> Pages::columnsOfSet(size_t set) const
{
    const size_t end = set + 1 < m_firstColumns.size() ? m_firstColumns[set + 1] : m_columns.size();
    return std::span(m_columns).subspan(m_firstColumns[set], end - m_firstColumns[set]);
}

void Pages::countLines()
{
    m_lineCounts.assign(m_firstColumns.size(), {});
    for (size_t set = 0; set < m_firstColumns.size(); ++set) {
        const std::span<const Column> columns = columnsOfSet(set);
        if (std::ranges::none_of(columns, &Column::wraps))
            continue;
        std::vector<int>& counts = m_lineCounts[set];
        counts.assign(size_t(rowCount()), 1);
        for (int row = 0; row < rowCount(); ++row)
            for (const Column& column : columns)
                if (column.wraps)
                    counts[size_t(row)] = std::max(counts[size_t(row)], int(linesOf(row, column).size()));
    }
}

void Pages::paginate(size_t set)
{
    const int room = int(body().height() / m_scale) - rowHeight;
    const int linesOfPage = std::max(1, (room - 2 * linePadding) / m_lineSpacing);
    // A row taller than a page begins where a few of its lines have room, and goes on over as many pages as it
    // needs, line by line.
    constexpr int fewestLines = 3;
    Share share;
    std::vector<Share>& shares = m_shares[set];
    const auto nextPage = [&](int row, int line = 0) {
        shares.push_back(share);
        share = {row, line};
    };
    for (int row = 0, used = 0; row < rowCount(); ++row) {
        const int lines = lineCount(set, row);
        const int height = heightOf(lines);
        if (height <= room) {
            if (used > 0 && used + height > room) {
                share.end = row;
                nextPage(row);
                used = 0;
            }
            used += height;
            continue;
        }
        int fit = (room - used - 2 * linePadding) / m_lineSpacing;
        if (used > 0 && fit < fewestLines) {
            share.end = row;
            nextPage(row);
            fit = linesOfPage;
        }
        int line = 0;
        for (; lines - line > fit; line += fit, fit = linesOfPage) {
            share.end = row + 1;
            share.endLine = line + fit;
            nextPage(row, line + fit);
        }
        used = heightOf(lines - line);
    }
    share.end = rowCount();
    shares.push_back(share);
}

void Pages::paint(QPainter& painter, int page) const
{
    painter.save();
    // A paper with no room shows why, over the whole sheet, as its print says it.
    if (const std::optional<QString> refusal = refusalOf(m_paper)) {
        painter.setFont(m_font);
        painter.setPen(colours::quietText);
        painter.drawText(QRect(QPoint(), size()).adjusted(padding, padding, -padding, -padding),
                         Qt::AlignCenter | Qt::TextWordWrap | Qt::TextWrapAnywhere, *refusal);
        painter.restore();
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect room = body();
    painter.setPen(Qt::black);
    painter.setFont(m_titleFont);
    const int titleLine = QFontMetrics(m_titleFont).lineSpacing();
    const int titleTop =
        room.top() - m_titleHeight + (m_titleHeight - belowTitle - titleLine * int(m_titleLines.size())) / 2;
    for (int line = 0; line < m_titleLines.size(); ++line)
        painter.drawText(QRect(room.left(), titleTop + line * titleLine, room.width(), titleLine),
                         Qt::AlignCenter | Qt::TextSingleLine, m_titleLines[line]);

    const QRect foot(room.left(), room.bottom(), room.width(), footHeight);
    painter.setFont(m_font);
    painter.setPen(colours::quietText);
    painter.drawText(foot, Qt::AlignLeft | Qt::AlignBottom, Clock::now().toString("yyyy年M月d日"));
    painter.drawText(foot, Qt::AlignRight | Qt::AlignBottom, numberOf(page, count()));

    painter.translate(room.topLeft());
    painter.scale(m_scale, m_scale);
    if (!m_chart.isNull())
        painter.drawImage(0, 0, m_chart);
    else if (!m_columns.empty())
        paintRows(painter, page);
    painter.restore();
}

void Pages::paintRows(QPainter& painter, int page) const
{
    constexpr int headings = -1;
    const double width = body().width() / m_scale;
    const std::span<const Column> columns = columnsOf(page);
    const size_t set = m_pages[size_t(page)].set;
    const Share& share = m_shares[set][m_pages[size_t(page)].share];
    const auto lineCount = [&](int row) { return this->lineCount(set, row); };
    int top = 0;
    // The lines of the row from `from` up to `to`.
    const auto paintRow = [&](int row, int from, int to) {
        const bool isWhole = from == 0 && (row == headings || to == lineCount(row));
        const int height = isWhole ? heightOf(row == headings ? 1 : lineCount(row)) : heightOf(to - from);
        const bool standsOut = row == headings || (!isForm() && row >= m_model.rowCount());
        if (standsOut)
            painter.fillRect(QRectF(0, top, width, height), QColor(0xEE, 0xF1, 0xF2));
        painter.setPen(Qt::black);
        for (int left = 0; const Column& column : columns) {
            const double textWidth = column.width - 2 * padding;
            if (row == headings) {
                drawFitted(painter, QRectF(left + padding, top, textWidth, height), column.alignment | Qt::AlignVCenter,
                           column.heading);
            } else if (height == rowHeight && isWhole) {
                drawFitted(painter, QRectF(left + padding, top, textWidth, height), column.alignment | Qt::AlignVCenter,
                           cell(row, column));
            } else {
                // A row of several lines reads from its top; only the lines of this page are drawn.
                const QStringList lines = linesOf(row, column);
                for (int line = from; line < std::min(to, int(lines.size())); ++line) {
                    const QRectF place(left + padding, top + linePadding + (line - from) * m_lineSpacing, textWidth,
                                       m_lineSpacing);
                    drawFitted(painter, place, column.alignment | Qt::AlignVCenter, lines[line]);
                }
            }
            left += column.width;
        }
        top += height;
        painter.setPen(QPen(standsOut ? colours::quietText : colours::rule, 1));
        painter.drawLine(QLineF(0, top, width, top));
    };

    paintRow(headings, 0, 1);
    for (int row = share.first; row < share.end; ++row) {
        const int from = row == share.first ? share.firstLine : 0;
        const bool isLast = row == share.end - 1 && share.endLine;
        paintRow(row, from, isLast ? *share.endLine : lineCount(row));
    }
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

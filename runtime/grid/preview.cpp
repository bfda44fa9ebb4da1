#include "runtime/grid/preview.h"

#include "runtime/shell/look.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

constexpr int ruler = 20;
constexpr int gap = 16;
constexpr double centimetre = 96 / 2.54;

} // namespace

Preview::Preview(const GridModel& model, const QString& title) : m_pages(model, title)
{
    setAccessibleName("打印预览");
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
}

QSize Preview::shownSize() const
{
    return (QSizeF(m_pages.size()) * m_zoom).toSize();
}

QRect Preview::placeOf(int page) const
{
    const QSize paper = shownSize();
    const int left = std::max(gap, (viewport()->width() - ruler - paper.width()) / 2);
    return {QPoint(ruler + left - horizontalScrollBar()->value(),
                   ruler + gap + page * (paper.height() + gap) - verticalScrollBar()->value()),
            paper};
}

int Preview::pageAt(int y) const
{
    return std::clamp((y - placeOf(0).top()) / (shownSize().height() + gap), 0, m_pages.count() - 1);
}

void Preview::resizeEvent(QResizeEvent*)
{
    // The view is a page's width at most; a larger one leaves the page as it is.
    const int room = viewport()->width() - 2 * gap - ruler;
    m_zoom = std::clamp(double(room) / m_pages.size().width(), 0.25, 1.0);
    const QSize all(shownSize().width() + 2 * gap + ruler,
                    m_pages.count() * (shownSize().height() + gap) + gap + ruler);
    horizontalScrollBar()->setRange(0, std::max(0, all.width() - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, all.height() - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

void Preview::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().mid());
    const int first = pageAt(0), last = pageAt(viewport()->height());
    for (int page = first; page <= last; ++page) {
        painter.fillRect(placeOf(page), Qt::white);
        painter.translate(placeOf(page).topLeft());
        painter.scale(m_zoom, m_zoom);
        m_pages.paint(painter, page);
        painter.resetTransform();
    }

    painter.fillRect(0, 0, ruler, viewport()->height(), palette().window());
    for (int page = first; page <= last; ++page)
        paintRuler(painter, Qt::Vertical, placeOf(page).top(), shownSize().height());
    painter.fillRect(0, 0, viewport()->width(), ruler, palette().window());
    paintRuler(painter, Qt::Horizontal, placeOf(0).left(), shownSize().width());
}

void Preview::paintRuler(QPainter& painter, Qt::Orientation orientation, int start, int length) const
{
    const auto place = [&](int along, int across, int size, int breadth) {
        return orientation == Qt::Horizontal ? QRect(along, across, size, breadth)
                                             : QRect(across, along, breadth, size);
    };
    QFont small = font();
    small.setPixelSize(10);
    painter.setFont(small);
    painter.setPen(colours::quietText);
    painter.fillRect(place(start, 0, length, ruler), palette().base());
    const double shownCentimetre = centimetre * m_zoom;
    for (int half = 0; half * shownCentimetre / 2 < length; ++half) {
        const int at = start + qRound(half * shownCentimetre / 2);
        const int tick = half % 2 == 0 ? 5 : 3;
        painter.fillRect(place(at, ruler - tick, 1, tick), colours::quietText);
        if (half % 2 == 0 && half > 0)
            painter.drawText(place(at - 10, 0, 20, ruler - tick), Qt::AlignCenter, QString::number(half / 2));
    }
}

void Preview::mousePressEvent(QMouseEvent* event)
{
    const int page = pageAt(event->pos().y());
    const int column = m_pages.headingAt(page, QPointF(event->pos() - placeOf(page).topLeft()) / m_zoom);
    if (event->button() == Qt::LeftButton && column >= 0)
        emit headingClicked(column);
}

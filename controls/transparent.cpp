#include "controls/transparent.h"

#include <QCoreApplication>
#include <QPainter>
#include <QScopedValueRollback>

#include <stdexcept>

namespace {

/// The picture, with the backdrop's pixels wherever it has the key colour. Null if either is missing.
QImage keyed(QImage picture, const QImage& backdrop, QColor key)
{
    picture.convertTo(QImage::Format_RGB32);
    if (picture.isNull() || backdrop.size() != picture.size())
        return {};
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == key.rgb())
                picture.setPixel(x, y, backdrop.pixel(x, y));
    return picture;
}

/// Without this a layout would move the neighbours into the place of the hidden control.
void keepPlaceWhenHidden(QWidget& control)
{
    QSizePolicy policy = control.sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    control.setSizePolicy(policy);
}

} // namespace

nvo_transparent::~nvo_transparent()
{
    // By the time the parents repaint, the composites are gone.
    ue_paint();
}

int nvo_transparent::of_createtransparent(QWidget* source, QColor transparentcolor)
{
    if (!source)
        throw std::invalid_argument("no picture to make transparent");
    if (std::ranges::any_of(istr_objects, [source](const Entry& entry) { return entry.source == source; }))
        return 0;
    if (source->isWindow())
        return -1;

    QWidget* parent = source->parentWidget();
    const QImage picture = source->grab().toImage();
    const bool wasHidden = source->isHidden();
    keepPlaceWhenHidden(*source);
    source->hide();
    const QRect pixels(source->pos() * picture.devicePixelRatio(), picture.size());
    const QImage composite = keyed(picture, parent->grab().toImage().copy(pixels), transparentcolor);
    if (composite.isNull()) {
        source->setHidden(wasHidden);
        return -1;
    }

    istr_objects.push_back({source, parent, source->geometry(), composite});
    parent->installEventFilter(this);
    redraw(istr_objects.back());
    return 1;
}

int nvo_transparent::of_draw(int index)
{
    redraw(entryAt(index));
    return 1;
}

int nvo_transparent::of_release(int index)
{
    entryAt(index).composite = {};
    return of_draw(index);
}

void nvo_transparent::ue_paint()
{
    for (const Entry& entry : istr_objects)
        redraw(entry);
}

void nvo_transparent::redraw(const Entry& entry) const
{
    // A parent that asks from inside its own painting is about to be served, and would otherwise paint for ever.
    if (entry.dest && entry.dest != m_painting)
        entry.dest->update(entry.place);
}

/// A widget can be painted on only during its paint event. So the event first goes its usual way, passing this filter
/// a second time, and the composites follow.
bool nvo_transparent::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint || watched == m_painting)
        return false;
    const QScopedValueRollback<const QObject*> painting(m_painting, watched);
    QCoreApplication::sendEvent(watched, event);

    QPainter painter(static_cast<QWidget*>(watched));
    for (const Entry& entry : istr_objects)
        if (entry.dest == watched)
            painter.drawImage(entry.place.topLeft(), entry.composite);
    return true;
}

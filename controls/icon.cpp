#include "controls/icon.h"
#include "runtime/storage/files.h"

#include <QPainter>

namespace {

constexpr QSize usualSize(18, 18);

} // namespace

uo_icon::uo_icon(QWidget* parent) : QWidget(parent)
{
    resize(usualSize);
}

void uo_icon::of_loadicon(const QString& asiconname)
{
    // No icon is nearly as long.
    constexpr qint64 longest = 16 << 20;
    m_icon = QImage::fromData(readFile(asiconname, longest).value_or(QByteArray()));
    updateGeometry();
    update();
}

void uo_icon::of_setparent(QWidget* parent)
{
    if (!parent || isAncestorOf(parent))
        return;
    // Qt hides a widget that changes its parent.
    const QPoint place = pos();
    const bool wasHidden = isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide);
    setParent(parent);
    move(place);
    setHidden(wasHidden);
}

QSize uo_icon::sizeHint() const
{
    return drawnSize().expandedTo(usualSize);
}

void uo_icon::paintEvent(QPaintEvent*)
{
    QPainter(this).drawImage(QRect({}, drawnSize()), m_icon);
}

#include "runtime/shell/focus.h"

#include "runtime/shell/layout.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

namespace {

/// The row in which a control stands beside others, as 计算 beside the interest, among `layout` and those within.
const QLayout* rowAround(const QWidget* control, const QLayout* layout)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == control) {
            const auto* box = qobject_cast<const QBoxLayout*>(layout);
            return box && box->direction() == QBoxLayout::LeftToRight ? box : nullptr;
        }
        const QLayout* inner = item->layout();
        if (!inner && item->widget() && item->widget()->isAncestorOf(control))
            inner = item->widget()->layout();
        if (const QLayout* row = inner ? rowAround(control, inner) : nullptr)
            return row;
    }
    return nullptr;
}

/// Scrolls as little as shows all of `wanted`, in the coordinates of what the area scrolls.
void scrollToShow(QScrollArea& area, const QRect& wanted)
{
    const QRect shown(-area.widget()->pos(), area.viewport()->size());
    const auto along = [](QScrollBar* bar, int first, int last, int shownFirst, int shownLast) {
        if (first < shownFirst)
            bar->setValue(first);
        else if (last > shownLast)
            bar->setValue(bar->value() + last - shownLast);
    };
    along(area.horizontalScrollBar(), wanted.left(), wanted.right(), shown.left(), shown.right());
    along(area.verticalScrollBar(), wanted.top(), wanted.bottom(), shown.top(), shown.bottom());
}

} // namespace

void keepingFocus(const QWidget& window, const std::function<void()>& move)
{
    const QPointer<QWidget> focused = window.focusWidget();
    move();
    if (focused)
        focused->setFocus();
}

void bringIntoView(QWidget* focused)
{
    QScrollArea* area = nullptr;
    QWidget* control = nullptr;
    for (QWidget* outer = focused; outer && !area; outer = outer->parentWidget()) {
        area = qobject_cast<QScrollArea*>(outer);
        // A drop-down list or a grid rather than its line or its cells: the first that lies in a layout.
        const QWidget* holder = outer->parentWidget();
        if (!control && holder && holder->layout() && controlsIn(holder->layout()).contains(outer))
            control = outer;
    }
    QWidget* scrolled = area ? area->widget() : nullptr;
    if (!scrolled || !control || !scrolled->isAncestorOf(control))
        return;
    const auto placeOf = [scrolled](const QWidget* widget, QRect rect) {
        return rect.translated(widget->mapTo(scrolled, QPoint()));
    };
    const QRect alone = placeOf(control, control->rect());
    QRect labelled = alone;
    for (const QLabel* label : scrolled->findChildren<QLabel*>())
        if (label->buddy() == control && label->isVisible())
            labelled |= placeOf(label, label->rect());
    QRect withRow = labelled;
    if (const QLayout* row = rowAround(control, scrolled->layout()); row && row->parentWidget())
        withRow |= placeOf(row->parentWidget(), row->geometry());
    const QSize room = area->viewport()->size();
    for (const QRect& wanted : {withRow, labelled, alone, QRect(alone.topLeft(), alone.size().boundedTo(room))}) {
        if (wanted.width() <= room.width() && wanted.height() <= room.height()) {
            scrollToShow(*area, wanted);
            return;
        }
    }
}

#include "runtime/shell/window.h"

#include "runtime/shell/focus.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

/// What a window's insides may take of its screen: the window manager's frame is not known before the window shows.
QSize roomOnScreen(const QWidget& window)
{
    const int border = window.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) * 2 + 4;
    return window.screen()->availableGeometry().size()
           - QSize(2 * border, window.style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * border);
}

/// An area that scrolls its controls, shows no frame, and takes no focus: Tab passes from control to control.
QScrollArea* newScrollingArea(QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setFocusPolicy(Qt::NoFocus);
    return area;
}

/// The push buttons of a part of an arrangement, and the other controls in it that are no labels.
struct Tally {
    int buttons = 0;
    int fields = 0;
};

Tally tally(QLayoutItem* item)
{
    Tally counted;
    const auto add = [&](QLayoutItem* inner) {
        const Tally more = tally(inner);
        counted.buttons += more.buttons;
        counted.fields += more.fields;
    };
    QWidget* widget = item->widget();
    if (QLayout* layout = item->layout()) {
        for (int i = 0; i < layout->count(); ++i)
            add(layout->itemAt(i));
    } else if (!widget || widget->isHidden() || qobject_cast<QLabel*>(widget)) {
        // Room, a hidden control and a label count for nothing.
    } else if (qobject_cast<QPushButton*>(widget)) {
        counted.buttons = 1;
    } else if (qobject_cast<QDialogButtonBox*>(widget)) {
        counted.buttons = int(widget->findChildren<QPushButton*>().size());
    } else if (QLayout* inside = qobject_cast<QGroupBox*>(widget) ? widget->layout() : nullptr) {
        add(inside);
    } else {
        counted.fields = 1;
    }
    return counted;
}

/// The box, among `layout` and those within it, at one end of which the dialog's buttons stand: a part that holds
/// push buttons and no more fields than buttons, as the column beside a form or the row under it. With the index of
/// that part.
std::pair<QBoxLayout*, int> buttonsAtEnd(QLayout* layout)
{
    auto* box = qobject_cast<QBoxLayout*>(layout);
    if (!box)
        return {};
    for (const int end : {box->count() - 1, 0}) {
        const Tally part = box->count() > 1 ? tally(box->itemAt(end)) : Tally();
        if (part.buttons > 0 && part.fields <= part.buttons)
            return {box, end};
    }
    // Or within the part that holds the most of them, as a row of a form and its buttons above a remark.
    QLayout* most = nullptr;
    for (int i = 0, buttons = 0; i < box->count(); ++i)
        if (const Tally part = tally(box->itemAt(i)); part.buttons > buttons && box->itemAt(i)->layout()) {
            buttons = part.buttons;
            most = box->itemAt(i)->layout();
        }
    return most ? buttonsAtEnd(most) : std::pair<QBoxLayout*, int>();
}

/// Moves everything of `box` but its part `kept` into a scrolling area, which takes its place beside that part.
void scrollAllBut(QBoxLayout* box, int kept)
{
    auto* area = newScrollingArea(box->parentWidget());
    // In the window already, so that the controls moving into it keep their order for Tab.
    auto* scrolled = new QWidget;
    area->setWidget(scrolled);
    auto* rest = new QBoxLayout(box->direction(), scrolled);
    rest->setContentsMargins({});
    rest->setSpacing(box->spacing());
    const bool keptLast = kept == box->count() - 1;
    std::vector<std::pair<QLayoutItem*, int>> parts;
    for (int i = box->count() - 1; i >= 0; --i)
        if (i != kept) {
            const int stretch = box->stretch(i);
            parts.emplace(parts.begin(), box->takeAt(i), stretch);
        }
    for (const auto& [part, stretch] : parts) {
        if (QWidget* widget = part->widget()) {
            rest->addWidget(widget, stretch, part->alignment());
            delete part;
        } else if (QLayout* layout = part->layout()) {
            rest->addLayout(layout, stretch);
        } else {
            rest->addItem(part);
            rest->setStretch(rest->count() - 1, stretch);
        }
    }
    box->insertWidget(keptLast ? 0 : 1, area, 1);
}

/// Where the controls of `body`, which lies in the window's layout, need more than `room`, they scroll. The dialog's
/// buttons stay in view where they stand at an edge of its arrangement: the rest scrolls beside them.
void scrollBeyond(QWidget& window, QWidget* body, QSize room)
{
    const auto fits = [&] {
        const QSize needed = body->minimumSizeHint();
        return needed.width() <= room.width() && needed.height() <= room.height();
    };
    if (fits() || body->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    const QSize wanted = body->sizeHint();
    if (const auto [box, buttons] = buttonsAtEnd(body->layout()); box) {
        keepingFocus(window, [&] { scrollAllBut(box, buttons); });
        body->layout()->activate();
    }
    QScrollArea* area = body->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    if (!area || !fits()) {
        area = newScrollingArea(&window);
        keepingFocus(window, [&] {
            delete window.layout()->replaceWidget(body, area);
            area->setWidget(body);
        });
    }
    // The window's least size is still that of its controls until the layout learns of the area.
    window.layout()->activate();
    const int bar = area->verticalScrollBar()->sizeHint().width();
    window.resize(wanted + QSize(bar, bar));
}

/// Shrinks a window larger than `room` to it, and places it on the middle of the screen.
void shrinkTo(QWidget& window, QSize room)
{
    if (window.width() <= room.width() && window.height() <= room.height())
        return;
    const QRect available = window.screen()->availableGeometry();
    window.resize(window.size().boundedTo(room));
    window.move(available.topLeft()
                + QPoint((available.width() - window.width()) / 2, (available.height() - window.height()) / 4));
}

} // namespace

void Window::fitScreen()
{
    if (m_kind == Sheet || !screen())
        return;
    const QSize room = roomOnScreen(*this);
    scrollBeyond(room);
    shrinkTo(*this, room);
}

void Window::fitInto(const QRect& room)
{
    if (m_kind == Sheet)
        return;
    scrollBeyond(room.size());
    setGeometry({room.topLeft(), size().boundedTo(room.size())});
}

void Window::scrollBeyond(QSize room)
{
    if (m_body && m_body->parentWidget() == this)
        ::scrollBeyond(*this, m_body, room);
}

void fitScreen(QDialog& dialog)
{
    QLayout* arrangement = dialog.layout();
    if (!arrangement || !dialog.screen())
        return;
    const QSize room = roomOnScreen(dialog);
    dialog.adjustSize();
    const QSize needed = dialog.minimumSizeHint();
    if (needed.width() > room.width() || needed.height() > room.height()) {
        // The controls move with their layout into a body of their own, which can then scroll.
        auto* body = new QWidget;
        keepingFocus(dialog, [&] { body->setLayout(arrangement); });
        auto* outer = new QVBoxLayout(&dialog);
        outer->setContentsMargins({});
        outer->addWidget(body);
        scrollBeyond(dialog, body, room);
    }
    shrinkTo(dialog, room);
}

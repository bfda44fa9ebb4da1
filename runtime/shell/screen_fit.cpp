#include "runtime/shell/window.h"

#include "runtime/shell/focus.h"

#include <QDialog>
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

/// Puts `body`, which lies in the window's layout, into a scrolling area where its controls need more than `room`.
void scrollBeyond(QWidget& window, QWidget* body, QSize room)
{
    const QSize needed = body->minimumSizeHint();
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return;
    auto* area = new QScrollArea(&window);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    // Tab passes from control to control; the area itself shows no focus.
    area->setFocusPolicy(Qt::NoFocus);
    keepingFocus(window, [&] {
        delete window.layout()->replaceWidget(body, area);
        area->setWidget(body);
    });
    // The window's least size is still that of its controls until the layout learns of the area.
    window.layout()->activate();
    const int bar = area->verticalScrollBar()->sizeHint().width();
    window.resize(body->sizeHint() + QSize(bar, bar));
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

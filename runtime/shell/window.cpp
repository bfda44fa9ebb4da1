#include "runtime/shell/window.h"

#include "runtime/shell/focus.h"
#include "runtime/shell/frame.h"
#include "runtime/shell/look.h"
#include "runtime/shell/menu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

std::map<QString, std::function<Window*()>>& windowClasses()
{
    static std::map<QString, std::function<Window*()>> classes;
    return classes;
}

QList<QPointer<Window>> everyOpenWindow;

/// A window opened from a modal one must belong to it, or it would take no input.
QWidget* ownerOfNewWindow()
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : Frame::instance();
}

void runAll(const std::multimap<QWidget*, std::function<void()>>& handlers, QWidget* control)
{
    const auto [first, last] = handlers.equal_range(control);
    for (auto handler = first; handler != last; ++handler)
        guarded(handler->second);
}

} // namespace

Window::Window(Kind kind, const QString& title, const QString& icon) : m_kind(kind)
{
    setWindowTitle(title);
    if (!icon.isEmpty())
        setWindowIcon(picture(icon));
    on(&m_timer, &QTimer::timeout, [this] { timerFired(); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* focused) { followFocus(focused); });
}

Window::~Window()
{
    // The controls lose the focus as they go, when there is nobody left to tell.
    disconnect(qApp, nullptr, this, nullptr);
}

bool Window::isOpen() const
{
    return everyOpenWindow.contains(this);
}

void Window::open(const Arguments& arguments)
{
    if (m_kind != Sheet && this != Frame::instance()) {
        keepingFocus(*this, [this] { setParent(ownerOfNewWindow(), Qt::Dialog); });
        setWindowModality(m_kind == Modal ? Qt::ApplicationModal : Qt::NonModal);
        if (!testAttribute(Qt::WA_Resized))
            adjustSize();
        // A window laid out for a large screen shrinks to a small one, and its lists scroll; a tenth is left for
        // the title bar and the panels. While no screen is attached, it keeps its size.
        if (const QScreen* shown = screen())
            resize(size().boundedTo(shown->availableGeometry().size() * 9 / 10).expandedTo(minimumSizeHint()));
    }
    everyOpenWindow << this;
    if (!guarded([&] { opened(arguments); }))
        retire();
    if (!isOpen())
        return;
    fitScreen();

    keepingFocus(*this, [this] {
        if (m_kind == Sheet && Frame::instance())
            Frame::instance()->addSheet(this);
        else
            show();
        bringForward();
    });
    showFocusAtOnce(*window());
}

void Window::bringForward()
{
    if (m_kind == Sheet && Frame::instance())
        Frame::instance()->activateSheet(this);
    window()->setWindowState(window()->windowState() & ~Qt::WindowMinimized);
    window()->raise();
    if (!windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
        activateWindow();
}

void Window::closeEvent(QCloseEvent* event)
{
    bool allowed = !isOpen();
    if (!allowed)
        guarded([&] { allowed = mayClose() && closeOwnedWindows(); });
    event->setAccepted(allowed);
    if (!allowed || !isOpen())
        return;
    guarded([this] {
        retire();
        closed();
        emit gone();
    });
}

bool Window::closeOwnedWindows()
{
    return std::ranges::all_of(findChildren<Window*>(Qt::FindDirectChildrenOnly),
                               [](Window* owned) { return !owned->isOpen() || owned->close(); });
}

void Window::retire()
{
    everyOpenWindow.removeAll(this);
    m_timer.stop();
    if (m_kind == Sheet && Frame::instance())
        Frame::instance()->removeSheet(this);
    destroyWhenIdle(this);
}

void Window::setTimer(int seconds)
{
    if (seconds > 0)
        m_timer.start(std::min(seconds, INT_MAX / 1000) * 1000);
    else
        m_timer.stop();
}

void Window::setDefaultButton(QPushButton* button)
{
    m_defaultButton = button;
    button->setDefault(true);
}

QLabel* Window::label(const QString& name, const QString& text)
{
    auto* label = add<QLabel>(name, text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void Window::layOut(const Part& content)
{
    QLayout* arrangement = content.layout ? content.layout : Column{content}.layout;
    const int margin = m_kind == Sheet ? 10 : 14;
    arrangement->setContentsMargins(margin, margin, margin, margin);
    if (m_kind == Modal) {
        // The controls lie in a body of their own, which can move into a scrolling area at opening.
        m_body = new QWidget(this);
        m_body->setLayout(arrangement);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins({});
        outer->addWidget(m_body);
    } else {
        setLayout(arrangement);
    }
    followReadingOrder();
}

namespace {

/// Chains the controls for Tab, and gives the first that Tab reaches the focus.
void chainForTab(const QWidgetList& order)
{
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    const auto first = std::ranges::find_if(order, [](QWidget* w) { return w->focusPolicy() & Qt::TabFocus; });
    if (first != order.end())
        (*first)->setFocus();
}

} // namespace

void Window::setTabOrder(const QWidgetList& controls)
{
    for (QWidget* control : controlsIn(m_body ? m_body->layout() : layout()))
        if ((control->focusPolicy() & Qt::TabFocus) && !controls.contains(control))
            control->setFocusPolicy(Qt::ClickFocus);
    chainForTab(controls);
}

void Window::followReadingOrder()
{
    QWidgetList order;
    for (QWidget* control : controlsIn(m_body ? m_body->layout() : layout()))
        if (control->focusPolicy() != Qt::NoFocus)
            order << control;
    chainForTab(order);
}

void Window::setMenu(const QString& name)
{
    m_menu = new Menu(name, this);
}

void Window::later(std::function<void()> handler)
{
    QTimer::singleShot(0, this, [this, handler] {
        if (isOpen())
            guarded(handler);
    });
}

void Window::onClick(QAbstractButton* button, std::function<void()> handler)
{
    on(button, &QAbstractButton::clicked, std::move(handler));
}

void Window::onFocus(QWidget* control, std::function<void()> handler)
{
    m_focusHandlers.emplace(control, std::move(handler));
}

void Window::onLeave(QWidget* control, std::function<void()> handler)
{
    m_leaveHandlers.emplace(control, std::move(handler));
}

void Window::selectAllOnFocus(QLineEdit* field)
{
    onFocus(field, [field] {
        field->selectAll();
        // The click that brought the focus is about to place the cursor.
        if (QApplication::mouseButtons() != Qt::NoButton)
            QTimer::singleShot(0, field, &QLineEdit::selectAll);
    });
}

void Window::followFocus(QWidget* focused)
{
    // The open list of a drop-down is a window of its own, and so no control of this one.
    if (!focused || focused == m_focused || !isAncestorOf(focused) || !isOpen())
        return;
    runAll(m_leaveHandlers, std::exchange(m_focused, focused));
    if (m_focused == focused)
        runAll(m_focusHandlers, focused);
    // A click shows the control already, and should not move it from under the pointer.
    const Window* holder = nullptr;
    for (QWidget* outer = focused->parentWidget(); outer && !holder; outer = outer->parentWidget())
        holder = qobject_cast<Window*>(outer);
    if (holder == this && m_focused == focused && QApplication::mouseButtons() == Qt::NoButton)
        bringIntoView(focused);
}

void Window::keyPressEvent(QKeyEvent* event)
{
    const bool isEnter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QPushButton* button = isEnter ? m_defaultButton : event->key() == Qt::Key_Escape ? m_cancelButton : nullptr;
    if (button && button->isEnabled() && button->isVisible())
        button->click();
    else
        QWidget::keyPressEvent(event);
}

void registerWindow(const QString& name, std::function<Window*()> make)
{
    windowClasses()[name] = std::move(make);
}

Window* openWindow(const QString& name, const Arguments& arguments)
{
    if (Window* window = findWindow(name)) {
        window->reopened(arguments);
        window->bringForward();
        return window;
    }
    if (!windowClasses().contains(name))
        throw std::out_of_range("no window " + name.toStdString());
    Window* window = windowClasses()[name]();
    window->setObjectName(name);
    guarded([&] { window->open(arguments); });
    return findWindow(name);
}

Window* findWindow(const QString& name)
{
    const QList<Window*> windows = openWindows();
    const auto found = std::ranges::find(windows, name, &Window::objectName);
    return found == windows.end() ? nullptr : *found;
}

void tellStored(const StoredRows& stored)
{
    if (stored.isEmpty())
        return;
    // One that an earlier one has closed is told nothing.
    const QList<QPointer<Window>> windows = everyOpenWindow;
    for (const QPointer<Window>& window : windows)
        if (window && window->isOpen())
            window->storedElsewhere(stored);
}

QList<Window*> openWindows()
{
    everyOpenWindow.removeAll(nullptr);
    return {everyOpenWindow.begin(), everyOpenWindow.end()};
}

#include "runtime/shell/frame.h"

#include "runtime/shell/fields.h"
#include "runtime/shell/menu.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QShortcutEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>

namespace {

/// In Chinese characters.
constexpr int longestTabTitle = 20;

Frame* theFrame = nullptr;

/// The border around a sheet. It leaves closing to the sheet, which takes it out of the frame when it goes.
/// A sheet that needs more room than the frame has, as at a large scale, scrolls as a whole.
class SheetHolder : public QMdiSubWindow {
public:
    explicit SheetHolder(Window* sheet) : m_sheet(sheet)
    {
        auto* area = new QScrollArea;
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setFocusPolicy(Qt::NoFocus);
        area->setWidget(sheet);
        setWidget(area);
        setWindowTitle(sheet->windowTitle());
        setWindowIcon(sheet->windowIcon());
        // Its own shortcut for closing would make that of the tab bar ambiguous.
        setSystemMenu(nullptr);
        connect(sheet, &QObject::destroyed, this, &QObject::deleteLater);
    }

    Window* sheet() const { return m_sheet; }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        if (m_sheet)
            m_sheet->close();
    }

private:
    QPointer<Window> m_sheet;
};

SheetHolder* holderOf(const Window* sheet)
{
    for (QWidget* outer = sheet->parentWidget(); outer; outer = outer->parentWidget())
        if (auto* holder = dynamic_cast<SheetHolder*>(outer))
            return holder;
    return nullptr;
}

Window* sheetIn(const QMdiSubWindow* holder)
{
    const auto* sheetHolder = dynamic_cast<const SheetHolder*>(holder);
    return sheetHolder ? sheetHolder->sheet() : nullptr;
}

} // namespace

Frame::Frame(const QString& title, const QString& menu, const QString& sheetList)
    : Window(Plain, title), m_sheetList(sheetList), m_body(new QMainWindow(this, Qt::Widget)),
      m_toolBar(m_body->addToolBar("工具栏")), m_area(new QMdiArea)
{
    theFrame = this;
    m_body->setWindowFlags(Qt::Widget);
    m_body->setContextMenuPolicy(Qt::NoContextMenu);
    m_body->setCentralWidget(m_area);
    m_body->menuBar()->setNativeMenuBar(false);
    m_body->statusBar()->setSizeGripEnabled(false);

    m_toolBar->setMovable(false);
    m_toolBar->setIconSize({22, 22});
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    m_area->setBackground(palette().window());
    m_area->setViewMode(QMdiArea::TabbedView);
    m_area->setDocumentMode(true);
    m_area->setTabsClosable(true);
    m_area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    auto* tabs = m_area->findChild<QTabBar*>();
    tabs->setExpanding(false);
    tabs->setFocusPolicy(Qt::NoFocus);
    connect(m_area, &QMdiArea::subWindowActivated, this, &Frame::showMenuOfActiveSheet);

    layOut(m_body);
    layout()->setContentsMargins({});
    setMenu(menu);
    showMenuOfActiveSheet();
    qApp->installEventFilter(this);
}

Frame::~Frame()
{
    disconnect(m_area, nullptr, this, nullptr);
    if (theFrame == this)
        theFrame = nullptr;
}

Frame* Frame::instance()
{
    return theFrame;
}

QStatusBar* Frame::statusBar() const
{
    return m_body->statusBar();
}

void Frame::setBackdrop(QWidget* backdrop)
{
    (new QVBoxLayout(m_area->viewport()))->addWidget(backdrop);
    backdrop->lower();
}

QList<Window*> Frame::sheets() const
{
    QList<Window*> sheets;
    for (const QMdiSubWindow* holder : m_area->subWindowList())
        sheets << sheetIn(holder);
    return sheets;
}

Window* Frame::activeSheet() const
{
    return sheetIn(m_area->currentSubWindow());
}

void Frame::fitTabs()
{
    auto* tabs = m_area->findChild<QTabBar*>();
    if (!tabs)
        return;
    const QList<QMdiSubWindow*> holders = m_area->subWindowList();
    // A tab shows a short title, which leaves room for the others' tabs, and keeps room for its picture, its close
    // button and the bar's arrows. The whole title is in its tip and in the list of sheets.
    const int em = tabs->fontMetrics().horizontalAdvance(u'汉');
    const int room = std::min({m_area->width() - 10 * em, m_area->width() / 4, longestTabTitle * em});
    for (int i = 0; i < holders.size() && i < tabs->count(); ++i) {
        const QString title = sheetIn(holders[i]) ? sheetIn(holders[i])->windowTitle() : QString();
        const QString shown = tabs->fontMetrics().elidedText(title, Qt::ElideRight, std::max(room, 0));
        holders[i]->setWindowTitle(shown);
        tabs->setTabToolTip(i, shown == title ? QString() : title);
    }
}

void Frame::addSheet(Window* sheet)
{
    // Where the frame is too small for a sheet, as at a large scale, its fields narrow before it scrolls.
    for (QWidget* control : sheet->findChildren<QWidget*>())
        letShrink(control);
    m_area->addSubWindow(new SheetHolder(sheet))->showMaximized();
    connect(sheet, &QWidget::windowTitleChanged, this, &Frame::listSheets);
}

void Frame::removeSheet(Window* sheet)
{
    QMdiSubWindow* holder = holderOf(sheet);
    if (!holder)
        return;
    const bool maximised = holder->isMaximized();
    m_area->removeSubWindow(holder);
    if (const auto others = m_area->subWindowList(QMdiArea::ActivationHistoryOrder); !others.isEmpty()) {
        m_area->setActiveSubWindow(others.last());
        if (maximised)
            others.last()->showMaximized();
    }
    showMenuOfActiveSheet();
}

void Frame::activateSheet(Window* sheet)
{
    m_area->setActiveSubWindow(holderOf(sheet));
    showMenuOfActiveSheet();
}

void Frame::arrangeSheets(Arrangement arrangement)
{
    if (arrangement == Arrangement::Cascade)
        return m_area->cascadeSubWindows();

    const QList<QMdiSubWindow*> holders = m_area->subWindowList();
    const QSize room = m_area->viewport()->size();
    const int count = holders.size();
    for (int i = 0; i < count; ++i) {
        holders[i]->showNormal();
        holders[i]->setGeometry(arrangement == Arrangement::TileHorizontally
                                    ? QRect(0, i * room.height() / count, room.width(), room.height() / count)
                                    : QRect(i * room.width() / count, 0, room.width() / count, room.height()));
    }
}

bool Frame::closeWindows()
{
    for (Window* window : openWindows()) {
        if (window == this || !window->isOpen())
            continue;
        // So that the user sees what a question is about.
        if (window->kind() == Sheet)
            activateSheet(window);
        if (!window->close())
            return false;
    }
    return true;
}

void Frame::showMenuOfActiveSheet()
{
    const Window* sheet = activeSheet();
    Menu* wanted = sheet && sheet->menu() ? sheet->menu() : menu();
    if (wanted != m_showingMenu) {
        m_showingMenu = wanted;
        m_body->menuBar()->clear();
        m_body->menuBar()->addActions(wanted->topLevel());
        m_toolBar->clear();
        for (QAction* button : wanted->tools())
            button ? m_toolBar->addAction(button) : void(m_toolBar->addSeparator());
        // The frame holds the keys itself, so that they also work for the items of a hidden submenu.
        for (QAction* item : actions())
            removeAction(item);
        addActions(wanted->itemsWithShortcut());
    }
    listSheets();
}

void Frame::listSheets()
{
    fitTabs();
    // The item being chosen may be among the old ones.
    for (QAction* item : std::exchange(m_sheetItems, {})) {
        item->setVisible(false);
        item->deleteLater();
    }
    QMenu* list = m_showingMenu->findSubmenu(m_sheetList);
    if (!list || sheets().isEmpty())
        return;
    list->addAction(m_sheetItems.emplace_back(new QAction(this)));
    m_sheetItems.back()->setSeparator(true);
    for (Window* sheet : sheets()) {
        const QString title = sheet->windowTitle().replace("&", "&&");
        // Past the ninth, a key would be another's.
        const qsizetype number = m_sheetItems.size();
        auto* item = new QAction(QString(number < 10 ? "&%1 %2" : "%1 %2").arg(number).arg(title), this);
        item->setCheckable(true);
        item->setChecked(sheet == activeSheet());
        connect(item, &QAction::triggered, sheet, &Window::bringForward);
        list->addAction(m_sheetItems.emplace_back(item));
    }
}

bool Frame::event(QEvent* event)
{
    if (event->type() != QEvent::StatusTip)
        return Window::event(event);
    statusBar()->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
}

bool Frame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area && event->type() == QEvent::Resize)
        fitTabs();
    // Where a sheet's button and a menu have the same access key, the button has it.
    if (event->type() == QEvent::Shortcut && isActiveWindow() && activeSheet()) {
        const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
        for (QPushButton* button : activeSheet()->findChildren<QPushButton*>()) {
            if (button->shortcut() == key && button->isEnabled() && button->isVisible()) {
                button->click();
                return true;
            }
        }
    }
    return Window::eventFilter(watched, event);
}

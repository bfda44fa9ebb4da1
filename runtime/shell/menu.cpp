#include "runtime/shell/menu.h"

#include "runtime/shell/frame.h"
#include "runtime/shell/look.h"

#include <QApplication>
#include <QMenu>
#include <QWindow>

namespace {

std::map<QString, std::function<MenuItems()>>& menuClasses()
{
    static std::map<QString, std::function<MenuItems()>> classes;
    return classes;
}

} // namespace

MenuItem MenuItem::with(State newState) &&
{
    state = newState;
    return std::move(*this);
}

MenuItem submenu(const QString& name, const QString& text, MenuItems items)
{
    return {.name = name, .text = text, .items = std::move(items)};
}

MenuItem separator(const QString& name)
{
    return {name, "-"};
}

MenuItem& itemAt(MenuItems& items, const QString& path)
{
    const auto item = std::ranges::find(items, path.section(u'/', 0, 0), &MenuItem::name);
    if (item == items.end())
        throw std::out_of_range("no menu item " + path.toStdString());
    return path.contains(u'/') ? itemAt(item->items, path.section(u'/', 1)) : *item;
}

MenuClass::MenuClass(const QString& name, std::function<MenuItems()> table)
{
    menuClasses()[name] = std::move(table);
}

Menu::Menu(const QString& name, Window* window) : QObject(window), m_window(window)
{
    setObjectName(name);
    for (const MenuItem& item : menuClasses().at(name)())
        m_topLevel << build(item, item.name);
    std::ranges::stable_sort(m_tools, {}, [](const auto& tool) { return tool.first.order; });
}

Menu::~Menu() = default;

QAction* Menu::build(const MenuItem& item, const QString& path)
{
    const auto runCommand = [this, path] { guarded([&] { run(path); }); };
    QAction* action = nullptr;
    if (item.items.empty()) {
        action = new QAction(this);
        connect(action, &QAction::triggered, this, runCommand);
    } else {
        QMenu* menu = m_submenus.emplace_back(std::make_unique<QMenu>()).get();
        menu->setObjectName(item.name);
        for (const MenuItem& child : item.items)
            menu->addAction(build(child, path + u'/' + child.name));
        connect(menu, &QMenu::aboutToShow, this, runCommand);
        action = menu->menuAction();
    }

    action->setObjectName(item.name);
    // A separator is a plain line: the style would draw any text that it has.
    action->setSeparator(item.text == "-");
    if (!action->isSeparator()) {
        action->setText(item.text.section(u'\t', 0, 0));
        action->setShortcut(item.text.section(u'\t', 1));
    }
    action->setStatusTip(item.help);
    action->setVisible(item.state == MenuItem::Normal || item.state == MenuItem::Disabled);
    action->setEnabled(item.state == MenuItem::Normal || item.state == MenuItem::Hidden);
    if (!item.tool.picture.isEmpty()) {
        action->setIcon(picture(item.tool.picture));
        action->setIconText(item.tool.text.section(u',', 0, 0));
        action->setToolTip(item.tool.text.section(u',', -1));
        m_tools.emplace_back(item.tool, action);
    }
    m_entries[path] = {action, item.command};
    return action;
}

QList<QAction*> Menu::tools() const
{
    QList<QAction*> buttons;
    for (const auto& [tool, action] : m_tools) {
        if (tool.gap && !buttons.isEmpty())
            buttons << nullptr;
        buttons << action;
    }
    return buttons;
}

QList<QAction*> Menu::itemsWithShortcut() const
{
    QList<QAction*> items;
    for (const auto& [path, entry] : m_entries)
        if (!entry.action->shortcut().isEmpty())
            items << entry.action;
    return items;
}

QMenu* Menu::findSubmenu(const QString& path) const
{
    return m_entries.contains(path) ? item(path)->menu() : nullptr;
}

void Menu::run(const QString& path)
{
    if (const Command& command = m_entries.at(path).command)
        command(*this);
}

void Menu::popUp(const QString& path)
{
    QMenu* menu = item(path)->menu();
    if (m_window) {
        // A popup must know the window that it belongs to, or a modal one would block it.
        menu->winId();
        menu->windowHandle()->setTransientParent(m_window->window()->windowHandle());
    }
    menu->popup(QCursor::pos());
}

bool Menu::event(QEvent* event)
{
    // A popup has no menu bar to carry its items' help to the status bar.
    if (event->type() == QEvent::StatusTip && Frame::instance())
        return QApplication::sendEvent(Frame::instance(), event);
    return QObject::event(event);
}

#pragma once

#include <QAction>

#include <functional>
#include <memory>

class Menu;
class QMenu;
class Window;

/// An item's button on the toolbar.
struct Tool {
    QString picture;
    /// "退出,退出系统" is the button's text and, after the comma, its tip.
    QString text;
    /// Numbered buttons follow the others, by rising number.
    int order = 0;
    bool gap = false;
};

using Command = std::function<void(Menu&)>;

/// One line of a menu's table.
struct MenuItem {
    enum State { Normal, Disabled, Hidden, HiddenAndDisabled };

    QString name;
    /// "-" makes a separator, and "\tF2" at the end a shortcut.
    QString text;
    /// For the status bar.
    QString help;
    /// A submenu's command runs when it opens.
    Command command;
    Tool tool;
    State state = Normal;
    std::vector<MenuItem> items;

    MenuItem with(State newState) &&;
};

using MenuItems = std::vector<MenuItem>;

MenuItem submenu(const QString& name, const QString& text, MenuItems items);
MenuItem separator(const QString& name);
/// The item of a table at a path such as "m_system/m_login". Throws `std::out_of_range` if there is none.
MenuItem& itemAt(MenuItems& items, const QString& path);

/// Makes a table known by name, for windows to use as their menu bar or popup.
struct MenuClass {
    MenuClass(const QString& name, std::function<MenuItems()> table);
};

/// A menu bar or popup made from a table, for one window.
class Menu : public QObject {
public:
    /// Throws `std::out_of_range` if no `MenuClass` has the name.
    Menu(const QString& name, Window* window);
    ~Menu() override;

    /// The window that carries the menu.
    Window* window() const { return m_window; }
    const QList<QAction*>& topLevel() const { return m_topLevel; }
    /// The toolbar's buttons in their order, with a null for each gap.
    QList<QAction*> tools() const;
    QList<QAction*> itemsWithShortcut() const;

    /// `item("m_data/m_save")`. Throws `std::out_of_range` if there is none.
    QAction* item(const QString& path) const { return m_entries.at(path).action; }
    /// The submenu at a path, or null.
    QMenu* findSubmenu(const QString& path) const;
    /// Runs an item's command, even while the item is hidden or disabled.
    void run(const QString& path);
    /// Shows a submenu at the pointer, and returns at once.
    void popUp(const QString& path);

protected:
    bool event(QEvent* event) override;

private:
    struct Entry {
        QAction* action;
        Command command;
    };

    QAction* build(const MenuItem& item, const QString& path);

    Window* m_window;
    QList<QAction*> m_topLevel;
    std::map<QString, Entry> m_entries;
    std::vector<std::pair<Tool, QAction*>> m_tools;
    std::vector<std::unique_ptr<QMenu>> m_submenus;
};

#pragma once

#include "runtime/shell/menu.h"
#include "runtime/shell/window.h"

class QMainWindow;
class QMdiArea;
class QStatusBar;
class QToolBar;

/// The window that holds the sheets. It shows one menu bar and one toolbar: the active sheet's, else its own.
class Frame : public Window {
public:
    enum class Arrangement { Cascade, TileHorizontally, TileVertically };

    /// `sheetList` is the submenu, in every menu bar, under which the open sheets are listed.
    Frame(const QString& title, const QString& menu, const QString& sheetList);
    ~Frame() override;

    /// The program's frame, or null.
    static Frame* instance();

    QList<Window*> sheets() const;
    Window* activeSheet() const;
    Menu* showingMenu() const { return m_showingMenu; }
    void arrangeSheets(Arrangement arrangement);
    /// Closes every sheet and other window, each with its own close question. False as soon as one stays open.
    bool closeWindows();

    bool mayClose() override { return closeWindows(); }

protected:
    QStatusBar* statusBar() const;
    /// What shows where no sheet lies. The frame takes the widget over.
    void setBackdrop(QWidget* backdrop);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class Window;

    void addSheet(Window* sheet);
    void removeSheet(Window* sheet);
    void activateSheet(Window* sheet);
    void showMenuOfActiveSheet();
    void listSheets();
    /// A tab shows its sheet's title, and one too long for the frame cut, whole in its tip.
    void fitTabs();

    QString m_sheetList;
    QMainWindow* m_body;
    QToolBar* m_toolBar;
    QMdiArea* m_area;
    QPointer<Menu> m_showingMenu;
    QList<QAction*> m_sheetItems;
};

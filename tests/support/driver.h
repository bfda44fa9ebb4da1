#pragma once

#include "runtime/grid/grid.h"
#include "runtime/shell/window.h"

/// Lets the program finish what it has posted, and stands in for the window manager.
void settle();

/// Controls, each with a text.
using Typing = std::vector<std::pair<QString, QString>>;

/// Works a window as a user would, by its controls' names. Working a control that is missing, hidden, disabled or
/// behind a modal window fails the test.
class Driver {
public:
    explicit Driver(Window* window);

    /// The window itself.
    Window* operator->() const;
    bool isOpen() const { return m_window && m_window->isOpen(); }
    void close() const;
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const;
    /// The name of the control that has the focus.
    QString focused() const;

    void focus(const QString& control) const;
    /// Replaces the control's text, key by key.
    void type(const QString& control, const QString& text) const;
    /// Types into several controls, in order.
    void fill(const Typing& fields) const;
    /// Chooses an entry of a list or drop-down list. The blanks that indent a list's entries may be left out.
    void pick(const QString& control, const QString& entry) const;
    void click(const QString& control) const;
    /// Right-clicks a control and chooses an item of its popup.
    void chooseFromPopup(const QString& control, const QString& item) const;

    QString text(const QString& control) const;
    /// Joined by "|".
    QString texts(const QStringList& controls) const;
    QStringList entries(const QString& control) const;
    bool isEnabled(const QString& control) const { return find(control)->isEnabled(); }
    bool isVisible(const QString& control) const { return find(control)->isVisible(); }
    bool isChecked(const QString& control) const { return find(control)->property("checked").toBool(); }
    /// Whether a field, a drop-down list or a box of lines shows all of its text, from its beginning.
    bool showsWhole(const QString& control) const;
    /// Whether the field's text could be so long and still show whole.
    bool hasRoomFor(const QString& control, const QString& text) const;

    // The grid `dw_1`

    Grid& grid() const { return *m_window->control<Grid>("dw_1"); }
    /// What the rows show in some columns, joined by "|": `rows({"name", "gx"})` gives "张三|朋友".
    QStringList rows(const QStringList& columns) const;
    /// Types into a cell, and leaves the cursor there.
    void typeInCell(int row, const QString& column, const QString& text) const;
    /// Types into a cell, and presses Enter.
    void setCell(int row, const QString& column, const QString& text) const;
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {}) const;
    void doubleClickRow(int row) const;
    void clickHeading(const QString& column) const;
    /// Sorts the list by an amount, clicking its heading twice, and tells what is amiss with each order: a currency
    /// whose rows do not stand together, the currencies out of their order (人民币 first, then pinyin), or an amount
    /// out of order within its own.
    QStringList amountSortFaults(const QString& currency, const QString& amount) const;
    /// The cells whose text the list cuts short, as "名称 301" (the heading and the row), and the headings it cuts.
    QStringList cutCells() const;
    /// Whether the list's columns are wider than its view, which scrolls sideways.
    bool scrollsSideways() const;
    /// How wide the list's column is, in pixels.
    int columnWidth(const QString& column) const;
    /// What is amiss with the widths of the list's columns: a column wider than its heading and texts ask, a heading
    /// cut, a text cut in a list that scrolls, or room left over in a list that cuts a text. Empty if nothing is.
    QStringList columnFaults() const;

private:
    QWidget* find(const QString& control) const { return (*this)->control<QWidget>(control); }
    /// Brings the window forward and gives the control the focus.
    QWidget* reach(const QString& control) const;

    QPointer<Window> m_window;
};

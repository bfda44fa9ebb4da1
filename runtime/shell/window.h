#pragma once

#include "runtime/shell/guard.h"
#include "runtime/shell/layout.h"
#include "runtime/storage/stored_rows.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

class Menu;
class QDialog;
class QLineEdit;

/// What a window is opened with: separate values, each unchanged. `value(n)` of a missing one is the empty text.
using Arguments = QStringList;

/// A window of the program. Its constructor adds the controls, lays them out and says what they do; `opened` fills
/// them. Windows are opened by name, through `openWindow`.
class Window : public QWidget {
    Q_OBJECT
public:
    enum Kind {
        /// Lies in the frame, maximised.
        Sheet,
        /// Floats over the frame, which stays usable.
        Plain,
        /// No other window takes input while it shows. Opening it does not wait: see `gone`.
        Modal,
    };

    Window(Kind kind, const QString& title, const QString& icon = {});
    ~Window() override;

    Kind kind() const { return m_kind; }
    /// Opened, and not closed since.
    bool isOpen() const;

    /// A control by its name. Throws `std::out_of_range` if the window has none of that name and type.
    template <class Control>
    Control* control(const QString& name) const
    {
        if (auto* found = dynamic_cast<Control*>(findChild<QWidget*>(name)))
            return found;
        throw std::out_of_range("no control " + name.toStdString());
    }

    /// The window's own menu bar, or null.
    Menu* menu() const { return m_menu; }
    /// The close question: settles whatever is unsaved, and says whether the window may go.
    virtual bool mayClose() { return true; }

    /// Runs `timerFired` every so many seconds; 0 stops it.
    void setTimer(int seconds);
    int timerSeconds() const { return m_timer.isActive() ? m_timer.interval() / 1000 : 0; }

    /// The button that Enter presses, and the one that Esc presses. Without one, the key presses nothing.
    void setDefaultButton(QPushButton* button);
    void setCancelButton(QPushButton* button) { m_cancelButton = button; }

    void bringForward();
    /// Places the window's insides in `room` of the screen, no larger than they are. A dialog whose controls need
    /// more room scrolls.
    void fitInto(const QRect& room);

signals:
    /// The window has closed.
    void gone();

protected:
    /// Runs once, laid out but not yet shown. It may close the window again.
    virtual void opened(const Arguments&) {}
    /// The window was asked for while it was open, and is about to come forward.
    virtual void reopened(const Arguments&) {}
    virtual void closed() {}
    virtual void timerFired() {}
    /// Another window or menu has written rows of a table: see `tellStored`.
    virtual void storedElsewhere(const StoredRows&) {}

    /// `uo_commandbutton* cb_1 = add<uo_commandbutton>("cb_1", "保存(&S)");`
    template <class Control, class... Settings>
    Control* add(const QString& name, Settings&&... settings)
    {
        auto* control = new Control(std::forward<Settings>(settings)..., this);
        control->setObjectName(name);
        return control;
    }
    /// Adds a field that only shows a value.
    template <class Field>
    Field* shown(const QString& name)
    {
        Field* field = add<Field>(name);
        field->setDisplayOnly();
        field->clear();
        return field;
    }
    QLabel* label(const QString& name, const QString& text = {});
    QGroupBox* group(const QString& name, const QString& title = {}) { return add<QGroupBox>(name, title); }

    /// Tab follows the reading order, unless `setTabOrder` names another afterwards.
    void layOut(const Part& content);
    /// Tab, and Enter in the shared fields, go through these controls in this order and round again; one that is
    /// disabled, or only shows a value, is passed by while it is so. Every other control is outside that round: the
    /// mouse reaches it, and a button its access key. The first that Tab reaches gets the focus.
    void setTabOrder(const QWidgetList& controls);
    /// Tab goes through every control in reading order, as after `layOut`.
    void followReadingOrder();
    /// Shown by the frame while this sheet is active.
    void setMenu(const QString& name);

    /// Runs a handler, guarded, at a control's signal. It takes all the signal's values, or none.
    template <class Sender, class Base, class... Values, class Handler>
    void on(Sender* sender, void (Base::*signal)(Values...), Handler handler)
    {
        connect(sender, signal, this, [handler](Values... values) {
            guarded([&] {
                if constexpr (std::is_invocable_v<Handler, Values...>)
                    handler(values...);
                else
                    handler();
            });
        });
    }
    /// Runs a handler once the event at hand has ended, if the window is still open then.
    void later(std::function<void()> handler);
    void onClick(QAbstractButton* button, std::function<void()> handler);
    /// The focus comes from, or goes to, another control of this window. A box in between does not count.
    void onFocus(QWidget* control, std::function<void()> handler);
    void onLeave(QWidget* control, std::function<void()> handler);
    /// The field's whole text is selected whenever it gets the focus, by a click too.
    void selectAllOnFocus(QLineEdit* field);

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend Window* openWindow(const QString& name, const Arguments& arguments);
    friend void tellStored(const StoredRows& stored);

    void open(const Arguments& arguments);
    bool closeOwnedWindows();
    /// Takes the window off the list of open ones, to be destroyed later.
    void retire();
    void followFocus(QWidget* focused);
    /// A window larger than the screen, as at a large scale, shrinks to it. A dialog that cannot shrink as far
    /// scrolls.
    void fitScreen();
    /// A dialog whose controls need more than `room` puts them in a scrolling area.
    void scrollBeyond(QSize room);

    Kind m_kind;
    /// A dialog's controls, which scroll where the screen is too small for them.
    QWidget* m_body = nullptr;
    Menu* m_menu = nullptr;
    QTimer m_timer{this};
    QPushButton* m_defaultButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPointer<QWidget> m_focused;
    std::multimap<QWidget*, std::function<void()>> m_focusHandlers;
    std::multimap<QWidget*, std::function<void()>> m_leaveHandlers;
};

/// Opens the one window of a class, or brings it forward if it is open.
/// Gives null if the window closed itself at once. Throws `std::out_of_range` if no class has the name.
Window* openWindow(const QString& name, const Arguments& arguments = {});
/// The open window of a class, or null.
Window* findWindow(const QString& name);
/// In the order in which they were opened.
QList<Window*> openWindows();
/// Tells every open window what has been written, so that those that show rows of the table show them as they are
/// stored now. Nothing is told of a write that wrote no row.
void tellStored(const StoredRows& stored);

void registerWindow(const QString& name, std::function<Window*()> make);

/// One of Qt's own dialogs that is larger than the screen, as at a large scale, scrolls and shrinks to the screen.
void fitScreen(QDialog& dialog);

/// Makes a class known by name: `const WindowClass<w_kh> windowClass("w_kh");`
/// The member of a family passes its differences on to the constructor: `("w_xc", deposit)`.
template <class Class>
struct WindowClass {
    template <class... Differences>
    explicit WindowClass(const QString& name, Differences... differences)
    {
        registerWindow(name, [=] { return new Class(differences...); });
    }
};

#pragma once

#include "runtime/values/day.h"
#include "runtime/values/decimal.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

/// A field of a bank, a name or a category shows so many Chinese characters of it.
inline constexpr int nameCharacters = 20;

/// Makes a line show the beginning of its text wherever the user is not at work in it: a text set while another
/// control has the focus, and a text that the user leaves.
void showBeginning(QLineEdit* line);
/// The width of a line that shows so many Chinese characters.
int widthFor(const QLineEdit* line, int characters);
/// Lets a field of a sheet take as little as half the room it asks for, where the frame has no more, as at a large
/// scale. Where there is room it keeps its width.
void letShrink(QWidget* field);

/// One line of text. It shows its beginning.
class TextField : public QLineEdit {
public:
    explicit TextField(QWidget* parent = nullptr);

    QString trimmedText() const;
    /// For a calculator, in which a text that is no number is 0.
    Decimal numberOrZero() const { return Decimal::parse(text()).value_or(0); }
    /// 0 while the field is empty; nothing for any text but a whole number.
    std::optional<qint64> wholeNumber() const;
    /// A number of days and the like: as `wholeNumber`, but nothing below 0 either.
    std::optional<qint64> count() const;
    /// For a rate: with two places, and up to four where it has them.
    void setNumber(const std::optional<Decimal>& number);
    /// Holds some of the digits of a day, a time or a moment, but not all: no value, and never completed into one.
    /// A window that stores the field refuses it.
    virtual bool isIncomplete() const { return false; }
    /// A field that only shows a result looks so, and Tab passes it by.
    void setDisplayOnly(bool displayOnly = true);
    /// Asks the layout for room for so many digits.
    void setColumns(int digits);
    /// Asks it for room for so many Chinese characters.
    void setCharacters(int count);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    friend void letShrink(QWidget* field);

    int m_columns = 0;
    int m_characters = 0;
    bool m_shrinks = false;
};

/// A fixed number of digits, typed over the old ones. Left empty, it shows zeros, which mean none. Some digits but
/// not all are no value either, and are never completed into one: a window that stores the field refuses them.
class DigitsField : public TextField {
public:
    explicit DigitsField(int count, QWidget* parent = nullptr);

    /// Zeros unless every digit is there.
    QString digits() const { return text().size() == maxLength() ? text() : QString(maxLength(), u'0'); }
    bool isIncomplete() const override { return !text().isEmpty() && text().size() < maxLength(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

/// "yyyymmdd". It takes any eight digits; whether they must be in the calendar is for the window to say.
class DayField : public DigitsField {
public:
    explicit DayField(QWidget* parent = nullptr) : DigitsField(8, parent) {}

    Day day() const { return Day::parse(digits()).value_or(Day()); }
    /// A field that only shows is empty for no day.
    void setDay(Day day) { setText(day.isNone() && isReadOnly() ? QString() : day.text()); }
};

/// A moment, "yyyy-mm-dd  hh:mm:ss". The field shows the separators itself, so that they may be typed or left out,
/// and its digits are typed over the old ones.
class MomentField : public TextField {
public:
    explicit MomentField(QWidget* parent = nullptr);

    /// As it shows; nothing unless every digit is there and the moment is in the calendar.
    std::optional<QString> moment() const;
    bool isIncomplete() const override;
};

/// A number, shown in groups of three and with a fixed number of places. Without places it takes digits only. A comma
/// must group three digits, as the field shows them. Tab and Enter do not leave a text that is no number: it is tinted.
class NumberField : public TextField {
public:
    explicit NumberField(int places = 2, int wholeDigits = 12, QWidget* parent = nullptr);

    /// Rounded to the field's places. Nothing while the field is empty or holds no number.
    std::optional<Decimal> value() const;
    Decimal valueOrZero() const { return value().value_or(0); }
    /// Not empty, and no number either: a lone "-" or ".". A window that stores the field refuses that.
    bool holdsNoNumber() const { return !text().isEmpty() && !value(); }
    void setValue(const std::optional<Decimal>& value);
    /// Two buttons, and the arrow keys, that count up and down, but not below 1.
    void addStepButtons();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    /// Tints the field while its text is no number.
    void markRefused(bool refused);

    int m_places;
    bool m_isMarked = false;
};

/// A drop-down list. Its edit field, if it has one, neither completes nor inserts, and shows its beginning.
class DropDown : public QComboBox {
    Q_OBJECT
public:
    enum Entry { Typed, PickedOnly };

    explicit DropDown(Entry entry = Typed, QWidget* parent = nullptr);

    /// Keeps the text that shows.
    void setEntries(const QStringList& entries);
    QStringList entries() const;

    QString text() const { return currentText(); }
    QString trimmedText() const;
    /// An entry exactly as it is, any other text trimmed.
    QString entryOrTrimmedText() const { return findText(text()) >= 0 ? text() : trimmedText(); }
    /// In a list without an edit field, a text that is no entry leaves none chosen.
    void setText(const QString& text);
    /// Asks the layout for room for so many digits.
    void setColumns(int digits) { setMinimumContentsLength(digits); }
    /// Asks it for room for so many Chinese characters.
    void setCharacters(int count);

    void showPopup() override;
    QSize minimumSizeHint() const override;

signals:
    /// Only by the user's choice, of the same entry again too.
    void chosen(int index);

private:
    friend void letShrink(QWidget* field);

    bool m_shrinks = false;
};

/// A list whose entries can stand for a value other than their text.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    struct Entry {
        QString text;
        QString value;
        QString picture;
    };

    explicit ListBox(QWidget* parent = nullptr);

    /// Leaves none selected.
    void setEntries(const std::vector<Entry>& entries);
    std::optional<Entry> selected() const;
    /// -1 for none.
    int selectedIndex() const;
    void select(int index);

    QSize sizeHint() const override;
    /// Where there is no more room it narrows, down to its widest entry or ten characters, whichever is less.
    QSize minimumSizeHint() const override;

signals:
    /// Only by the user's choice, of the same entry again too. `before` is the index that was selected.
    void chosen(int index, int before);
    /// A right-click, which leaves the selection as it is.
    void popupRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent*) override {}
    void mouseDoubleClickEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent*) override { emit popupRequested(); }

private:
    int widestEntry(bool withPicture) const;

    std::optional<int> m_selectedBeforePress;
};

/// Lines of text that only inform. They break between words, a path or an address only after a separator, and inside
/// a word only where it is longer than a line, so that a long path stays whole in view. Closing punctuation stays with
/// what it closes.
class Remark : public QPlainTextEdit {
    Q_OBJECT
    /// As it was given, without the invisible marks that steer where its lines break.
    Q_PROPERTY(QString plainText READ text WRITE setText)
public:
    explicit Remark(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

protected:
    /// What is copied is the text as given.
    QMimeData* createMimeDataFromSelection() const override;

private:
    QString m_text;
};

/// A stored text of several lines that only shows, as a field that only shows a value does.
class ShownLines : public QPlainTextEdit {
public:
    explicit ShownLines(QWidget* parent = nullptr);

    void setText(const QString& text) { setPlainText(text); }
    /// Asks the layout for room for so many lines of so many Chinese characters.
    void setRoom(int characters, int lines);

    QSize sizeHint() const override { return m_room; }
    QSize minimumSizeHint() const override { return m_room; }

private:
    QSize m_room;
};

/// A text that opens a web page or a folder. It is grey while it has no address.
class Link : public QLabel {
public:
    explicit Link(const QString& text = {}, QWidget* parent = nullptr);

    void setAddress(const QString& address)
    {
        followAddress([address] { return address; });
    }
    /// For an address that is a setting. It is asked for again at each `refreshAll`.
    void followAddress(std::function<QString()> source);
    static void refreshAll();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refresh();

    std::function<QString()> m_address;
};

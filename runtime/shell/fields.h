#pragma once

// The lines of text and of numbers are here; every other shared field comes with them.
#include "runtime/shell/drop_down.h"
#include "runtime/shell/list_box.h"
#include "runtime/shell/shown_text.h"
#include "runtime/values/day.h"
#include "runtime/values/decimal.h"

#include <QLineEdit>
#include <QValidator>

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

/// What a line of a number, a day or a time takes as it is typed or pasted. Full-width digits and signs read as their
/// plain forms, and "。" as the point where the line takes one; the blanks, tabs and line ends at the edges of a paste
/// go, as a spreadsheet copies a cell with them. A key that the line cannot take is passed over where it is a letter or
/// a unit before or after the number, or a separator of a day or a time; a point, a comma or a digit stays, and so do
/// a sign and a letter that the number goes on after ("-101" in a whole number, "1e3"), and whatever is pasted, for the
/// line to refuse with its reason rather than stand for another figure.
class NumberTyping : public QValidator {
public:
    enum Line {
        /// A day or a time: digits.
        Digits,
        /// A whole number, and no sign.
        Whole,
        /// A number with places, which may begin with "-".
        Places,
        /// A cell, which keeps whatever it is given and refuses it on leaving.
        Cell,
    };

    NumberTyping(Line line, bool takesPoint, QObject* parent);

    /// The plain forms of full-width characters, and "。" as a point where one is taken; the edges without blanks,
    /// tabs or line ends.
    static QString plain(const QString& typed, bool takesPoint);

    State validate(QString& input, int& position) const override;

protected:
    /// A key passed over waits for the next key only while the line keeps the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Line m_line;
    bool m_takesPoint;
    /// The text last taken, which tells a paste from a key.
    mutable QString m_taken;
    /// The keys passed over at the end of the text since it was taken: they come back if the number goes on.
    mutable QString m_passed;
};

/// One line of text. It shows its beginning.
class TextField : public QLineEdit {
public:
    explicit TextField(QWidget* parent = nullptr);

    QString trimmedText() const;
    /// For a calculator, in which a text that is no number is 0.
    Decimal numberOrZero() const { return Decimal::parse(text()).value_or(0); }
    /// 0 while the field is empty; nothing for any text but a whole number, of plain or full-width digits.
    std::optional<qint64> wholeNumber() const;
    /// A number of days and the like: as `wholeNumber`, but nothing below 0 either.
    std::optional<qint64> count() const;
    /// For a rate: with two places, and up to four where it has them.
    void setNumber(const std::optional<Decimal>& number);
    /// The field keeps a number as plain text, as a rate: Tab and Enter do not leave a text that is no number, by the
    /// rule of a number field, and it is tinted. The text stays as typed, but for the forms that `NumberTyping` makes
    /// plain; an empty one is no number to refuse.
    void setHoldsNumber();
    /// Tab and Enter do not leave the text: it is no number, in a field that holds one.
    virtual bool refusesText() const;
    /// Holds some of the digits of a day, a time or a moment, but not all: no value, and never completed into one.
    /// A window that stores the field refuses it.
    virtual bool isIncomplete() const { return false; }
    /// Why a window that stores the field refuses it, after the field's label; empty where it takes the text.
    virtual QString refusal() const;
    /// A field that only shows a result looks so, and Tab passes it by.
    void setDisplayOnly(bool displayOnly = true);
    /// Asks the layout for room for so many digits.
    void setColumns(int digits);
    /// Asks it for room for so many Chinese characters.
    void setCharacters(int count);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend void letShrink(QWidget* field);

    /// Tints the field while its text is refused.
    void markRefused(bool refused);

    int m_columns = 0;
    int m_characters = 0;
    bool m_shrinks = false;
    bool m_holdsNumber = false;
    bool m_isMarked = false;
};

/// A fixed number of digits, typed over the old ones. Left empty, it shows zeros, which mean none. Some digits but
/// not all are no value either, and are never completed into one: a window that stores the field refuses them.
class DigitsField : public TextField {
public:
    explicit DigitsField(int count, QWidget* parent = nullptr);

    /// Zeros unless every digit is there.
    QString digits() const { return text().size() == maxLength() ? text() : QString(maxLength(), u'0'); }
    bool isIncomplete() const override { return !text().isEmpty() && text().size() < maxLength() && !refusesText(); }
    /// A point, a comma or another sign typed or pasted among the digits.
    bool refusesText() const override;
    QString refusal() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    /// Takes the digits of a text pasted with its separators, and a whole value over the old one.
    void pasteDigits();
};

/// "yyyymmdd". It takes any eight digits; whether they must be in the calendar is for the window to say.
class DayField : public DigitsField {
public:
    explicit DayField(QWidget* parent = nullptr) : DigitsField(8, parent) {}

    Day day() const { return Day::parse(digits()).value_or(Day()); }
    /// A field that only shows is empty for no day.
    void setDay(Day day) { setText(day.isNone() && isReadOnly() ? QString() : day.text()); }
    QString refusal() const override;
};

/// A time of day, "hhmmss": hours 00 to 23, minutes and seconds 00 to 59. Left empty, it is midnight.
class TimeField : public DigitsField {
public:
    explicit TimeField(QWidget* parent = nullptr) : DigitsField(6, parent) {}

    /// Also six digits that are no time of day.
    bool refusesText() const override;
    QString refusal() const override;
};

/// A moment, "yyyy-mm-dd  hh:mm:ss". The field shows the separators itself, so that they may be typed or left out,
/// and its digits are typed over the old ones.
class MomentField : public TextField {
public:
    explicit MomentField(QWidget* parent = nullptr);

    /// As it shows; nothing unless every digit is there and the moment is in the calendar.
    std::optional<QString> moment() const;
    bool isIncomplete() const override;

protected:
    /// Full-width digits are typed as plain ones.
    void keyPressEvent(QKeyEvent* event) override;
};

/// A number, shown in groups of three and with a fixed number of places. Without places it takes digits only. A comma
/// must group three digits, as the field shows them. Tab and Enter do not leave a text that is no number, nor one with
/// more whole digits than the field has, nor a point in a field without places: it is tinted.
class NumberField : public TextField {
public:
    explicit NumberField(int places = 2, int wholeDigits = 12, QWidget* parent = nullptr);

    /// Rounded to the field's places. Nothing while the field is empty or holds no number.
    std::optional<Decimal> value() const;
    Decimal valueOrZero() const { return value().value_or(0); }
    /// Not empty, and no number either: a lone "-" or ".". A window that stores the field refuses that.
    bool holdsNoNumber() const { return !text().isEmpty() && !value(); }
    bool refusesText() const override { return holdsNoNumber(); }
    void setValue(const std::optional<Decimal>& value);
    QString refusal() const override;
    /// Two buttons, and the arrow keys, that count up and down, but not below 1.
    void addStepButtons();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    int m_places;
    int m_wholeDigits;
};

#include "runtime/shell/fields.h"

#include "runtime/shell/boxes.h"
#include "runtime/shell/look.h"
#include "runtime/values/text.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>

namespace {

void acceptOnly(QLineEdit* field, NumberTyping::Line line, bool takesPoint = false)
{
    field->setValidator(new NumberTyping(line, takesPoint, field));
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

bool isPlainDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

/// Blanks, tabs and line ends, as a spreadsheet copies them around a cell.
bool isEdge(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

/// The plain forms of full-width characters, and "。" as a point where one is taken.
QString plainForms(QString text, bool takesPoint)
{
    for (QChar& c : text) {
        // The full-width forms stand in the order of ASCII, from "！" to "～"; the ideographic blank is a blank.
        if (c >= u'\uFF01' && c <= u'\uFF5E')
            c = QChar(c.unicode() - 0xFF01 + 0x21);
        else if (c == u'\u3000')
            c = u' ';
        else if (c == u'。' && takesPoint)
            c = u'.';
    }
    return text;
}

qsizetype edgeAtStart(const QString& text)
{
    qsizetype count = 0;
    while (count < text.size() && isEdge(text[count]))
        ++count;
    return count;
}

bool leavesForGood(const QFocusEvent* event)
{
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

/// Brings a line back to its beginning when the user leaves it, which is when the control that it serves, such as
/// a drop-down list, loses the focus. Coming back from a box or a popup, the user finds the cursor where it was.
class BeginningOnLeaving : public QObject {
public:
    explicit BeginningOnLeaving(QLineEdit* line) : QObject(line), m_line(line) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut && leavesForGood(static_cast<QFocusEvent*>(event)))
            m_line->setCursorPosition(0);
        return false;
    }

private:
    QLineEdit* m_line;
};

} // namespace

NumberTyping::NumberTyping(Line line, bool takesPoint, QObject* parent)
    : QValidator(parent), m_line(line), m_takesPoint(takesPoint)
{
    if (parent)
        parent->installEventFilter(this);
}

bool NumberTyping::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::FocusOut)
        m_passed.clear();
    return false;
}

QString NumberTyping::plain(const QString& typed, bool takesPoint)
{
    const QString text = plainForms(typed, takesPoint);
    qsizetype end = text.size();
    while (end > 0 && isEdge(text[end - 1]))
        --end;
    const qsizetype first = std::min(edgeAtStart(text), end);
    return text.sliced(first, end - first);
}

QValidator::State NumberTyping::validate(QString& input, int& position) const
{
    // Asked again of the text it holds, as Enter and leaving the line do: nothing was typed.
    if (input == m_taken)
        return Acceptable;
    // Where the text changed, and how much came in there: more than one character is a paste, or a drop.
    const qsizetype shorter = std::min(input.size(), m_taken.size());
    qsizetype head = 0, tail = 0;
    while (head < shorter && input[head] == m_taken[head])
        ++head;
    while (tail < shorter - head && input[input.size() - 1 - tail] == m_taken[m_taken.size() - 1 - tail])
        ++tail;
    const qsizetype typedCount = input.size() - head - tail;
    const bool isPasted = typedCount > 1;

    // A blank typed is passed over, or kept by a cell, as any other key; a paste loses those at its edges.
    QString plainText = isPasted ? plain(input, m_takesPoint) : plainForms(input, m_takesPoint);
    const QString passed = std::exchange(m_passed, QString());
    if (m_line != Cell && typedCount == 1) {
        const QChar key = plainText[head];
        const bool isSign = key == u'-' && head == 0;
        const bool isKept =
            isPlainDigit(key) || key.isDigit() || QStringView(u".,、。").contains(key) || (isSign && m_line == Places);
        if (!isKept) {
            // Before the number and after it, a letter or a unit is passed over, and so is the separator of a day
            // or a time; a sign, and what the number goes on after, stand in it and are refused with it.
            const bool isSeparator = m_line == Digits && !isSign && QStringView(u"-/: 年月日时分秒").contains(key);
            const bool followsNumber =
                std::ranges::any_of(QStringView(plainText).first(head), [](QChar c) { return c.isDigit(); });
            if (isSeparator || !(isSign || followsNumber || !passed.isEmpty())) {
                m_passed = passed;
                return Invalid;
            }
            // At the end it waits for the next key, as "12元" ends a number and "1e3" goes on.
            if (head == plainText.size() - 1) {
                m_passed = passed + key;
                return Invalid;
            }
        } else if (!passed.isEmpty() && head == m_taken.size()) {
            plainText.insert(head, passed);
            position += int(passed.size());
        }
    }

    // The cursor keeps its place among the characters that stay.
    const qsizetype dropped = isPasted ? edgeAtStart(plainForms(input, m_takesPoint)) : 0;
    position = int(std::clamp<qsizetype>(position - dropped, 0, plainText.size()));
    input = plainText;
    m_taken = input;
    return Acceptable;
}

void showBeginning(QLineEdit* line)
{
    QWidget* focused = line->focusProxy() ? line->focusProxy() : line;
    focused->installEventFilter(new BeginningOnLeaving(line));
    // Setting a text puts the cursor at its end, also where the text stays the same. A selection made from code is
    // for the user who comes to the field.
    QObject::connect(line, &QLineEdit::cursorPositionChanged, line, [line](int, int position) {
        if (position > 0 && !line->hasFocus() && !line->hasSelectedText())
            line->setCursorPosition(0);
    });
}

int widthFor(const QLineEdit* line, int characters)
{
    return line->fontMetrics().horizontalAdvance(QString(characters, u'汉'))
           + line->fontMetrics().horizontalAdvance(u'0') * 2 + 4;
}

TextField::TextField(QWidget* parent) : QLineEdit(parent)
{
    showBeginning(this);
    connect(this, &QLineEdit::textChanged, this, [this] { markRefused(false); });
}

QString TextField::trimmedText() const
{
    return trimBlanks(text());
}

void TextField::setHoldsNumber()
{
    m_holdsNumber = true;
    setValidator(new NumberTyping(NumberTyping::Cell, true, this));
}

std::optional<qint64> TextField::wholeNumber() const
{
    bool isNumber = true;
    const QString digits = NumberTyping::plain(trimmedText(), false);
    const qint64 number = digits.isEmpty() ? 0 : digits.toLongLong(&isNumber);
    return isNumber ? std::optional(number) : std::nullopt;
}

std::optional<qint64> TextField::count() const
{
    const std::optional<qint64> number = wholeNumber();
    return number && *number >= 0 ? number : std::nullopt;
}

void TextField::setNumber(const std::optional<Decimal>& number)
{
    setText(number ? number->fixed(number->placesNeeded(2)) : QString());
}

bool TextField::refusesText() const
{
    return m_holdsNumber && !trimmedText().isEmpty() && !Decimal::parse(text());
}

QString TextField::refusal() const
{
    if (isIncomplete())
        return "只填了一部分，请填写完整。";
    return refusesText() ? "不是一个数目：只能填数字，如 1,234.50，逗号只用来分开每三位数字。" : QString();
}

void TextField::markRefused(bool refused)
{
    if (refused == m_isMarked)
        return;
    m_isMarked = refused;
    QPalette look = palette();
    look.setColor(QPalette::Base, refused ? colours::refused : QPalette().color(QPalette::Base));
    setPalette(look);
}

void TextField::focusOutEvent(QFocusEvent* event)
{
    markRefused(refusesText() && !isReadOnly());
    QLineEdit::focusOutEvent(event);
}

bool TextField::focusNextPrevChild(bool next)
{
    if (!refusesText() || isReadOnly())
        return QLineEdit::focusNextPrevChild(next);
    markRefused(true);
    return true;
}

void TextField::setDisplayOnly(bool displayOnly)
{
    setReadOnly(displayOnly);
    setFocusPolicy(displayOnly ? Qt::ClickFocus : Qt::StrongFocus);
    QPalette look;
    if (displayOnly)
        look.setColor(QPalette::Base, look.window().color());
    setPalette(look);
}

void TextField::setColumns(int digits)
{
    m_columns = digits;
    updateGeometry();
}

void TextField::setCharacters(int count)
{
    m_characters = count;
    updateGeometry();
}

QSize TextField::sizeHint() const
{
    QSize size = QLineEdit::sizeHint();
    if (m_columns > 0)
        size.setWidth(fontMetrics().horizontalAdvance(u'0') * (m_columns + 2) + 4);
    if (m_characters > 0)
        size.setWidth(std::max(widthFor(this, m_characters), m_columns > 0 ? size.width() : 0));
    return size;
}

QSize TextField::minimumSizeHint() const
{
    if (m_shrinks)
        return {std::max(sizeHint().width() / 2, QLineEdit::minimumSizeHint().width()), sizeHint().height()};
    return m_columns > 0 || m_characters > 0 ? sizeHint() : QLineEdit::minimumSizeHint();
}

void letShrink(QWidget* field)
{
    if (auto* line = dynamic_cast<TextField*>(field))
        line->m_shrinks = true;
    else if (auto* list = dynamic_cast<DropDown*>(field))
        list->m_shrinks = true;
    else
        return;
    // A fixed width would keep it from shrinking.
    if (QSizePolicy policy = field->sizePolicy(); policy.horizontalPolicy() == QSizePolicy::Fixed) {
        policy.setHorizontalPolicy(QSizePolicy::Maximum);
        field->setSizePolicy(policy);
    }
    field->updateGeometry();
}

DigitsField::DigitsField(int count, QWidget* parent) : TextField(parent)
{
    acceptOnly(this, NumberTyping::Digits);
    setMaxLength(count);
    setColumns(count + 2);
    setText(digits());
    setCursorPosition(0);
}

bool DigitsField::refusesText() const
{
    return !std::ranges::all_of(text(), isPlainDigit);
}

QString DigitsField::refusal() const
{
    return refusesText() ? "只能填数字。" : TextField::refusal();
}

QString DayField::refusal() const
{
    return refusesText() ? "不是一个日期：只能填八位数字，如 20030520。" : DigitsField::refusal();
}

bool TimeField::refusesText() const
{
    if (DigitsField::refusesText())
        return true;
    const QString time = text();
    return time.size() == 6 && (time.left(2).toInt() > 23 || time.mid(2, 2).toInt() > 59 || time.right(2).toInt() > 59);
}

QString TimeField::refusal() const
{
    return refusesText() ? "不是一个时间：只能填六位数字，时在 00 到 23 之间，分和秒在 00 到 59 之间，如 143000。"
                         : DigitsField::refusal();
}

void DigitsField::pasteDigits()
{
    // A day or a time as lists and other programs show it: "2024-01-01", "10:30:00".
    const QString copied = NumberTyping::plain(QApplication::clipboard()->text(), false);
    const QString pasted = QString(copied).remove(QRegularExpression("[-/.: ]"));
    if (copied.isEmpty())
        return;
    if (!std::ranges::all_of(pasted, isPlainDigit) || pasted.size() > maxLength()) {
        showMessage("粘贴", QString("“%1”没有填入：这里只能填 %2 位数字。").arg(copied.left(40)).arg(maxLength()),
                    Icon::Exclamation);
        return;
    }
    if (pasted.size() == maxLength())
        selectAll();
    else if (!hasSelectedText() && text().size() == maxLength())
        setSelection(cursorPosition(), int(pasted.size()));
    insert(pasted);
}

void DigitsField::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    // Qt names its items only in later versions; the item of pasting shows the key that pastes.
    const QString pasteKey = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* item : menu->actions()) {
        if (item->objectName() == "edit-paste" || item->text().endsWith(u'\t' + pasteKey)) {
            item->disconnect();
            connect(item, &QAction::triggered, this, &DigitsField::pasteDigits);
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void DigitsField::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste) && !isReadOnly())
        return pasteDigits();
    // A point or a comma is typed over a digit too, and kept for the refusal, as in a field that is not full.
    const bool isKept = event->text().size() == 1
                        && (event->text()[0].isDigit() || QStringView(u".,、。．，").contains(event->text()[0]));
    if (isKept && !isReadOnly() && !hasSelectedText() && text().size() == maxLength())
        cursorForward(true);
    TextField::keyPressEvent(event);
}

void DigitsField::focusOutEvent(QFocusEvent* event)
{
    if (leavesForGood(event) && !isReadOnly() && text().isEmpty())
        setText(digits());
    TextField::focusOutEvent(event);
}

MomentField::MomentField(QWidget* parent) : TextField(parent)
{
    setInputMask("9999-99-99  99:99:99;_");
    setColumns(22);
}

void MomentField::keyPressEvent(QKeyEvent* event)
{
    // The mask takes plain digits only.
    const QString plain = plainForms(event->text(), false);
    if (plain == event->text())
        return TextField::keyPressEvent(event);
    QKeyEvent plainKey(event->type(), event->key(), event->modifiers(), plain, event->isAutoRepeat(), event->count());
    TextField::keyPressEvent(&plainKey);
    event->setAccepted(plainKey.isAccepted());
}

std::optional<QString> MomentField::moment() const
{
    // `text` drops the blanks of missing digits, and with them the places of the others.
    const QString shown = displayText();
    const bool isMoment = hasAcceptableInput() && QDate::fromString(shown.left(10), Qt::ISODate).isValid()
                          && QTime::fromString(shown.right(8), "HH:mm:ss").isValid();
    return isMoment ? std::optional(shown) : std::nullopt;
}

bool MomentField::isIncomplete() const
{
    const qsizetype digits = std::ranges::count_if(displayText(), [](QChar c) { return c.isDigit(); });
    return digits > 0 && !hasAcceptableInput();
}

NumberField::NumberField(int places, int wholeDigits, QWidget* parent)
    : TextField(parent), m_places(places), m_wholeDigits(wholeDigits)
{
    acceptOnly(this, places > 0 ? NumberTyping::Places : NumberTyping::Whole, places > 0);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setColumns(wholeDigits + wholeDigits / 6 + places);
}

std::optional<Decimal> NumberField::value() const
{
    const std::optional<Decimal> typed = Decimal::parse(text());
    if (!typed || typed->truncated().plain().remove(u'-').size() > m_wholeDigits)
        return std::nullopt;
    // A field without places takes neither a point nor a sign, whatever a paste brought.
    if (m_places == 0 && (*typed != typed->truncated() || *typed < 0))
        return std::nullopt;
    return typed->rounded(m_places);
}

QString NumberField::refusal() const
{
    if (!holdsNoNumber())
        return {};
    const std::optional<Decimal> typed = Decimal::parse(text());
    if (typed && typed->truncated().plain().remove(u'-').size() > m_wholeDigits)
        return QString("数字太多：整数最多 %1 位。").arg(m_wholeDigits);
    return m_places > 0 ? "不是一个数目：只能填数字，如 1,234.50，逗号只用来分开每三位数字。"
                        : "不是一个整数：只能填数字，如 1,234，没有小数点，逗号只用来分开每三位数字。";
}

void NumberField::setValue(const std::optional<Decimal>& value)
{
    setText(value ? value->grouped(m_places) : QString());
}

void NumberField::addStepButtons()
{
    for (const auto& [icon, key, step] : {std::tuple("go-up", Qt::Key_Up, 1), {"go-down", Qt::Key_Down, -1}}) {
        QAction* action = addAction(picture(icon), TrailingPosition);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this,
                [this, step = step] { setValue(std::max<Decimal>(valueOrZero() + step, 1)); });
    }
}

void NumberField::focusOutEvent(QFocusEvent* event)
{
    if (leavesForGood(event) && value())
        setValue(value());
    TextField::focusOutEvent(event);
}

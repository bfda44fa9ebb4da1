#include "runtime/shell/fields.h"

#include "runtime/shell/look.h"
#include "runtime/values/text.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpressionValidator>

namespace {

void acceptOnly(QLineEdit* field, const QString& pattern)
{
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), field));
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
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

std::optional<qint64> TextField::wholeNumber() const
{
    bool isNumber = true;
    const qint64 number = trimmedText().isEmpty() ? 0 : trimmedText().toLongLong(&isNumber);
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
    acceptOnly(this, "[0-9]*");
    setMaxLength(count);
    setColumns(count + 2);
    setText(digits());
    setCursorPosition(0);
}

void DigitsField::pasteDigits()
{
    // A day or a time as lists and other programs show it: "2024-01-01", "10:30:00".
    QString pasted = QApplication::clipboard()->text().trimmed();
    pasted.remove(QRegularExpression("[-/.: ]"));
    if (pasted.isEmpty() || std::ranges::any_of(pasted, [](QChar c) { return c < u'0' || c > u'9'; })
        || pasted.size() > maxLength())
        return;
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
    const bool isDigit = event->text().size() == 1 && event->text()[0].isDigit();
    if (isDigit && !isReadOnly() && !hasSelectedText() && text().size() == maxLength())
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

NumberField::NumberField(int places, int wholeDigits, QWidget* parent) : TextField(parent), m_places(places)
{
    const QString digits = QString("(,*[0-9]){0,%1},*").arg(wholeDigits);
    acceptOnly(this, places > 0 ? "-?" + digits + R"((\.[0-9]*)?)" : digits);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setColumns(wholeDigits + wholeDigits / 6 + places);
}

std::optional<Decimal> NumberField::value() const
{
    const std::optional<Decimal> typed = Decimal::parse(text());
    return typed ? std::optional(typed->rounded(m_places)) : std::nullopt;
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

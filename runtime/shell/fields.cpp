#include "runtime/shell/fields.h"

#include "runtime/desktop/programs.h"
#include "runtime/shell/look.h"
#include "runtime/values/text.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocumentFragment>
#include <QtMath>

namespace {

/// The pictures of one list, each drawn from the sizes of the theme that all of them have: at a large scale one
/// would otherwise come from a larger drawing, in another style.
std::vector<QIcon> inOneSize(std::vector<QIcon> pictures)
{
    std::optional<QList<QSize>> common;
    for (const QIcon& picture : pictures)
        if (!picture.isNull()) {
            QList<QSize> sizes = picture.availableSizes();
            if (common)
                sizes.removeIf([&](const QSize& size) { return !common->contains(size); });
            common = sizes;
        }
    if (!common || common->isEmpty())
        return pictures;
    for (QIcon& picture : pictures)
        if (!picture.isNull()) {
            QIcon drawn;
            for (const QSize& size : *common)
                drawn.addPixmap(picture.pixmap(size, 1.0));
            picture = drawn;
        }
    return pictures;
}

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

void DigitsField::keyPressEvent(QKeyEvent* event)
{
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

DropDown::DropDown(Entry entry, QWidget* parent) : QComboBox(parent)
{
    setSizeAdjustPolicy(AdjustToMinimumContentsLengthWithIcon);
    setIconSize({0, 0});
    setColumns(12);
    setMaxVisibleItems(16);
    setFocusPolicy(Qt::StrongFocus);
    if (entry == Typed) {
        setEditable(true);
        setInsertPolicy(NoInsert);
        setCompleter(nullptr);
        // Otherwise leaving the field would count as choosing the entry that its text resembles.
        disconnect(lineEdit(), nullptr, this, SLOT(_q_editingFinished()));
        showBeginning(lineEdit());
        // An entry chosen by key or from the list shows from its beginning too.
        connect(this, &QComboBox::currentIndexChanged, this, [this] { lineEdit()->setCursorPosition(0); });
    }
    connect(this, &QComboBox::activated, this, &DropDown::chosen);
}

void DropDown::setCharacters(int count)
{
    // The list counts its room in widths of "X".
    const QFontMetrics metrics = fontMetrics();
    const int x = metrics.horizontalAdvance(u'X');
    setMinimumContentsLength((metrics.horizontalAdvance(QString(count, u'汉')) + x - 1) / x);
}

QSize DropDown::minimumSizeHint() const
{
    const QSize least = QComboBox::minimumSizeHint();
    if (!m_shrinks)
        return least;
    const int fewest = 4 * fontMetrics().horizontalAdvance(u'汉');
    return {std::min(least.width(), std::max(sizeHint().width() / 2, fewest)), least.height()};
}

void DropDown::setEntries(const QStringList& entries)
{
    const QString shown = text();
    clear();
    addItems(entries);
    setCurrentIndex(-1);
    setText(shown);
}

QStringList DropDown::entries() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts << itemText(i);
    return texts;
}

QString DropDown::trimmedText() const
{
    return trimBlanks(text());
}

void DropDown::setText(const QString& text)
{
    setCurrentIndex(findText(text));
    setEditText(text);
}

void DropDown::showPopup()
{
    view()->setMinimumWidth(
        std::min(view()->sizeHintForColumn(0) + view()->verticalScrollBar()->sizeHint().width(), 600));
    QComboBox::showPopup();
}

ListBox::ListBox(QWidget* parent) : QListWidget(parent)
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Expanding);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    tintSelection(this);
}

void ListBox::setEntries(const std::vector<Entry>& entries)
{
    clear();
    std::vector<QIcon> pictures;
    for (const Entry& entry : entries)
        pictures.push_back(picture(entry.picture));
    pictures = inOneSize(std::move(pictures));
    for (size_t index = 0; const Entry& entry : entries) {
        auto* item = new QListWidgetItem(entry.text);
        if (const QIcon& drawn = pictures[index++]; !drawn.isNull())
            item->setIcon(drawn);
        item->setData(Qt::UserRole, entry.value);
        addItem(item);
    }
    updateGeometry();
}

std::optional<ListBox::Entry> ListBox::selected() const
{
    const QListWidgetItem* entry = item(selectedIndex());
    return entry ? std::optional(Entry{entry->text(), entry->data(Qt::UserRole).toString()}) : std::nullopt;
}

int ListBox::selectedIndex() const
{
    return selectedIndexes().value(0).row();
}

void ListBox::select(int index)
{
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

int ListBox::widestEntry(bool withPicture) const
{
    const int picture = (iconSize().isValid() ? iconSize().width() : style()->pixelMetric(QStyle::PM_SmallIconSize))
                        + fontMetrics().horizontalAdvance(u' ');
    int widest = 0;
    for (int i = 0; i < std::min(count(), 200); ++i)
        widest = std::max(widest, fontMetrics().horizontalAdvance(item(i)->text())
                                      + (withPicture && !item(i)->icon().isNull() ? picture : 0));
    return widest;
}

QSize ListBox::sizeHint() const
{
    const int em = fontMetrics().horizontalAdvance(u'汉');
    return {std::clamp(widestEntry(false) + 5 * em, 13 * em, 22 * em), 16 * em};
}

QSize ListBox::minimumSizeHint() const
{
    const int em = fontMetrics().horizontalAdvance(u'汉');
    const int room = widestEntry(true) + 2 * em + verticalScrollBar()->sizeHint().width();
    return {std::min(std::clamp(room, 6 * em, 10 * em), sizeHint().width()), QListWidget::minimumSizeHint().height()};
}

void ListBox::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex entry = indexAt(event->pos());
    if (event->button() != Qt::LeftButton || !entry.isValid())
        return;
    m_selectedBeforePress = selectedIndex();
    select(entry.row());
}

void ListBox::mouseReleaseEvent(QMouseEvent*)
{
    if (const std::optional<int> before = std::exchange(m_selectedBeforePress, {}))
        emit chosen(selectedIndex(), *before);
}

void ListBox::keyPressEvent(QKeyEvent* event)
{
    const int before = selectedIndex();
    QListWidget::keyPressEvent(event);
    if (selectedIndex() != before && selectedIndex() >= 0)
        emit chosen(selectedIndex(), before);
}

Remark::Remark(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setFrameShape(NoFrame);
    setFocusPolicy(Qt::ClickFocus);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    viewport()->setAutoFillBackground(false);
    setTextColour(this, colours::quietText);
}

namespace {

// Invisible marks: a line may break here, and may not.
constexpr QChar mayBreak(0x200B);
constexpr QChar mayNotBreak(0x2060);

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

bool isClosing(QChar c)
{
    return QStringView(u"”’」』）》。，！？").contains(c);
}

/// The text with marks that keep a path or an address from breaking but after a separator, and a blank before
/// closing punctuation from breaking at all.
QString steerBreaks(const QString& text)
{
    QString steered;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = start;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        const QStringView word = QStringView(text).sliced(start, end - start);
        const bool isPath = std::ranges::any_of(word, isSeparator);
        for (qsizetype i = 0; i < word.size(); ++i) {
            steered += word[i];
            if (isPath && i + 1 < word.size() && !word[i].isHighSurrogate())
                steered += isSeparator(word[i]) && !isSeparator(word[i + 1]) ? mayBreak : mayNotBreak;
        }
        for (; end < text.size() && text[end].isSpace(); ++end) {
            const bool closes = end + 1 < text.size() && isClosing(text[end + 1]);
            steered += text[end] == u' ' && closes ? QChar(QChar::Nbsp) : text[end];
        }
        start = end;
    }
    return steered;
}

QString withoutMarks(QString text)
{
    return text.remove(mayBreak).remove(mayNotBreak).replace(QChar::Nbsp, u' ');
}

} // namespace

void Remark::setText(const QString& text)
{
    m_text = text;
    setPlainText(steerBreaks(text));
}

QMimeData* Remark::createMimeDataFromSelection() const
{
    auto* data = new QMimeData;
    data->setText(withoutMarks(textCursor().selection().toPlainText()));
    return data;
}

ShownLines::ShownLines(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setFrameShape(NoFrame);
    setFocusPolicy(Qt::ClickFocus);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setRoom(nameCharacters, 3);
}

void ShownLines::setRoom(int characters, int lines)
{
    const int margins = 2 * frameWidth() + 2 * qCeil(document()->documentMargin()) + 2;
    m_room = {fontMetrics().horizontalAdvance(QString(characters, u'汉')) + margins,
              fontMetrics().lineSpacing() * lines + margins};
    updateGeometry();
}

Link::Link(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    QFont underlined;
    underlined.setUnderline(true);
    setFont(underlined);
    setAddress({});
}

void Link::followAddress(std::function<QString()> source)
{
    m_address = std::move(source);
    refresh();
}

void Link::refreshAll()
{
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* link = dynamic_cast<Link*>(widget))
            link->refresh();
}

void Link::refresh()
{
    const QString address = m_address();
    setEnabled(!address.isEmpty());
    setForegroundRole(address.isEmpty() ? QPalette::WindowText : QPalette::Link);
    setCursor(address.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void Link::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()))
        desktop::open(m_address());
}

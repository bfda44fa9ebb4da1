#include "runtime/shell/drop_down.h"

#include "runtime/shell/fields.h"
#include "runtime/values/text.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>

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

void DropDown::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

#include "runtime/shell/list_box.h"

#include "runtime/shell/icon_sizes.h"
#include "runtime/shell/look.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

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

void ListBox::focusInEvent(QFocusEvent* event)
{
    QListWidget::focusInEvent(event);
    // Qt makes the first entry current, unmarked, and Down would then take the second; with none chosen, Down takes
    // the first.
    if (selectedIndex() < 0)
        selectionModel()->clearCurrentIndex();
}

void ListBox::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    if (!hasFocus() || currentIndex().isValid())
        return;
    // No entry is current to carry the focus: the list shows it round its edge.
    QPainter painter(viewport());
    painter.setPen(QPen(colours::accent, 2));
    painter.drawRect(viewport()->rect().adjusted(1, 1, -1, -1));
}

void ListBox::scrollContentsBy(int dx, int dy)
{
    QListWidget::scrollContentsBy(dx, dy);
    // A scroll moves what is painted and paints only the strip it uncovers: the edge that shows the focus would move
    // with the entries.
    if (hasFocus() && !currentIndex().isValid())
        viewport()->update();
}

#include "tests/support/driver.h"

#include "runtime/grid/list_view.h"
#include "runtime/values/text.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>

namespace {

void require(bool holds, const QString& otherwise)
{
    if (!holds)
        throw std::runtime_error(otherwise.toStdString());
}

void activateFrontWindow()
{
    QWidget* front = QApplication::activeModalWidget();
    const QWidget* active = QApplication::activeWindow();
    if (!front && (!active || !active->isVisible()))
        for (Window* window : openWindows())
            front = window->window();
    if (front && front != active)
        front->activateWindow();
}

void enterText(QWidget* editor, const QString& text)
{
    if (auto* list = qobject_cast<QComboBox*>(editor); list && !list->isEditable()) {
        list->setCurrentIndex(std::max(list->findText(text), list->findData(text)));
        return;
    }
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_Home);
    for (const char32_t c : text.toUcs4()) {
        const int key = c == '\n' ? Qt::Key_Return : c < 128 ? int(QChar::toUpper(c)) : 0;
        QKeyEvent press(QEvent::KeyPress, key, {}, QString::fromUcs4(&c, 1));
        QApplication::sendEvent(editor, &press);
    }
}

/// The width in which a line or a drop-down list shows its text.
int roomIn(const QWidget* field)
{
    constexpr int lineMargins = 2 * 2;
    const auto* list = qobject_cast<const QComboBox*>(field);
    if (list && list->isEditable())
        field = list->lineEdit();
    if (const auto* line = qobject_cast<const QLineEdit*>(field)) {
        const int frame =
            line->hasFrame() ? line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, line) : 0;
        const QMargins margins = line->textMargins();
        return line->width() - 2 * frame - lineMargins - margins.left() - margins.right();
    }
    require(list, field->objectName() + " is no line");
    QStyleOptionComboBox look;
    look.initFrom(list);
    look.frame = list->hasFrame();
    return list->style()->subControlRect(QStyle::CC_ComboBox, &look, QStyle::SC_ComboBoxEditField, list).width()
           - lineMargins;
}

QPoint centreOf(QAbstractItemView* view, const QModelIndex& index)
{
    require(index.isValid(), "no such row");
    view->scrollTo(index);
    return view->visualRect(index).intersected(view->viewport()->rect()).center();
}

QPoint centreOfRow(QTableView* table, int row)
{
    return centreOf(table, table->model()->index(row, table->columnAt(0)));
}

} // namespace

void settle()
{
    for (int round = 0; round < 3; ++round) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        activateFrontWindow();
    }
}

Driver::Driver(Window* window) : m_window(window)
{
    require(window, "the window is not open");
}

Window* Driver::operator->() const
{
    require(isOpen(), "the window has closed");
    return m_window;
}

QWidget* Driver::reach(const QString& control) const
{
    const QWidget* modal = QApplication::activeModalWidget();
    require(!modal || modal->isAncestorOf(m_window) || modal == m_window || modal == m_window->parentWidget(),
            "a modal window is in front");
    QWidget* widget = find(control);
    require(widget->isVisible() && widget->isEnabled(), control + " is hidden or disabled");
    m_window->bringForward();
    settle();
    if (widget->focusPolicy() != Qt::NoFocus && !widget->isAncestorOf(QApplication::focusWidget()))
        widget->setFocus(Qt::MouseFocusReason);
    return widget;
}

void Driver::close() const
{
    (*this)->close();
    settle();
}

void Driver::press(Qt::Key key, Qt::KeyboardModifiers modifiers) const
{
    (*this)->bringForward();
    settle();
    QTest::keyClick(m_window->focusWidget() ? m_window->focusWidget() : m_window.get(), key, modifiers);
    settle();
}

QString Driver::focused() const
{
    const QWidget* widget = (*this)->focusWidget();
    while (widget && (!widget->objectName().contains(u'_') || widget->objectName().startsWith("qt_")))
        widget = widget->parentWidget();
    return widget ? widget->objectName() : QString();
}

void Driver::focus(const QString& control) const
{
    reach(control);
    settle();
}

void Driver::type(const QString& control, const QString& text) const
{
    enterText(reach(control), text);
    settle();
}

void Driver::fill(const Typing& fields) const
{
    for (const auto& [control, text] : fields) {
        const auto* list = qobject_cast<QComboBox*>(find(control));
        list && !list->isEditable() ? pick(control, text) : type(control, text);
    }
}

void Driver::pick(const QString& control, const QString& entry) const
{
    const QStringList offered = entries(control);
    const int index = offered.contains(entry) ? offered.indexOf(entry) : offered.indexOf("  " + entry);
    require(index >= 0, control + " does not offer " + entry);
    QWidget* widget = reach(control);
    if (auto* list = qobject_cast<QComboBox*>(widget)) {
        list->setCurrentIndex(index);
        emit list->activated(index);
    } else {
        auto* view = qobject_cast<QAbstractItemView*>(widget);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centreOf(view, view->model()->index(index, 0)));
    }
    settle();
}

void Driver::click(const QString& control) const
{
    QWidget* widget = reach(control);
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->click();
    else
        QTest::mouseClick(widget, Qt::LeftButton);
    settle();
}

void Driver::chooseFromPopup(const QString& control, const QString& item) const
{
    QWidget* widget = reach(control);
    QContextMenuEvent request(QContextMenuEvent::Mouse, {10, 10}, widget->mapToGlobal(QPoint(10, 10)));
    const auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    QApplication::sendEvent(area ? area->viewport() : widget, &request);

    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    require(popup, control + " has no popup");
    const QList<QAction*> items = popup->actions();
    const auto found = std::ranges::find(items, item, &QAction::objectName);
    popup->close();
    require(found != items.end() && (*found)->isEnabled(), "the popup does not offer " + item);
    (*found)->trigger();
    settle();
}

bool Driver::showsWhole(const QString& control) const
{
    const QWidget* field = find(control);
    if (const auto* lines = qobject_cast<const QPlainTextEdit*>(field))
        return lines->verticalScrollBar()->maximum() == 0 && lines->horizontalScrollBar()->maximum() == 0;
    const auto* list = qobject_cast<const QComboBox*>(field);
    const auto* line = list ? list->lineEdit() : qobject_cast<const QLineEdit*>(field);
    return (!line || line->cursorPosition() == 0) && hasRoomFor(control, text(control));
}

bool Driver::hasRoomFor(const QString& control, const QString& text) const
{
    const QWidget* field = find(control);
    return field->fontMetrics().horizontalAdvance(text) <= roomIn(field);
}

QString Driver::text(const QString& control) const
{
    const QWidget* widget = find(control);
    if (const auto* list = qobject_cast<const QListWidget*>(widget))
        return list->selectedItems().isEmpty() ? QString() : list->selectedItems().first()->text();
    // A masked field's text leaves out the blanks that stand for what is not typed yet.
    if (const auto* line = qobject_cast<const QLineEdit*>(widget); line && !line->inputMask().isEmpty())
        return line->displayText();
    for (const char* property : {"currentText", "plainText", "text", "title"})
        if (const QVariant value = widget->property(property); value.isValid())
            return value.toString();
    throw std::runtime_error(control.toStdString() + " has no text");
}

QString Driver::texts(const QStringList& controls) const
{
    QStringList all;
    for (const QString& control : controls)
        all << text(control);
    return all.join(u'|');
}

QStringList Driver::entries(const QString& control) const
{
    const auto* list = qobject_cast<QComboBox*>(find(control));
    const QAbstractItemModel* model = list ? list->model() : m_window->control<QAbstractItemView>(control)->model();
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, 0).data().toString();
    return texts;
}

QStringList Driver::rows(const QStringList& columns) const
{
    QStringList lines;
    for (int row = 0; row < grid().rowCount(); ++row) {
        QStringList cells;
        for (const QString& column : columns)
            cells << grid().model().shown(row, grid().definition().indexOf(column));
        lines << cells.join(u'|');
    }
    return lines;
}

QStringList Driver::amountSortFaults(const QString& currency, const QString& amount) const
{
    QStringList faults;
    for (int click = 0; click < 2; ++click) {
        clickHeading(amount);
        const bool ascending = grid().model().sorting().value().order == Qt::AscendingOrder;
        const QString order = amount + (ascending ? " ascending" : " descending");
        QStringList units;
        std::optional<Decimal> last;
        for (const QString& row : rows({currency, amount})) {
            const QString unit = row.section(u'|', 0, 0);
            const std::optional<Decimal> value = Decimal::parse(row.section(u'|', 1).remove(u','));
            if (!units.isEmpty() && units.last() == unit && (ascending ? value < last : value > last))
                faults << order + ": " + row + " after " + (last ? last->grouped(2) : "nothing");
            if (units.isEmpty() || units.last() != unit)
                units << unit;
            last = value;
        }
        if (!std::ranges::is_sorted(units, currencies::less))
            faults << order + ": " + units.join(u' ');
    }
    return faults;
}

QStringList Driver::cutCells() const
{
    const auto* list = grid().findChild<QTableView*>();
    const QFontMetrics metrics = list->fontMetrics();
    const GridModel& model = grid().model();
    QStringList cut;
    for (int column = 0; column < model.columnCount(); ++column) {
        const int room = list->columnWidth(column) - 2 * ListView::cellPadding;
        if (metrics.horizontalAdvance(model.heading(column)) > room)
            cut << model.heading(column);
        for (int row = 0; row < model.rowCount(); ++row)
            if (metrics.horizontalAdvance(model.shown(row, column)) > room)
                cut << QString("%1 %2").arg(model.heading(column)).arg(row);
    }
    return cut;
}

bool Driver::scrollsSideways() const
{
    const auto* list = grid().findChild<QTableView*>();
    return list->horizontalHeader()->length() > list->viewport()->width();
}

int Driver::columnWidth(const QString& column) const
{
    return grid().findChild<QTableView*>()->columnWidth(grid().definition().indexOf(column));
}

QStringList Driver::columnFaults() const
{
    const auto* list = grid().findChild<QTableView*>();
    const QFontMetrics metrics = list->fontMetrics();
    const int digit = metrics.horizontalAdvance(u'0');
    const GridModel& model = grid().model();
    const QStringList cut = cutCells();
    QStringList faults;
    for (int column = 0; column < model.columnCount(); ++column) {
        // The heading has room for the sort arrow beside it.
        int widest = metrics.horizontalAdvance(model.heading(column)) + 2 * digit;
        for (int row = 0; row < model.rowCount(); ++row)
            widest = std::max(widest, metrics.horizontalAdvance(model.shown(row, column)));
        if (list->columnWidth(column) > widest + 2 * ListView::cellPadding + 2 * digit)
            faults << QString("%1 is %2 wide for %3")
                          .arg(model.heading(column))
                          .arg(list->columnWidth(column))
                          .arg(widest);
        if (cut.contains(model.heading(column)))
            faults << model.heading(column) + " cut";
    }
    // A text may be cut only where its column is as wide as the view, or as sixty characters.
    const int bound = std::min(list->viewport()->width(), 60 * metrics.horizontalAdvance(u'国')) - 1;
    QStringList cutShort;
    for (int column = 0; column < model.columnCount(); ++column)
        for (const QString& cell : cut)
            if (cell.section(u' ', 0, 0) == model.heading(column) && list->columnWidth(column) < bound)
                cutShort << cell;
    if (scrollsSideways() && !cutShort.isEmpty())
        faults << "scrolls and cuts " + cutShort.join(", ");
    else if (!cut.isEmpty() && list->horizontalHeader()->length() < list->viewport()->width() - 1)
        faults << QString("leaves %1 of room and cuts %2")
                      .arg(list->viewport()->width() - list->horizontalHeader()->length())
                      .arg(cut.join(", "));
    return faults;
}

void Driver::typeInCell(int row, const QString& column, const QString& text) const
{
    QWidget* control = reach("dw_1");
    if (grid().definition().style == GridDefinition::Form) {
        auto* field = control->findChild<QWidget*>(column);
        require(field, "the form has no field " + column);
        field->setFocus();
        return enterText(field, text);
    }
    auto* table = control->findChild<QTableView*>();
    const QModelIndex cell = table->model()->index(row, grid().definition().indexOf(column));
    require(cell.flags() & Qt::ItemIsEditable, column + " cannot be edited");
    table->setCurrentIndex(cell);
    if (!table->indexWidget(cell))
        table->edit(cell);
    enterText(table->indexWidget(cell), text);
}

void Driver::setCell(int row, const QString& column, const QString& text) const
{
    typeInCell(row, column, text);
    press(Qt::Key_Return);
}

void Driver::clickRow(int row, Qt::KeyboardModifiers modifiers) const
{
    auto* table = reach("dw_1")->findChild<QTableView*>();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, centreOfRow(table, row));
    settle();
}

void Driver::doubleClickRow(int row) const
{
    clickRow(row);
    auto* table = grid().findChild<QTableView*>();
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centreOfRow(table, row));
    settle();
}

void Driver::clickHeading(const QString& column) const
{
    auto* table = reach("dw_1")->findChild<QTableView*>();
    const int section = grid().definition().indexOf(column);
    table->scrollTo(table->model()->index(0, section));
    const QHeaderView* header = table->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      {header->sectionViewportPosition(section) + header->sectionSize(section) / 2, 8});
    settle();
}

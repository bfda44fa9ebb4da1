#include "runtime/grid/grid.h"

#include "runtime/grid/chart.h"
#include "runtime/grid/form_view.h"
#include "runtime/grid/list_view.h"
#include "runtime/grid/preview.h"
#include "runtime/grid/printing.h"
#include "runtime/grid/totals_view.h"
#include "runtime/shell/boxes.h"

#include <QApplication>
#include <QMetaMethod>
#include <QScrollBar>
#include <QStackedLayout>

Grid::Grid(const GridDefinition& definition, QWidget* parent)
    : QWidget(parent), m_model(new GridModel(definition, this)), m_list(new ListView(m_model, this)),
      m_views(new QStackedLayout(this)), m_title(definition.title)
{
    auto* listWithTotals = new QWidget;
    auto* column = new QVBoxLayout(listWithTotals);
    column->setContentsMargins({});
    column->setSpacing(0);
    column->addWidget(m_list);
    column->addWidget(new TotalsView(m_model, m_list));
    m_views->addWidget(listWithTotals);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::StrongFocus);
    showView();

    const auto followRows = [this] {
        if (m_isPreview || this->definition().isChart())
            showView();
    };
    connect(m_model, &GridModel::modelReset, this, followRows);
    connect(m_model, &GridModel::rowsInserted, this, followRows);
    connect(m_model, &GridModel::dataChanged, this, followRows);
    connect(m_model, &GridModel::headerDataChanged, this, followRows);
    connect(m_list, &ListView::headingClicked, this, &Grid::headingClicked);
    connect(m_list, &ListView::rowClicked, this, &Grid::rowClicked);
    connect(m_list, &ListView::textRefused, this, &Grid::textRefused);
    connect(m_list, &ListView::rowDoubleClicked, this, [this] {
        if (isSignalConnected(QMetaMethod::fromSignal(&Grid::doubleClicked)))
            emit doubleClicked();
        else
            m_list->editCurrent();
    });
}

void Grid::dropView()
{
    if (!m_view)
        return;
    // It may be the sender of the event that is being handled, so it only leaves the window now.
    setFocusProxy(m_list);
    m_model->disconnect(m_view);
    m_views->removeWidget(m_view);
    m_view->setParent(nullptr);
    std::exchange(m_view, nullptr)->deleteLater();
}

void Grid::showView()
{
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    dropView();
    if (m_isPreview) {
        auto* preview = new Preview(*m_model, m_title);
        connect(preview, &Preview::headingClicked, this, &Grid::headingClicked);
        m_view = preview;
    } else if (definition().isChart()) {
        m_view = makeChart(*m_model, m_title, true);
    } else if (definition().style == GridDefinition::Form) {
        m_view = new FormView(m_model);
    }
    m_views->setCurrentIndex(m_view ? m_views->addWidget(m_view) : 0);
    setFocusProxy(m_view ? m_view : m_list);
    if (hadFocus)
        setFocus();
}

QSize Grid::sizeHint() const
{
    return definition().style == GridDefinition::Form && m_view ? m_view->sizeHint() : QSize(640, 320);
}

void Grid::setDefinition(const GridDefinition& definition)
{
    dropView();
    m_title = definition.title;
    m_model->setDefinition(definition);
    if (!m_view)
        showView();
}

void Grid::setHeading(const QString& column, const QString& text)
{
    m_model->setHeading(definition().indexOf(column), text);
}

void Grid::setTitle(const QString& title)
{
    m_title = title;
    if (m_isPreview || definition().isChart())
        showView();
}

void Grid::setHint(const QString& text)
{
    m_list->setEmptyText(text);
}

bool Grid::retrieve(const Values& arguments)
{
    bool read = false;
    {
        const BusyPointer busy;
        read = m_model->retrieve(sqlca, arguments);
    }
    m_list->setEmptyText(read ? "没有记录" : "无法读取数据");
    m_list->scrollToTop();
    setCurrentRow(0);
    emit retrieved();
    return read;
}

void Grid::clear()
{
    m_model->clear();
}

Value Grid::value(int row, const QString& column) const
{
    return m_model->value(row, definition().indexOf(column));
}

void Grid::setValue(int row, const QString& column, const Value& value)
{
    m_model->setValue(row, definition().indexOf(column), value);
}

int Grid::currentRow() const
{
    return m_list->currentIndex().row();
}

QString Grid::rowName(int row) const
{
    QStringList texts;
    for (const QString& column :
         definition().naming.isEmpty() ? QStringList{definition().columns.front().name} : definition().naming)
        if (const QString text = m_model->shown(row, definition().indexOf(column)); !text.isEmpty())
            texts << text;
    return texts.join(u' ');
}

void Grid::setCurrentRow(int row)
{
    const int column = std::max(m_list->currentIndex().column(), 0);
    m_list->selectionModel()->setCurrentIndex(m_model->index(row, column), QItemSelectionModel::NoUpdate);
}

std::vector<int> Grid::selectedRows() const
{
    std::vector<int> rows;
    for (const QItemSelectionRange& range : m_list->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    std::ranges::sort(rows);
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void Grid::setKeysSelect(bool on)
{
    m_list->setKeysSelect(on);
}

void Grid::selectRows(int first, int last)
{
    const QItemSelection rows(m_model->index(first, 0), m_model->index(last, m_model->columnCount() - 1));
    m_list->selectionModel()->select(rows, QItemSelectionModel::Select);
}

void Grid::select(const std::vector<int>& rows)
{
    QItemSelection runs;
    for (size_t first = 0, last = 0; first < rows.size(); first = ++last) {
        while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1)
            ++last;
        runs.select(m_model->index(rows[first], 0), m_model->index(rows[last], m_model->columnCount() - 1));
    }
    m_list->selectionModel()->select(runs, QItemSelectionModel::ClearAndSelect);
}

void Grid::clearSelection()
{
    m_list->clearSelection();
}

int Grid::addRow()
{
    if (!leaveCell())
        return -1;
    const int row = m_model->addRow();
    m_list->selectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::NoUpdate);
    m_list->scrollTo(m_list->currentIndex());
    setFocus();
    return row;
}

bool Grid::deleteSelectedRows()
{
    if (!leaveCell())
        return false;
    removeRows(selectedRows(), [this](const std::vector<int>& rows) { m_model->deleteRows(rows); });
    return true;
}

bool Grid::followStoredRows(const StoredRows& stored)
{
    if (stored.table != definition().table)
        return true;
    acceptText();
    removeRows(m_model->rowsStoredAs(stored.deleted),
               [this](const std::vector<int>& rows) { m_model->forgetRows(rows); });
    std::vector<qint64> written = stored.changed;
    written.insert(written.end(), stored.added.begin(), stored.added.end());
    return m_model->readStoredRows(sqlca, std::move(written));
}

void Grid::removeRows(const std::vector<int>& rows, const std::function<void(const std::vector<int>&)>& takeOut)
{
    if (rows.empty())
        return;
    const int current = currentRow() - int(std::ranges::lower_bound(rows, currentRow()) - rows.begin());
    const int scrolled = m_list->verticalScrollBar()->value();
    takeOut(rows);
    setCurrentRow(std::min(current, rowCount() - 1));
    m_list->verticalScrollBar()->setValue(scrolled);
}

void Grid::sort(int column, Qt::SortOrder order)
{
    if (!leaveCell())
        return;
    const BusyPointer busy;
    QSet<int> selected;
    for (const int row : selectedRows())
        selected << m_model->identity(row);
    const int current = currentRow() < 0 ? -1 : m_model->identity(currentRow());
    const int scrolled = m_list->horizontalScrollBar()->value();

    m_model->sort(column, order);

    std::vector<int> rows;
    for (int row = 0; row < rowCount(); ++row) {
        if (m_model->identity(row) == current)
            setCurrentRow(row);
        if (selected.contains(m_model->identity(row)))
            rows.push_back(row);
    }
    select(rows);
    m_list->scrollToTop();
    m_list->horizontalScrollBar()->setValue(scrolled);
}

bool Grid::acceptText()
{
    auto* form = dynamic_cast<FormView*>(m_view);
    return form ? form->acceptText() : m_list->acceptText();
}

bool Grid::leaveCell()
{
    if (acceptText())
        return true;
    emit textRefused();
    return false;
}

QString Grid::refusal() const
{
    auto* form = dynamic_cast<FormView*>(m_view);
    const int column = form ? form->refusedColumn() : m_list->currentIndex().column();
    if (column < 0)
        return "有内容不能接受，请先改正或删除。";
    const QString why = m_model->column(column).whatItTakes();
    return "“" + m_model->heading(column) + "”中的内容不能接受" + (why.isEmpty() ? "" : "：" + why)
           + "。请先改正或删除。";
}

bool Grid::hasChanges()
{
    return !acceptText() || m_model->hasChanges();
}

bool Grid::save()
{
    const BusyPointer busy;
    return acceptText() && m_model->save(sqlca);
}

bool Grid::setPreview(bool on)
{
    if (!acceptText())
        return false;
    const BusyPointer busy;
    m_isPreview = on;
    showView();
    return true;
}

PrintOutcome Grid::print()
{
    if (!acceptText())
        return {.failure = refusal()};
    return printPages(Pages(*m_model, m_title), m_title);
}

#include "runtime/grid/form_view.h"

#include "runtime/grid/editor.h"
#include "runtime/shell/fields.h"
#include "runtime/shell/layout.h"

#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr int wideField = 30;

} // namespace

FormView::FormView(GridModel* model, QWidget* parent) : QWidget(parent), m_model(model), m_rows(new QScrollBar(this))
{
    for (int index = 0; index < model->columnCount(); ++index) {
        const GridColumn& column = model->column(index);
        QWidget* field = nullptr;
        if (model->isEditable(index)) {
            field = editor::make(column, this);
            field->installEventFilter(this);
            if (!focusProxy())
                setFocusProxy(field);
        } else {
            auto* display = new TextField(this);
            display->setDisplayOnly();
            display->setAlignment(Qt::AlignVCenter | (column.isNumber() ? Qt::AlignRight : Qt::AlignLeft));
            field = display;
        }
        field->setObjectName(column.name);
        field->setContextMenuPolicy(Qt::NoContextMenu);
        if (auto* line = qobject_cast<QLineEdit*>(field)) {
            if (!dynamic_cast<TextField*>(line))
                showBeginning(line);
            if (column.type == GridColumn::Text)
                line->setMinimumWidth(widthFor(line, nameCharacters));
        }
        m_fields.emplace_back(field, index);
        m_labelled.push_back({new QLabel(model->heading(index) + ':', this), field, column.width >= wideField});
    }
    const Column column{stretch};
    m_column = static_cast<QBoxLayout*>(column.layout);
    setLayout(Row{growing(column), m_rows}.layout);
    layout()->setContentsMargins({});
    arrange(true);

    connect(model, &GridModel::modelReset, this, &FormView::showRow);
    connect(model, &GridModel::rowsInserted, this, &FormView::showRow);
    connect(m_rows, &QScrollBar::valueChanged, this, &FormView::scrollTo);
    m_rows->setPageStep(1);
    showRow();
}

void FormView::arrange(bool twoToALine)
{
    m_twoToALine = twoToALine;
    std::vector<std::vector<Part>> lines;
    bool lineHasRoom = false;
    for (const auto& [label, field, isWide] : m_labelled) {
        if (!twoToALine || !lineHasRoom || isWide)
            lines.emplace_back();
        lines.back().insert(lines.back().end(), {label, field});
        lineHasRoom = !isWide && lines.back().size() == 2;
    }
    if (m_column->count() > 1)
        delete m_column->takeAt(0);
    m_column->insertLayout(0, Form(lines).layout);
}

void FormView::fitArrangement()
{
    // Where the form scrolls, as in a dialog on a small screen, and two fields to a line would reach beyond the
    // sides, one.
    const QScrollArea* area = nullptr;
    for (const QWidget* outer = parentWidget(); outer && !area; outer = outer->parentWidget())
        area = qobject_cast<const QScrollArea*>(outer);
    if (m_twoToALine)
        m_twoWide = layout()->minimumSize().width();
    const bool twoToALine = !area || area->viewport()->width() >= m_twoWide;
    if (twoToALine != m_twoToALine)
        arrange(twoToALine);
}

void FormView::showEvent(QShowEvent* event)
{
    fitArrangement();
    QWidget::showEvent(event);
}

void FormView::resizeEvent(QResizeEvent* event)
{
    fitArrangement();
    QWidget::resizeEvent(event);
}

void FormView::scrollTo(int row)
{
    if (acceptText())
        m_row = row;
    showRow();
}

void FormView::showRow()
{
    const int lastRow = std::max(m_model->rowCount() - 1, 0);
    m_row = std::min(m_row, lastRow);
    const QSignalBlocker quiet(m_rows);
    m_rows->setMaximum(lastRow);
    m_rows->setValue(m_row);
    m_rows->setVisible(lastRow > 0);
    setEnabled(m_model->rowCount() > 0);
    for (const auto& [field, column] : m_fields)
        editor::setText(field, textOf(column));
}

QString FormView::textOf(int column) const
{
    const bool showsCode = m_model->isEditable(column) && !m_model->column(column).isNumber();
    return m_model->index(m_row, column).data(showsCode ? Qt::EditRole : Qt::DisplayRole).toString();
}

bool FormView::store(QWidget* field)
{
    const int column = std::ranges::find(m_fields, field, &std::pair<QWidget*, int>::first)->second;
    const QModelIndex cell = m_model->index(m_row, column);
    if (!(cell.flags() & Qt::ItemIsEditable))
        return true;
    // A number shows rounded, which is not to change it.
    const bool stored = editor::text(field) == textOf(column) || m_model->setData(cell, editor::text(field));
    editor::markRefused(field, !stored);
    if (stored && editor::text(field) != textOf(column))
        editor::setText(field, textOf(column));
    return stored;
}

bool FormView::acceptText()
{
    for (const auto& [field, column] : m_fields) {
        if (!store(field)) {
            field->setFocus();
            m_refusedColumn = column;
            return false;
        }
    }
    m_refusedColumn = -1;
    return true;
}

bool FormView::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::FocusOut)
        store(field);
    const int key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (store(field))
        focusNextChild();
    return true;
}

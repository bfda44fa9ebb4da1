#include "runtime/grid/totals_view.h"

#include "runtime/grid/list_view.h"
#include "runtime/shell/look.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

TotalsView::TotalsView(const GridModel* model, const QTableView* list) : m_model(model), m_list(list)
{
    hide();
    connect(model, &GridModel::modelReset, this, &TotalsView::addUp);
    connect(model, &GridModel::dataChanged, this, &TotalsView::addUp);
    connect(model, &GridModel::rowsInserted, this, &TotalsView::addUp);
    connect(list->horizontalHeader(), &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
    connect(list->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
}

void TotalsView::addUp()
{
    m_lines = m_model->totals();
    setFixedHeight(int(m_lines.size()) * m_list->verticalHeader()->defaultSectionSize());
    setVisible(!m_lines.empty());
    update();
}

void TotalsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), colours::selection);
    const int height = m_list->verticalHeader()->defaultSectionSize();
    for (int top = 0; const QStringList& line : m_lines) {
        for (int column = 0; column < line.size(); ++column) {
            const QRect cell(m_list->frameWidth() + m_list->columnViewportPosition(column), top,
                             m_list->columnWidth(column), height);
            const int alignment = m_model->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
            painter.drawText(cell.adjusted(ListView::cellPadding, 0, -ListView::cellPadding, 0),
                             alignment | Qt::TextDontClip, line[column]);
        }
        top += height;
    }
}

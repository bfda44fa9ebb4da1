#pragma once

#include "runtime/grid/model.h"

#include <QFont>
#include <QImage>
#include <QPageLayout>

#include <span>

/// A grid laid out on paper. The preview and the printer paint the same pages. Lengths are 96ths of an inch.
/// It reads the model as it paints, so it must not outlive a change of the rows.
class Pages {
public:
    Pages(const GridModel& model, const QString& title);

    /// That of the print setup; until the user has chosen one, turned if the grid is wide.
    const QPageLayout& paper() const { return m_paper; }
    QSize size() const;
    /// The pages of the first rows, with the columns that did not fit each on pages of their own, then the same for
    /// the rows that follow.
    int count() const { return int(m_firstRows.size() * m_firstColumns.size()); }

    void paint(QPainter& painter, int page) const;
    /// The model's column whose heading lies at a point of a page, or -1.
    int headingAt(int page, QPointF point) const;

private:
    struct Column {
        int index;
        QString heading;
        Qt::Alignment alignment;
        int width = 0;
        bool wraps = false;
    };

    /// The room between the title and the page number.
    QRect body() const;
    bool isForm() const { return m_model.definition().style == GridDefinition::Form; }
    int rowCount() const;
    QString cell(int row, const Column& column) const;
    int heightOf(int row) const;

    void chooseColumns();
    void fitToPaper(bool mayTurn);
    void paginate();
    void paintRows(QPainter& painter, int page) const;
    /// The columns that a page shows.
    std::span<const Column> columnsOf(int page) const;

    const GridModel& m_model;
    QString m_title;
    QPageLayout m_paper;
    QFont m_font;
    QImage m_chart;
    /// The lines that follow the model's rows: a list's totals, or all the lines of a form.
    std::vector<QStringList> m_moreLines;
    std::vector<Column> m_columns;
    /// How much a list shrinks to fit the page's width, never so much that its text is smaller than 8 points.
    double m_scale = 1;
    std::vector<int> m_firstRows{0};
    /// Of each set of columns that fits the page's width.
    std::vector<size_t> m_firstColumns{0};
};

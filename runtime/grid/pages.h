#pragma once

#include "runtime/grid/model.h"

#include <QFont>
#include <QImage>
#include <QPageLayout>

#include <optional>
#include <span>

/// A grid laid out on paper. The preview and the printer paint the same pages. Lengths are 96ths of an inch.
/// It reads the model as it paints, so it must not outlive a change of the rows.
class Pages {
public:
    Pages(const GridModel& model, const QString& title);

    /// Why nothing can be printed on a paper, if so: its margins leave no room for the title, a heading and a row.
    static std::optional<QString> refusalOf(const QPageLayout& paper);

    /// That of the print setup; until the user has chosen one, turned if the grid is wide.
    const QPageLayout& paper() const { return m_paper; }
    QSize size() const;
    /// The pages of the first rows, with the columns that did not fit each on pages of their own, then the same for
    /// the rows that follow.
    int count() const { return int(m_pages.size()); }

    void paint(QPainter& painter, int page) const;
    /// The model's column whose heading lies at a point of a page, or -1.
    int headingAt(int page, QPointF point) const;

private:
    struct Column {
        int index;
        QString heading;
        Qt::Alignment alignment;
        int width = 0;
        /// Its texts break onto further lines where they are wider than the column.
        bool wraps = false;
    };
    /// The rows that a page holds: from `first` up to `end`. A row taller than a page goes on over the pages that
    /// follow, so the first may begin at a later line, and the last may stop before its own end.
    struct Share {
        int first = 0;
        int firstLine = 0;
        int end = 0;
        /// Where the last row stops; none if it ends on this page.
        std::optional<int> endLine;
    };

    /// Where a page is printed on: its set of columns, and which of that set's shares of the rows.
    struct Page {
        size_t set = 0;
        size_t share = 0;
    };

    /// The room between the title and the page number.
    QRect body() const;
    /// The title's lines, at the size that `m_titleFont` has, for the width of the paper as it is turned.
    void layOutTitle();
    bool isForm() const { return m_model.definition().style == GridDefinition::Form; }
    int rowCount() const;
    QString cell(int row, const Column& column) const;
    /// The lines of a cell, as the column's width breaks them.
    QStringList linesOf(int row, const Column& column) const;
    /// Of a row, in the columns of one set: those of another set do not make it taller here.
    int lineCount(size_t set, int row) const;
    /// Of so many lines of a row.
    int heightOf(int lines) const;

    void chooseColumns();
    void fitToPaper(bool mayTurn);
    void countLines();
    void paginate(size_t set);
    void paintRows(QPainter& painter, int page) const;
    /// The columns that a page shows.
    std::span<const Column> columnsOf(int page) const;
    std::span<const Column> columnsOfSet(size_t set) const;

    const GridModel& m_model;
    QString m_title;
    QFont m_titleFont;
    QStringList m_titleLines;
    /// Above the headings: the title's lines and the room around them.
    int m_titleHeight;
    QPageLayout m_paper;
    QFont m_font;
    int m_lineSpacing;
    int m_wideCharacter;
    QImage m_chart;
    /// The lines that follow the model's rows: a list's totals, or all the lines of a form.
    std::vector<QStringList> m_moreLines;
    std::vector<Column> m_columns;
    /// How much a list shrinks to fit the page's width, never so much that its text is smaller than 8 points.
    double m_scale = 1;
    /// For each set of columns, the lines of each row, where any of its columns breaks its texts; otherwise every
    /// row has one.
    std::vector<std::vector<int>> m_lineCounts;
    /// For each set of columns, the rows of each of its pages.
    std::vector<std::vector<Share>> m_shares;
    /// The first rows on the pages of each set of columns, then the rows that follow.
    std::vector<Page> m_pages;
    /// Of each set of columns that fits the page's width.
    std::vector<size_t> m_firstColumns{0};
};

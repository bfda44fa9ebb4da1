#pragma once

#include "runtime/grid/model.h"

#include <QChartView>

class QValueAxis;

/// What the bars, pies and lines of a grid have in common: the title, the figures drawn beside the shapes (Qt's own
/// labels would show an amount without its fen), the names listed beside or under them, and the value axis with
/// round numbers at its ticks. Without shapes it says that there are no rows.
class ChartView : public QChartView {
public:
    ChartView(const GridModel& model, const QString& title);

    /// The height in which everything in it can be read.
    virtual int preferredHeight() const { return fontMetrics().height() * 14; }

protected:
    struct Label {
        QString text;
        /// In the series' values. Without a series, x is a share of the plot's width.
        QPointF at;
        QAbstractSeries* series;
        /// Which way the text lies from its point.
        QPoint side;
        /// Where not 0: the widest the text may be, as a share of the plot's smaller side.
        double within = 0;
        /// A name that starts at the plot's left, and takes as many lines of its width as it needs.
        bool isName = false;
    };

    /// A name listed beside a pie, or across the chart above bars and under lines, with the colour of its shape.
    struct Key {
        QString name;
        QColor colour;
    };

    /// The round numbers of a value axis: from `from` to `to` in steps of `step`.
    struct Scale {
        double from;
        double to;
        double step;
        /// The widest of the numbers at its ticks.
        int widest;
    };

    /// Between words and between Chinese characters, never within a figure.
    static constexpr int keyWrapping = Qt::AlignLeft | Qt::TextWordWrap;

    static QColor colourOf(qsizetype index);
    /// A series that the definition names keeps its colour in every chart of the grid; the one series of values
    /// that it does not name has the first.
    static QColor colourOf(const GridModel& model, const QString& series);

    void drawForeground(QPainter* painter, const QRectF& rect) override;

    QString written(const Decimal& value) const { return value.grouped(m_value.places); }
    int longestName(const QStringList& names) const;
    int line() const { return fontMetrics().height(); }
    /// The room that the title takes above the plot.
    int titleHeight() const;

    void attach(QAbstractAxis* axis, Qt::Alignment edge);
    /// Round numbers from `least` to `greatest`, with room for the figures beyond the longest bar: `beyond` of its
    /// length. Lying `across` so many pixels, it has no more ticks than their numbers have room for.
    Scale scaleOf(double least, double greatest, bool lying, double beyond = 0.12, double across = 0) const;
    QValueAxis* attachValueAxis(const Scale& scale, Qt::Alignment edge);

    /// The names listed whole in a column so wide beside the plot.
    int keysWidth() const;
    /// Beside the plot, or in all the rows across the chart.
    int keysHeight() const;
    int keyHeight(const QString& name, int width) const;
    /// The place of each key in rows across the chart, from the top of the first row: as many as fit side by side
    /// stand in one row, which is centred, and a name wider than the chart takes more lines of its own.
    std::vector<QRectF> keysInRows() const;

    const GridColumn& m_value;
    QString m_title;
    /// Where Qt's layout does not place the title, as above a plot placed by the chart itself.
    bool m_drawsTitle = false;
    QString m_valueTitle;
    std::vector<Label> m_labels;
    std::vector<Key> m_keys;
    /// In rows across the chart, from so far down, rather than in a column beside the plot.
    bool m_keysAcross = false;
    double m_keysTop = 0;
    bool m_scrolls = false;
};

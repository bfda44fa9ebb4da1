#pragma once

#include "runtime/grid/chart_data.h"
#include "runtime/grid/chart_view.h"

#include <QHash>

/// The ring of one series, its total in the hole. Beside it its groups are listed, in the order of their shares,
/// each with its share: as many as that room can show; the groups that it cannot, and slices too thin to see,
/// are one slice, "其他 (N项)".
class PieChart : public ChartView {
public:
    /// `colours` numbers the groups, so that one group has one colour in every pie of a window.
    PieChart(const GridModel& model, const QString& title, const ChartData& data, qsizetype which,
             const QHash<QString, int>& colours, bool scrolls);

    /// Room for the names of its groups beside it, for a list that scrolls, but no more than a screen's.
    int preferredHeight() const override;

    /// Numbers the groups of every series: the largest of each series first, then the second largest of each ...; a
    /// group that a pie of the grid has shown before keeps its number.
    static QHash<QString, int> coloursOf(const GridModel& model, const ChartData& data);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Share {
        QString name;
        Decimal value;
    };

    /// The positive values of one series, the largest first.
    static std::vector<Share> sharesOf(const ChartData& data, qsizetype which);
    QString shareOf(const Decimal& value) const;
    /// How many of the largest groups the room beside the pie can name.
    qsizetype namedAt(QSize size) const;
    void redraw();
    /// The pie stands in the middle, under the title, where there is room for that; its names stand beside it.
    void placeKeys();
    /// A narrow pie, as at a large scale, shrinks so that the shares beside its ring are not cut short.
    void fitPie();

    QString m_name;
    std::vector<Share> m_shares;
    Decimal m_total;
    QHash<QString, int> m_colours;
    QMargins m_margins;
};

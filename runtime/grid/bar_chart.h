#pragma once

#include "runtime/grid/chart_data.h"
#include "runtime/grid/chart_view.h"

#include <QHash>

class ChartStack;

/// Bars of each category, one for each series. Few bars with short names stand side by side; more, or long names,
/// lie one under the other, each named whole beside its bars or, where the names would leave the bars too little
/// room, above them. On a screen (`scrolls`) many bars scroll; elsewhere the bars that fit are drawn and the rest
/// are one.
class BarChart : public ChartView {
public:
    BarChart(const GridModel& model, const QString& title, ChartData bars, bool scrolls, const QString& axisTitle);

    /// Lines its plot up with the other charts of the stack, whose names it shows in the same way.
    void joinStack(const ChartStack* stack, const QStringList& allNames);

    /// The room left of the plot that its names and its axis need at so much width. It depends on nothing else.
    int startNeeded(int width) const;
    int preferredHeight() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Draws it anew for so much room.
    void redraw(QSize size);
    void drawBars(ChartData data, const QRectF& plot);
    /// Half of the widest number at the end of the axis, left (-1) or right (1), which stands out beyond the plot.
    int overhang(int side) const;
    /// 0 where the names stand beside the bars.
    int nameLinesAt(int width) const;
    /// Each lying category is as high as its name, and as its figures one under the other.
    int pitch() const;
    /// What the names of the series take, with the room that keeps them clear of the axis.
    int keysRoom() const;
    /// In which so many lying categories can each be read.
    int heightFor(qsizetype categories) const;

    ChartData m_bars;
    QHash<QString, QColor> m_colours;
    bool m_lying = false;
    /// Every category of the stack, and the one that folds the rest.
    QStringList m_names;
    const ChartStack* m_stack = nullptr;
    int m_nameLines = 0;
};

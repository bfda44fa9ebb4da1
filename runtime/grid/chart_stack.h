#pragma once

#include <QPointer>

#include <vector>

class BarChart;

/// Bar charts one under the other, which start their plots at one place: as far right as the one that needs the
/// most room for its names and numbers. That place follows from the width alone, so that drawing the charts there
/// can never move it again.
class ChartStack {
public:
    void add(BarChart* chart) { m_charts.emplace_back(chart); }
    /// Where each plot starts, at so much width.
    int start(int width) const;

private:
    std::vector<QPointer<BarChart>> m_charts;
};

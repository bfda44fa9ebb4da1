#include "runtime/grid/chart_stack.h"

#include "runtime/grid/bar_chart.h"

int ChartStack::start(int width) const
{
    int start = 0;
    for (const BarChart* chart : m_charts)
        if (chart)
            start = std::max(start, chart->startNeeded(width));
    return start;
}

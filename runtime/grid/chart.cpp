#include "runtime/grid/chart.h"

#include "runtime/grid/bar_chart.h"
#include "runtime/grid/chart_stack.h"
#include "runtime/grid/line_chart.h"
#include "runtime/grid/pie_chart.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {

/// The frame of charts one under the other, which holds what lines them up.
class Charts : public QFrame {
public:
    ChartStack stack;
};

} // namespace

QWidget* makeChart(const GridModel& model, const QString& title, bool scrolls)
{
    const GridDefinition& definition = model.definition();
    auto* frame = new Charts;
    std::vector<ChartView*> charts;
    if (definition.style == GridDefinition::Pie && model.rowCount() > 0) {
        // Each pie has a chart of its own, one under the other, with the names of its slices beside it.
        const ChartData data = ChartData::of(model);
        const QHash<QString, int> colours = PieChart::coloursOf(model, data);
        for (qsizetype series = 0; series < std::ssize(data.series); ++series)
            charts.push_back(new PieChart(model, series == 0 ? title : QString(), data, series, colours, scrolls));
    } else if (model.rowCount() > 0 && definition.style == GridDefinition::Lines) {
        charts.push_back(new LineChart(model, title, scrolls));
    } else if (definition.style != GridDefinition::Bars || model.rowCount() == 0) {
        charts.push_back(new ChartView(model, title));
    } else if (ChartData data = ChartData::of(model); definition.chart.seriesApart && data.series.size() > 1) {
        const QString heading = model.heading(definition.indexOf(definition.chart.value));
        for (ChartData& part : data.apart()) {
            const QString axisTitle = heading + " (" + part.series.front().name + ")";
            auto* chart = new BarChart(model, charts.empty() ? title : QString(), std::move(part), scrolls, axisTitle);
            chart->joinStack(&frame->stack, data.categories);
            frame->stack.add(chart);
            charts.push_back(chart);
        }
    } else {
        charts.push_back(new BarChart(model, title, std::move(data), scrolls,
                                      model.heading(definition.indexOf(definition.chart.value))));
    }

    if (charts.size() == 1 && !scrolls) {
        delete frame;
        return charts.front();
    }
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (ChartView* chart : charts)
        // Each gets the share of the height that it needs.
        column->addWidget(chart, chart->preferredHeight());
    if (!scrolls)
        return frame;
    auto* scrolling = new QScrollArea;
    scrolling->setWidgetResizable(true);
    scrolling->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrolling->setWidget(frame);
    return scrolling;
}

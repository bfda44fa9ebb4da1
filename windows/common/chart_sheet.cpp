#include "windows/common/chart_sheet.h"

namespace {

QString pictureOf(GridDefinition::Style style)
{
    if (style == GridDefinition::List)
        return "view-list-details";
    return style == GridDefinition::Pie ? "office-chart-pie" : "office-chart-bar";
}

} // namespace

GridDefinition summaryByCurrency(GridDefinition summary, const GridColumn& category, const QString& currencyHeading)
{
    summary.chart = {
        .category = category.name, .value = summary.columns.front().name, .series = "bi", .seriesApart = true};
    summary.columns.insert(summary.columns.begin(),
                           {GridColumn(category).trimmed(), columns::text("bi", currencyHeading).trimmed().wide(10)});
    // By the trimmed keys, which the names of the table's columns would not be.
    summary.groupBy = "1, 2";
    // The rows of each currency stand together, as their totals and their charts do.
    summary.orderBy = "bi collate currency, " + category.name + " collate pinyin";
    summary.totalsBy = "bi";
    summary.currency = "bi";
    return summary;
}

ChartSheet::ChartSheet(const Description& description)
    : GridWindow(Sheet, description.title, "Query5!", *description.summaries.front()),
      m_summaries(description.summaries)
{
    auto* plb_1 = add<ListBox>("plb_1");
    layOut(Row{plb_1, growing(dw_1)});

    std::vector<ListBox::Entry> entries;
    for (const GridDefinition* summary : m_summaries)
        entries.push_back({.text = summary->title, .picture = pictureOf(summary->style)});
    plb_1->setEntries(entries);

    tooltip.addtool(plb_1, "单击这里选择一个统计图");
    tooltip.addtool(dw_1, "这里显示的统计图是动态生成的");
    setPopup(description.popup);
    on(plb_1, &ListBox::chosen, [this](int index, int) { showSummary(index); });
}

void ChartSheet::opened(const Arguments&)
{
    showSummary(0);
}

void ChartSheet::showSummary(int index)
{
    dw_1->setDefinition(*m_summaries.at(index));
    retrieve();
}

#include "windows/common/record_sheet.h"

#include "controls/buttons.h"
#include "controls/inputs.h"
#include "runtime/shell/menu.h"
#include "runtime/values/text.h"

RecordSheet::RecordSheet(const Description& description)
    : GridWindow(Sheet, description.title, description.icon, *description.grid), m_description(description)
{
    setMenu(description.menu);
    addQueryField();
    auto* cb_1 = add<uo_commandbutton>("cb_1", "查询(&S)");
    auto* cb_2 = add<uo_cb_exit>("cb_2");
    if (!description.side.allEntry.isEmpty()) {
        m_sideList = add<ListBox>(description.side.name);
        m_side.layout->addWidget(m_sideList);
        tooltip.addtool(m_sideList, description.side.tip);
        on(m_sideList, &ListBox::chosen, [this](int, int before) { showGroup(before); });
    }

    layOut(Row{
        m_side,
        growing(Column{
            dw_1,
            Row{m_besideQuery, stretch, label("st_1", description.query.label), queryField(), cb_1, cb_2},
        }),
    });

    tooltip.addtool(dw_1, description.gridTip);
    tooltip.addtool(queryField(), description.query.tip);
    dw_1->setHint("请在左侧选择一项，或者在下方输入查询条件");
    onClick(cb_1, [this] { runQuery(); });
    if (description.hasPopup)
        on(dw_1, &Grid::popupRequested, [this] { menu()->popUp("m_data"); });
}

void RecordSheet::addQueryField()
{
    constexpr int columns = 24;
    const Query& query = m_description.query;
    if (query.field == Query::Line) {
        sle_1 = add<uo_sle>("sle_1");
        sle_1->setColumns(columns);
        sle_1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        sle_1->setText(query.initialText);
    } else {
        ddlb_1 = query.field == Query::List ? add<uo_ddlb>("ddlb_1") : add<DropDown>("ddlb_1", DropDown::Typed);
        ddlb_1->setColumns(columns);
        ddlb_1->setText(query.initialText);
    }
}

QWidget* RecordSheet::queryField() const
{
    return sle_1 ? static_cast<QWidget*>(sle_1) : ddlb_1;
}

void RecordSheet::addAboveSideList(QWidget* control)
{
    static_cast<QBoxLayout*>(m_side.layout)->insertWidget(0, control);
    followReadingOrder();
}

void RecordSheet::addToQueryRow(QWidget* control)
{
    m_besideQuery.layout->addWidget(control);
}

void RecordSheet::opened(const Arguments&)
{
    fillLists();
    if (m_description.listsAllOnOpening)
        dw_1->retrieve({""});
    queryField()->setFocus();
}

void RecordSheet::fillLists()
{
    if (!m_sideList)
        return;
    const QStringList groups = sqlca.distinct(m_description.grid->table, m_description.side.column);
    m_sideList->setEntries(sideEntries(groups));
    if (ddlb_1)
        ddlb_1->setEntries(groups);
}

std::vector<ListBox::Entry> RecordSheet::sideEntries(const QStringList& groups) const
{
    std::vector<ListBox::Entry> entries;
    for (const QString& group : gbk::sorted(groups))
        entries.push_back(groupEntry(group));
    entries.push_back({m_description.side.allEntry});
    return entries;
}

void RecordSheet::runQuery()
{
    if (!settleChanges())
        return;
    search(sle_1 ? sle_1->trimmedText() : ddlb_1->trimmedText());
    queryField()->setFocus();
    if (sle_1 && m_description.query.emptiedAfterUse)
        sle_1->clear();
}

void RecordSheet::showGroup(int before)
{
    if (!settleChanges())
        return m_sideList->select(before);
    const QString group = m_sideList->selected().value().value;
    dw_1->retrieve({trimBlanks(group) == m_description.side.allEntry ? QString() : group});
    queryField()->setFocus();
}

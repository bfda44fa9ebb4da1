#include "controls/inputs.h"
#include "functions/settings.h"
#include "windows/common/record_sheet.h"
#include "windows/postal/grids.h"
#include "windows/postal/places.h"

namespace {

constexpr Setting lastClassification{"last", "wpcodeqf"};

const RecordSheet::Description places{
    .title = "邮编/区号/地名查询",
    .icon = "mark-location",
    .menu = "m_pcode",
    .grid = &d_pcode,
    .gridTip = "点击工具栏上的增加记录按钮输入新的邮编/区号/地名",
    .side = {.allEntry = "所有地区", .column = "l1name", .tip = "单击这里选择一个地名", .name = "lb_1"},
    .query = {.field = RecordSheet::Query::Line,
              .label = "查询条件：",
              .tip = "可根据输入的地名/国名、邮政编码、电话区号或备注等进行模糊查询",
              .emptiedAfterUse = true},
};

/// The headings of the region and of the place.
std::pair<QString, QString> headingsOf(const QString& classification)
{
    if (classification == "国际")
        return {"洲名", "国名"};
    if (classification == "国内")
        return {"省级地名", "市县地名"};
    return {"地区名称", "地名"};
}

/// Postcodes, area codes and places. The classification narrows the list of regions, but never a query.
class w_pcode : public RecordSheet {
public:
    w_pcode() : RecordSheet(places)
    {
        addAboveSideList(m_classifications);
        m_classifications->setPlaceholderText("选择分类");
        tooltip.addtool(m_classifications, "选择按国内或国际分类显示");
        on(m_classifications, &DropDown::chosen, [this] { chooseClassification(); });
        on(m_sideList, &ListBox::chosen, [this] { showHeadings(); });
    }

private:
    void fillLists() override
    {
        postal::addClassificationColumn(sqlca);
        m_classifications->setEntries(sqlca.distinct("pcode", "qf"));
        m_classifications->setText(lastClassification.text());
        if (m_classifications->text().isEmpty())
            RecordSheet::fillLists();
        else
            chooseClassification();
    }

    void closed() override { lastClassification.write(m_classifications->trimmedText()); }

    void chooseClassification()
    {
        if (!settleChanges())
            return m_classifications->setText(m_shownClassification);
        m_shownClassification = m_classifications->text();
        dw_1->clear();
        m_sideList->setEntries(sideEntries(postal::regionsOf(sqlca, m_classifications->trimmedText())));
        showHeadings();
        sle_1->setFocus();
    }

    void showHeadings()
    {
        const std::optional<ListBox::Entry> chosen = m_sideList->selected();
        const bool listsAll = chosen && chosen->text == places.side.allEntry;
        const auto [region, place] = headingsOf(listsAll ? QString() : m_classifications->trimmedText());
        dw_1->setHeading("l1name", region);
        dw_1->setHeading("l2name", place);
    }

    uo_ddlb* m_classifications = add<uo_ddlb>("ddlb_1", DropDown::PickedOnly);
    QString m_shownClassification;
};

const WindowClass<w_pcode> windowClass("w_pcode");

} // namespace

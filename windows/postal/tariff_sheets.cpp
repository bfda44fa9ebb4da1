// The sheets in which the letter-post and the EMS tariff are kept.

#include "runtime/shell/fields.h"
#include "windows/common/table_sheet.h"
#include "windows/postal/grids.h"
#include "windows/postal/tariff.h"

namespace {

/// Its commands are all in the popup. New rows come only from a data pack.
class w_postpage : public GridWindow {
public:
    w_postpage() : GridWindow(Sheet, "邮资表", "mail-message", d_postage)
    {
        layOut(Row{plb_1, growing(dw_1)});
        plb_1->setIconSize({16, 16});
        plb_1->setEntries({
            regionEntry(postal::mainland),
            regionEntry(postal::hongKongMacaoTaiwan),
            regionEntry(postal::abroad),
            {.text = "所有地区", .picture = "globe"},
        });
        setPopup("m_postage");
        on(plb_1, &ListBox::chosen, [this](int, int before) { showRegion(before); });
    }

private:
    static ListBox::Entry regionEntry(const QString& region) { return {region, region, "mark-location"}; }

    void opened(const Arguments&) override
    {
        dw_1->retrieve({""});
        // With the focus, the list's first region would look chosen while all are shown.
        dw_1->setFocus();
    }

    void showRegion(int before)
    {
        if (settleChanges())
            dw_1->retrieve({plb_1->selected().value().value});
        else
            plb_1->select(before);
    }

    ListBox* plb_1 = add<ListBox>("plb_1"); // region
};

const TableSheet::Description emsTariff{
    .title = "国际及港澳EMS资费表",
    .icon = "mail-send",
    .grid = &d_emspg,
    .popup = "m_emspg",
    .deleteQuestion = {Answer::No, "确实要删除被选中的数据吗?\n\n"
                                   "警告：删除数据将会影响到计算资费的正确性!建议不要删除。\n确实要删除吗?"},
    .offersToSaveDeletions = true,
    .printTitle = "打印资费表",
    .printQuestion = "确实要打印国际及港澳特快专递资费表吗?",
};

const WindowClass<w_postpage> letterPostClass("w_postpage");
const WindowClass<TableSheet> emsClass("w_emspg", emsTariff);

} // namespace

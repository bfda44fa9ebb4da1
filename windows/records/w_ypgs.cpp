#include "controls/buttons.h"
#include "controls/inputs.h"
#include "functions/setup.h"
#include "windows/common/grid_window.h"
#include "windows/records/grids.h"

namespace {

/// The stamp companies.
class w_ypgs : public GridWindow {
public:
    w_ypgs() : GridWindow(Sheet, "邮票公司资料管理", "view-bank", d_ypgs)
    {
        layOut(Column{dw_1, Row{label("st_1", "省市:"), ddlb_1, stretch, cb_3, cb_4, cb_5, cb_1, cb_2}});
        setPopup("m_ypgs");

        on(ddlb_1, &DropDown::chosen, [this] { chooseRegion(); });
        onClick(cb_3, [this] { dw_1->addRow(); });
        onClick(cb_4, [this] { save(); });
        onClick(cb_5, [this] { deleteRows(); });
        onClick(cb_1, [this] { refresh(); });
    }

private:
    void opened(const Arguments&) override
    {
        f_ypgs();
        if (!dw_1->retrieve({""})) {
            close();
            return;
        }
        ddlb_1->setEntries(sqlca.distinct("ypgs", "ss"));
        ddlb_1->setFocus();
    }

    void chooseRegion()
    {
        if (settleChanges())
            refresh();
        else
            ddlb_1->setText({});
    }

    /// Asks nothing: this is how pending changes are undone.
    void refresh()
    {
        dw_1->retrieve({ddlb_1->trimmedText()});
        ddlb_1->setText({});
        ddlb_1->setFocus();
    }

    uo_ddlb* ddlb_1 = add<uo_ddlb>("ddlb_1"); // region
    uo_commandbutton* cb_3 = add<uo_commandbutton>("cb_3", "增加(&A)");
    uo_commandbutton* cb_4 = add<uo_commandbutton>("cb_4", "保存(&S)");
    uo_commandbutton* cb_5 = add<uo_commandbutton>("cb_5", "删除(&D)");
    uo_commandbutton* cb_1 = add<uo_commandbutton>("cb_1", "刷新(&R)");
    uo_cb_exit* cb_2 = add<uo_cb_exit>("cb_2");
};

const WindowClass<w_ypgs> windowClass("w_ypgs");

} // namespace

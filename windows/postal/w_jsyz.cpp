#include "controls/inputs.h"
#include "functions/windows.h"
#include "runtime/shell/window.h"

namespace {

/// A blank postage form. It computes nothing, and no menu item opens it.
class w_jsyz : public Window {
public:
    w_jsyz() : Window(Modal, "计算邮资")
    {
        auto* ddlb_1 = add<uo_ddlb>("ddlb_1");
        ddlb_1->setColumns(24);
        layOut(Form{
            {label("st_3", "*寄达地点:"), ddlb_1},
            {label("st_1", "*种类:"), add<uo_ddlb>("ddlb_2")},
            {label("st_4", "*本外埠:"), add<uo_ddlb>("ddlb_3")},
            {label("st_2", "*重量(克):"), add<uo_sle>("sle_1")},
            {label("st_5", "邮资"), add<uo_sle>("sle_2")},
        });
    }

private:
    void opened(const Arguments&) override { f_centerwin(this); }
};

const WindowClass<w_jsyz> windowClass("w_jsyz");

} // namespace

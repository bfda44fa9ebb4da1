#include "controls/buttons.h"
#include "functions/settings.h"
#include "runtime/shell/frame.h"
#include "windows/common/grid_window.h"
#include "windows/records/grids.h"

namespace {

/// The list of all memos.
class w_bwlmx : public GridWindow {
public:
    w_bwlmx() : GridWindow(Sheet, "备忘录明细", "Application5!", d_bwlmx)
    {
        layOut(Column{dw_1, Buttons{cb_3, cb_5, cb_4, cb_1, cb_2}});
        tooltip.addtool(dw_1, "点击下面的增加按钮输入新的备忘录");

        onClick(cb_3, [this] { addMemo(); });
        onClick(cb_5, [this] { deleteRows(); });
        onClick(cb_4, [this] { save(); });
        onClick(cb_1, [this] { dw_1->retrieve(); });
    }

private:
    void opened(const Arguments&) override { dw_1->retrieve(); }

    void addMemo()
    {
        // The dialog has this list read anew.
        if (settleChanges())
            openWindow("w_bwladd");
    }

    /// Saving is also how the user asks to be reminded again.
    void save() override
    {
        GridWindow::save();
        Frame::instance()->setTimer(settings::reminderSeconds.readFor(windowTitle()).value_or("0").toInt());
    }

    uo_commandbutton* cb_3 = add<uo_commandbutton>("cb_3", "增加(&A)...");
    uo_commandbutton* cb_5 = add<uo_commandbutton>("cb_5", "删除(&D)");
    uo_commandbutton* cb_4 = add<uo_commandbutton>("cb_4", "保存(&S)");
    uo_commandbutton* cb_1 = add<uo_commandbutton>("cb_1", "刷新(&R)");
    uo_cb_exit* cb_2 = add<uo_cb_exit>("cb_2");
};

const WindowClass<w_bwlmx> windowClass("w_bwlmx");

} // namespace

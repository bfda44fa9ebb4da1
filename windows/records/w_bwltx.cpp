#include "controls/buttons.h"
#include "runtime/shell/frame.h"
#include "runtime/values/clock.h"
#include "windows/common/grid_window.h"
#include "windows/records/grids.h"

namespace {

/// The reminder of the memos that are due. After it the frame's timer rests until the memo list is saved.
class w_bwltx : public GridWindow {
public:
    w_bwltx() : GridWindow(Modal, "备忘录提醒", "Information!", d_bwltx)
    {
        layOut(Column{dw_1, Buttons{cb_1, cb_2}});
        resize(1060, 360);
        onClick(cb_1, [this] {
            close();
            openWindow("w_bwlmx");
        });
    }

private:
    void opened(const Arguments&) override
    {
        dw_1->retrieve({Clock::now().date().toString(Qt::ISODate)});
        Frame::instance()->setTimer(0);
    }

    void closed() override { Frame::instance()->setTimer(0); }

    uo_commandbutton* cb_1 = add<uo_commandbutton>("cb_1", "备忘录(&L)...");
    uo_cb_exit* cb_2 = add<uo_cb_exit>("cb_2");
};

const WindowClass<w_bwltx> windowClass("w_bwltx");

} // namespace

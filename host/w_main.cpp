#include "functions/globals.h"
#include "runtime/shell/frame.h"

namespace {

class w_main : public Frame {
public:
    w_main() : Frame(gs_appname, "m_main", "m_window") { resize(1280, 720); }
};

const WindowClass<w_main> windowClass("w_main");

} // namespace

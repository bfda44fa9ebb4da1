#include "runtime/shell/look.h"

#include <QApplication>
#include <QTemporaryFile>
#include <gmock/gmock.h>

namespace {

/// The screens that the tests see: the offscreen platform's usual one first, then 1366 by 768, the room that the
/// same screen leaves at twice the scale, and a screen of twice its pixels.
constexpr char screens[] = R"({"screens": [
    {"name": "usual", "x": 0, "y": 0, "width": 800, "height": 600},
    {"name": "1366x768", "x": 800, "y": 0, "width": 1366, "height": 768},
    {"name": "683x384", "x": 2166, "y": 0, "width": 683, "height": 384},
    {"name": "2732x1536", "x": 2849, "y": 0, "width": 2732, "height": 1536}]})";

} // namespace

int main(int argc, char* argv[])
{
    testing::InitGoogleMock(&argc, argv);
    QTemporaryFile screenList;
    if (!screenList.open() || screenList.write(screens) < 0 || !screenList.flush())
        return 1;
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screenList.fileName().toLocal8Bit());
    qputenv("QT_QPA_PLATFORMTHEME", "");
    qputenv("LC_ALL", "C.UTF-8");
    // No test is to reach a real printer.
    qputenv("CUPS_SERVER", "/nonexistent/cups.sock");

    // The offscreen platform remarks on everything that a window manager would have done.
    static const QtMessageHandler usual =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (!text.startsWith("This plugin does not support"))
                usual(type, context, text);
        });

    QApplication application(argc, argv);
    applyLook();
    return RUN_ALL_TESTS();
}

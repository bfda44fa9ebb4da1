#include "runtime/shell/look.h"

#include <QApplication>
#include <gmock/gmock.h>

int main(int argc, char* argv[])
{
    testing::InitGoogleMock(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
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

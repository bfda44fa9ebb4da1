#include "host/program.h"
#include "runtime/shell/look.h"

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    application.setApplicationName("Velmora");
    application.setDesktopFileName("velmora");
    applyLook();

    const QString usualFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/velmora";
    Program program(application.arguments().value(1, usualFolder));
    return program.start() ? application.exec() : 1;
}

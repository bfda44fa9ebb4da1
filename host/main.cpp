#include "host/program.h"
#include "runtime/shell/look.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>

int main(int argc, char* argv[])
{
    // Qt would take its own options out of the arguments, and with them a folder named like one of them: it is
    // given none of ours.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    int nameOnly = 1;
    QApplication application(nameOnly, argv);
    application.setApplicationName("Velmora");
    application.setDesktopFileName("velmora");
    applyLook();

    const QString usualFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/velmora";
    const Start start = startFrom(arguments, usualFolder);
    if (start.refusal) {
        sayRefusal(*start.refusal);
        return 2;
    }
    Program program(start.folder);
    return program.start() ? application.exec() : 1;
}

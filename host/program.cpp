#include "host/program.h"

#include "functions/globals.h"
#include "functions/settings.h"
#include "functions/setup.h"
#include "host/schema.h"
#include "runtime/shell/window.h"
#include "runtime/storage/database.h"
#include "runtime/storage/files.h"

#include <QCryptographicHash>
#include <QDir>

Program::Program(const QString& folder)
{
    setProgramFolder(folder);
}

Program::~Program()
{
    delete findWindow("w_main");
    sqlca.close();
}

bool Program::start()
{
    const QString source =
        "Velmora-" + QCryptographicHash::hash(programFolder().toUtf8(), QCryptographicHash::Sha1).toHex();
    if (!QDir().mkpath(programFolder()) || !f_use14() || f_regodbc(source, "kavotest.mdb") != 0
        || !sqlca.connect(source, Database::Access::Create))
        return false;
    if (!sqlca.hasTable("errcode") && !createTables(sqlca))
        return false;
    gs_username = "管理员";
    gi_qx = 0;
    gs_picdir = inProgramFolder(settings::pictureFolder.text()) + '/';
    gs_picformat = settings::pictureFormat.text();
    gs_url1 = settings::homePage.text();
    gs_email = settings::contactAddress.text();
    return openWindow("w_main") != nullptr;
}

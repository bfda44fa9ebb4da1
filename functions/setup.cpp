#include "functions/setup.h"

#include "functions/settings.h"
#include "runtime/storage/database.h"
#include "runtime/storage/files.h"
#include "runtime/storage/registry.h"
#include "runtime/values/text.h"

namespace {

bool fillIfBlank(const Setting& setting, const QString& value)
{
    return !trimBlanks(setting.text()).isEmpty() || setting.write(value);
}

bool createIfMissing(const QString& table, const QString& columns)
{
    const QString earlierError = sqlca.error();
    const Found found = sqlca.hasTable(table);
    const bool exists =
        found == Found::Yes || (found == Found::No && sqlca.execute("create table " + table + " (" + columns + ")"));
    sqlca.setError(earlierError);
    return exists;
}

} // namespace

int f_regodbc(const QString& ls_odbcname, const QString& ls_dbfile)
{
    const QString source = dataSourcesKey + ls_odbcname;
    const QString engine = source + R"(\Engines\Jet)";
    const bool written = registry::write({
        {dataSourcesKey + "ODBC Data Sources", ls_odbcname, "Microsoft Access Driver (*.mdb)"},
        {source, "Driver", "odbcjt32.dll"},
        {source, "DBQ", inProgramFolder(ls_dbfile)},
        {source, "DriverId", 25u},
        {source, "FIL", "MS Access;"},
        {source, "SafeTransactions", 0u},
        {source, "UID", ""},
        {source + R"(\Engines)", "", ""},
        {engine, "ImplicitCommitSync", ""},
        {engine, "MaxBufferSize", 2048u},
        {engine, "PageTimeout", 5u},
        {engine, "Threads", 3u},
        {engine, "UserCommitSync", "Yes"},
    });
    return written ? 0 : -1;
}

bool f_use14()
{
    const bool hasBackup = fillIfBlank(settings::backupFile, inProgramFolder("kavotest_mdb.bak"));
    return fillIfBlank(settings::programFolder, programFolder()) && hasBackup;
}

bool f_scphtr()
{
    return createIfMissing("scphtr", R"(id integer primary key, cpzl varchar(20), cptype varchar(20),
        sjdate varchar(8), sjtime varchar(8), bh varchar(20), scname varchar(100), sj currency)");
}

bool f_scpsale()
{
    return createIfMissing("scpsale", R"(id integer primary key, cpzl varchar(20), cptype varchar(20), bh varchar(20),
        jydate varchar(8), jytime varchar(8), cjj currency, yf currency, zf currency, saletype varchar(10),
        name varchar(40), email1 varchar(40), postcode varchar(7), adds varchar(60), tel1 varchar(10), qh varchar(7),
        tax currency, memotxt varchar(80), scname varchar(100), num integer)");
}

bool f_ypgs()
{
    return createIfMissing("ypgs", R"(Id integer primary key, ss char(20), ypgs char(255), postcode char(8),
        addr char(255), tel char(20))");
}

#include "host/session.h"

#include "functions/globals.h"
#include "functions/settings.h"
#include "functions/setup.h"
#include "functions/windows.h"
#include "host/data_folder.h"
#include "host/database_file.h"
#include "host/schema.h"
#include "runtime/shell/boxes.h"
#include "runtime/shell/frame.h"
#include "runtime/storage/database.h"
#include "runtime/storage/files.h"
#include "runtime/values/text.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace session {
namespace {

Values changesWhenConnected;
/// Whether an earlier connection of this run changed the database, whose counts end with it.
bool changedBeforeReconnecting = false;

/// The database's count of changes when it was last backed up, so that a backup that failed or was broken off, or
/// changes that a crash left in no backup, are owed.
const Setting backedUpChanges{"main", "bakchanges"};

/// Their buttons and checks follow the rights with which they were opened.
const QStringList windowsOfAdministrators{"w_fzn", "w_lockamt", "w_tel", "w_add_user", "w_restone"};

/// Counts this connection's changes, and those of any other.
Values changesSoFar()
{
    const auto counts = sqlca.select("select total_changes(), data_version from pragma_data_version").single();
    return counts ? counts->values() : Values();
}

void setUser(const QString& name, users::Rights rights)
{
    gs_username = name;
    gi_qx = rights;
    name.isEmpty() ? f_setmenufalse() : f_setmenutrue();
    Frame::instance()->control<QLabel>("st_user")->setText(name.isEmpty() ? "未登录" : "用户: " + name);
    restartReminders();
}

} // namespace

bool connect()
{
    // Named after the folder, so that two folders never share a data source.
    const QString source =
        "Velmora-" + QCryptographicHash::hash(programFolder().toUtf8(), QCryptographicHash::Sha1).toHex();
    // A registry that cannot be written is no reason to keep the user from the data.
    const bool connected = f_regodbc(source, database_file::name) == 0
                               ? sqlca.connect(source, Database::Access::Create)
                               : sqlca.open(database_file::path(), Database::Access::Create);
    if (!connected)
        return false;
    const Found users = sqlca.hasTable("users");
    if (users == Found::Unknown || (users == Found::No && !createTables(sqlca)))
        return false;
    data_folder::settleMark(sqlca);
    changesWhenConnected = changesSoFar();
    return true;
}

void disconnect()
{
    if (sqlca.isOpen())
        changedBeforeReconnecting = changedBeforeReconnecting || changesSoFar() != changesWhenConnected;
    sqlca.close();
}

void end()
{
    sqlca.close();
    changedBeforeReconnecting = false;
}

void begin()
{
    if (const std::optional<users::User> user = users::soleUserWithoutPassword(sqlca))
        return logIn(*user);
    setUser({}, users::Ordinary);
    openWindow("w_login");
}

void logIn(const users::User& user)
{
    setUser(user.name, user.rights);
}

void applyOptions()
{
    gs_picdir = data_folder::pictureFolder() + '/';
    QDir().mkdir(gs_picdir);
    // A value that 选项 would refuse is said, and leaves no picture to be looked for and no page or mailbox to open.
    gs_picformat = settings::pictureFormat.readFor(gs_appname).value_or(QString());
    gs_url1 = settings::homePage.readFor(gs_appname).value_or(QString());
    gs_email = settings::contactAddress.readFor(gs_appname).value_or(QString());
}

void restartReminders()
{
    Frame::instance()->setTimer(
        gs_username.isEmpty() ? 0 : settings::reminderSeconds.readFor(gs_appname).value_or("0").toInt());
}

void backUpChanges()
{
    const QString backedUp = backedUpChanges.text();
    const QString changes = database_file::changeCount(database_file::path());
    // A folder with no backup noted owes one: its data may be in no backup at all.
    if (!sqlca.isOpen()
        || (changesSoFar() == changesWhenConnected && !changedBeforeReconnecting && !changes.isEmpty()
            && backedUp == changes))
        return;
    // Where the database is gone from its name, neither it nor its settings tell what is owed: the start where it is
    // now sees that.
    if (changes.isEmpty()) {
        showMessage("备份数据",
                    "数据库文件无法读取，没有写入备份:\n" + database_file::path()
                        + "\n\n它或者它所在的文件夹可能被移走或删除了。在它现在的位置启动 " + gs_appname
                        + " 后，退出时会补上这次的备份。",
                    Icon::Exclamation);
        return;
    }
    const auto backUp = []() -> database_file::Outcome {
        const BusyPointer busy;
        if (!data_folder::setAsideOwedBackups())
            return {"无法将新数据库建立以前的备份改名保留，没有写入新的备份。"};
        return database_file::backUp(sqlca, data_folder::backupFile());
    };
    const database_file::Outcome done = backUp();
    // Any text but a count, so that the backup is owed also where none was written before. Where that cannot be
    // written either, only a count written earlier still tells the next leaving.
    const bool remembered = backedUpChanges.write(done ? changes : "owed") || !backedUp.isEmpty();
    if (done) {
        changedBeforeReconnecting = false;
        return;
    }
    // Where the cause is no fault of the place, the place is not to be changed.
    const bool ofThePlace = *done.failure != database_file::outOfRoom && *done.failure != database_file::inUse;
    showMessage("备份数据",
                "备份失败，无法写入:\n" + data_folder::backupFile() + "\n\n" + *done.failure
                    + (ofThePlace ? "\n请在“选项”中检查备份文件的位置。" : "")
                    + (remembered
                           ? "\n\n数据本身已经保存，下次退出时会再次备份。"
                           : "\n\n数据本身已经保存，但没能记下这次备份失败：问题解决后，请改动数据再退出，以便备份。"),
                Icon::Exclamation);
}

void takeAsBackedUp()
{
    changedBeforeReconnecting = false;
    std::ignore = backedUpChanges.write(database_file::changeCount(database_file::path()));
}

bool requireAdministrator(const QString& title)
{
    if (gi_qx != users::Administrator)
        showMessage(title, "只有管理员才能进行这项操作。", Icon::Exclamation);
    return gi_qx == users::Administrator;
}

bool closeAdministratorWindows()
{
    for (const QString& name : windowsOfAdministrators)
        if (Window* window = findWindow(name); window && window->isOpen()) {
            // So that the user sees what a question is about.
            window->bringForward();
            if (!window->close())
                return false;
        }
    return true;
}

} // namespace session

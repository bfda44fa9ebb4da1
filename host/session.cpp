#include "host/session.h"

#include "functions/globals.h"
#include "functions/settings.h"
#include "functions/setup.h"
#include "functions/windows.h"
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

const QString usualBackupFile = "kavotest_mdb.bak";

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

QString pathOf(const Setting& setting, const QString& usual)
{
    const QString path = trimBlanks(setting.text());
    return inProgramFolder(path.isEmpty() ? usual : path);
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
    if (!connected || (!sqlca.hasTable("users") && !createTables(sqlca)))
        return false;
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
    gs_picdir = pictureFolder() + '/';
    QDir().mkdir(gs_picdir);
    gs_picformat = settings::pictureFormat.text();
    gs_url1 = trimBlanks(settings::homePage.text());
    gs_email = trimBlanks(settings::contactAddress.text());
}

void restartReminders()
{
    Frame::instance()->setTimer(gs_username.isEmpty() ? 0 : settings::reminderSeconds.number());
}

QString backupFile()
{
    const QString path = pathOf(settings::backupFile, usualBackupFile);
    return database_file::backupAt(path).value_or(path);
}

QString usualBackup()
{
    return inProgramFolder(usualBackupFile);
}

QString pictureFolder()
{
    return QDir::cleanPath(pathOf(settings::pictureFolder, settings::pictureFolder.fallback));
}

std::optional<QString> faultOfBackupFile(const QString& text)
{
    const QString path = inProgramFolder(text.isEmpty() ? usualBackupFile : text);
    const QFileInfo file(path);
    if (file == QFileInfo(database_file::path()) || path == database_file::path() + "-journal")
        return "不能是数据库文件本身";
    if (file == QFileInfo(inProgramFolder(settings::fileName)))
        return QString("不能是设置文件 ") + settings::fileName;
    if (QDir::cleanPath(path) == pictureFolder())
        return "不能是图片文件夹";
    if (file.isDir())
        return "应为一个文件，不能是文件夹";
    const std::optional<QString> backup = database_file::backupAt(path);
    const QFileInfo folder(backup ? QFileInfo(*backup).absolutePath() : file.absolutePath());
    if (!folder.isDir())
        return "所在的文件夹不存在";
    if (!database_file::isWritable(folder.filePath()))
        return "所在的文件夹无法写入:\n" + folder.filePath();
    if (isOpenToOthers(folder.filePath()))
        return "所在的文件夹其他用户也可以写入，或者属于另一个用户:\n" + folder.filePath();
    if (const std::optional<QString> fault = database_file::faultOfBackupPlace(path))
        return fault;
    // Each backup moves the last one to the earlier name, and in time drops it: only files of the rotation may be
    // there already.
    const auto isOurs = [&](const QString& file) {
        const QString end = database_file::backupAt(file).value_or(file);
        for (const QString& ours : {backupFile(), database_file::backupAt(usualBackup()).value_or(usualBackup())})
            if (end == ours || end == database_file::earlierBackupOf(ours))
                return true;
        return false;
    };
    for (const QString& existing : {path, database_file::earlierBackupOf(path)})
        if (QFileInfo::exists(existing) && !isOurs(existing))
            return "不能是已有的文件“" + QFileInfo(existing).fileName()
                   + "”：备份只能写入新的文件，或者本数据文件夹原有的备份";
    return std::nullopt;
}

void backUpChanges()
{
    const QString backedUp = backedUpChanges.text();
    const QString changes = database_file::changeCount(database_file::path());
    if (!sqlca.isOpen()
        || (changesSoFar() == changesWhenConnected && !changedBeforeReconnecting
            && (backedUp.isEmpty() || backedUp == changes)))
        return;
    const auto backUp = [] {
        const BusyPointer busy;
        return database_file::backUp(sqlca, backupFile());
    };
    const database_file::Outcome done = backUp();
    // Any text but a count, so that the backup is owed also where none was written before. Where that cannot be
    // written either, only a count written earlier still tells the next leaving.
    const bool remembered = backedUpChanges.write(done ? changes : "owed") || !backedUp.isEmpty();
    if (done) {
        changedBeforeReconnecting = false;
        return;
    }
    showMessage("备份数据",
                "备份失败，无法写入:\n" + backupFile() + "\n\n" + *done.failure
                    + (*done.failure == database_file::outOfRoom ? "" : "\n请在“选项”中检查备份文件的位置。")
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

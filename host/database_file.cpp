#include "host/database_file.h"

#include "host/file_steps.h"
#include "host/schema.h"
#include "runtime/storage/database.h"
#include "runtime/storage/files.h"
#include "runtime/values/clock.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace database_file {
namespace {

QString unusedNameForReplaced()
{
    return unusedName(inProgramFolder("kavotest.old"), [](const QString& name) { return QFile::exists(name); });
}

/// Keeps the database, at the end of its links, under another name. `crashJournal`: a journal that a crash left
/// belongs to the old file, and would ruin the new one.
std::optional<QString> keepAs(const QString& database, const QString& kept, bool crashJournal)
{
    const QString journal = database + "-journal";
    // Linked or copied, it has the rights of the database, which the start made private.
    if (::link(QFile::encodeName(database), QFile::encodeName(kept)) != 0 && !QFile::copy(database, kept))
        return causeOf(errno);
    if (crashJournal && QFile::exists(journal))
        return move(journal, kept + "-journal");
    return std::nullopt;
}

/// Keeps any other connection out of the database for as long as it lives, unless one is in there already.
class Hold {
public:
    explicit Hold(const QString& file)
    {
        // Opening fails too when the other connection holds the file.
        const bool isHeld = m_database.open(file) && m_database.execute("begin exclusive");
        isRefused = !isHeld && m_database.errorCode() == SQLITE_BUSY;
    }

    /// Something that is no database, or is missing, is never refused.
    bool isRefused = false;

private:
    Database m_database;
};

} // namespace

QString causeOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return outOfRoom;
    case EACCES:
    case EPERM:
        return "没有写入的权限。";
    case EROFS:
        return "磁盘是只读的。";
    case ENOENT:
    case ENOTDIR:
        return "所在的文件夹不存在。";
    case EXDEV:
        return "链接指向另一个磁盘上的文件，无法在那里替换它。";
    default:
        return QString("无法写入（%1）。").arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

std::optional<QString> move(const QString& from, const QString& to)
{
    if (::rename(QFile::encodeName(from), QFile::encodeName(to)) != 0)
        return causeOf(errno);
    const int folder = ::open(QFile::encodeName(QFileInfo(to).absolutePath()), O_RDONLY | O_CLOEXEC);
    ::fsync(folder);
    ::close(folder);
    return std::nullopt;
}

QString unusedName(const QString& file, const std::function<bool(const QString&)>& isTaken)
{
    const QFileInfo info(file);
    const QString stem = info.dir().filePath(info.completeBaseName() + Clock::now().toString("_yyyyMMdd_HHmmss"));
    const QString suffix = info.suffix().isEmpty() ? QString() : '.' + info.suffix();
    QString name = stem + suffix;
    for (int number = 2; isTaken(name); ++number)
        name = QString("%1_%2%3").arg(stem).arg(number).arg(suffix);
    return name;
}

Draft::Draft(const QString& target) : path(pathFor(target))
{
    remove();
}

Draft::~Draft()
{
    remove();
}

std::optional<QString> Draft::copyFrom(Database& source) const
{
    if (const std::optional<QString> fault = faultOfDatabasePath(path))
        return "写入的副本的路径" + *fault + ":\n" + path;
    // Made here, for its owner alone before anything is in it, and so that the cause of a failure is known. Without
    // waiting, should a pipe be there.
    const int file = ::open(QFile::encodeName(path), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0600);
    if (file < 0)
        return causeOf(errno);
    ::fchmod(file, 0600);
    ::close(file);
    Database copy;
    if (!copy.open(path, Database::Access::ReadWrite))
        return causeOf(errno);
    sqlite3_backup* backup = sqlite3_backup_init(copy.handle(), "main", source.handle(), "main");
    const int step = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(copy.handle());
    const int finish = sqlite3_backup_finish(backup);
    const int error = sqlite3_system_errno(copy.handle());
    copy.close();
    if (step == SQLITE_DONE && finish == SQLITE_OK && examine(path) == State::Sound)
        return std::nullopt;
    // SQLite gives no system error where a write found no room.
    if ((step & 0xFF) == SQLITE_FULL || (finish & 0xFF) == SQLITE_FULL)
        return outOfRoom;
    // Another program writing to the database keeps it from being read whole.
    if ((step & 0xFF) == SQLITE_BUSY || (step & 0xFF) == SQLITE_LOCKED)
        return inUse;
    return error != 0 ? causeOf(error) : "写入的副本无法通过检查。";
}

void Draft::remove() const
{
    QFile::remove(path);
    QFile::remove(path + "-journal");
}

QString path()
{
    return inProgramFolder(name);
}

State examine(const QString& file)
{
    if (!QFileInfo::exists(file))
        return State::Empty;
    // Opened for writing only so that SQLite can undo a transaction that a crash cut short.
    Database database;
    const bool opened = database.open(file);
    const Records check = opened ? database.select("pragma quick_check(1)") : Records();
    if (!opened || check.failed)
        return database.errorCode() == SQLITE_NOTADB    ? State::NotSqlite
               : database.errorCode() == SQLITE_CORRUPT ? State::Damaged
               : database.errorCode() == SQLITE_BUSY    ? State::Busy
                                                        : State::Unreadable;
    if (check.value() != "ok")
        return State::Damaged;

    const qint64 version = database.select("pragma user_version").value().integer();
    if (version > schemaVersion)
        return State::Newer;
    if (version == 0 && database.select("select count(*) from sqlite_master").value() == 0)
        return State::Empty;
    const Found users = database.hasTable("users");
    const Found messages = database.hasTable("errcode");
    if (users == Found::Unknown || messages == Found::Unknown)
        return State::Unreadable;
    return version == schemaVersion && users == Found::Yes && messages == Found::Yes ? State::Sound : State::Foreign;
}

bool isWritable(const QString& file)
{
    // A file marked read-only is respected even by a user who could write to it all the same.
    const QFileInfo info(file);
    return info.isWritable() && info.permission(QFile::WriteOwner);
}

QString describe(State state)
{
    switch (state) {
    case State::Sound:
        return "完好";
    case State::Empty:
        return "不存在，或者是空的";
    case State::NotSqlite:
        return "不是数据库文件";
    case State::Damaged:
        return "已经损坏";
    case State::Foreign:
        return "不是本软件的数据库";
    case State::Newer:
        return "由更新版本的软件建立，请先升级本软件";
    case State::Busy:
        return "正被其他程序使用";
    case State::Unreadable:
        break;
    }
    return "无法读取";
}

QString changeCount(const QString& file)
{
    // The file change counter of SQLite's header, which every transaction that writes increments.
    const QByteArray header = readRegularFile(file, 28, Rest::Unread).bytes.value_or("");
    return header.size() == 28 ? QString::number(qFromBigEndian<quint32>(header.constData() + 24)) : QString();
}

std::optional<QString> markOf(const QString& file)
{
    Database database;
    if (!QFileInfo(file).isFile() || !database.open(file, Database::Access::ReadOnly))
        return std::nullopt;
    return markOf(database);
}

std::optional<QString> markOf(Database& database)
{
    const Records marks = database.select("select mark from identity");
    if (marks.failed || marks.size() != 1 || marks.value().isNull())
        return std::nullopt;
    return marks.value().text();
}

bool setMark(Database& database, const QString& mark)
{
    Transaction transaction(database);
    return database.execute("create table if not exists identity (mark text not null)")
           && database.execute("delete from identity") && database.execute("insert into identity values (?)", {mark})
           && transaction.commit();
}

QString newMark()
{
    const quint64 halves[]{QRandomGenerator::system()->generate64(), QRandomGenerator::system()->generate64()};
    return QByteArray(reinterpret_cast<const char*>(halves), sizeof halves).toHex();
}

bool keepPrivate(const QString& file)
{
    // What the owner may do stays, a file marked read-only too.
    struct stat status {};
    const QByteArray path = QFile::encodeName(file);
    return ::stat(path, &status) != 0 || (status.st_mode & (S_IRWXG | S_IRWXO)) == 0
           || ::chmod(path, status.st_mode & S_IRWXU) == 0;
}

std::optional<QString> distrustOf(const QString& file)
{
    // Every link on the way as well as the file at its end, and the folders that hold them: a link that another
    // user put there is theirs to turn, and in a folder that they may write they can put another file in the place
    // of the one that was looked at.
    QString at = QFileInfo(file).absoluteFilePath();
    for (int links = 0; links < 40; ++links) {
        const QString folder = QFileInfo(at).absolutePath();
        struct stat status {};
        const bool isThere = ::lstat(QFile::encodeName(at), &status) == 0;
        if (const int error = errno; !isThere && error != ENOENT)
            return QString("无法检查（%1）").arg(QString::fromLocal8Bit(std::strerror(error)));
        // Where the folder is missing too, as on a disk that is not there, nothing can be put in the file's place.
        if ((isThere || QFileInfo(folder).isDir()) && isOpenToOthers(folder))
            return QFileInfo(folder).ownerId() == ::geteuid() ? "所在的文件夹其他用户也可以写入"
                                                              : "所在的文件夹属于另一个用户";
        if (!isThere)
            return std::nullopt;
        if (status.st_uid != ::geteuid())
            return "属于另一个用户";
        if (!S_ISLNK(status.st_mode))
            return std::nullopt;
        at = QFileInfo(at).symLinkTarget();
    }
    // Links of this user's alone that go round: they lead to no file, which is said where it is to be read.
    return std::nullopt;
}

bool isTrusted(const QString& file)
{
    return !distrustOf(file);
}

bool isUnusable(const QString& file)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(file), &status) != 0)
        return false;
    return !isTrusted(file) || faultOfReading(file);
}

bool isOtherFile(const QString& file)
{
    Database database;
    return QFileInfo::exists(file)
           && !(database.open(file, Database::Access::ReadOnly) && database.hasTable("users") == Found::Yes
                && database.hasTable("errcode") == Found::Yes);
}

bool isBusy(const QString& file)
{
    return QFileInfo::exists(file) && Hold(file).isRefused;
}

Restored restore(const QString& backup)
{
    const std::optional<QString> database = endOfLinks(path());
    if (!database)
        return {.failure = "数据库文件是一个循环的链接。"};
    Database source;
    if (!source.open(backup, Database::Access::ReadOnly))
        return {.failure = "无法读取备份文件。"};
    const Draft draft(*database);
    if (const std::optional<QString> cause = draft.copyFrom(source))
        return {.failure = cause};
    const QFileInfo replaced(*database);
    const bool crashJournal = QFileInfo::exists(*database + "-journal");
    // Another program's writes would go on into the file that is kept, unseen. An empty file holds nothing to
    // write to, and a hold on it would leave a journal behind.
    const std::optional<Hold> hold =
        replaced.exists() && replaced.size() > 0 ? std::optional<Hold>(std::in_place, *database) : std::nullopt;
    if (hold && hold->isRefused)
        return {.failure = "数据库文件正被其他程序使用。"};
    std::optional<QString> kept;
    if (replaced.exists()) {
        kept = unusedNameForReplaced();
        if (const std::optional<QString> cause = keepAs(*database, *kept, crashJournal))
            return {.failure = "无法保留原来的数据库文件：" + *cause};
    }
    if (const std::optional<QString> cause = move(draft.path, *database))
        return {.failure = cause};
    return {.kept = kept};
}

} // namespace database_file

#include "host/database_file.h"

#include "host/schema.h"
#include "runtime/storage/database.h"
#include "runtime/storage/files.h"
#include "runtime/values/clock.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace database_file {
namespace {

/// Replaces `to` in one step, and sees that this outlasts a power cut.
bool move(const QString& from, const QString& to)
{
    if (::rename(QFile::encodeName(from), QFile::encodeName(to)) != 0)
        return false;
    const int folder = ::open(QFile::encodeName(QFileInfo(to).absolutePath()), O_RDONLY | O_CLOEXEC);
    ::fsync(folder);
    ::close(folder);
    return true;
}

/// A copy that is removed again unless it has been moved into place.
class Draft {
public:
    explicit Draft(const QString& target) : path(target + ".new") { remove(); }
    ~Draft() { remove(); }

    bool copyFrom(Database& source) const
    {
        Database copy;
        if (!copy.open(path, Database::Access::Create))
            return false;
        sqlite3_backup* backup = sqlite3_backup_init(copy.handle(), "main", source.handle(), "main");
        const bool copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        const bool finished = sqlite3_backup_finish(backup) == SQLITE_OK;
        copy.close();
        return copied && finished && examine(path) == State::Sound;
    }

    const QString path;

private:
    void remove() const
    {
        QFile::remove(path);
        QFile::remove(path + "-journal");
    }
};

/// "folder/kavotest_20030520_100000.old" for "folder/kavotest.old", or, while `isTaken`, "…_100000_2.old" and on.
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

QString unusedNameForReplaced()
{
    return unusedName(inProgramFolder("kavotest.old"), [](const QString& name) { return QFile::exists(name); });
}

bool keepAs(const QString& kept)
{
    // A journal left by a crash belongs to the old file, and would ruin the new one.
    const QString journal = path() + "-journal";
    return (::link(QFile::encodeName(path()), QFile::encodeName(kept)) == 0 || QFile::copy(path(), kept))
           && (!QFile::exists(journal) || move(journal, kept + "-journal"));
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
    return version == schemaVersion && database.hasTable("users") && database.hasTable("errcode") ? State::Sound
                                                                                                  : State::Foreign;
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

bool isOtherFile(const QString& file)
{
    Database database;
    return QFileInfo::exists(file)
           && !(database.open(file, Database::Access::ReadOnly) && database.hasTable("users")
                && database.hasTable("errcode"));
}

bool isBusy(const QString& file)
{
    return QFileInfo::exists(file) && Hold(file).isRefused;
}

QString earlierBackupOf(const QString& backup)
{
    return backup + ".1";
}

std::optional<QStringList> setAside(const QString& backup)
{
    const QString kept = unusedName(
        backup, [](const QString& name) { return QFile::exists(name) || QFile::exists(earlierBackupOf(name)); });
    QStringList names;
    // The earlier first, so that a failure leaves the newest in the rotation, where it is still found.
    for (const auto& [from, to] : {std::pair(earlierBackupOf(backup), earlierBackupOf(kept)), {backup, kept}}) {
        if (!QFile::exists(from))
            continue;
        if (!move(from, to))
            return std::nullopt;
        names.prepend(to);
    }
    return names;
}

bool backUp(Database& database, const QString& backup)
{
    const QFileInfo target(backup);
    if (target.isDir() || target == QFileInfo(path()) || isOtherFile(backup) || isOtherFile(earlierBackupOf(backup)))
        return false;
    const Draft draft(backup);
    return draft.copyFrom(database) && (!target.exists() || move(backup, earlierBackupOf(backup)))
           && move(draft.path, backup);
}

std::optional<QString> restore(const QString& backup)
{
    Database source;
    const Draft draft(path());
    if (!source.open(backup, Database::Access::ReadOnly) || !draft.copyFrom(source))
        return std::nullopt;
    // Another program's writes would go on into the file that is kept, unseen.
    const std::optional<Hold> hold =
        QFileInfo::exists(path()) ? std::optional<Hold>(std::in_place, path()) : std::nullopt;
    if (hold && hold->isRefused)
        return std::nullopt;
    const QString kept = unusedNameForReplaced();
    if ((hold && !keepAs(kept)) || !move(draft.path, path()))
        return std::nullopt;
    return kept;
}

} // namespace database_file

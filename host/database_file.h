#pragma once

#include <QStringList>

#include <optional>

class Database;

/// The database as a file: examining it, backing it up and putting another in its place.
namespace database_file {

inline const QString name = "kavotest.mdb";
QString path();

enum class State {
    Sound,
    /// Missing, or without any table.
    Empty,
    NotSqlite,
    Damaged,
    /// Sound, but some other program's.
    Foreign,
    Newer,
    /// Held by another program, which may still be writing to it.
    Busy,
    /// Closed to this user, or on a disk that fails.
    Unreadable,
};

/// Reads the whole file, and changes nothing in it.
State examine(const QString& file);
bool isWritable(const QString& file);
/// Completes "这个文件…".
QString describe(State state);

/// A file is there that is no database of this program, of whatever version, nor a copy of one, so that a backup
/// is not to take its place. Only reads the file.
bool isOtherFile(const QString& file);
/// Another connection is in the middle of using the file.
bool isBusy(const QString& file);

/// The cause of a failure where the disk, or the user's share of it, is full.
inline const QString outOfRoom = "磁盘空间可能不足。";
/// The cause of a failure where another program keeps the database from being read.
inline const QString inUse = "数据库文件正被其他程序使用，请先关闭那个程序。";

/// A step on the files: done, or why not, as sentences for the user.
struct Outcome {
    std::optional<QString> failure;
    explicit operator bool() const { return !failure; }
};

/// Where the backup before the last one is kept.
QString earlierBackupOf(const QString& backup);
/// The file that a backup at `path` is written to: where its links lead. Nothing if they go round.
std::optional<QString> backupAt(const QString& path);
/// Why no backup can be written in the folder of the path now, completing "备份文件…": it is missing, cannot be
/// written, or another user may have put files there. Reads nothing in it.
std::optional<QString> faultOfBackupFolder(const QString& path);
/// Why no backup can ever be written at the path, completing "备份文件…": it is too long for the database that a
/// backup is. Reads nothing.
std::optional<QString> faultOfBackupPath(const QString& path);
/// Why the path's name, or that of the backup before it, is one that the backup or the start takes for another
/// file of ours, completing "备份文件…". Reads nothing.
std::optional<QString> faultOfBackupName(const QString& path);
/// Why no backup may be written at the path, or take the place of the file there or of the one before it, if that
/// is so; completes "备份文件…". The set-aside and kept files are refused, and so is every place in another data
/// folder and every folder that others may write. Only reads the files, and those only in a folder of this user's.
std::optional<QString> faultOfBackupPlace(const QString& path);
/// A folder that holds a database or settings of ours, other than the program folder.
bool isOtherDataFolder(const QString& folder);
/// The data folder, other than the program folder, that a path lies in or is: the nearest folder on the way up from
/// it that holds a database or settings of ours. Nothing where that is the program folder, or there is none.
std::optional<QString> otherDataFolderAround(const QString& path);
/// Moves the backup and the one before it out of the rotation, beside it under names of their own, which it gives.
/// Nothing on failure; then the newest backup is where it was.
[[nodiscard]] std::optional<QStringList> setAside(const QString& backup);
enum class Unsound { ForeignOnly, DamagedToo };
struct SetAside {
    /// Where they are now.
    QStringList names;
    std::optional<QString> failure;
};
/// Moves the backup and the one before it beside them under names of their own where they are another user's or
/// cannot be read, and with `DamagedToo` where they are damaged. Reads nothing of another user's.
[[nodiscard]] SetAside setAsideUnsound(const QString& backup, Unsound which);
/// Writes a consistent copy, checks it, and only then lets it take the last backup's place. A damaged backup, or one
/// that is another user's or cannot be read, is set aside, never lost. Replaces no file that is not ours.
[[nodiscard]] Outcome backUp(Database& database, const QString& backup);
/// Removes the copies that a backup or a restore broken off left behind.
void clearLeftovers(const QString& backup);

/// What a restore came to.
struct Restored {
    /// Where the replaced database is kept; nothing if there was none.
    std::optional<QString> kept;
    std::optional<QString> failure;
    explicit operator bool() const { return !failure; }
};
/// Puts a copy of a sound file in the database's place, to which nothing may be connected. At every moment one of
/// the two is in that place, whole. Fails, too, while another program uses the database.
[[nodiscard]] Restored restore(const QString& backup);

/// Grows with every change that is written to the database file; empty if it cannot be read.
QString changeCount(const QString& file);

/// The mark of the book that a database or a backup holds; nothing for one of an earlier version, which has none, or
/// one that cannot be read. Only reads the file.
std::optional<QString> markOf(const QString& file);
/// The mark of the database that is open; nothing where it has none.
std::optional<QString> markOf(Database& database);
/// Gives the open database the mark, in one transaction.
[[nodiscard]] bool setMark(Database& database, const QString& mark);
/// A mark that no other book has.
QString newMark();

/// Takes from others and the group what they may do with a file of ours. False where the system will not.
[[nodiscard]] bool keepPrivate(const QString& file);
/// The file, and any link at its name, belong to this user, or there is none, and no other user may write the folders
/// that hold them: another user cannot have put it there, nor can put another in its place. A file that cannot be
/// looked at is not trusted.
bool isTrusted(const QString& file);
/// Why it is not, completing "这个文件…": "属于另一个用户".
std::optional<QString> distrustOf(const QString& file);
/// A file is there that this user cannot read, or that is another user's: it is read for nothing.
bool isUnusable(const QString& file);

} // namespace database_file

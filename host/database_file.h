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

/// Where the backup before the last one is kept.
QString earlierBackupOf(const QString& backup);
/// Moves the backup and the one before it out of the rotation, beside it under names of their own, which it gives.
/// Nothing on failure; then the newest backup is where it was.
[[nodiscard]] std::optional<QStringList> setAside(const QString& backup);
/// Writes a consistent copy, checks it, and only then lets it take the last backup's place. Replaces no file that
/// is not ours.
[[nodiscard]] bool backUp(Database& database, const QString& backup);

/// Puts a copy of a sound file in the database's place, to which nothing may be connected. At every moment one of
/// the two is in that place, whole. Gives the name under which the replaced one is kept, or nothing on failure,
/// which is also the outcome while another program uses the database.
[[nodiscard]] std::optional<QString> restore(const QString& backup);

} // namespace database_file

#pragma once

#include <QString>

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
    /// In use, or closed to this user.
    Unreadable,
};

/// Reads the whole file, and changes nothing in it.
State examine(const QString& file);
bool isWritable(const QString& file);
/// Completes "这个文件…".
QString describe(State state);

/// Where the backup before the last one is kept.
QString earlierBackupOf(const QString& backup);
/// Writes a consistent copy, checks it, and only then lets it take the last backup's place.
[[nodiscard]] bool backUp(Database& database, const QString& backup);

/// Puts a copy of a sound file in the database's place, to which nothing may be connected. At every moment one of
/// the two is in that place, whole. Gives the name under which the replaced one is kept, or nothing on failure.
[[nodiscard]] std::optional<QString> restore(const QString& backup);

} // namespace database_file

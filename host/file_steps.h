#pragma once

#include <QString>

#include <functional>
#include <optional>

class Database;

/// The steps on files that the database's states, its restore and its backups share.
namespace database_file {

/// Why a step on a file failed, from the system's error number.
QString causeOf(int error);

/// Replaces `to` in one step, and sees that this outlasts a power cut. Gives the cause of a failure.
std::optional<QString> move(const QString& from, const QString& to);

/// "folder/kavotest_20030520_100000.old" for "folder/kavotest.old", or, while `isTaken`, "…_100000_2.old" and on.
QString unusedName(const QString& file, const std::function<bool(const QString&)>& isTaken);

/// A copy that is removed again unless it has been moved into place.
class Draft {
public:
    explicit Draft(const QString& target);
    /// Where the copy for the target is written.
    static QString pathFor(const QString& target) { return target + ".new"; }
    Draft(const Draft&) = delete;
    Draft& operator=(const Draft&) = delete;
    ~Draft();

    /// Gives the cause of a failure.
    std::optional<QString> copyFrom(Database& source) const;

    const QString path;

private:
    void remove() const;
};

} // namespace database_file

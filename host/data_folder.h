#pragma once

#include <QStringList>

#include <optional>

class Database;

/// The paths of the data folder, decided in one place for every start, whether the folder was copied, moved or
/// shared: where the backup goes, where the pictures and the help lie, and which files in it are to be trusted.
namespace data_folder {

/// Where the backup is written: the end of the setting's links.
QString backupFile();
/// The backup's path as the settings give it, before its links are followed.
QString backupSetting();
/// The backup's place beside the database.
QString usualBackup();
/// The folder of the pictures, without a separator at its end.
QString pictureFolder();
/// Why the setting's text cannot name the backup, completing "“备份文件”…"; nothing if it can.
std::optional<QString> faultOfBackupFile(const QString& text);

/// Before anything in the folder is read: refuses a database that another user put there, sets aside settings and
/// backups of theirs, and makes the settings' paths this folder's own where they still name the place that it was
/// copied or moved from. Tells the user once what it changed. False if the folder is not to be used; the user has
/// been told why.
[[nodiscard]] bool settle();

/// Gives the open database the mark of this folder's book, or keeps the database's mark in the settings where they
/// have none yet.
void settleMark(Database& database);
/// The backup holds a book that is neither this folder's nor one that it was copied from; one of an earlier version
/// without a mark is taken for this folder's.
bool holdsOtherBook(const QString& backup);
/// Completes an offer of the backup where it holds another book; empty otherwise.
QString noteOnBook(const QString& backup);

/// The backup's place can be used now: nothing else there is looked at before it can.
bool canUseBackupPlace();
/// The backups that there are, each place's newest first: the setting's, where its place can be used, and those
/// beside the database. A copy of a folder leaves no time of writing to go by.
QStringList backupsKept();
/// Moves every backup out of the rotation, and gives their new names. Those in a place that cannot be used now are
/// set aside before the first backup that is written there. Nothing on failure.
[[nodiscard]] std::optional<QStringList> setAsideBackups();
/// Before a backup is written: sets aside what a new database found in a place that could not be used then.
[[nodiscard]] bool setAsideOwedBackups();

} // namespace data_folder

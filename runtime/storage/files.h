#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// The folder that holds the database, the settings, the pictures and the help texts: an absolute path.
const QString& programFolder();
void setProgramFolder(const QString& path);
/// Where a file lies that is named without a folder, or relative to the program folder. An absolute path stays.
QString inProgramFolder(const QString& name);

std::optional<QByteArray> readFile(const QString& path);

enum class Readers {
    /// Those of the file that is replaced, or as a new file is made.
    AsBefore,
    /// Only the file's owner may read and write it.
    Owner,
};
/// Replaces the old file only once the new one is complete.
[[nodiscard]] bool writeFile(const QString& path, const QByteArray& content, Readers readers = Readers::AsBefore);

/// Where a chain of links ends, whether or not a file is there; the path itself if it is no link. Nothing if the
/// chain goes round.
std::optional<QString> endOfLinks(const QString& path);
/// Others may write in the folder, or it belongs to another user: what lies in it may have been put there by them.
bool isOpenToOthers(const QString& folder);

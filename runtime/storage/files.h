#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// The folder that holds the database, the settings, the pictures and the help texts: an absolute path.
const QString& programFolder();
void setProgramFolder(const QString& path);
/// Where a file lies that is named without a folder, or relative to the program folder. An absolute path stays.
QString inProgramFolder(const QString& name);

/// How much of a file is read where the caller names no other limit. A pack may be as long.
inline constexpr qint64 longestFileRead = qint64(512) << 20;

/// A file's bytes, or why they were not read.
struct FileRead {
    std::optional<QByteArray> bytes;
    /// Completes "这个文件…": "是一个管道（FIFO），不是普通的文件". Empty where the bytes were read.
    QString fault;
};
enum class Rest {
    /// A file longer than the limit is not read at all.
    Refused,
    /// Only the file's start, up to the limit, is read.
    Unread,
};
/// The one way a file is read: only a regular file is, also at the end of its links, and only what the limit
/// allows. It is opened without waiting, as a pipe would keep it, and a device, a socket or a folder is never
/// opened. Qt's resources (":/help/…") are built in, and read as they are.
FileRead readRegularFile(const QString& path, qint64 most = longestFileRead, Rest rest = Rest::Refused);
/// The bytes alone.
std::optional<QByteArray> readFile(const QString& path, qint64 most = longestFileRead);
/// Why the file could not be read, completing "这个文件…"; nothing where it can, or where nothing is at the path
/// (a link that leads nowhere included). Reads nothing of it.
std::optional<QString> faultOfReading(const QString& path);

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
/// So is a folder that cannot be looked at.
bool isOpenToOthers(const QString& folder);

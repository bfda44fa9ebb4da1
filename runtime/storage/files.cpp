#include "runtime/storage/files.h"

#include <QDir>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString folder;

/// Why a file of this kind is not read as one; nothing for a regular file.
std::optional<QString> faultOfKind(mode_t mode)
{
    if (S_ISREG(mode))
        return std::nullopt;
    if (S_ISDIR(mode))
        return "是一个文件夹，不是普通的文件";
    if (S_ISFIFO(mode))
        return "是一个管道（FIFO），不是普通的文件";
    if (S_ISSOCK(mode))
        return "是一个套接字，不是普通的文件";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "是一个设备，不是普通的文件";
    return "不是普通的文件";
}

QString faultOfError(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return "不存在";
    case ELOOP:
        return "是一个循环的链接，找不到它指向的文件";
    case EACCES:
    case EPERM:
        return "没有读取的权限";
    case ENXIO:
        // What opening a socket gives.
        return "是一个套接字，不是普通的文件";
    case ENAMETOOLONG:
        return "的路径太长";
    default:
        return QString("无法读取（%1）").arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

QString faultOfLength(qint64 length, qint64 most)
{
    const auto inMb = [](qint64 bytes) { return QString::number(double(bytes) / (1 << 20), 'f', 1); };
    return QString("太大（%1 MB），最多只能读取 %2 MB").arg(inMb(length), inMb(most));
}

/// Opens a regular file for reading, or gives why it was not opened. Nothing but a regular file is opened: opening
/// a device can do something, and a pipe waits for a writer.
int openRegular(const QString& path, QString& fault, struct stat& status)
{
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name, &status) != 0) {
        fault = faultOfError(errno);
        return -1;
    }
    if (const std::optional<QString> kind = faultOfKind(status.st_mode)) {
        fault = *kind;
        return -1;
    }
    // Without waiting all the same, should a pipe have taken the file's place since.
    const int file = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) {
        fault = faultOfError(errno);
        return -1;
    }
    if (::fstat(file, &status) != 0) {
        fault = faultOfError(errno);
        ::close(file);
        return -1;
    }
    if (const std::optional<QString> kind = faultOfKind(status.st_mode)) {
        fault = *kind;
        ::close(file);
        return -1;
    }
    return file;
}

} // namespace

const QString& programFolder()
{
    return folder;
}

void setProgramFolder(const QString& path)
{
    folder = QDir(path).absolutePath();
}

QString inProgramFolder(const QString& name)
{
    return QDir(folder).absoluteFilePath(name);
}

FileRead readRegularFile(const QString& path, qint64 most, Rest rest)
{
    if (path.startsWith(u':')) {
        QFile resource(path);
        if (!resource.open(QIODevice::ReadOnly))
            return {.fault = "不存在"};
        if (rest == Rest::Refused && resource.size() > most)
            return {.fault = faultOfLength(resource.size(), most)};
        return {.bytes = resource.read(most)};
    }
    QString fault;
    struct stat status {};
    const int file = openRegular(path, fault, status);
    if (file < 0)
        return {.fault = fault};
    QByteArray content;
    // One byte more than may be read tells a file that is longer, also one that grows while it is read.
    const qint64 wanted = rest == Rest::Refused ? most + 1 : most;
    // At first as much as the file holds and the byte after it; then, should it have grown, in growing pieces.
    qint64 chunk = status.st_size + 1;
    while (content.size() < wanted) {
        const qsizetype before = content.size();
        const qint64 asked = std::min(chunk, wanted - before);
        content.resize(before + asked);
        const ssize_t read = ::read(file, content.data() + before, asked);
        const int error = errno;
        content.resize(before + std::max<ssize_t>(read, 0));
        if (read < 0 && error == EINTR)
            continue;
        if (read < 0) {
            ::close(file);
            return {.fault = faultOfError(error)};
        }
        if (read == 0)
            break;
        chunk = read < asked ? 1 << 16 : std::min<qint64>(chunk * 2, qint64(1) << 26);
    }
    ::close(file);
    if (content.size() > most)
        return {.fault = faultOfLength(content.size(), most)};
    return {.bytes = content};
}

std::optional<QByteArray> readFile(const QString& path, qint64 most)
{
    return readRegularFile(path, most).bytes;
}

std::optional<QString> faultOfReading(const QString& path)
{
    if (path.startsWith(u':'))
        return QFile::exists(path) ? std::nullopt : std::optional<QString>("不存在");
    QString fault;
    struct stat status {};
    const int file = openRegular(path, fault, status);
    if (file >= 0) {
        ::close(file);
        return std::nullopt;
    }
    // Nothing there, nor at the end of its links.
    if (::stat(QFile::encodeName(path), &status) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return std::nullopt;
    return fault;
}

bool writeFile(const QString& path, const QByteArray& content, Readers readers)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || (readers == Readers::Owner && !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)))
        return false;
    // `commit` would not notice that the disk has no room for what is still buffered.
    return file.write(content) == content.size() && file.flush() && file.commit();
}

std::optional<QString> endOfLinks(const QString& path)
{
    QString end = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // As many as the system itself follows.
    for (int links = 0; links < 40; ++links) {
        const QFileInfo file(end);
        if (!file.isSymLink())
            return end;
        end = QDir::cleanPath(file.symLinkTarget());
    }
    return std::nullopt;
}

bool isOpenToOthers(const QString& folder)
{
    struct stat status {};
    return ::stat(QFile::encodeName(folder), &status) != 0 || status.st_uid != ::geteuid()
           || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

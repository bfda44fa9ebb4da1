#include "runtime/storage/files.h"

#include <QDir>
#include <QSaveFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString folder;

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

std::optional<QByteArray> readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray content = file.readAll();
    return file.error() == QFile::NoError ? std::optional(content) : std::nullopt;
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
    return ::stat(QFile::encodeName(folder), &status) == 0
           && (status.st_uid != ::geteuid() || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0);
}

#include "runtime/storage/files.h"

#include <QDir>
#include <QSaveFile>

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

bool writeFile(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    // `commit` would not notice that the disk has no room for what is still buffered.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.flush() && file.commit();
}

#include "host/database_file.h"

#include "functions/settings.h"
#include "host/file_steps.h"
#include "runtime/storage/database.h"
#include "runtime/storage/files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

namespace database_file {
namespace {

const QByteArray sqliteHeader("SQLite format 3\0", 16);

/// A file at a backup's name that has been one of ours, but is now cut short or damaged, or empty.
bool isDamagedBackup(const QString& file)
{
    const std::optional<QByteArray> start = readRegularFile(file, sqliteHeader.size(), Rest::Unread).bytes;
    if (!start)
        return false;
    if (start->isEmpty())
        return true;
    if (!sqliteHeader.startsWith(*start))
        return false;
    const State state = examine(file);
    return state == State::Damaged || state == State::NotSqlite || state == State::Empty;
}

/// "kavotest_mdb_20030520_100000.bak", its earlier ".bak.1", "kavotest_20030520_100000.old": names that are out of
/// the rotation.
bool isSetAsideName(const QString& file)
{
    static const QRegularExpression pattern(R"(_[0-9]{8}_[0-9]{6}(_[0-9]+)?(\.[^._]*)?(\.1)?$|\.old(-journal)?$)");
    return pattern.match(QFileInfo(file).fileName()).hasMatch();
}

} // namespace

QString earlierBackupOf(const QString& backup)
{
    return backup + ".1";
}

std::optional<QString> backupAt(const QString& path)
{
    return endOfLinks(path);
}

bool isOtherDataFolder(const QString& folder)
{
    const QDir dir(folder);
    return QFileInfo(folder).isDir()
           && QFileInfo(folder).canonicalFilePath() != QFileInfo(programFolder()).canonicalFilePath()
           && (QFileInfo::exists(dir.filePath(name)) || QFileInfo::exists(dir.filePath(settings::fileName)));
}

std::optional<QString> otherDataFolderAround(const QString& path)
{
    const QString ours = QFileInfo(programFolder()).canonicalFilePath();
    for (QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());;) {
        if (QFileInfo(folder).canonicalFilePath() == ours)
            return std::nullopt;
        if (isOtherDataFolder(folder))
            return folder;
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            return std::nullopt;
        folder = parent;
    }
}

std::optional<QString> faultOfBackupFolder(const QString& path)
{
    const std::optional<QString> backup = backupAt(path);
    if (!backup)
        return "是一个循环的链接，找不到它指向的文件";
    // Nothing in such a folder is looked at: what is there may not be ours.
    const QString folder = QFileInfo(*backup).absolutePath();
    if (!QFileInfo(folder).isDir())
        return "所在的文件夹不存在:\n" + folder;
    if (isOpenToOthers(folder))
        return (QFileInfo(folder).ownerId() == ::geteuid() ? "所在的文件夹其他用户也可以写入:\n"
                                                           : "所在的文件夹属于另一个用户:\n")
               + folder;
    if (!isWritable(folder))
        return "所在的文件夹无法写入:\n" + folder;
    return std::nullopt;
}

std::optional<QString> faultOfBackupPath(const QString& path)
{
    const QString backup = backupAt(path).value_or(path);
    // It is written beside itself first, under a name that is longer.
    const QString draft = Draft::pathFor(backup);
    if (!faultOfDatabasePath(draft))
        return std::nullopt;
    return QString("的路径太长：它有 %1 个字节，最多只能有 %2 个字节:\n")
               .arg(QFile::encodeName(backup).size())
               .arg(longestDatabasePath - (QFile::encodeName(draft).size() - QFile::encodeName(backup).size()))
           + backup;
}

std::optional<QString> faultOfBackupName(const QString& path)
{
    const std::optional<QString> backup = backupAt(path);
    if (!backup)
        return "是一个循环的链接，找不到它指向的文件";
    for (const QString& file : {*backup, earlierBackupOf(*backup)}) {
        if (isSetAsideName(file))
            return "不能是改名保留的备份或数据文件的名称：" + QFileInfo(file).fileName();
        // The start removes them as what a backup or a restore broken off left.
        if (file.endsWith(".new") || file.endsWith("-journal"))
            return "不能是写入中途的副本或日志的名称：" + QFileInfo(file).fileName();
    }
    return std::nullopt;
}

std::optional<QString> faultOfBackupPlace(const QString& path)
{
    if (const std::optional<QString> fault = faultOfBackupFolder(path))
        return fault;
    if (const std::optional<QString> fault = faultOfBackupPath(path))
        return fault;
    if (const std::optional<QString> fault = faultOfBackupName(path))
        return fault;
    const QString backup = backupAt(path).value();
    const std::optional<QString> earlier = backupAt(earlierBackupOf(backup));
    if (!earlier)
        return "的前一个备份是一个循环的链接，找不到它指向的文件";
    if (const std::optional<QString> folder = otherDataFolderAround(QFileInfo(backup).absolutePath()))
        return "不能在另一个数据文件夹中:\n" + *folder;
    if (const std::optional<QString> fault = faultOfBackupName(*earlier); fault && QFileInfo::exists(*earlier))
        return fault;
    for (const QString& file : {backup, *earlier}) {
        if (!QFileInfo::exists(file) || isUnusable(file))
            continue;
        if (isOtherFile(file) && !isDamagedBackup(file))
            return file == backup ? "不能是已有的其他文件：它不是本软件的备份"
                                  : "的前一个备份要保存为“" + QFileInfo(file).fileName() + "”，而那里已有别的文件";
    }
    return std::nullopt;
}

std::optional<QStringList> setAside(const QString& backup)
{
    const QString kept = unusedName(
        backup, [](const QString& name) { return QFile::exists(name) || QFile::exists(earlierBackupOf(name)); });
    QStringList names;
    // The earlier first, so that a failure leaves the newest in the rotation, where it is still found.
    for (const auto& [from, to] : {std::pair(earlierBackupOf(backup), earlierBackupOf(kept)), {backup, kept}}) {
        if (!QFile::exists(from))
            continue;
        // Renamed, it keeps the rights that the start made private.
        if (move(from, to).has_value())
            return std::nullopt;
        names.prepend(to);
    }
    return names;
}

SetAside setAsideUnsound(const QString& path, Unsound which)
{
    SetAside aside;
    const std::optional<QString> end = backupAt(path);
    if (!end)
        return aside;
    // The newest by its name, which may be a link of another user's, and the earlier where the backup puts it, each
    // with the name that a new name is made from. Renamed, the files keep the rights that the start made private.
    const std::pair<QString, QString> files[]{{earlierBackupOf(*end), *end}, {path, path}};
    for (const auto& [file, newest] : files) {
        struct stat status {};
        if (::lstat(QFile::encodeName(file), &status) != 0)
            continue;
        const bool foreign = isUnusable(file);
        if (!foreign && (which == Unsound::ForeignOnly || !isDamagedBackup(file)))
            continue;
        const QFileInfo info(newest);
        const QString stem = info.completeBaseName() + (foreign ? "_foreign." : "_damaged.") + info.suffix();
        const QString kept = unusedName(info.dir().filePath(stem), [](const QString& name) {
            return QFile::exists(name) || QFile::exists(earlierBackupOf(name));
        });
        const QString name = file == newest ? kept : earlierBackupOf(kept);
        if (const std::optional<QString> cause = move(file, name)) {
            aside.failure = "无法将" + QString(foreign ? "无法读取或属于另一个用户" : "损坏") + "的备份改名保留：\n"
                            + file + "\n" + *cause;
            return aside;
        }
        aside.names << name;
    }
    return aside;
}

Outcome backUp(Database& database, const QString& path)
{
    if (const std::optional<QString> fault = faultOfBackupPlace(path))
        return {"备份文件" + *fault + "。"};
    const std::optional<QString> backup = backupAt(path);
    if (QFileInfo(*backup).isDir())
        return {"备份文件不能是文件夹。"};
    if (QFileInfo(*backup) == QFileInfo(endOfLinks(database_file::path()).value_or("")))
        return {"备份文件不能是数据库文件本身。"};
    const QString earlier = backupAt(earlierBackupOf(*backup)).value();
    // The earlier first, so that a damaged newest backup does not take the place of a sound earlier one.
    if (const SetAside aside = setAsideUnsound(*backup, Unsound::DamagedToo); aside.failure)
        return {aside.failure};
    const Draft draft(*backup);
    if (const std::optional<QString> cause = draft.copyFrom(database))
        return {cause};
    if (QFileInfo::exists(*backup)) {
        if (const std::optional<QString> cause = move(*backup, earlier))
            return {cause};
    }
    if (const std::optional<QString> cause = move(draft.path, *backup))
        return {cause};
    return {};
}

void clearLeftovers(const QString& backup)
{
    for (const std::optional<QString>& target : {backupAt(backup), endOfLinks(path())})
        if (target)
            for (const QString& copy : {*target + ".new", *target + ".new-journal"})
                QFile::remove(copy);
    // Where the replaced file was empty, its journal is only the lock that was held on it.
    const QDir folder(programFolder());
    for (const QString& journal : folder.entryList({"kavotest_*.old-journal"}, QDir::Files)) {
        const QFileInfo kept(folder.filePath(journal.chopped(QString("-journal").size())));
        if (!kept.exists() || kept.size() == 0)
            QFile::remove(folder.filePath(journal));
    }
}

} // namespace database_file

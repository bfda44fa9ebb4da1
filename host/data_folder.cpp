#include "host/data_folder.h"

#include "functions/globals.h"
#include "functions/settings.h"
#include "functions/setup.h"
#include "host/database_file.h"
#include "host/file_steps.h"
#include "runtime/shell/boxes.h"
#include "runtime/storage/files.h"
#include "runtime/storage/ini_file.h"
#include "runtime/values/text.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>

namespace data_folder {
namespace {

const QString usualBackupFile = "kavotest_mdb.bak";

/// A backup place whose backups a new database found while the place could not be used: they are set aside before
/// the first backup that is written there, so that none of them is rotated out by the new database's.
const Setting owedSetAside{"main", "bakaside"};

/// The mark of this folder's book, and after it those of the books that it was copied from, whose backups from before
/// the copy are this one's too; separated by blanks.
const Setting bookMarks{"main", "bookmarks"};

QStringList marksOfThisBook()
{
    return bookMarks.text().split(u' ', Qt::SkipEmptyParts);
}

QString pathOf(const Setting& setting, const QString& usual)
{
    const QString path = trimBlanks(setting.text());
    return QDir::cleanPath(inProgramFolder(path.isEmpty() ? usual : path));
}

/// One folder, also where it is reached by two paths, through a link or a second mount.
bool isSameFolder(const QString& one, const QString& other)
{
    struct stat first {};
    struct stat second {};
    if (::stat(QFile::encodeName(one), &first) == 0 && ::stat(QFile::encodeName(other), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return QDir::cleanPath(one) == QDir::cleanPath(other);
}

/// What follows the folder in a path that lies in it: "" for the folder itself, "/pic" for a folder in it.
std::optional<QString> restAfter(const QString& folder, const QString& path)
{
    const QString start = folder.endsWith(u'/') ? folder : folder + u'/';
    if (path == folder)
        return QString();
    return path.startsWith(start) ? std::optional(path.mid(start.size() - 1)) : std::nullopt;
}

/// A setting that named a place that is not this folder's, and what took its place.
struct Changed {
    QString what;
    QString from;
    QString to;
};

/// What a start changed or found, told in one box.
class Report {
public:
    void changed(const Setting& setting, const QString& value, Changed change)
    {
        if (write(setting, value))
            m_changed.push_back(std::move(change));
    }

    bool write(const Setting& setting, const QString& value)
    {
        if (setting.write(value))
            return true;
        m_unwritten = true;
        return false;
    }

    void unwritten() { m_unwritten = true; }

    void note(const QString& text) { m_notes << text; }
    void cameFromOtherFolder() { m_fromOtherFolder = true; }

    void show() const
    {
        QStringList parts;
        if (!m_changed.empty()) {
            QStringList told;
            for (const auto& [what, from, to] : m_changed)
                told << what + "原来是:\n" + from + "\n以后是:\n" + to;
            parts << (m_fromOtherFolder ? "这个数据文件夹是从另一个数据文件夹复制来的，那个文件夹还在。\n"
                                          "有的设置指向那里，或者与那里的相同。\n"
                                          "为了不把两处的数据混在一起，以后改用这里的:\n\n"
                                        : "有的设置指向这个数据文件夹原来的位置，\n它可能是从那里移过来的。\n"
                                          "以后改用这里的:\n\n")
                         + told.join("\n\n");
        }
        parts << m_notes;
        if (m_unwritten)
            parts << "无法写入设置文件:\n" + inProgramFolder(settings::fileName) + "\n下次启动时会再次检查这些设置。";
        if (!parts.isEmpty())
            showMessage(gs_appname, parts.join("\n\n"), m_notes.isEmpty() ? Icon::Information : Icon::Exclamation);
    }

private:
    std::vector<Changed> m_changed;
    QStringList m_notes;
    bool m_fromOtherFolder = false;
    bool m_unwritten = false;
};

const QString advice = "\n\n它可能是别人放进来的。为了数据的安全，";

/// A database or journal of another user's is not opened: it could let anyone in, or undo the user's data.
bool refusesForeign(const QString& file, const QString& what)
{
    const std::optional<QString> distrust = database_file::distrustOf(file);
    if (!distrust)
        return false;
    showMessage(gs_appname,
                what + *distrust + ":\n" + file + advice + gs_appname
                    + " 没有打开它。\n如果它是您自己的，请把它改为属于您，例如用 sudo chown；"
                      "否则请把它移走。然后再启动。",
                Icon::Stop);
    return true;
}

/// Settings that are no file, or cannot be read, are not passed over: the work would go on with the defaults in place
/// of the user's rates and paths, and write a new file over them.
bool refusesUnreadableSettings()
{
    const QString file = inProgramFolder(settings::fileName);
    const FileRead read = readRegularFile(file, IniFile::longestFile);
    struct stat status {};
    // None yet, or a link to one that is yet to be written.
    if (read.bytes || (::stat(QFile::encodeName(file), &status) != 0 && errno == ENOENT))
        return false;
    showMessage(gs_appname,
                "设置文件" + read.fault + ":\n" + file + "\n\n" + gs_appname
                    + " 没有读取它。请把它换成普通的设置文件，或者把它移走，然后再启动。",
                Icon::Stop);
    return true;
}

/// Settings of another user's could run their command from 股票软件: they are kept aside, unread. False where they
/// cannot be, and the start is not to read them; the user has been told.
bool setAsideForeignSettings(Report& report)
{
    const QString file = inProgramFolder(settings::fileName);
    const std::optional<QString> distrust = database_file::distrustOf(file);
    if (!distrust)
        return true;
    const QString kept = database_file::unusedName(file, [](const QString& name) { return QFileInfo::exists(name); });
    if (const std::optional<QString> cause = database_file::move(file, kept)) {
        showMessage(gs_appname,
                    "设置文件" + *distrust + "，无法改名保留:\n" + file + '\n' + *cause + advice + gs_appname
                        + " 没有使用它。请把它移走，然后再启动。",
                    Icon::Stop);
        return false;
    }
    report.note("设置文件" + *distrust + ":\n" + file + advice + gs_appname + " 没有使用其中的设置，它改名保留在:\n"
                + kept + "\n以后使用默认的设置，请在“选项”中检查。");
    return true;
}

/// Where the links of a backup's path end, also where nothing is there yet.
QString endOf(const QString& path)
{
    return database_file::backupAt(path).value_or(path);
}

/// The settings of the folder that this one was copied from name the same backup: a backup on another disk, say.
bool sharesBackupWith(const QString& original)
{
    const QString setting =
        trimBlanks(IniFile(QDir(original).filePath(settings::fileName)).read("main", "backup").value_or(""));
    const QString theirs = endOf(QDir::cleanPath(QDir(original).absoluteFilePath(setting)));
    const QString ours = endOf(backupSetting());
    return !setting.isEmpty() && QFileInfo(theirs).fileName() == QFileInfo(ours).fileName()
           && isSameFolder(QFileInfo(theirs).absolutePath(), QFileInfo(ours).absolutePath());
}

/// A copy is a book of its own from now on: its backups are told from the original's by a mark of its own, and those
/// from before the copy are still its own.
void markAsCopy(Report& report)
{
    QStringList marks = marksOfThisBook();
    if (const std::optional<QString> held = database_file::markOf(database_file::path());
        held && !marks.contains(*held))
        marks << *held;
    report.write(bookMarks, (QStringList{database_file::newMark()} + marks).join(u' '));
}

/// Paths that still name the place that the folder was copied or moved from, or another data folder, or the backup of
/// the folder that it was copied from, give way to this folder's own.
void followFolder(Report& report)
{
    const QString here = QDir::cleanPath(programFolder());
    const QString before = trimBlanks(settings::programFolder.text());
    const QString old = before.isEmpty() ? QString() : QDir::cleanPath(inProgramFolder(before));
    // A folder around this one, or in it, is no place that this one came from.
    const bool moved = !old.isEmpty() && !isSameFolder(old, here) && !restAfter(old, here) && !restAfter(here, old);
    // The original is still there, with its database: this folder is a copy of it, not the folder moved.
    const bool copied = moved && database_file::isOtherDataFolder(old);
    if (copied) {
        report.cameFromOtherFolder();
        markAsCopy(report);
    }
    // The same place in this folder, if it will do, or the usual one.
    const auto follow = [&](const QString& path, const QString& end,
                            const std::function<bool(const QString&)>& fits) -> std::optional<QString> {
        const std::optional<QString> rest = moved ? restAfter(old, path) : std::nullopt;
        if (rest) {
            if (copied)
                report.cameFromOtherFolder();
            return !rest->isEmpty() && fits(here + *rest) ? std::optional(here + *rest) : std::nullopt;
        }
        if (database_file::otherDataFolderAround(end)) {
            report.cameFromOtherFolder();
            return std::nullopt;
        }
        return path;
    };

    const QString backup = pathOf(settings::backupFile, usualBackupFile);
    const QString backupEnd = QFileInfo(backupFile()).absolutePath();
    const auto isPlaceForFile = [](const QString& path) {
        return QFileInfo(QFileInfo(path).absolutePath()).isDir() && !QFileInfo(path).isDir();
    };
    std::optional<QString> kept = follow(backup, backupEnd, isPlaceForFile);
    // Two books would write over each other's backups there.
    if (copied && kept == backup && sharesBackupWith(old))
        kept = std::nullopt;
    if (kept != backup) {
        const QString now = kept.value_or(usualBackup());
        report.changed(settings::backupFile, now, {"备份文件", backup, now});
    }

    const QString pictures = pathOf(settings::pictureFolder, settings::pictureFolder.fallback);
    const QString usualPictures = inProgramFolder(settings::pictureFolder.fallback);
    const auto isPictureFolder = [&](const QString& path) { return QFileInfo(path).isDir() && path != here; };
    if (const std::optional<QString> kept = follow(pictures, pictures, isPictureFolder); kept != pictures) {
        const QString now = kept.value_or(usualPictures);
        report.changed(settings::pictureFolder, now == usualPictures ? settings::pictureFolder.fallback : now,
                       {"图片文件夹", pictures, now});
    }

    // The help is laid out here. Where it was in another data folder, the user may wonder why it changed.
    if (old.isEmpty() || isSameFolder(old, here))
        return;
    if (copied)
        report.changed(settings::programFolder, here, {"帮助文件所在的程序文件夹", old, here});
    else
        report.write(settings::programFolder, here);
}

/// Files of ours that an earlier version wrote for anyone to read.
void keepFilesPrivate(Report& report)
{
    QStringList files{database_file::path(), database_file::path() + "-journal", inProgramFolder(settings::fileName),
                      usualBackup(), database_file::earlierBackupOf(usualBackup())};
    if (canUseBackupPlace())
        files << backupFile() << database_file::earlierBackupOf(backupFile());
    QStringList open;
    for (const QString& file : files)
        if (QFileInfo::exists(file) && !database_file::keepPrivate(file) && !open.contains(file))
            open << file;
    if (!open.isEmpty())
        report.note("无法把这些文件改为只有您自己可以读写，其他用户也许能读到它们:\n" + open.join(u'\n'));
}

} // namespace

QString backupFile()
{
    const QString path = pathOf(settings::backupFile, usualBackupFile);
    return database_file::backupAt(path).value_or(path);
}

QString backupSetting()
{
    return pathOf(settings::backupFile, usualBackupFile);
}

QString usualBackup()
{
    return inProgramFolder(usualBackupFile);
}

QString pictureFolder()
{
    return pathOf(settings::pictureFolder, settings::pictureFolder.fallback);
}

std::optional<QString> faultOfBackupFile(const QString& text)
{
    const QString path = inProgramFolder(text.isEmpty() ? usualBackupFile : text);
    const QFileInfo file(path);
    if (file == QFileInfo(database_file::path()) || path == database_file::path() + "-journal")
        return "不能是数据库文件本身";
    if (file == QFileInfo(inProgramFolder(settings::fileName)))
        return QString("不能是设置文件 ") + settings::fileName;
    if (QDir::cleanPath(path) == pictureFolder())
        return "不能是图片文件夹";
    if (file.isDir())
        return "应为一个文件，不能是文件夹";
    if (const std::optional<QString> fault = database_file::faultOfBackupPlace(path))
        return fault;
    // Each backup moves the last one to the earlier name, and in time drops it: only files of the rotation may be
    // there already.
    const auto isOurs = [&](const QString& file) {
        const QString end = database_file::backupAt(file).value_or(file);
        for (const QString& ours : {backupFile(), database_file::backupAt(usualBackup()).value_or(usualBackup())})
            if (end == ours || end == database_file::earlierBackupOf(ours))
                return true;
        return false;
    };
    for (const QString& existing : {path, database_file::earlierBackupOf(path)})
        if (QFileInfo::exists(existing) && !isOurs(existing))
            return "不能是已有的文件“" + QFileInfo(existing).fileName()
                   + "”：备份只能写入新的文件，或者本数据文件夹原有的备份";
    return std::nullopt;
}

bool settle()
{
    for (const QString& file : {database_file::path(), database_file::path() + "-journal"})
        if (refusesForeign(file, file.endsWith("-journal") ? "数据库的日志文件" : "数据库文件"))
            return false;
    Report report;
    if (!setAsideForeignSettings(report) || refusesUnreadableSettings())
        return false;
    // After 数据共享 the folder may lie under another path: its paths follow it as those of a moved folder do.
    if (settings::dataSharing.text() == "1")
        report.write(settings::dataSharing, "");
    followFolder(report);
    if (!f_use14())
        report.unwritten();

    if (const std::optional<QString> fault = database_file::faultOfBackupFolder(backupFile()))
        report.note("备份文件" + *fault + "\n\n在它可以使用之前，" + gs_appname
                    + " 不读取也不写入那里的文件，要做的备份会留到可以写入的时候。"
                      "\n请检查备份所在的磁盘是否已经连接，或者在“选项”中改变备份文件的位置。");
    else if (const std::optional<QString> fault = database_file::faultOfBackupPath(backupFile()))
        report.note("备份文件" + *fault
                    + "\n\n备份无法写入。请在“选项”中把备份文件改到路径较短的地方，"
                      "或者把数据文件夹移到路径较短的地方。");
    QStringList places{usualBackup()};
    if (canUseBackupPlace() && backupFile() != database_file::backupAt(usualBackup()))
        places << backupSetting();
    for (const QString& place : places) {
        const database_file::SetAside aside =
            database_file::setAsideUnsound(place, database_file::Unsound::ForeignOnly);
        if (!aside.names.isEmpty())
            report.note("有的备份文件属于另一个用户，或者无法读取，没有使用它们。它们改名保留在:\n"
                        + aside.names.join(u'\n'));
        if (aside.failure)
            report.note(*aside.failure);
    }
    keepFilesPrivate(report);
    report.show();
    return true;
}

void settleMark(Database& database)
{
    QStringList marks = marksOfThisBook();
    const std::optional<QString> held = database_file::markOf(database);
    if (marks.isEmpty()) {
        // A database of an earlier version gets its mark only where the settings keep it, or it would get another
        // at every start.
        marks << held.value_or(database_file::newMark());
        if (!bookMarks.write(marks.first()))
            return;
    }
    if (held != marks.first())
        std::ignore = database_file::setMark(database, marks.first());
}

bool holdsOtherBook(const QString& backup)
{
    const QStringList marks = marksOfThisBook();
    const std::optional<QString> mark = database_file::markOf(backup);
    return mark && !marks.isEmpty() && !marks.contains(*mark);
}

QString noteOnBook(const QString& backup)
{
    return holdsOtherBook(backup) ? "\n\n注意: 这个备份里是另一套账，不是这个数据文件夹的，可能是它的副本写入的。"
                                    "用它恢复，这里的账就换成了那一套。"
                                  : QString();
}

bool canUseBackupPlace()
{
    return !database_file::faultOfBackupFolder(backupFile());
}

QStringList backupsKept()
{
    QStringList places{usualBackup()};
    if (canUseBackupPlace())
        places.prepend(backupSetting());
    QStringList kept;
    QStringList ends;
    // The newest by its name, which may be a link of another user's; the earlier where the backup puts it.
    for (const QString& place : places)
        for (const QString& backup :
             {place, database_file::earlierBackupOf(database_file::backupAt(place).value_or(place))}) {
            const QString end = database_file::backupAt(backup).value_or(backup);
            if (QFileInfo::exists(end) && !ends.contains(end) && !database_file::isUnusable(backup)) {
                kept << backup;
                ends << end;
            }
        }
    return kept;
}

std::optional<QStringList> setAsideBackups()
{
    QStringList places{usualBackup()};
    if (const QString backup = backupFile(); backup != database_file::backupAt(usualBackup())) {
        if (canUseBackupPlace())
            places << backup;
        else if (!owedSetAside.write(backup))
            return std::nullopt;
    }
    QStringList names;
    for (const QString& place : places) {
        const std::optional<QStringList> kept = database_file::setAside(place);
        if (!kept)
            return std::nullopt;
        names << *kept;
    }
    return names;
}

bool setAsideOwedBackups()
{
    const QString owed = owedSetAside.text();
    // Another place is not the one they were found in: the note waits for it.
    if (owed.isEmpty() || owed != backupFile() || !canUseBackupPlace())
        return true;
    return database_file::setAside(owed) && owedSetAside.write("");
}

} // namespace data_folder

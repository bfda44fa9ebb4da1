#include "host/program.h"

#include "functions/globals.h"
#include "functions/settings.h"
#include "host/data_folder.h"
#include "host/database_file.h"
#include "host/options.h"
#include "host/session.h"
#include "runtime/shell/boxes.h"
#include "runtime/shell/frame.h"
#include "runtime/shell/look.h"
#include "runtime/storage/database.h"
#include "runtime/storage/files.h"
#include "runtime/values/text.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using database_file::State;

bool giveUp(const QString& reason)
{
    showMessage(gs_appname, reason, Icon::Stop);
    return false;
}

/// What another user could have put in a folder is not to be trusted: settings that run a command, a database
/// that lets anyone in.
std::optional<QString> faultOfRights(const QString& folder, const QString& what)
{
    struct stat status {};
    if (!isOpenToOthers(folder) || ::stat(QFile::encodeName(folder), &status) != 0)
        return std::nullopt;
    const QString cause = status.st_uid != ::geteuid() ? what + "属于另一个用户" : "其他用户也可以写入" + what;
    return cause + ":\n" + folder + "\n\n为了数据的安全，" + gs_appname
           + " 没有使用它。\n请把它改为只有您自己可以写入，例如用 chmod 700，然后再启动。";
}

void layOutHelpFiles()
{
    QStringList unwritten;
    for (const QFileInfo& file : QDir(":/help").entryInfoList()) {
        const QString copy = inProgramFolder(file.fileName());
        if (const QByteArray text = readFile(file.filePath()).value(); readFile(copy) != text && !writeFile(copy, text))
            unwritten << copy;
    }
    if (!unwritten.isEmpty())
        showMessage(gs_appname, "无法写入帮助文件，帮助可能不是这个版本的:\n" + unwritten.join(u'\n'),
                    Icon::Exclamation);
}

/// The newest backup that is sound, of this folder's book where there is one.
std::optional<QString> soundBackup()
{
    std::optional<QString> ofOtherBook;
    for (const QString& backup : data_folder::backupsKept())
        if (database_file::examine(backup) == State::Sound) {
            if (!data_folder::holdsOtherBook(backup))
                return backup;
            if (!ofOtherBook)
                ofOtherBook = backup;
        }
    return ofOtherBook;
}

QString offerOf(const QString& backup)
{
    const QString written = QFileInfo(backup).lastModified().toString("yyyy-MM-dd HH:mm");
    const QString replaced = QFile::exists(database_file::path()) ? " 现在的文件会改名保留。" : "";
    return "\n\n是否用 " + written + " 的备份恢复?" + replaced + "\n" + backup + data_folder::noteOnBook(backup);
}

bool restoreFrom(const QString& backup)
{
    const database_file::Restored restored = database_file::restore(backup);
    if (!restored)
        return giveUp("恢复失败，数据库文件没有改动。\n" + *restored.failure);
    session::takeAsBackedUp();
    if (restored.kept)
        showMessage(gs_appname, "数据已经从备份恢复。原来的数据库文件改名保留在:\n" + *restored.kept);
    return true;
}

/// While another program holds the database, it is neither replaced nor used. Says whether to try again.
bool askToTryAgain()
{
    const QString text = "数据库文件正被其他程序使用:\n" + database_file::path()
                         + "\n\n请先关闭那个程序。是否重试? 选“否”将退出 " + gs_appname + "。";
    return ask(gs_appname, text, Icon::Exclamation, Choices::YesNo, Answer::Yes) == Answer::Yes;
}

/// A database without data while there are backups has lost its data: taken for a new one, it would soon push them
/// out. Offers the newest sound backup, or a new database beside which the backups are kept out of the rotation.
bool recoverLostData()
{
    const QString& file = database_file::path();
    QString trouble = "数据库文件" + QString(QFile::exists(file) ? "是空的" : "不存在") + ":\n" + file;
    if (!QFile::exists(file))
        trouble += "\n\n它可能被移走或删除了，或者它所在的磁盘没有连接。";
    const QString fresh = "建立新的空数据库，原有的备份会改名保留";
    if (const std::optional<QString> backup = soundBackup()) {
        const QString text =
            trouble + offerOf(*backup) + "\n\n选“否”将" + fresh + "；选“取消”将退出 " + gs_appname + "。";
        const Answer answer = ask(gs_appname, text, Icon::Stop, Choices::YesNoCancel, Answer::Cancel);
        if (answer != Answer::No)
            return answer == Answer::Yes && restoreFrom(*backup);
    } else {
        const QString none = data_folder::canUseBackupPlace()
                                 ? "备份文件也无法读取，没有可用的备份。"
                                 : "备份文件现在无法使用，它所在的磁盘可能没有连接:\n" + data_folder::backupFile();
        const QString text = trouble + "\n\n" + none + "\n\n是否" + fresh + "? 选“否”将退出 " + gs_appname + "。";
        if (ask(gs_appname, text, Icon::Stop, Choices::YesNo, Answer::No) != Answer::Yes)
            return false;
    }
    const std::optional<QStringList> kept = data_folder::setAsideBackups();
    if (!kept)
        return giveUp("无法将原有的备份改名保留，没有建立新的数据库:\n" + data_folder::backupFile());
    QStringList told;
    if (!kept->isEmpty())
        told << "原有的备份已经改名保留，以后仍可以用“恢复数据”从中恢复:\n" + kept->join(u'\n');
    if (!data_folder::canUseBackupPlace())
        told << "那里原有的备份，会在它可以使用时先改名保留，再写入新的备份:\n" + data_folder::backupFile();
    if (!told.isEmpty())
        showMessage(gs_appname, told.join("\n\n"));
    return true;
}

/// What keeps the database from being used, if anything.
std::optional<QString> faultOf(State state)
{
    if (state == State::Unreadable)
        if (const std::optional<QString> fault = faultOfReading(database_file::path()))
            return fault;
    if (state != State::Sound && state != State::Empty)
        return database_file::describe(state);
    if (QFile::exists(database_file::path()) && !database_file::isWritable(database_file::path()))
        return "是只读的，无法保存数据";
    return std::nullopt;
}

/// Tells the user what is wrong, and offers the newest sound backup. Says whether that is now in place.
bool recoverFrom(const QString& fault)
{
    const QString trouble = "数据库文件" + fault + ":\n" + database_file::path();
    const std::optional<QString> backup = soundBackup();
    if (!backup)
        return giveUp(trouble + "\n\n没有找到可用的备份。这个文件没有被改动。");
    if (ask(gs_appname, trouble + offerOf(*backup), Icon::Stop, Choices::YesNo, Answer::No) != Answer::Yes)
        return false;
    return restoreFrom(*backup);
}

/// Sees that the database can be used, or has been replaced by a backup or is to be made anew.
/// False if the program is to end; the user knows why.
bool settleDatabase()
{
    State state = database_file::examine(database_file::path());
    for (; state == State::Busy; state = database_file::examine(database_file::path()))
        if (!askToTryAgain())
            return false;
    // Where the backups cannot be looked at now, a new database would be started without a word in place of one
    // that they may hold.
    if (state == State::Empty && (!data_folder::backupsKept().isEmpty() || !data_folder::canUseBackupPlace()))
        return recoverLostData();
    const std::optional<QString> fault = faultOf(state);
    return !fault || recoverFrom(*fault);
}

} // namespace

Start startFrom(const QStringList& arguments, const QString& usualFolder)
{
    const QString usage = "\n\n用法: velmora [数据文件夹]";
    if (arguments.isEmpty())
        return {.folder = usualFolder};
    const QString& folder = arguments.first();
    // It would be the current folder, which is seldom meant.
    if (folder.isEmpty())
        return {.refusal = "数据文件夹的名称是空的，" + gs_appname + " 没有启动。" + usage};
    if (arguments.size() > 1)
        return {.folder = folder,
                .refusal = gs_appname + " 只使用一个参数，即数据文件夹:\n" + folder
                           + "\n\n其余的参数没有用处，因此没有启动:\n" + arguments.mid(1).join(u'\n') + usage};
    return {.folder = folder};
}

void sayRefusal(const QString& refusal)
{
    std::fputs(qPrintable(refusal + u'\n'), stderr);
    QApplication::setWindowIcon(picture(":/icons/velmora.svg"));
    showMessage(gs_appname, refusal, Icon::Stop);
}

Program::Program(const QString& folder)
{
    setProgramFolder(folder);
    QApplication::setWindowIcon(picture(":/icons/velmora.svg"));
}

Program::~Program()
{
    delete Frame::instance();
    session::end();
    if (m_lock >= 0)
        ::close(m_lock);
}

bool Program::takeFolder()
{
    const QString& folder = programFolder();
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The lock is on the folder itself, and goes with the process however that ends.
    m_lock = ::open(QFile::encodeName(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_lock < 0 || !database_file::isWritable(folder))
        return giveUp("无法建立或写入数据文件夹:\n" + folder);
    if (const std::optional<QString> fault = faultOfRights(folder, "数据文件夹"))
        return giveUp(*fault);
    if (::flock(m_lock, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return giveUp(gs_appname + " 已经在运行，不能同时打开两次。");
    return true;
}

bool Program::start()
{
    // Every file of ours holds balances, debts, contacts or the hashes of passwords.
    ::umask(S_IRWXG | S_IRWXO);
    if (!takeFolder())
        return false;
    if (const std::optional<QString> fault = faultOfDatabasePath(database_file::path()))
        return giveUp("数据文件夹的路径太长，无法在那里建立或打开数据库。数据库文件的路径" + *fault + ":\n"
                      + database_file::path() + "\n\n请把数据文件夹移到路径较短的地方，然后再启动。");
    if (!data_folder::settle())
        return false;
    // Nothing is removed in a backup place that cannot be used now.
    database_file::clearLeftovers(data_folder::canUseBackupPlace() ? data_folder::backupFile()
                                                                   : data_folder::usualBackup());
    if (!settleDatabase())
        return false;
    if (!session::connect())
        return giveUp("无法打开数据库:\n" + database_file::path() + '\n' + sqlca.takeError());
    layOutHelpFiles();
    session::applyOptions();
    // A settings file changed by hand since the last start.
    if (const std::optional<QString> failure = followSettlementDay())
        showMessage(gs_appname, *failure, Icon::Stop);
    openWindow("w_main");
    return guarded(session::begin);
}

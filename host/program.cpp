#include "host/program.h"

#include "functions/globals.h"
#include "functions/settings.h"
#include "functions/setup.h"
#include "host/database_file.h"
#include "host/session.h"
#include "runtime/shell/boxes.h"
#include "runtime/shell/frame.h"
#include "runtime/shell/look.h"
#include "runtime/storage/database.h"
#include "runtime/storage/files.h"

#include <QApplication>
#include <QDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using database_file::State;

bool giveUp(const QString& reason)
{
    showMessage(gs_appname, reason, Icon::Stop);
    return false;
}

/// After 数据共享 the folder may have come to lie under another path.
void followFolderIfAsked()
{
    if (settings::dataSharing.text() == "1" && settings::programFolder.write("") && settings::backupFile.write("")
        && settings::pictureFolder.write(inProgramFolder(settings::pictureFolder.fallback)))
        settings::dataSharing.write("");
}

void layOutHelpFiles()
{
    for (const QFileInfo& file : QDir(":/help").entryInfoList()) {
        const QString copy = inProgramFolder(file.fileName());
        if (const QByteArray text = readFile(file.filePath()).value(); readFile(copy) != text)
            std::ignore = writeFile(copy, text);
    }
}

/// The newest backup that is sound.
std::optional<QString> soundBackup()
{
    for (const QString& backup : {session::backupFile(), database_file::earlierBackupOf(session::backupFile())})
        if (database_file::examine(backup) == State::Sound)
            return backup;
    return std::nullopt;
}

/// What keeps the database from being used, if anything.
std::optional<QString> faultOfDatabase()
{
    const State state = database_file::examine(database_file::path());
    if (state != State::Sound && state != State::Empty)
        return database_file::describe(state);
    if (!QFile::exists(database_file::path()))
        return std::nullopt;
    // An empty file that has a backup has lost its data. Taken for a new one, it would soon displace that backup.
    if (state == State::Empty && soundBackup())
        return "是空的";
    if (!database_file::isWritable(database_file::path()))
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
    const QString written = QFileInfo(*backup).lastModified().toString("yyyy-MM-dd HH:mm");
    const QString offer = "\n\n是否用 " + written + " 的备份恢复? 现在的文件会改名保留。\n" + *backup;
    if (ask(gs_appname, trouble + offer, Icon::Stop, Choices::YesNo, Answer::No) != Answer::Yes)
        return false;
    return database_file::restore(*backup) || giveUp("恢复失败，数据库文件没有改动。");
}

} // namespace

Program::Program(const QString& folder)
{
    setProgramFolder(folder);
    QApplication::setWindowIcon(picture(":/icons/velmora.svg"));
}

Program::~Program()
{
    delete Frame::instance();
    sqlca.close();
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
    if (::flock(m_lock, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return giveUp(gs_appname + " 已经在运行，不能同时打开两次。");
    return true;
}

bool Program::start()
{
    if (!takeFolder())
        return false;
    followFolderIfAsked();
    f_use14();
    if (const std::optional<QString> fault = faultOfDatabase(); fault && !recoverFrom(*fault))
        return false;
    if (!session::connect())
        return giveUp("无法打开数据库:\n" + database_file::path() + '\n' + sqlca.takeError());
    layOutHelpFiles();
    session::applyOptions();
    openWindow("w_main");
    return guarded(session::begin);
}

#include "functions/globals.h"
#include "functions/settings.h"
#include "host/database_file.h"
#include "host/session.h"
#include "runtime/storage/files.h"
#include "runtime/storage/ini_file.h"
#include "runtime/values/text.h"
#include "tests/support/fixture.h"
#include "tests/support/full_disk.h"

#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStorageInfo>

#include <span>

#include <cstring>

#include <linux/capability.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using enum Answer;

/// The files around the database, as a careless user, a full disk or bad luck leaves them.
class Files : public Fixture {
protected:
    void addBook(const char* title) { put("book", {{"title", title}}); }

    void addBookAndLeave(const char* title)
    {
        addBook(title);
        choose("m_system/m_exit");
        stop();
    }

    static Texts booksIn(const QString& file)
    {
        Database database;
        EXPECT_TRUE(database.open(file, Database::Access::ReadOnly)) << file.toStdString();
        return database.select("select title from book").texts();
    }

    static QString ours(const QString& name) { return inProgramFolder(name); }

    /// Starts the program on another folder, adds a book and leaves.
    void leaveAfter(const QString& folder, const char* title)
    {
        Program program(folder);
        ASSERT_TRUE(program.start());
        addBook(title);
        choose("m_system/m_exit");
    }

    /// The book 甲, backed up on a disk that stands outside every data folder, at the path as 选项 writes it.
    void backUpOnDisk(const QString& backup)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(backup).path()));
        ASSERT_TRUE(settings::backupFile.write(backup));
        ASSERT_TRUE(restart());
        addBookAndLeave("甲");
    }

    static Texts filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

    static bool copyFolder(const QString& from, const QString& to)
    {
        if (!QDir().mkpath(to))
            return false;
        for (const QString& name : filesIn(from))
            if (!QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)))
                return false;
        return true;
    }

    /// The reason that 选项 gives for refusing the backup path, or nothing if it is saved.
    QString refusalInOptions(const QString& path)
    {
        const Driver w = open("w_option");
        w.type("sle_backup", path);
        w.click("cb_1");
        const QString refusal = boxes().value(0);
        if (w.isOpen())
            w.close();
        return refusal;
    }
};

TEST_F(Files, TheBackupNamesNoSetAsideBackupKeptFileNorAnotherFoldersDatabase)
{
    addBookAndLeave("甲");
    ASSERT_TRUE(restart());
    addBookAndLeave("乙");
    // What a new database and a restore keep, and another data folder beside this one.
    for (const char* kept : {"kavotest_mdb_20030101_100000.bak", "kavotest_mdb_20030101_100000.bak.1",
                             "kavotest_mdb_damaged_20030101_100000.bak", "kavotest_20030101_100000.old"})
        ASSERT_TRUE(QFile::copy(ours("kavotest_mdb.bak"), ours(kept)));
    ASSERT_TRUE(copyFolder(programFolder(), scratch("other")));
    ASSERT_TRUE(QFile::copy(ours("kavotest_mdb.bak"), scratch("mine.mdb")));
    const std::pair<QString, const char*> refused[]{
        {"kavotest_mdb_20030101_100000.bak", "改名保留"},
        {"kavotest_mdb_20030101_100000.bak.1", "改名保留"},
        {"kavotest_mdb_damaged_20030101_100000.bak", "改名保留"},
        {"kavotest_20030101_100000.old", "改名保留"},
        {scratch("other/kavotest.mdb"), "另一个数据文件夹"},
        {scratch("other/kavotest_mdb.bak"), "另一个数据文件夹"},
        {scratch("other/new.bak"), "另一个数据文件夹"},
        {scratch("mine.mdb"), "已有的文件"},
    };
    ASSERT_TRUE(restart());
    const QString usual = settings::backupFile.text();
    for (const auto& [path, why] : refused) {
        EXPECT_THAT(refusalInOptions(path).toStdString(), testing::HasSubstr(why)) << path.toStdString();
        EXPECT_EQ(settings::backupFile.text(), usual);
    }

    // Set by hand, the backup refuses them, and every file stays as it was.
    const QByteArray setAside = readFile(ours("kavotest_mdb_20030101_100000.bak")).value();
    const QByteArray otherDatabase = readFile(scratch("other/kavotest.mdb")).value();
    // A file of ours that is no backup is known only in 选项, which knows the backup that was set.
    for (const auto& [path, why] : std::span(refused).first(std::size(refused) - 1)) {
        ASSERT_TRUE(settings::backupFile.write(path));
        addBookAndLeave("丙");
        EXPECT_THAT(boxes().value(0).toStdString(), testing::HasSubstr(why)) << path.toStdString();
        ASSERT_TRUE(restart());
        takeBoxes();
    }
    EXPECT_EQ(readFile(ours("kavotest_mdb_20030101_100000.bak")), setAside);
    EXPECT_EQ(readFile(ours("kavotest_mdb_20030101_100000.bak.1")), setAside);
    EXPECT_EQ(readFile(scratch("other/kavotest.mdb")), otherDatabase);
    EXPECT_FALSE(QFile::exists(scratch("other/new.bak")));

    // This folder's own backup, and a new file, are taken.
    ASSERT_TRUE(settings::backupFile.write(usual));
    for (const QString& path : {ours("kavotest_mdb.bak"), scratch("new.bak")})
        EXPECT_EQ(refusalInOptions(path), "") << path.toStdString();
}

TEST_F(Files, ACopiedFolderBacksUpBesideItsOwnDatabaseAndSaysSoOnce)
{
    addBookAndLeave("甲");
    ASSERT_TRUE(restart());
    addBookAndLeave("乙");
    const QString copy = scratch("copy");
    ASSERT_TRUE(copyFolder(programFolder(), copy));
    const QString original = programFolder();
    const auto backupsOfOriginal = [&] {
        return Texts{readFile(original + "/kavotest_mdb.bak").value().toHex(),
                     readFile(original + "/kavotest_mdb.bak.1").value().toHex()};
    };
    const Texts before = backupsOfOriginal();

    for (const char* title : {"丙", "丁"}) {
        Program program(copy);
        ASSERT_TRUE(program.start());
        addBook(title);
        choose("m_system/m_exit");
    }
    const Texts said = boxes();
    ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
    EXPECT_THAT(said[0].toStdString(), testing::HasSubstr(copy.toStdString() + "/kavotest_mdb.bak"));
    EXPECT_THAT(said[0].toStdString(), testing::HasSubstr(original.toStdString()));
    EXPECT_EQ(backupsOfOriginal(), before);
    EXPECT_EQ(booksIn(copy + "/kavotest_mdb.bak"), Texts({"甲", "乙", "丙", "丁"}));
    EXPECT_EQ(booksIn(copy + "/kavotest_mdb.bak.1"), Texts({"甲", "乙", "丙"}));

    // The original, its database gone, is offered its own data.
    ASSERT_TRUE(QFile::remove(original + "/kavotest.mdb"));
    answer({Yes});
    ASSERT_TRUE(restart());
    EXPECT_EQ(stored("select title from book"), Texts({"甲", "乙"}));
    EXPECT_EQ(filesIn(copy).filter("kavotest_mdb"), Texts({"kavotest_mdb.bak", "kavotest_mdb.bak.1"}));
}

TEST_F(Files, ACopyOfAFolderWhoseBackupIsOnAnotherDiskBacksUpApartInEitherOrderOfStarts)
{
    const QString disk = scratch("usb");
    const QString onDisk = disk + "/kavotest_mdb.bak";
    backUpOnDisk(onDisk);
    const QString original = programFolder();
    const QString copy = scratch("copy");
    ASSERT_TRUE(copyFolder(original, scratch("original as it was")) && copyFolder(disk, scratch("disk as it was")));

    for (const bool originalFirst : {true, false}) {
        SCOPED_TRACE(originalFirst ? "the original started first" : "the copy started first");
        for (const QString& folder : {original, copy, disk})
            ASSERT_TRUE(QDir(folder).removeRecursively());
        ASSERT_TRUE(copyFolder(scratch("original as it was"), original) && copyFolder(scratch("disk as it was"), disk));
        ASSERT_TRUE(copyFolder(original, copy));
        takeBoxes();
        if (originalFirst)
            leaveAfter(original, "乙");
        leaveAfter(copy, "丙");
        const Texts said = boxes();
        leaveAfter(copy, "丁");
        if (!originalFirst)
            leaveAfter(original, "乙");
        EXPECT_EQ(boxes(), Texts());

        // Said once, as a copy, with both paths.
        ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
        EXPECT_THAT(said[0].toStdString(), testing::HasSubstr("复制来的"));
        EXPECT_THAT(said[0].toStdString(), testing::Not(testing::HasSubstr("移过来")));
        const Texts lines = said[0].split('\n');
        EXPECT_TRUE(lines.contains(onDisk) && lines.contains(copy + "/kavotest_mdb.bak")) << said[0].toStdString();
        EXPECT_EQ(IniFile(copy + "/kavo.ini").read("main", "backup"), copy + "/kavotest_mdb.bak");
        EXPECT_EQ(IniFile(original + "/kavo.ini").read("main", "backup"), onDisk);
        EXPECT_EQ(booksIn(onDisk), Texts({"甲", "乙"}));
        EXPECT_EQ(booksIn(onDisk + ".1"), Texts({"甲"}));
        EXPECT_EQ(booksIn(copy + "/kavotest_mdb.bak"), Texts({"甲", "丙", "丁"}));

        // The original, its database lost, gets its own year back.
        ASSERT_TRUE(QFile::remove(original + "/kavotest.mdb"));
        answer({Yes});
        {
            Program program(original);
            ASSERT_TRUE(program.start());
            EXPECT_EQ(stored("select title from book"), Texts({"甲", "乙"}));
        }
        const Texts offered = boxes();
        ASSERT_FALSE(offered.isEmpty());
        EXPECT_THAT(offered[0].toStdString(), testing::HasSubstr(onDisk.toStdString()));
        EXPECT_THAT(offered[0].toStdString(), testing::Not(testing::HasSubstr("另一套账")));
    }
}

TEST_F(Files, ABackupOfAnotherBookIsNeverOfferedAsThisOnesWithoutSayingSo)
{
    const QString onDisk = scratch("usb/b.bak");
    backUpOnDisk(onDisk);
    const QString original = programFolder();
    const QString copy = scratch("copy");
    ASSERT_TRUE(copyFolder(original, copy));
    ASSERT_TRUE(Program(copy).start());
    takeBoxes();
    // Set by hand to the original's backup, the copy writes its books there: once, then again.
    ASSERT_TRUE(IniFile(copy + "/kavo.ini").write("main", "backup", onDisk));
    const auto offerToOriginal = [&] {
        stop();
        EXPECT_TRUE(QFile::remove(original + "/kavotest.mdb") || !QFile::exists(original + "/kavotest.mdb"));
        answer({Cancel});
        EXPECT_FALSE(Program(original).start());
        return boxes().join('\n');
    };

    // The original's own backup, pushed back by one of the copy's, is offered before it.
    leaveAfter(copy, "乙");
    ASSERT_EQ(booksIn(onDisk), Texts({"甲", "乙"}));
    QString offer = offerToOriginal();
    EXPECT_THAT(offer.toStdString(), testing::HasSubstr((onDisk + ".1").toStdString()));
    EXPECT_THAT(offer.toStdString(), testing::Not(testing::HasSubstr("另一套账")));

    // Where there are only the copy's, the offer says whose they are.
    leaveAfter(copy, "丙");
    ASSERT_TRUE(QFile::copy(onDisk, scratch("theirs.bak")));
    offer = offerToOriginal();
    EXPECT_THAT(offer.toStdString(), testing::HasSubstr(onDisk.toStdString() + "\n\n注意: 这个备份里是另一套账"));

    // A backup of an earlier version has no mark, and is offered as this folder's.
    Database older;
    ASSERT_TRUE(QFile::copy(onDisk, scratch("older.bak")) && older.open(scratch("older.bak")));
    ASSERT_TRUE(older.execute("drop table identity"));
    older.close();
    ASSERT_TRUE(QFile::remove(onDisk + ".1") && QFile::rename(scratch("older.bak"), onDisk + ".1"));
    ASSERT_TRUE(QFile::remove(onDisk));
    offer = offerToOriginal();
    EXPECT_THAT(offer.toStdString(), testing::HasSubstr((onDisk + ".1").toStdString()));
    EXPECT_THAT(offer.toStdString(), testing::Not(testing::HasSubstr("另一套账")));

    // 恢复数据 says it too.
    answer({Yes});
    ASSERT_TRUE(restart());
    EXPECT_EQ(stored("select title from book"), Texts({"甲", "乙", "丙"}));
    takeBoxes();
    const Driver w = open("w_restone");
    w.type("sle_1", scratch("theirs.bak"));
    answer({No});
    w.click("cb_1");
    EXPECT_THAT(boxes().join('\n').toStdString(), testing::HasSubstr("另一套账"));
}

TEST_F(Files, ACopiedFolderKeepsOutOfTheBackupsInTheOriginalsSubfolder)
{
    ASSERT_TRUE(QDir().mkpath(programFolder() + "/backups"));
    const QString backup = programFolder() + "/backups/b.bak";
    ASSERT_TRUE(settings::backupFile.write(backup));
    ASSERT_TRUE(restart());
    addBookAndLeave("甲");
    ASSERT_TRUE(restart());
    addBookAndLeave("乙");
    const QByteArray newest = readFile(backup).value(), earlier = readFile(backup + ".1").value();
    const QString copy = scratch("copy");
    ASSERT_TRUE(copyFolder(programFolder(), copy));

    for (const char* title : {"丙", "丁"}) {
        Program program(copy);
        ASSERT_TRUE(program.start());
        addBook(title);
        choose("m_system/m_exit");
    }
    EXPECT_EQ(readFile(backup).value(), newest);
    EXPECT_EQ(readFile(backup + ".1").value(), earlier);
    EXPECT_EQ(booksIn(copy + "/kavotest_mdb.bak"), Texts({"甲", "乙", "丙", "丁"}));
    EXPECT_EQ(boxes().size(), 1);
}

TEST_F(Files, ACopiedFolderKeepsToItsOwnPicturesAndHelpAndSaysSoInOneBox)
{
    put("scp", {{"cpzl", "邮票"}, {"cptype", "T票"}, {"bh", "T46"}, {"scname", "庚申年"}});
    const QString original = programFolder();
    const auto startIn = [](const QString& folder, const std::function<void()>& work) {
        Program program(folder);
        ASSERT_TRUE(program.start());
        work();
        choose("m_system/m_exit");
    };

    // After 数据共享 the pictures follow the folder, into any copy of it.
    answer({Ok});
    choose("m_admin/m_datashared");
    ASSERT_TRUE(restart());
    takeBoxes();
    addBookAndLeave("甲");
    ASSERT_TRUE(copyFolder(original, scratch("shared")));
    startIn(scratch("shared"), [&] { EXPECT_EQ(gs_picdir, scratch("shared/pic/")); });
    EXPECT_THAT(boxes().join('\n').toStdString(), testing::Not(testing::HasSubstr("图片")));

    // Typed as a whole path, they would stay in the original's folder, as the help does.
    ASSERT_TRUE(restart());
    const Driver options = open("w_option");
    options.type("sle_picdir", original + "/pic");
    options.click("cb_1");
    addBookAndLeave("乙");
    const QString copy = scratch("copy");
    ASSERT_TRUE(copyFolder(original, copy));
    const QByteArray originalSettings = readFile(original + "/kavo.ini").value();
    for (int run = 1; run <= 2; ++run)
        startIn(copy, [&] {
            choose("m_help/m_index");
            EXPECT_EQ(launched(run).value(run - 1), "xdg-open|" + copy + "/kavo.html");
            const Driver details = open("w_scp2", {"T46", "庚申年"});
            EXPECT_THAT(details.text("mle_1").toStdString(),
                        testing::HasSubstr((copy + "/pic/邮票/T46.jpg").toStdString()));
            details.close();
        });
    const Texts said = boxes();
    ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
    const Texts lines = said[0].split('\n');
    for (const QString& path :
         {original + "/kavotest_mdb.bak", copy + "/kavotest_mdb.bak", original + "/pic", copy + "/pic", original, copy})
        EXPECT_TRUE(lines.contains(path)) << path.toStdString() << '\n' << said[0].toStdString();
    EXPECT_TRUE(QFileInfo(copy + "/pic/邮票").isDir());
    EXPECT_FALSE(QFileInfo::exists(original + "/pic/邮票"));
    EXPECT_EQ(readFile(original + "/kavo.ini"), originalSettings);

    // Pictures outside every data folder are the user's choice, in a copy as anywhere; in another one they are not.
    ASSERT_TRUE(settings::pictureFolder.write(scratch("photos")));
    startIn(copy, [&] {
        EXPECT_EQ(gs_picdir, scratch("photos/"));
        const Driver refusing = open("w_option");
        refusing.type("sle_picdir", original + "/pic");
        refusing.click("cb_1");
        EXPECT_THAT(boxes().value(0).toStdString(),
                    testing::HasSubstr("不能在另一个数据文件夹中:\n" + original.toStdString()));
        refusing.close();
    });
    ASSERT_TRUE(restart());
    EXPECT_EQ(boxes(), Texts());
    EXPECT_EQ(gs_picdir, original + "/pic/");
}

TEST_F(Files, ADamagedBackupIsSetAsideAndTheBackupWritten)
{
    const std::pair<const char*, std::function<void(const QString&)>> damages[]{
        {"cut short", [](const QString& file) { QFile::resize(file, QFileInfo(file).size() / 2); }},
        {"cut in its header", [](const QString& file) { QFile::resize(file, 10); }},
        {"empty", [](const QString& file) { QFile::resize(file, 0); }},
        {"overwritten",
         [](const QString& file) {
             std::ignore = writeFile(file, readFile(file)->replace(8192, 8192, QByteArray(8192, 'x')));
         }},
    };
    addBookAndLeave("甲");
    ASSERT_TRUE(restart());
    addBookAndLeave("乙");
    for (const char* name : {"kavotest_mdb.bak.1", "kavotest_mdb.bak"})
        for (const auto& [how, damage] : damages) {
            SCOPED_TRACE(std::string(name) + ", " + how);
            damage(ours(name));
            const QByteArray damaged = readFile(ours(name)).value();
            const QByteArray other =
                readFile(ours(name == QString("kavotest_mdb.bak") ? "kavotest_mdb.bak.1" : "kavotest_mdb.bak")).value();
            ASSERT_TRUE(restart());
            addBookAndLeave("丙");
            EXPECT_EQ(boxes(), Texts());
            EXPECT_EQ(database_file::examine(ours("kavotest_mdb.bak")), database_file::State::Sound);
            EXPECT_EQ(booksIn(ours("kavotest_mdb.bak")), booksIn(database_file::path()));
            const Texts setAside = filesIn(programFolder()).filter("damaged");
            ASSERT_EQ(setAside.size(), 1) << setAside.join(' ').toStdString();
            EXPECT_EQ(readFile(ours(setAside[0])), damaged);
            EXPECT_TRUE(setAside[0].endsWith(name == QString("kavotest_mdb.bak") ? ".bak" : ".bak.1"));
            // A sound newest backup became the earlier one; a damaged newest left the earlier one as it was.
            EXPECT_EQ(readFile(ours("kavotest_mdb.bak.1")), other);
            ASSERT_TRUE(QFile::remove(ours(setAside[0])));
            ASSERT_TRUE(restart());
        }
}

TEST_F(Files, ABackupThatFailedIsWrittenAtTheNextLeaving)
{
    // A place that cannot be written, from the first backup on, then the disk full.
    ASSERT_TRUE(settings::backupFile.write(scratch("later/b.bak")));
    for (const char* title : {"甲", "乙"}) {
        ASSERT_TRUE(restart());
        addBookAndLeave(title);
        // The start says so, and the leaving again.
        const Texts said = boxes();
        ASSERT_EQ(said.size(), 2) << said.join('\n').toStdString();
        EXPECT_THAT(said[0].toStdString(),
                    testing::HasSubstr("所在的文件夹不存在:\n" + scratch("later").toStdString()));
        EXPECT_TRUE(said[1].startsWith("备份数据: 备份失败"));
    }
    ASSERT_TRUE(QDir().mkpath(scratch("later")));
    ASSERT_TRUE(restart());
    choose("m_system/m_exit");
    EXPECT_EQ(boxes(), Texts());
    EXPECT_EQ(booksIn(scratch("later/b.bak")), Texts({"甲", "乙"}));

    ASSERT_TRUE(restart());
    addBook("丙");
    {
        const FullDisk full;
        choose("m_system/m_exit");
    }
    EXPECT_TRUE(boxes().value(0).startsWith("备份数据: 备份失败"));
    ASSERT_TRUE(restart());
    choose("m_system/m_exit");
    EXPECT_EQ(booksIn(scratch("later/b.bak")), Texts({"甲", "乙", "丙"}));
    EXPECT_EQ(booksIn(scratch("later/b.bak.1")), Texts({"甲", "乙"}));

    // Once written, it is owed no more.
    ASSERT_TRUE(restart());
    choose("m_system/m_exit");
    EXPECT_EQ(booksIn(scratch("later/b.bak.1")), Texts({"甲", "乙"}));

    // A run that ends before its backup, as a kill does, leaves it owed too.
    ASSERT_TRUE(restart());
    addBook("丁");
    stop();
    ASSERT_TRUE(restart());
    choose("m_system/m_exit");
    EXPECT_EQ(booksIn(scratch("later/b.bak")), Texts({"甲", "乙", "丙", "丁"}));
}

TEST_F(Files, AMovedFolderOpensItsOwnHelp)
{
    // Moved to another disk, its settings name the folder it came from, which is gone.
    int opened = 0;
    for (const QString& before : {scratch("gone"), QString("gone"), QString(" ")}) {
        ASSERT_TRUE(settings::programFolder.write(before));
        ASSERT_TRUE(restart());
        EXPECT_EQ(boxes(), Texts());
        choose("m_help/m_index");
        ++opened;
        EXPECT_EQ(launched(opened).value(opened - 1), "xdg-open|" + programFolder() + "/kavo.html")
            << before.toStdString();
        stop();
    }
}

TEST_F(Files, AFailedBackupPromisesAnotherOnlyWhereItCouldNoteIt)
{
    // The first leaving, with nothing noted yet, on a disk too full for the settings too.
    addBook("甲");
    {
        const FullDisk full;
        choose("m_system/m_exit");
    }
    const QString said = boxes().value(0);
    EXPECT_THAT(said.toStdString(), testing::HasSubstr("备份失败"));
    EXPECT_THAT(said.toStdString(), testing::Not(testing::HasSubstr("下次退出时会再次备份")));
    EXPECT_THAT(said.toStdString(), testing::HasSubstr("没能记下"));
}

TEST_F(Files, ARestoreThatFailedLeavesTheChangesBeforeItOwed)
{
    // A folder whose settings record no backup, as an earlier version left it.
    addBookAndLeave("甲");
    ASSERT_TRUE((Setting{"main", "bakchanges"}.write("")));
    ASSERT_TRUE(restart());
    addBook("乙");
    answer({Yes});
    {
        const FullDisk full;
        open("w_restone").click("cb_1");
    }
    EXPECT_THAT(boxes().join('\n').toStdString(), testing::HasSubstr("恢复失败"));
    choose("m_system/m_exit");
    EXPECT_EQ(booksIn(ours("kavotest_mdb.bak")), Texts({"甲", "乙"}));
}

/// The modes of the files in a folder that others or the group may use.
Texts openFiles(const QString& folder)
{
    Texts open;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        if (struct stat status{}; ::stat(QFile::encodeName(file.filePath()), &status) == 0 && (status.st_mode & 077))
            open << file.fileName() + QString(" %1").arg(status.st_mode & 0777, 0, 8);
    return open;
}

TEST_F(Files, EveryFileOfOursIsForItsOwnerAlone)
{
    const mode_t usual = ::umask(022);
    addBookAndLeave("甲");
    for (const char* file : {"kavotest.mdb", "kavo.ini", "kavotest_mdb.bak"})
        ASSERT_TRUE(QFile::setPermissions(ours(file), QFile::permissions(ours(file)) | QFile::ReadOther));
    ::umask(022);
    ASSERT_TRUE(restart());
    ASSERT_TRUE(QDir().mkpath(scratch("elsewhere")));
    const Driver options = open("w_option");
    options.type("sle_backup", scratch("elsewhere/b.bak"));
    options.click("cb_1");
    addBookAndLeave("乙");
    ::umask(022);
    ASSERT_TRUE(restart());
    addBookAndLeave("丙");

    // A restore keeps the file it replaces; a new database sets the backups aside.
    ::umask(022);
    ASSERT_TRUE(restart());
    answer({Yes});
    open("w_restone").click("cb_1");
    takeBoxes();
    // Also where it replaces a file that anyone may read.
    ASSERT_TRUE(writeFile(scratch("elsewhere/率.pdf"), "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(scratch("elsewhere/率.pdf")), 0644), 0);
    const Driver rates = open("w_bzrate");
    answer({Yes, Yes, Yes});
    answerFile(scratch("elsewhere/率.pdf"));
    rates.click("cb_4");
    rates.close();
    stop();
    ::umask(022);
    ASSERT_TRUE(QFile::remove(database_file::path()));
    answer({No});
    ASSERT_TRUE(restart());
    takeBoxes();
    addBookAndLeave("丁");
    ::umask(usual);

    EXPECT_EQ(filesIn(programFolder()).filter(".old").size(), 1);
    EXPECT_EQ(filesIn(scratch("elsewhere")).size(), 4) << filesIn(scratch("elsewhere")).join(' ').toStdString();
    EXPECT_EQ(openFiles(programFolder()), Texts());
    EXPECT_EQ(openFiles(scratch("elsewhere")), Texts());
}

TEST_F(Files, ADataFolderThatOthersMayWriteIsRefusedAtTheStart)
{
    stop();
    const std::tuple<const char*, std::function<bool(const QByteArray&)>, const char*> opened[]{
        {"for anyone to write", [](const QByteArray& folder) { return ::chmod(folder, 0777) == 0; },
         "其他用户也可以写入"},
        {"for the group to write", [](const QByteArray& folder) { return ::chmod(folder, 0770) == 0; },
         "其他用户也可以写入"},
        {"another user's", [](const QByteArray& folder) { return ::chown(folder, ::geteuid() + 1, -1) == 0; },
         "属于另一个用户"},
    };
    const QString folder = programFolder();
    for (const auto& [how, open, said] : opened) {
        SCOPED_TRACE(how);
        const QByteArray path = QFile::encodeName(folder);
        if (!open(path)) {
            // Only root may give a folder away.
            EXPECT_NE(::geteuid(), 0);
            continue;
        }
        EXPECT_FALSE(restart());
        const Texts shown = boxes();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_THAT(shown[0].toStdString(), testing::HasSubstr(said));
        EXPECT_THAT(shown[0].toStdString(), testing::HasSubstr(folder.toStdString()));
        ASSERT_TRUE(::chmod(path, 0700) == 0 && (::geteuid() != 0 || ::chown(path, ::geteuid(), -1) == 0));
        ASSERT_TRUE(restart());
        stop();
    }
}

/// The user that owns nothing of ours, where the tests may give files away.
std::optional<uid_t> anotherUser()
{
    if (::geteuid() != 0)
        return std::nullopt;
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? std::optional(nobody->pw_uid) : std::nullopt;
}

TEST_F(Files, ABackupPlaceThatCannotBeUsedStopsNoStartAndTheBackupWaitsForIt)
{
    // A disk mounted at a fixed place, as it is left unplugged: the place gone, a mount point of another user's, one
    // that anyone may write.
    const QString disk = scratch("disk"), unplugged = scratch("unplugged");
    ASSERT_TRUE(QDir().mkpath(disk)
                && QFile::setPermissions(disk, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(settings::backupFile.write(disk + "/b.bak"));
    addBookAndLeave("甲");
    ASSERT_TRUE(restart());
    const std::optional<uid_t> other = anotherUser();
    const std::pair<const char*, std::function<bool()>> unplugs[]{
        {"gone", [] { return true; }},
        {"another user's",
         [&] { return other && QDir().mkdir(disk) && ::chown(QFile::encodeName(disk), *other, -1) == 0; }},
        {"open to anyone", [&] { return QDir().mkdir(disk) && ::chmod(QFile::encodeName(disk), 0777) == 0; }},
    };
    int books = 1;
    for (const auto& [how, unplug] : unplugs) {
        SCOPED_TRACE(how);
        stop();
        ASSERT_TRUE(QDir().rename(disk, unplugged));
        if (!unplug()) {
            EXPECT_FALSE(other) << "only root may give a folder away";
            ASSERT_TRUE(QDir(disk).removeRecursively() && QDir().rename(unplugged, disk));
            continue;
        }
        // What another user may have put there is neither read nor removed.
        const bool isThere = QFileInfo(disk).isDir();
        if (isThere) {
            ASSERT_TRUE(writeFile(disk + "/b.bak", "planted") && writeFile(disk + "/b.bak.new", "planted"));
        }
        for (int start = 1; start <= 2; ++start) {
            ASSERT_TRUE(restart());
            addBookAndLeave(QString("乙%1").arg(++books).toUtf8().constData());
            const Texts said = boxes();
            ASSERT_EQ(said.size(), 2) << said.join('\n').toStdString();
            EXPECT_THAT(said[0].toStdString(), testing::HasSubstr("备份文件所在的文件夹"));
            EXPECT_THAT(said[0].toStdString(), testing::HasSubstr(disk.toStdString()));
            EXPECT_TRUE(said[1].startsWith("备份数据: 备份失败")) << said[1].toStdString();
        }
        if (isThere) {
            EXPECT_EQ(QDir(disk).entryList(QDir::Files), Texts({"b.bak", "b.bak.new"}));
            EXPECT_EQ(readFile(disk + "/b.bak"), "planted");
        }
        ASSERT_TRUE(QDir(disk).removeRecursively() && QDir().rename(unplugged, disk));

        // Plugged in again, the first leaving writes what is owed.
        ASSERT_TRUE(restart());
        choose("m_system/m_exit");
        EXPECT_EQ(boxes(), Texts());
        EXPECT_EQ(booksIn(disk + "/b.bak").size(), books);
    }

    // A new database started while the disk is away does not push the backups there out once it is back.
    stop();
    ASSERT_TRUE(QDir().rename(disk, unplugged) && QFile::remove(database_file::path()));
    answer({Yes});
    ASSERT_TRUE(restart());
    const Texts said = boxes();
    ASSERT_EQ(said.size(), 3) << said.join('\n').toStdString();
    EXPECT_THAT(said[1].toStdString(), testing::HasSubstr("不存在"));
    ASSERT_TRUE(QDir().rename(unplugged, disk));
    addBookAndLeave("新");
    ASSERT_TRUE(restart());
    addBookAndLeave("新二");
    EXPECT_EQ(boxes(), Texts());
    EXPECT_EQ(booksIn(disk + "/b.bak"), Texts({"新", "新二"}));
    const Texts setAside = QDir(disk).entryList({"b_*.bak"}, QDir::Files);
    ASSERT_EQ(setAside.size(), 1) << QDir(disk).entryList().join(' ').toStdString();
    EXPECT_EQ(booksIn(disk + '/' + setAside[0]).size(), books);

    // With the disk away, the backups beside the database are offered.
    stop();
    ASSERT_TRUE(QFile::copy(disk + "/b.bak", ours("kavotest_mdb.bak")));
    ASSERT_TRUE(QDir().rename(disk, unplugged) && QFile::remove(database_file::path()));
    answer({Yes});
    ASSERT_TRUE(restart());
    EXPECT_EQ(stored("select title from book"), Texts({"新", "新二"}));
}

TEST_F(Files, AFolderCopiedMovedOrSharedKeepsItsBackupsAndTheUsersOwnPaths)
{
    // Two backups of the books, and pictures in a folder of the user's own.
    ASSERT_TRUE(QDir().mkpath(scratch("photos")) && settings::pictureFolder.write(scratch("photos")));
    addBookAndLeave("甲");
    ASSERT_TRUE(restart());
    addBookAndLeave("乙");
    stop();
    const QString home = programFolder();
    ASSERT_TRUE(copyFolder(home, scratch("as it was")));
    const QByteArray homeBackup = readFile(home + "/kavotest_mdb.bak").value();

    const std::pair<const char*, std::function<QString()>> histories[]{
        {"copied",
         [&] {
             EXPECT_TRUE(copyFolder(home, scratch("copy")));
             return scratch("copy");
         }},
        {"moved where nothing was",
         [&] {
             EXPECT_TRUE(QDir().rename(home, scratch("moved")));
             return scratch("moved");
         }},
        {"moved and moved back",
         [&] {
             EXPECT_TRUE(QDir().rename(home, scratch("away")));
             EXPECT_TRUE(Program(scratch("away")).start());
             EXPECT_TRUE(QDir().rename(scratch("away"), home));
             return home;
         }},
        {"shared, then found under another path",
         [&] {
             EXPECT_TRUE(restart());
             answer({Ok});
             choose("m_admin/m_datashared");
             stop();
             EXPECT_TRUE(QDir().rename(home, scratch("shared")));
             return scratch("shared");
         }},
    };
    const std::pair<const char*, std::function<void(const QString&)>> databases[]{
        {"present", [](const QString&) {}},
        {"missing", [](const QString& file) { EXPECT_TRUE(QFile::remove(file)); }},
        {"damaged", [](const QString& file) { EXPECT_TRUE(QFile::resize(file, QFileInfo(file).size() / 2)); }},
    };
    for (const auto& [history, goes] : histories)
        for (const auto& [state, damage] : databases) {
            SCOPED_TRACE(std::string(history) + ", the database " + state);
            for (const char* folder : {"velmora", "copy", "moved", "away", "shared"})
                ASSERT_TRUE(QDir(scratch(folder)).removeRecursively());
            ASSERT_TRUE(copyFolder(scratch("as it was"), home));
            const QString folder = goes();
            takeBoxes();
            damage(folder + "/kavotest.mdb");
            if (state != std::string("present"))
                answer({Yes});
            {
                Program program(folder);
                ASSERT_TRUE(program.start());
                EXPECT_EQ(stored("select title from book"), Texts({"甲", "乙"}));
                EXPECT_EQ(gs_picdir, scratch("photos/"));
                addBook("丙");
                choose("m_system/m_exit");
            }
            const Texts said = boxes();
            EXPECT_EQ(said.filter("备份失败"), Texts()) << said.join('\n').toStdString();
            EXPECT_THAT(said.join('\n').toStdString(),
                        testing::HasSubstr("以后是:\n" + folder.toStdString() + "/kavotest_mdb.bak"));
            EXPECT_EQ(booksIn(folder + "/kavotest_mdb.bak"), Texts({"甲", "乙", "丙"}));
            EXPECT_EQ(IniFile(folder + "/kavo.ini").read("main", "picdir"), scratch("photos"));
            if (folder != home && QFileInfo::exists(home)) {
                EXPECT_EQ(readFile(home + "/kavotest_mdb.bak"), homeBackup);
            }
        }

    // A backup on another disk stays there after 数据共享, without a word.
    ASSERT_TRUE(QDir(home).removeRecursively() && copyFolder(scratch("as it was"), home));
    ASSERT_TRUE(QDir().mkpath(scratch("disk")));
    ASSERT_TRUE(restart());
    ASSERT_TRUE(settings::backupFile.write(scratch("disk/b.bak")));
    answer({Ok});
    choose("m_admin/m_datashared");
    takeBoxes();
    ASSERT_TRUE(restart());
    EXPECT_EQ(boxes(), Texts());
    EXPECT_EQ(settings::backupFile.text(), scratch("disk/b.bak"));
    EXPECT_EQ(gs_picdir, scratch("photos/"));
}

TEST_F(Files, FilesThatAnotherUserPutAtOurNamesAreNeverRead)
{
    const std::optional<uid_t> other = anotherUser();
    if (!other)
        GTEST_SKIP() << "only root may give files away";
    addBookAndLeave("甲");
    ASSERT_TRUE(restart());
    addBookAndLeave("乙");
    stop();
    ASSERT_TRUE(copyFolder(programFolder(), scratch("as it was")));
    // A database of theirs, which lets anyone in as administrator.
    ASSERT_TRUE(QFile::copy(ours("kavotest_mdb.bak"), scratch("theirs.mdb")));
    {
        Database theirs;
        ASSERT_TRUE(theirs.open(scratch("theirs.mdb")) && theirs.execute("delete from book")
                    && theirs.execute("insert into book (title) values ('他人')"));
    }
    const auto planted = [&](const QString& name, const QByteArray& content) {
        EXPECT_TRUE(writeFile(ours(name), content));
        EXPECT_EQ(::lchown(QFile::encodeName(ours(name)), *other, -1), 0);
    };
    const QByteArray theirs = readFile(scratch("theirs.mdb")).value();
    const QByteArray theirSettings = "[main]\ngp=touch " + QFile::encodeName(scratch("ran")) + "\nbackup=x.bak\n";

    // The database and its journal are refused, with advice.
    for (const char* name : {"kavotest.mdb", "kavotest.mdb-journal"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(QDir(programFolder()).removeRecursively() && copyFolder(scratch("as it was"), programFolder()));
        planted(name, theirs);
        EXPECT_FALSE(restart());
        const Texts said = boxes();
        ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
        EXPECT_THAT(said[0].toStdString(), testing::HasSubstr("属于另一个用户:\n" + ours(name).toStdString()));
        EXPECT_THAT(said[0].toStdString(), testing::HasSubstr("chown"));
        EXPECT_EQ(readFile(ours(name)), theirs);
    }

    // The settings and the backups are set aside, unread, and named; the user's own are used.
    const std::pair<const char*, QByteArray> setAside[]{
        {"kavo.ini", theirSettings},
        {"kavotest_mdb.bak", theirs},
        {"kavotest_mdb.bak.1", theirs},
    };
    for (const auto& [name, content] : setAside) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(QDir(programFolder()).removeRecursively() && copyFolder(scratch("as it was"), programFolder()));
        ASSERT_TRUE(QFile::remove(database_file::path()));
        planted(name, content);
        answer({Yes});
        ASSERT_TRUE(restart());
        const QString said = boxes().join('\n');
        const Texts kept = filesIn(programFolder()).filter(QRegularExpression("_foreign_|kavo_2003"));
        ASSERT_EQ(kept.size(), 1) << filesIn(programFolder()).join(' ').toStdString();
        EXPECT_THAT(said.toStdString(), testing::HasSubstr(ours(kept[0]).toStdString()));
        EXPECT_EQ(readFile(ours(kept[0])), content);
        struct stat settingsNow {};
        EXPECT_TRUE(::lstat(QFile::encodeName(ours(settings::fileName)), &settingsNow) == 0
                    && settingsNow.st_uid == ::geteuid());
        EXPECT_EQ(stored("select title from book").filter("他人"), Texts());
        EXPECT_FALSE(stored("select title from book").isEmpty());
        EXPECT_EQ(settings::stockProgram.text(), "");
        stop();
    }
    EXPECT_FALSE(QFileInfo::exists(scratch("ran")));

    // A link of theirs at a backup's name, though it leads to a file of the user's, is theirs to turn.
    ASSERT_TRUE(QDir(programFolder()).removeRecursively() && copyFolder(scratch("as it was"), programFolder()));
    ASSERT_TRUE(QFile::remove(database_file::path()) && QFile::rename(ours("kavotest_mdb.bak"), scratch("mine.bak")));
    ASSERT_TRUE(QFile::link(scratch("mine.bak"), ours("kavotest_mdb.bak")));
    ASSERT_EQ(::lchown(QFile::encodeName(ours("kavotest_mdb.bak")), *other, -1), 0);
    answer({Yes});
    ASSERT_TRUE(restart());
    EXPECT_EQ(stored("select title from book"), Texts{"甲"}) << "the earlier backup, which is the user's";
    EXPECT_EQ(filesIn(programFolder()).filter("_foreign_").size(), 1);
    EXPECT_THAT(boxes().join('\n').toStdString(), testing::HasSubstr("属于另一个用户"));
    stop();

    // A backup given away while the program runs, as `sudo cp` leaves one, is set aside by the next backup.
    ASSERT_TRUE(QDir(programFolder()).removeRecursively() && copyFolder(scratch("as it was"), programFolder()));
    ASSERT_TRUE(restart());
    ASSERT_EQ(::chown(QFile::encodeName(ours("kavotest_mdb.bak")), *other, -1), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(ours("kavotest_mdb.bak")), 0600), 0);
    addBookAndLeave("丙");
    EXPECT_EQ(boxes(), Texts());
    EXPECT_EQ(booksIn(ours("kavotest_mdb.bak")), Texts({"甲", "乙", "丙"}));
    EXPECT_EQ(filesIn(programFolder()).filter("_foreign_").size(), 1);
}

TEST_F(Files, SettingsThatTheStartCannotWriteAreSaid)
{
    stop();
    ASSERT_TRUE(QDir().rename(programFolder(), scratch("moved")));
    {
        const FullDisk full(64);
        Program program(scratch("moved"));
        ASSERT_TRUE(program.start());
    }
    const QString said = boxes().join('\n');
    EXPECT_THAT(said.toStdString(),
                testing::HasSubstr("无法写入设置文件:\n" + scratch("moved/kavo.ini").toStdString()));
    // Written next time, and said no more.
    ASSERT_TRUE(Program(scratch("moved")).start());
    EXPECT_EQ(boxes().filter("无法写入"), Texts());
}

TEST_F(Files, ABackupThisUserCannotReadIsSetAsideAndTheNextWritten)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    addBookAndLeave("甲");
    ASSERT_TRUE(restart());
    ASSERT_TRUE(QFile::setPermissions(ours("kavotest_mdb.bak"), {}));
    addBookAndLeave("乙");
    EXPECT_EQ(boxes(), Texts());
    EXPECT_EQ(booksIn(ours("kavotest_mdb.bak")), Texts({"甲", "乙"}));
    EXPECT_EQ(filesIn(programFolder()).filter("_foreign_").size(), 1);
}

TEST_F(Files, AFolderWithNoBackupNotedOwesOne)
{
    // A run killed before its first leaving, and a folder of an earlier version, with its data and no note.
    addBook("甲");
    stop();
    ASSERT_TRUE(restart());
    choose("m_system/m_exit");
    EXPECT_EQ(booksIn(ours("kavotest_mdb.bak")), Texts{"甲"});

    ASSERT_TRUE(restart());
    addBookAndLeave("乙");
    ASSERT_TRUE(QFile::remove(ours("kavotest_mdb.bak")) && QFile::remove(ours("kavotest_mdb.bak.1")));
    ASSERT_TRUE(writeFile(ours("kavo.ini"), "[main]\ntqlinput=15\n"));
    ASSERT_TRUE(restart());
    choose("m_system/m_exit");
    EXPECT_EQ(boxes(), Texts());
    EXPECT_EQ(booksIn(ours("kavotest_mdb.bak")), Texts({"甲", "乙"}));
}

TEST_F(Files, OptionsRefuseEveryNameThatTheBackupOrTheStartWouldRefuseOrRemove)
{
    const std::pair<QString, const char*> refused[]{
        {"备份_20250710_120000.bak", "改名保留"},
        {"数据.old", "改名保留"},
        {scratch("kavotest_mdb_20250710_120000.bak"), "改名保留"},
        {"kavotest.mdb.new", "写入中途"},
        {scratch("b.bak.new"), "写入中途"},
        {"b.bak-journal", "日志"},
    };
    const QString usual = settings::backupFile.text();
    for (const auto& [path, why] : refused) {
        EXPECT_THAT(refusalInOptions(path).toStdString(), testing::HasSubstr(why)) << path.toStdString();
        EXPECT_EQ(settings::backupFile.text(), usual);
    }
}

} // namespace

TEST_F(Files, AFailureSaysItsCauseAndARestoreWhereTheReplacedFileIsKept)
{
    addBookAndLeave("甲");
    ASSERT_TRUE(restart());
    ASSERT_TRUE(settings::backupFile.write(scratch("later/b.bak")));
    addBookAndLeave("乙");
    EXPECT_THAT(boxes().value(0).toStdString(), testing::HasSubstr("所在的文件夹不存在"));
    ASSERT_TRUE(restart());
    EXPECT_THAT(boxes().value(0).toStdString(), testing::HasSubstr("所在的文件夹不存在"));
    ASSERT_TRUE(settings::backupFile.write(""));
    addBook("丙");
    {
        const FullDisk full;
        choose("m_system/m_exit");
    }
    const QString full = boxes().value(0);
    EXPECT_THAT(full.toStdString(), testing::HasSubstr("磁盘空间可能不足"));
    EXPECT_THAT(full.toStdString(), testing::Not(testing::HasSubstr("位置")));

    // 恢复数据 onto a full disk, and a folder that cannot be written, which 选项 refuses at once.
    ASSERT_TRUE(restart());
    answer({Yes});
    {
        const FullDisk full;
        open("w_restone").click("cb_1");
    }
    EXPECT_THAT(boxes().join('\n').toStdString(), testing::HasSubstr("磁盘空间可能不足"));
    EXPECT_EQ(stored("select title from book"), Texts({"甲", "乙", "丙"}));
    ASSERT_TRUE(QDir().mkpath(scratch("closed"))
                && QFile::setPermissions(scratch("closed"), QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_THAT(refusalInOptions(scratch("closed/b.bak")).toStdString(), testing::HasSubstr("无法写入"));
    stop();

    // A database that is no use, replaced at the start.
    ASSERT_TRUE(writeFile(database_file::path(), QByteArray(5000, 'x')));
    answer({Yes});
    ASSERT_TRUE(restart());
    const Texts replaced = filesIn(programFolder()).filter(".old");
    ASSERT_EQ(replaced.size(), 1);
    EXPECT_THAT(boxes().join('\n').toStdString(), testing::HasSubstr(ours(replaced[0]).toStdString()));
}

TEST_F(Files, TheNextStartClearsWhatABrokenOffBackupOrRestoreLeft)
{
    addBookAndLeave("甲");
    const QByteArray junk(1 << 20, 'x');
    for (const char* left : {"kavotest_mdb.bak.new", "kavotest_mdb.bak.new-journal", "kavotest.mdb.new",
                             "kavotest.mdb.new-journal", "kavotest_20030101_100000.old-journal"})
        ASSERT_TRUE(writeFile(ours(left), junk));
    ASSERT_TRUE(writeFile(ours("kavotest_20030101_100000.old"), ""));
    // The journal of a file that is not empty may be what makes it whole again.
    ASSERT_TRUE(writeFile(ours("kavotest_20020101_100000.old"), "old")
                && writeFile(ours("kavotest_20020101_100000.old-journal"), junk));
    ASSERT_TRUE(restart());
    EXPECT_EQ(filesIn(programFolder()).filter(QRegularExpression(R"(\.new|journal)")),
              Texts{"kavotest_20020101_100000.old-journal"});

    // A restore onto an empty database leaves no journal beside the file it keeps.
    stop();
    QFile::resize(database_file::path(), 0);
    answer({Yes});
    ASSERT_TRUE(restart());
    EXPECT_EQ(stored("select title from book"), Texts{"甲"});
    EXPECT_EQ(filesIn(programFolder()).filter(QRegularExpression(R"(\.new|journal)")),
              Texts{"kavotest_20020101_100000.old-journal"});
}

TEST_F(Files, LinksAreFollowedToTheirEndAndStayLinks)
{
    // The backup, through a chain of two links to a file that is not there yet.
    ASSERT_TRUE(QDir().mkpath(scratch("disk")));
    ASSERT_TRUE(QFile::link(scratch("disk/b.bak"), scratch("disk/link"))
                && QFile::link(scratch("disk/link"), ours("kavotest_mdb.bak")));
    addBookAndLeave("甲");
    ASSERT_TRUE(restart());
    addBookAndLeave("乙");
    EXPECT_EQ(boxes(), Texts());
    EXPECT_TRUE(QFileInfo(ours("kavotest_mdb.bak")).isSymLink() && QFileInfo(scratch("disk/link")).isSymLink());
    EXPECT_EQ(booksIn(scratch("disk/b.bak")), Texts({"甲", "乙"}));
    EXPECT_EQ(booksIn(scratch("disk/b.bak.1")), Texts({"甲"}));

    // The database too, when a backup takes its place.
    ASSERT_TRUE(QFile::rename(database_file::path(), scratch("disk/data.mdb")));
    ASSERT_TRUE(QFile::link(scratch("disk/data.mdb"), scratch("disk/data"))
                && QFile::link(scratch("disk/data"), database_file::path()));
    ASSERT_TRUE(restart());
    addBook("丙");
    answer({Yes});
    open("w_restone").click("cb_1");
    EXPECT_THAT(boxes().join('\n').toStdString(), testing::HasSubstr("数据已经恢复"));
    EXPECT_TRUE(QFileInfo(database_file::path()).isSymLink() && QFileInfo(scratch("disk/data")).isSymLink());
    EXPECT_EQ(stored("select title from book"), Texts({"甲", "乙"}));
    stop();
    EXPECT_EQ(booksIn(scratch("disk/data.mdb")), Texts({"甲", "乙"}));
    EXPECT_EQ(booksIn(ours(filesIn(programFolder()).filter(".old").value(0))), Texts({"甲", "乙", "丙"}));

    // A chain that goes round is refused with the reason.
    ASSERT_TRUE(QFile::remove(ours("kavotest_mdb.bak"))
                && QFile::link(ours("kavotest_mdb.bak"), ours("kavotest_mdb.bak")));
    ASSERT_TRUE(restart());
    addBookAndLeave("丁");
    EXPECT_THAT(boxes().value(0).toStdString(), testing::HasSubstr("循环的链接"));

    // Printing.
    ASSERT_TRUE(restart());
    ASSERT_TRUE(writeFile(scratch("disk/率.pdf"), "old") && QFile::link(scratch("disk/率.pdf"), scratch("disk/p"))
                && QFile::link(scratch("disk/p"), scratch("率.pdf")));
    const Driver rates = open("w_bzrate");
    answer({Yes, Yes, Yes});
    answerFile(scratch("率.pdf"));
    rates.click("cb_4");
    EXPECT_EQ(boxes().filter("打印失败"), Texts());
    EXPECT_TRUE(QFileInfo(scratch("率.pdf")).isSymLink() && QFileInfo(scratch("disk/p")).isSymLink());
    EXPECT_TRUE(readFile(scratch("disk/率.pdf")).value().startsWith("%PDF"));

    // A link that leads to itself is refused with the reason, and stays a link.
    ASSERT_TRUE(QFile::link(scratch("loop.pdf"), scratch("loop.pdf")));
    takeBoxes();
    answer({Yes, Yes});
    answerFile(scratch("loop.pdf"));
    rates.click("cb_4");
    const QString said = boxes().join('\n');
    EXPECT_THAT(said.toStdString(), testing::HasSubstr("循环的链接"));
    EXPECT_TRUE(QFileInfo(scratch("loop.pdf")).isSymLink());
}

TEST_F(Files, SettingsWrittenInGbkKeepTheirChineseWhenWrittenAgain)
{
    stop();
    ASSERT_TRUE(writeFile(ours("kavo.ini"), "[main]\nbrno=" + gbk::encode(u"北京分行") + "\ntermno=终端一\n"));
    ASSERT_TRUE(restart());
    EXPECT_EQ(settings::branch.text(), "北京分行");
    ASSERT_TRUE(settings::interestTax.write("20"));
    EXPECT_EQ(settings::branch.text(), "北京分行");
    EXPECT_EQ(settings::terminal.text(), "终端一");
    EXPECT_THAT(readFile(ours("kavo.ini")).value().toStdString(), testing::HasSubstr("brno=北京分行\n"));
}

TEST_F(Files, SettingsInGbkOrUtf8ShowInTheOptionsAsWrittenAndStaySo)
{
    // Each of these GBK values is also well-formed UTF-8, of other characters: "̫ԭ", "Ǯ", "ŷԪ".
    const QString text = "[main]\r\nbrno=太原\r\ntermno=钱\r\ngp=欧元\r\n";
    for (const QByteArray& bytes : {gbk::encode(text), text.toUtf8(), "\xEF\xBB\xBF" + text.toUtf8()}) {
        stop();
        ASSERT_TRUE(writeFile(ours("kavo.ini"), bytes));
        ASSERT_TRUE(restart());
        for (int time = 0; time < 2; ++time) {
            const Driver w = open("w_option");
            EXPECT_EQ(w.texts({"sle_brno", "sle_termno", "sle_gp"}), "太原|钱|欧元") << bytes.toHex().toStdString();
            w.click("cb_1");
            takeBoxes();
        }
        EXPECT_EQ(settings::stockProgram.text(), "欧元");
    }
}

TEST_F(Files, APictureTooLargeToShowSaysSo)
{
    onScreen({1366, 768});
    put("scp", {{"cpzl", "邮票"}, {"cptype", "T票"}, {"bh", "T46"}, {"scname", "庚申年"}});
    ASSERT_TRUE(QDir().mkpath(gs_picdir + "邮票"));
    ASSERT_TRUE(QImage(1200, 1000, QImage::Format_RGB32).save(gs_picdir + "邮票/T46.jpg", "PNG"));
    const int usual = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(4);
    open("w_scp2", {"T46", "庚申年"});
    settle();
    QImageReader::setAllocationLimit(usual);
    EXPECT_EQ(window("w_scpimage").text("p_1"), "图片太大，无法显示:\n1200 × 1000 像素");

    // A file longer than any picture that is read is not read through.
    window("w_scp2").close();
    ASSERT_TRUE(QFile::resize(gs_picdir + "邮票/T46.jpg", qint64(4) << 30));
    open("w_scp2", {"T46", "庚申年"});
    settle();
    EXPECT_EQ(window("w_scpimage").text("p_1"), "图片文件太大，无法显示:\n4096 MB");
}

/// A disk of its own with little room, where the system lets the tests mount one.
class SmallDisk {
public:
    SmallDisk(const QString& folder, qint64 room) : m_folder(QFile::encodeName(folder))
    {
        const QByteArray options = "size=" + QByteArray::number(room) + ",mode=0700";
        isMounted = QDir().mkpath(folder) && ::mount("tmpfs", m_folder, "tmpfs", 0, options.constData()) == 0;
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    ~SmallDisk()
    {
        // Also while the program still holds a file there.
        if (isMounted)
            ::umount2(m_folder, MNT_DETACH);
    }

    bool isMounted = false;

private:
    QByteArray m_folder;
};

TEST_F(Files, OnADiskThatIsFullTheCauseIsSaid)
{
    // Room for the database, which lies there through a link, and little more.
    stop();
    const QString disk = scratch("small");
    const SmallDisk small(disk, QFileInfo(database_file::path()).size() + 64 * 1024);
    if (!small.isMounted)
        GTEST_SKIP() << "no disk can be mounted here: " << std::strerror(errno);
    ASSERT_TRUE(QFile::copy(database_file::path(), disk + "/data.mdb")
                && QFile::copy(database_file::path(), ours("kavotest_mdb.bak")) && QFile::remove(database_file::path())
                && QFile::link(disk + "/data.mdb", database_file::path()));
    ASSERT_TRUE(restart());
    ASSERT_TRUE(settings::backupFile.write(disk + "/b.bak"));
    addBook("甲");
    ASSERT_TRUE(writeFile(disk + "/filler", QByteArray(QStorageInfo(disk).bytesAvailable() - 4096, 'x')));

    const Driver rates = open("w_bzrate");
    answer({Yes, Yes});
    answerFile(disk + "/率.pdf");
    rates.click("cb_4");
    rates.close();
    EXPECT_THAT(boxes().join('\n').toStdString(), testing::HasSubstr("磁盘空间可能不足"));
    const Driver pack = open("w_scpexp", {"利率"});
    answerFile(disk + "/利率.txt");
    pack.click("cb_1");
    pack.close();
    const std::vector<Box> packFailed = takeBoxes();
    ASSERT_EQ(packFailed.size(), 1);
    EXPECT_THAT(packFailed[0].text.toStdString(), testing::HasSubstr("磁盘空间可能不足"));

    choose("m_system/m_exit");
    const QString failed = boxes().value(0);
    EXPECT_THAT(failed.toStdString(), testing::HasSubstr("备份失败"));
    EXPECT_THAT(failed.toStdString(), testing::HasSubstr("磁盘空间可能不足"));

    ASSERT_TRUE(restart());
    answer({Yes});
    const Driver restore = open("w_restone");
    restore.type("sle_1", ours("kavotest_mdb.bak"));
    restore.click("cb_1");
    EXPECT_THAT(boxes().join('\n').toStdString(),
                testing::HasSubstr("恢复失败，当前的数据没有改动。\n磁盘空间可能不足"));
    EXPECT_EQ(stored("select title from book"), Texts{"甲"});
    EXPECT_EQ(QDir(disk).entryList(QDir::Files | QDir::Hidden), Texts({"data.mdb", "filler"}));
    stop();
}

TEST_F(Files, ABackupDiskUnmountedStopsNoStartAndMountedAgainGetsWhatIsOwed)
{
    // The mount point, as the system leaves it, is another user's folder while no disk is there.
    const QString point = scratch("usb");
    ASSERT_TRUE(QDir().mkpath(point));
    const std::optional<uid_t> other = anotherUser();
    if (!other || ::chown(QFile::encodeName(point), *other, -1) != 0)
        GTEST_SKIP() << "only root may give a folder away";
    ASSERT_TRUE(settings::backupFile.write(point + "/b.bak"));
    {
        const SmallDisk disk(point, 16 << 20);
        if (!disk.isMounted)
            GTEST_SKIP() << "no disk can be mounted here: " << std::strerror(errno);
        ASSERT_TRUE(restart());
        addBookAndLeave("甲");
        EXPECT_EQ(boxes(), Texts());
        EXPECT_EQ(booksIn(point + "/b.bak"), Texts{"甲"});
    }
    ASSERT_TRUE(restart());
    addBookAndLeave("乙");
    const Texts said = boxes();
    ASSERT_EQ(said.size(), 2) << said.join('\n').toStdString();
    EXPECT_THAT(said[0].toStdString(), testing::HasSubstr("所在的文件夹属于另一个用户:\n" + point.toStdString()));
    EXPECT_TRUE(said[1].startsWith("备份数据: 备份失败"));
    EXPECT_EQ(QDir(point).entryList(QDir::Files), Texts());

    const SmallDisk again(point, 16 << 20);
    ASSERT_TRUE(again.isMounted);
    ASSERT_TRUE(restart());
    choose("m_system/m_exit");
    EXPECT_EQ(boxes(), Texts());
    EXPECT_EQ(booksIn(point + "/b.bak"), Texts({"甲", "乙"}));
    stop();
}

/// What can lie at the name of a file that the program reads, and a word of what it says of it.
struct OddFile {
    QString kind;
    QString said;
    /// Makes it at the path; `aside` is a name free for what a link leads to.
    std::function<bool(const QString& at, const QString& aside)> make;
};

std::vector<OddFile> oddFiles()
{
    const auto name = [](const QString& path) { return QFile::encodeName(path); };
    const std::vector<OddFile> plain{
        {"文件夹", "是一个文件夹", [](const QString& at, const QString&) { return QDir().mkpath(at); }},
        {"管道", "是一个管道", [=](const QString& at, const QString&) { return ::mkfifo(name(at), 0600) == 0; }},
        {"套接字", "是一个套接字",
         [=](const QString& at, const QString&) {
             sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
             std::strncpy(address.sun_path, name(at).constData(), sizeof address.sun_path - 1);
             const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
             const bool bound = ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
             ::close(listener);
             return bound;
         }},
        // The one of /dev/zero, which is read without end; a link to it where no device may be made.
        {"设备", "是一个设备",
         [=](const QString& at, const QString&) {
             return ::mknod(name(at), S_IFCHR | 0600, makedev(1, 5)) == 0 || QFile::link("/dev/zero", at);
         }},
    };
    std::vector<OddFile> odd = plain;
    for (const OddFile& target : plain)
        odd.push_back({"链接到" + target.kind, target.said, [=](const QString& at, const QString& aside) {
                           return target.make(aside, {}) && QFile::link(aside, at);
                       }});
    odd.push_back(
        {"循环的链接", "是一个循环的链接", [](const QString& at, const QString&) { return QFile::link(at, at); }});
    odd.push_back({"无法读取的文件", "没有读取的权限", [](const QString& at, const QString&) {
                       return writeFile(at, "x") && QFile::setPermissions(at, {});
                   }});
    return odd;
}

/// While it lives, this thread is refused what the rights of a file refuse, also where it runs as root.
class WithoutOverride {
public:
    WithoutOverride()
    {
        ::syscall(SYS_capget, &m_header, m_before);
        std::copy(std::begin(m_before), std::end(m_before), std::begin(m_now));
        m_now[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        ::syscall(SYS_capset, &m_header, m_now);
    }
    WithoutOverride(const WithoutOverride&) = delete;
    WithoutOverride& operator=(const WithoutOverride&) = delete;
    ~WithoutOverride() { ::syscall(SYS_capset, &m_header, m_before); }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_before[2]{};
    __user_cap_data_struct m_now[2]{};
};

void removeAny(const QString& path)
{
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
        QDir(path).removeRecursively();
    else
        ::unlink(QFile::encodeName(path));
}

/// Ends the test program where a read waits for good, which would otherwise keep the test waiting.
struct Watchdog {
    Watchdog() { ::alarm(120); }
    ~Watchdog() { ::alarm(0); }
};

TEST_F(Files, EveryPlaceThatReadsAFileReadsOnlyARegularFileAndSaysWhatLiesThere)
{
    const WithoutOverride asAnyUser;
    put("scp", {{"cpzl", "邮票"}, {"cptype", "T票"}, {"bh", "T46"}, {"scname", "庚申年"}});
    ASSERT_TRUE(QDir().mkpath(gs_picdir + "邮票"));
    const QString database = database_file::path();
    const QString backup = ours("kavotest_mdb.bak");
    int case_ = 0;
    for (const OddFile& odd : oddFiles()) {
        SCOPED_TRACE(odd.kind.toStdString());
        const Watchdog watchdog;
        const auto make = [&](const QString& at) {
            removeAny(at);
            ASSERT_TRUE(odd.make(at, scratch(QString("aside%1").arg(++case_)))) << at.toStdString();
        };
        const auto said = [&] {
            QStringList texts;
            for (const Box& box : takeBoxes())
                texts << box.text;
            return texts.join('\n').toStdString();
        };
        const std::string fault = odd.said.toStdString();

        // A pack. The file dialog hands over no folder, nor a name that leads nowhere.
        if (!odd.kind.contains("文件夹") && odd.kind != "循环的链接") {
            make(scratch("管道.txt"));
            const Driver pack = open("w_scpimp", {"收藏品"});
            answerFile(scratch("管道.txt"));
            pack.click("cb_3");
            EXPECT_THAT(said(), testing::AllOf(testing::HasSubstr(fault), testing::HasSubstr("没有读入")));
            EXPECT_EQ(pack.grid().model().rowCount(), 0);
            pack.close();
        }

        // A picture.
        make(gs_picdir + "邮票/T46.jpg");
        const Driver details = open("w_scp2", {"T46", "庚申年"});
        EXPECT_THAT(details.text("mle_1").toStdString(),
                    testing::AllOf(testing::HasSubstr("不是图片文件"), testing::HasSubstr(fault)));
        EXPECT_FALSE(isOpen("w_scpimage"));
        details.close();
        removeAny(gs_picdir + "邮票/T46.jpg");

        // The restore.
        make(scratch("restore.bak"));
        const Driver restore = open("w_restone");
        restore.type("sle_1", scratch("restore.bak"));
        restore.click("cb_1");
        EXPECT_THAT(said(), testing::HasSubstr("这个文件" + fault));
        if (restore.isOpen())
            restore.close();

        // The backup at leaving: it is written, and what lay there is kept aside, or the reason is said.
        make(backup);
        addBookAndLeave("甲");
        const std::string atLeaving = said();
        // Where a link leads, it is kept there.
        QStringList kept;
        for (const QString& folder : {programFolder(), scratch("")})
            for (const QString& file : QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
                if (file.contains("_foreign"))
                    kept << QDir(folder).filePath(file);
        if (atLeaving.empty()) {
            EXPECT_EQ(booksIn(backup), Texts{"甲"});
            EXPECT_FALSE(kept.isEmpty());
        } else {
            EXPECT_THAT(atLeaving, testing::HasSubstr(odd.kind.contains("文件夹") ? "文件夹" : fault));
        }
        for (const QString& file : kept)
            removeAny(file);
        removeAny(backup);
        removeAny(database_file::earlierBackupOf(backup));

        // The settings, the help laid out at the start and the database, each before the start.
        make(ours("kavo.ini"));
        EXPECT_FALSE(restart());
        EXPECT_THAT(said(), testing::HasSubstr("设置文件" + fault));
        removeAny(ours("kavo.ini"));

        make(ours("whatsnew.txt"));
        EXPECT_TRUE(restart());
        const std::string atStart = said();
        if (readFile(ours("whatsnew.txt")) != readFile(":/help/whatsnew.txt")) {
            EXPECT_THAT(atStart, testing::HasSubstr("无法写入帮助文件"));
        }
        stop();
        removeAny(ours("whatsnew.txt"));

        ASSERT_TRUE(QFile::rename(database, scratch("kept.mdb")));
        make(database);
        EXPECT_FALSE(restart());
        EXPECT_THAT(said(), testing::HasSubstr(fault));
        removeAny(database);
        ASSERT_TRUE(QFile::rename(scratch("kept.mdb"), database));
        ASSERT_TRUE(restart());
        sql("delete from book");
    }

    // A file longer than its place allows is not read at all.
    stop();
    ASSERT_TRUE(writeFile(ours("kavo.ini"), "[main]\n") && QFile::resize(ours("kavo.ini"), IniFile::longestFile + 1));
    EXPECT_FALSE(restart());
    EXPECT_THAT(boxes().join('\n').toStdString(), testing::HasSubstr("设置文件太大"));
    ASSERT_TRUE(QFile::resize(ours("kavo.ini"), 7));
    EXPECT_TRUE(restart());
}

/// A folder under the root whose database's path is so many bytes long, of hanzi as far as they go.
QString folderForDatabasePath(const QString& root, int bytes)
{
    const int folderBytes = bytes - int(QByteArray("/kavotest.mdb").size());
    QString folder = root;
    for (int left = folderBytes - int(QFile::encodeName(folder).size()); left > 0;
         left = folderBytes - int(QFile::encodeName(folder).size())) {
        if (left == 1) {
            folder += u'a';
            continue;
        }
        const int name = std::min(left - 1, 240);
        folder += u'/' + QString(name / 3, u'数') + QString(name % 3, u'a');
    }
    return folder;
}

TEST_F(Files, APathTooLongForTheDatabaseOrItsBackupIsSaidWithItsLimitAtTheStart)
{
    stop();
    for (int length = 490; length <= 520; ++length) {
        SCOPED_TRACE(length);
        const QString folder = folderForDatabasePath(scratch(QString::number(length)), length);
        ASSERT_EQ(QFile::encodeName(folder + "/kavotest.mdb").size(), length);
        ASSERT_TRUE(QDir().mkpath(folder));
        {
            Program program(folder);
            const bool started = program.start();
            const std::string said = boxes().join('\n').toStdString();
            if (length > 504) {
                EXPECT_FALSE(started);
                EXPECT_THAT(said, testing::AllOf(testing::HasSubstr("数据库文件的路径太长"),
                                                 testing::HasSubstr(std::to_string(length) + " 个字节"),
                                                 testing::HasSubstr("最多只能有 504 个字节")));
                EXPECT_FALSE(QFile::exists(folder + "/kavotest.mdb"));
                continue;
            }
            ASSERT_TRUE(started);
            // The backup is written beside it under a name four bytes longer, first under one that is eight longer.
            const bool backupFits = length <= 496;
            if (backupFits) {
                EXPECT_EQ(said, "");
            } else {
                EXPECT_THAT(said, testing::AllOf(testing::HasSubstr("备份文件的路径太长"),
                                                 testing::HasSubstr(std::to_string(length + 4) + " 个字节"),
                                                 testing::HasSubstr("最多只能有 500 个字节")));
            }
            addBook("甲");
            choose("m_system/m_exit");
            const std::string atLeaving = boxes().join('\n').toStdString();
            if (backupFits) {
                EXPECT_EQ(atLeaving, "");
                EXPECT_EQ(booksIn(folder + "/kavotest_mdb.bak"), Texts{"甲"});
            } else {
                EXPECT_THAT(atLeaving, testing::HasSubstr("备份文件的路径太长"));
            }
        }
        QDir(scratch(QString::number(length))).removeRecursively();
    }
    ASSERT_TRUE(restart());

    // 选项 refuses such a backup for the same reason.
    const QString deep = scratch(QString(240, u'a') + '/' + QString(240, u'b'));
    ASSERT_TRUE(QDir().mkpath(deep));
    EXPECT_THAT(
        refusalInOptions(deep + "/b.bak").toStdString(),
        testing::AllOf(testing::HasSubstr("“备份文件”的路径太长"), testing::HasSubstr("最多只能有 500 个字节")));
}

TEST_F(Files, AFileIsTrustedOnlyWhereNoOtherUserCouldHavePutItThereOrCanSwapIt)
{
    ASSERT_TRUE(QDir().mkpath(scratch("open")) && QDir().mkpath(scratch("own")));
    ASSERT_TRUE(QFile::setPermissions(scratch("open"), QFile::Permissions(0x7777)));
    for (const char* file : {"open/a", "own/a"})
        ASSERT_TRUE(writeFile(scratch(file), "x"));
    ASSERT_TRUE(QFile::link(scratch("own/a"), scratch("own/to-own"))
                && QFile::link(scratch("open/a"), scratch("own/to-open"))
                && QFile::link(scratch("own/loop"), scratch("own/loop")));
    const std::pair<QString, bool> cases[]{
        {"own/a", true},
        {"own/missing", true},
        {"own/to-own", true},
        // Another user may put a file of theirs at the name after it was looked at.
        {"open/a", false},
        {"open/missing", false},
        {"own/to-open", false},
        // A look that fails sees nothing that could be trusted.
        {"own/loop/a", false},
        {"own/a/a", false},
        {"own/" + QString(300, u'a'), false},
    };
    for (const auto& [file, trusted] : cases)
        EXPECT_EQ(database_file::isTrusted(scratch(file)), trusted) << file.toStdString();

    // Settings that another user may swap are set aside at the start, with the reason.
    stop();
    ASSERT_TRUE(writeFile(scratch("open/kavo.ini"), "[main]\ngp=rm -rf ~\n"));
    ASSERT_TRUE(QFile::remove(ours("kavo.ini")) && QFile::link(scratch("open/kavo.ini"), ours("kavo.ini")));
    ASSERT_TRUE(restart());
    EXPECT_THAT(boxes().join('\n').toStdString(), testing::HasSubstr("设置文件所在的文件夹其他用户也可以写入"));
    EXPECT_EQ(settings::stockProgram.text(), "");
}

TEST(ProgramArguments, TheFirstIsTheDataFolderWhateverItIsNamedAndNoneOtherIsPassedOver)
{
    const struct {
        QStringList arguments;
        QString folder;
        QString refusal;
    } cases[]{
        {{}, "usual", ""},
        {{"-reverse"}, "-reverse", ""},
        {{"--"}, "--", ""},
        {{"-数据"}, "-数据", ""},
        {{"-session x"}, "-session x", ""},
        {{"-session", "x"}, "-session", "其余的参数没有用处，因此没有启动:\nx"},
        {{"folder", "-platform", "xcb"}, "folder", "其余的参数没有用处，因此没有启动:\n-platform\nxcb"},
        {{""}, "", "数据文件夹的名称是空的"},
    };
    for (const auto& [arguments, folder, refusal] : cases) {
        const Start start = startFrom(arguments, "usual");
        EXPECT_EQ(start.folder, folder) << arguments.join(' ').toStdString();
        EXPECT_THAT(start.refusal.value_or("").toStdString(), testing::HasSubstr(refusal.toStdString()));
        EXPECT_EQ(start.refusal.has_value(), !refusal.isEmpty());
    }
}

TEST_F(Files, TheProgramTakesAFolderNamedLikeOneOfQtsOptionsAsItsOwnAndSaysWhatItDoesNotUse)
{
    const Watchdog watchdog;
    const QString program = QCoreApplication::applicationDirPath() + "/../velmora";
    ASSERT_TRUE(QFileInfo(program).isExecutable());
    const auto run = [&](const QStringList& arguments, const std::function<bool(QProcess&)>& done) {
        QProcess velmora;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        velmora.setProcessEnvironment(environment);
        velmora.setWorkingDirectory(scratch(""));
        velmora.setProcessChannelMode(QProcess::MergedChannels);
        velmora.start(program, arguments);
        EXPECT_TRUE(velmora.waitForStarted());
        // Half a minute, for a start that took the wrong folder.
        for (int waited = 0; waited < 300 && !done(velmora) && velmora.state() == QProcess::Running; ++waited)
            velmora.waitForReadyRead(100);
        velmora.kill();
        velmora.waitForFinished();
        return QString::fromUtf8(velmora.readAllStandardOutput());
    };

    // Qt would have taken "-reverse" for its own, and the program would have opened the usual folder.
    run({"-reverse"}, [&](QProcess&) { return QFileInfo::exists(scratch("-reverse/kavotest.mdb")); });
    EXPECT_TRUE(QFileInfo::exists(scratch("-reverse/kavotest.mdb")));

    // And "-session x" both.
    const QString said =
        run({"-session", "x"}, [](QProcess& velmora) { return velmora.peek(1 << 16).contains("没有启动:\nx\n"); });
    EXPECT_THAT(said.toStdString(), testing::HasSubstr("数据文件夹:\n-session\n"));
    EXPECT_THAT(said.toStdString(), testing::HasSubstr("没有启动:\nx\n"));
    EXPECT_FALSE(QFileInfo::exists(scratch("-session")));
}

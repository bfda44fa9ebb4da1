#include "functions/globals.h"
#include "functions/settings.h"
#include "host/data_folder.h"
#include "host/database_file.h"
#include "host/session.h"
#include "runtime/storage/files.h"
#include "tests/support/fixture.h"

#include <QDir>
#include <QRegularExpression>

namespace {

using enum Answer;

class Data : public Fixture {
protected:
    void addBookAndLeave(const char* title)
    {
        put("book", {{"title", title}});
        choose("m_system/m_exit");
        stop();
    }

    static Texts booksIn(const QString& file)
    {
        Database database;
        EXPECT_TRUE(database.open(inProgramFolder(file), Database::Access::ReadOnly));
        return database.select("select title from book").texts();
    }

    static QStringList replacedFiles() { return QDir(programFolder()).entryList({"*.old"}); }

    /// The backups that a new database has set aside, out of the rotation.
    static QStringList keptBackups() { return QDir(programFolder()).entryList({"kavotest_mdb_*"}); }

    /// The two backups' bytes, for a test that they are left whole.
    static std::vector<std::optional<QByteArray>> backups()
    {
        return {readFile(inProgramFolder("kavotest_mdb.bak")), readFile(inProgramFolder("kavotest_mdb.bak.1"))};
    }

    /// Answers a box that the test has no answer for, after `beforeAnswering` has run.
    Answer unpreparedAnswer(const QList<Answer>& offered) override
    {
        if (!beforeAnswering)
            return Fixture::unpreparedAnswer(offered);
        std::exchange(beforeAnswering, {})();
        return Yes;
    }

    std::function<void()> beforeAnswering;
};

TEST_F(Data, ANewDatabaseOpensStraightToTheFrameWithItsStartingRows)
{
    EXPECT_EQ(openWindows().size(), 1);
    EXPECT_EQ(boxes(), Texts());
    EXPECT_EQ(stored("select int12, int60 from rate where aptype = '整存整取' and txdate = '20151024'"),
              Texts{"1.50|NULL"});
    EXPECT_EQ(stored("select postcode, areacode from pcode where l2name like '石家庄%'"), Texts{"050000|0311"});
    EXPECT_EQ(QFile::permissions(programFolder()) & (QFile::ReadGroup | QFile::ReadOther), 0);
    EXPECT_TRUE(QFile::exists(inProgramFolder("kavo.html")));
}

TEST_F(Data, LeavingBacksUpChangesAndKeepsTheBackupBefore)
{
    addBookAndLeave("甲");
    ASSERT_TRUE(restart());
    addBookAndLeave("乙");
    ASSERT_TRUE(restart());
    choose("m_system/m_exit");
    EXPECT_EQ(booksIn("kavotest_mdb.bak"), Texts({"甲", "乙"}));
    EXPECT_EQ(booksIn("kavotest_mdb.bak.1"), Texts{"甲"}) << "leaving without a change makes no backup";

    for (const QString& place : {scratch("nowhere/a.bak"), database_file::path()}) {
        ASSERT_TRUE(restart());
        takeBoxes();
        settings::backupFile.write(place);
        addBookAndLeave("丙");
        EXPECT_TRUE(boxes().value(0).startsWith("备份数据: 备份失败"));
    }
}

TEST_F(Data, RestoringChecksTheFileSettlesTheSheetsAndKeepsWhatItReplaces)
{
    addBookAndLeave("甲");
    ASSERT_TRUE(restart());
    const Driver books = open("w_book");
    books.typeInCell(books.grid().addRow(), "title", "乙");

    const Driver w = open("w_restone");
    const QString backup = w.text("sle_1");
    for (const char* unsound : {"kavo.html", "missing.bak"}) {
        w.type("sle_1", unsound);
        w.click("cb_1");
        EXPECT_TRUE(boxes().value(0).startsWith("恢复数据: 这个文件不"));
    }
    w.type("sle_1", backup);
    answer({Yes, Cancel});
    w.click("cb_1");
    EXPECT_TRUE(books.isOpen() && replacedFiles().isEmpty());

    answer({Yes, Yes});
    open("w_restone").click("cb_1");
    EXPECT_FALSE(books.isOpen());
    EXPECT_EQ(stored("select title from book"), Texts{"甲"});
    EXPECT_EQ(booksIn(replacedFiles().value(0)), Texts({"甲", "乙"}));
}

TEST_F(Data, ABadDatabaseIsNamedNeverOverwrittenAndCanBeRestored)
{
    const QString file = database_file::path();
    const auto run = [&](const char* statement) {
        Database database;
        ASSERT_TRUE(database.open(file, Database::Access::Create) && database.execute(statement));
    };
    const std::pair<std::function<void()>, const char*> faults[]{
        {[&] { std::ignore = writeFile(file, QByteArray(5000, 'x')); }, "不是数据库文件"},
        {[&] { std::ignore = writeFile(file, readFile(file)->replace(40960, 8192, QByteArray(8192, 'x'))); },
         "已经损坏"},
        {[&] { QFile::resize(file, 20000); }, "已经损坏"},
        {[&] { QFile::resize(file, 0); }, "是空的"},
        {[&] { run("pragma user_version = 99"); }, "更新版本"},
        {[&] { QFile::remove(file), run("create table other (c)"); }, "不是本软件的"},
        {[&] { QFile::setPermissions(file, QFile::ReadOwner); }, "只读"},
    };
    addBookAndLeave("甲");
    for (const auto& [spoil, named] : faults) {
        stop();
        spoil();
        const auto spoilt = readFile(file);
        EXPECT_FALSE(restart());
        EXPECT_TRUE(takeBoxes().at(0).text.contains(named)) << named;
        EXPECT_EQ(readFile(file), spoilt);

        answer({Yes});
        ASSERT_TRUE(restart());
        takeBoxes();
        EXPECT_EQ(stored("select title from book"), Texts{"甲"});
        const QString kept = inProgramFolder(replacedFiles().value(0));
        EXPECT_EQ(readFile(kept), spoilt);
        QFile::remove(kept);
    }
}

TEST_F(Data, AMissingDatabaseWithBackupsIsNoFirstStart)
{
    addBookAndLeave("甲");
    ASSERT_TRUE(restart());
    addBookAndLeave("乙");
    const auto before = backups();
    ASSERT_TRUE(before[0] && before[1]);

    QFile::remove(database_file::path());
    EXPECT_FALSE(restart()) << "the box's default ends the program";
    const QString offer = takeBoxes().at(0).text;
    EXPECT_TRUE(offer.contains("不存在") && offer.contains("kavotest_mdb.bak")) << offer.toStdString();
    EXPECT_FALSE(QFile::exists(database_file::path()));
    EXPECT_EQ(backups(), before);

    // A new database, then two sessions that change something.
    answer({No});
    ASSERT_TRUE(restart());
    EXPECT_TRUE(boxes().value(1).contains("kavotest_mdb_20030520_100000.bak"));
    EXPECT_EQ(stored("select title from book"), Texts());
    addBookAndLeave("丙");
    ASSERT_TRUE(restart());
    addBookAndLeave("丁");
    EXPECT_EQ(keptBackups(), Texts({"kavotest_mdb_20030520_100000.bak", "kavotest_mdb_20030520_100000.bak.1"}));
    EXPECT_EQ(readFile(inProgramFolder(keptBackups().value(0))), before[0]);
    EXPECT_EQ(readFile(inProgramFolder(keptBackups().value(1))), before[1]);
    EXPECT_EQ(booksIn(keptBackups().value(0)), Texts({"甲", "乙"}));

    QFile::remove(database_file::path());
    answer({Yes});
    ASSERT_TRUE(restart());
    EXPECT_EQ(stored("select title from book"), Texts({"丙", "丁"}));
    takeBoxes();
    stop();

    // Backups that are no use are still no reason to start as if for the first time.
    QFile::remove(database_file::path());
    for (const char* backup : {"kavotest_mdb.bak", "kavotest_mdb.bak.1"})
        ASSERT_TRUE(writeFile(inProgramFolder(backup), "x"));
    EXPECT_FALSE(restart());
    const QString refusal = takeBoxes().at(0).text;
    EXPECT_TRUE(refusal.contains("没有可用的备份")) << refusal.toStdString();
    answer({Yes});
    ASSERT_TRUE(restart());
    EXPECT_EQ(keptBackups().size(), 4);
}

TEST_F(Data, ABusyDatabaseIsNotOfferedARestoreButAnotherTry)
{
    addBookAndLeave("甲");
    ASSERT_TRUE(restart());
    addBookAndLeave("乙");
    const auto before = backups();
    Database other;
    ASSERT_TRUE(other.open(database_file::path()) && other.execute("begin exclusive"));

    answer({Yes, No});
    EXPECT_FALSE(restart());
    const std::vector<Box> shown = takeBoxes();
    ASSERT_EQ(shown.size(), 2) << "one more try, then the end";
    EXPECT_TRUE(shown[0].text.contains("正被其他程序使用")) << shown[0].text.toStdString();
    EXPECT_FALSE(shown[0].text.contains("恢复"));
    EXPECT_TRUE(replacedFiles().isEmpty());
    EXPECT_EQ(backups(), before);

    beforeAnswering = [&] { ASSERT_TRUE(other.execute("commit")); };
    ASSERT_TRUE(restart());
    EXPECT_EQ(stored("select title from book"), Texts({"甲", "乙"}));

    // Nor is it replaced while the program runs.
    takeBoxes();
    ASSERT_TRUE(other.execute("begin exclusive"));
    answer({Yes});
    open("w_restone").click("cb_1");
    EXPECT_TRUE(boxes().value(1).contains("正被其他程序使用"));
    EXPECT_TRUE(isOpen("w_main"));
    EXPECT_FALSE(database_file::restore(data_folder::backupFile()));
    EXPECT_TRUE(replacedFiles().isEmpty());
    ASSERT_TRUE(other.execute("commit"));
    EXPECT_EQ(stored("select title from book"), Texts({"甲", "乙"}));

    // Nor is the backup's place blamed where the other program keeps the backup from reading the database.
    put("book", {{"title", "丙"}});
    ASSERT_TRUE(other.execute("begin exclusive"));
    choose("m_system/m_exit");
    ASSERT_TRUE(other.execute("commit"));
    const QString failed = boxes().value(0);
    EXPECT_TRUE(failed.contains("备份失败") && failed.contains("正被其他程序使用")) << failed.toStdString();
    EXPECT_FALSE(failed.contains("位置")) << failed.toStdString();
}

TEST_F(Data, ABackupNeverTakesThePlaceOfAnotherFile)
{
    ASSERT_TRUE(writeFile(scratch("letter.txt"), "dear") && writeFile(scratch("notes.1"), "mine"));
    const std::pair<QString, const char*> refused[]{
        {"kavotest.mdb", "数据库"},    {"kavo.ini", "设置文件"},          {"pic", "图片文件夹"},
        {scratch(""), "文件夹"},       {scratch("none/a.bak"), "不存在"}, {scratch("letter.txt"), "不是本软件的备份"},
        {scratch("notes"), "notes.1"},
    };
    const QString usual = settings::backupFile.text();
    for (const auto& [path, why] : refused) {
        const Driver w = open("w_option");
        w.type("sle_backup", path);
        w.click("cb_1");
        EXPECT_TRUE(boxes().value(0).contains(why)) << path.toStdString();
        EXPECT_EQ(w.focused(), "sle_backup");
        w.close();
        EXPECT_EQ(settings::backupFile.text(), usual);
    }

    // Set by hand, they are refused when the backup is written.
    for (const QString& path : {QString("kavo.ini"), scratch("letter.txt"), scratch("notes")}) {
        ASSERT_TRUE(settings::backupFile.write(path));
        // But for the note that the backup is owed.
        const auto settingsNow = [] {
            return QString(readFile(inProgramFolder("kavo.ini")).value()).remove(QRegularExpression("bakchanges=.*\n"));
        };
        const QString settingsBefore = settingsNow();
        addBookAndLeave("甲");
        EXPECT_TRUE(boxes().value(0).startsWith("备份数据: 备份失败")) << path.toStdString();
        EXPECT_EQ(settingsNow(), settingsBefore);
        EXPECT_EQ(readFile(scratch("letter.txt")), "dear");
        EXPECT_EQ(readFile(scratch("notes.1")), "mine");
        ASSERT_TRUE(restart());
    }

    for (const QString& path : {scratch("new.bak"), QString("kavotest_mdb.bak")}) {
        const Driver w = open("w_option");
        w.type("sle_backup", path);
        w.click("cb_1");
        EXPECT_FALSE(w.isOpen());
        addBookAndLeave("乙");
        EXPECT_EQ(boxes(), Texts());
        ASSERT_TRUE(restart());
    }
    EXPECT_EQ(booksIn(scratch("new.bak")).size(), 4);
}

TEST_F(Data, WithoutABackupOrAWritableFolderTheProgramSaysSoAndEnds)
{
    stop();
    ASSERT_TRUE(writeFile(database_file::path(), QByteArray(5000, 'x')));
    EXPECT_FALSE(restart());
    EXPECT_TRUE(takeBoxes().at(0).text.contains("没有找到可用的备份"));

    QFile::setPermissions(programFolder(), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(restart());
    EXPECT_TRUE(takeBoxes().at(0).text.startsWith("无法建立或写入数据文件夹"));
    QFile::setPermissions(programFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(Data, ASecondStartSaysSoAndEnds)
{
    Program second(programFolder());
    EXPECT_FALSE(second.start());
    EXPECT_TRUE(boxes().value(0).contains("已经在运行"));
}

TEST_F(Data, AfterDataSharingThePathsFollowTheFolder)
{
    for (const Setting& path : {settings::programFolder, settings::backupFile, settings::pictureFolder})
        path.write("/mnt/old");
    answer({Ok});
    choose("m_admin/m_datashared");
    EXPECT_FALSE(isOpen("w_main"));

    ASSERT_TRUE(restart());
    EXPECT_EQ(
        Texts({settings::programFolder.text(), settings::backupFile.text(), gs_picdir, settings::dataSharing.text()}),
        Texts({programFolder(), inProgramFolder("kavotest_mdb.bak"), inProgramFolder("pic/"), ""}));
}

} // namespace

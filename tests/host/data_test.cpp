#include "functions/globals.h"
#include "functions/settings.h"
#include "host/database_file.h"
#include "runtime/storage/files.h"
#include "tests/support/fixture.h"

#include <QDir>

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

#include "functions/messages.h"
#include "functions/settings.h"
#include "functions/setup.h"
#include "functions/windows.h"
#include "functions/words.h"
#include "runtime/storage/files.h"
#include "runtime/storage/registry.h"
#include "tests/support/fixture.h"

#include <QDir>

namespace {

using Messages = Fixture;

TEST_F(Messages, AnUnknownCodeShowsTheFallback)
{
    f_msgbox("甲", "E00082", "in");
    f_dbmsgbox("乙", "E99999", "i");
    f_helpmsg("H12345");
    EXPECT_EQ(f_rmb({}, 0), "");
    const std::vector<Box> shown = takeBoxes();
    EXPECT_EQ(shown.at(0).icon, QMessageBox::Information);
    EXPECT_EQ(shown.at(1).icon, QMessageBox::NoIcon);
    EXPECT_EQ(shown.at(1).text, "[E00000] 发生了未知的错误。\n");
    EXPECT_EQ(Texts{shown.at(2).text}, stored("select etext from errcode where ecode = 'H00000'"));
    EXPECT_EQ(shown.at(3).title, "错误");
}

TEST_F(Messages, EveryMessageKeepsItsLastCharactersWithTheLineBeforeThemOnEveryScreen)
{
    // The fixture looks at every box for a line that holds only a paragraph's last characters.
    for (const QSize screen : {QSize(1366, 768), QSize(683, 384), QSize(2732, 1536)}) {
        onScreen(screen);
        for (const QString& code : stored("select ecode from errcode order by ecode")) {
            code.startsWith('H') ? f_helpmsg(code) : f_dbmsgbox("错误", code, "s");
            const std::vector<Box> shown = takeBoxes();
            ASSERT_EQ(shown.size(), 1) << code.toStdString();
        }
    }
}

TEST_F(Messages, TheCauseOfAFailureOutlastsTheRollbackAndIsShownOnce)
{
    failWrites("book", "insert");
    {
        const Transaction transaction(sqlca);
        EXPECT_FALSE(sqlca.insert("book", {{"title", "甲"}}));
    }
    EXPECT_TRUE(f_ypgs());
    f_dbmsgbox("错误", "E00080", "s");
    f_dbmsgbox("错误", "E00100", "s");
    const std::vector<Box> shown = takeBoxes();
    EXPECT_EQ(shown.at(0).text.section(u'\n', 1), "the write failed");
    EXPECT_EQ(shown.at(1).text.section(u'\n', 1), "");
}

TEST_F(Messages, ACauseIsDroppedAtTheNextStatementOrByABoxThatReportsItsFailureWithoutIt)
{
    failWrites("book", "insert");
    const std::vector<std::function<void()>> nextSteps{
        [] { std::ignore = sqlca.select("select 1"); },
        [] { std::ignore = sqlca.execute("update book set title = title"); },
        [] { std::ignore = sqlca.executeScript("select 1; select 2"); },
        [] { f_msgbox("锁定/解锁定", "E02201", "in"); },
    };
    for (const auto& step : nextSteps) {
        EXPECT_FALSE(sqlca.insert("book", {{"title", "甲"}}));
        EXPECT_EQ(sqlca.errorCode(), 19);
        step();
        f_dbmsgbox("错误", "E02211", "s");
        EXPECT_EQ(takeBoxes().back().text.section(u'\n', 1), "");
    }
}

TEST_F(Messages, ATransactionThatCouldNotBeginKeepsItsCauseForTheWritesItRefuses)
{
    Database other;
    ASSERT_TRUE(other.open(inProgramFolder("kavotest.mdb")) && other.execute("begin immediate"));
    sql("pragma busy_timeout = 10");
    const Transaction transaction(sqlca);
    EXPECT_EQ(sqlca.select("select count(*) from book").value(), 0);
    EXPECT_FALSE(sqlca.insert("book", {{"title", "甲"}}));
    EXPECT_THAT(sqlca.error().toStdString(), testing::StartsWith("数据库正被其他程序占用。(database is locked"));
}

using Groundwork = Fixture;

TEST_F(Groundwork, TheConnectionFindsItsFileThroughTheRegistry)
{
    ASSERT_EQ(f_regodbc("other", "other.mdb"), 0);
    EXPECT_EQ(registry::number(dataSourcesKey + R"(other\Engines\Jet)", "MaxBufferSize"), 2048u);
    Database other;
    ASSERT_TRUE(other.connect("other", Database::Access::Create) && other.execute("create table t (c)"));
    EXPECT_TRUE(QFile::exists(inProgramFolder("other.mdb")));

    qputenv("XDG_CONFIG_HOME", inProgramFolder("other.mdb").toUtf8());
    EXPECT_EQ(f_regodbc("other", "other.mdb"), -1);
}

TEST_F(Groundwork, OnlyBlankPathsGetTheirDefaults)
{
    settings::backupFile.write("  ");
    settings::programFolder.write("/elsewhere");
    EXPECT_TRUE(f_use14());
    EXPECT_EQ(settings::backupFile.text(), inProgramFolder("kavotest_mdb.bak"));
    EXPECT_EQ(settings::programFolder.text(), "/elsewhere");

    ASSERT_TRUE(QFile::remove(inProgramFolder("kavo.ini")) && QDir().mkdir(inProgramFolder("kavo.ini")));
    EXPECT_FALSE(f_use14());
}

TEST_F(Groundwork, ATableMadeOnDemandHasTheColumnsOfANewDatabase)
{
    for (const auto& [table, make] : {std::pair("scphtr", &f_scphtr), {"scpsale", f_scpsale}, {"ypgs", f_ypgs}}) {
        const QString columns = "select name, type from pragma_table_info(?) where name <> 'cjjsum'";
        ASSERT_TRUE(make());
        const Texts before = stored(columns, {table});
        sql(QString("drop table ") + table);
        failCommits();
        EXPECT_FALSE(make());
        heal();
        EXPECT_TRUE(make());
        EXPECT_EQ(stored(columns, {table}), before);
    }
}

using Desktop = Fixture;

TEST_F(Desktop, AMailIsOneEncodedAddressAndItsFailureIsReported)
{
    EXPECT_TRUE(f_sendmail("a@b.cn?bcc=x", "邮", "1&2"));
    EXPECT_EQ(launched(), Texts{"xdg-email|mailto:a@b.cn%3Fbcc%3Dx?subject=%E9%82%AE&body=1%262"});
    installProgram("xdg-email", "exit 3");
    EXPECT_FALSE(f_sendmail("a@b.cn", "", ""));
    EXPECT_EQ(boxes(), Texts{"Velmora: 电子邮件发送失败!"});
}

TEST_F(Desktop, AWindowIsClosedByItsTitle)
{
    const Driver w = open("w_bwladd");
    EXPECT_FALSE(f_use9("添加"));
    EXPECT_TRUE(f_use9("添加备忘录"));
    EXPECT_FALSE(w.isOpen());
}

} // namespace

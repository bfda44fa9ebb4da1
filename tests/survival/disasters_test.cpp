#include "functions/settings.h"
#include "host/data_folder.h"
#include "host/database_file.h"
#include "host/session.h"
#include "runtime/storage/files.h"
#include "tests/support/full_disk.h"
#include "tests/windows/savings/savings.h"
#include "windows/collectibles/grids.h"

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int rowsInPack = 300;

class Disaster : public Savings {
protected:
    static Driver filledDeposit()
    {
        const Driver w = open("w_xc");
        w.pick("ddlb_2", bank);
        w.pick("ddlb_3", "1");
        w.type("em_2", "5");
        return w;
    }

    /// Posts, imports, backs up and restores until it is killed, and sends a byte for each posting that is stored.
    [[noreturn]] static void workForever(int acknowledgements)
    {
        const QString backup = data_folder::backupFile();
        for (bool works = true; works;) {
            works = sqlca.open(database_file::path());
            for (int i = 0; i < 5 && works; ++i)
                works = !savings::deposit(sqlca, {demand("1"), 1, Day(20030101)}, savings::counterStamp())
                        && ::write(acknowledgements, "+", 1) == 1;
            GridModel pack(d_scpimp);
            pack.addRows(std::vector(rowsInPack, Values(pack.columnCount(), 1)));
            works = works && pack.save(sqlca) && database_file::backUp(sqlca, backup);
            sqlca.close();
            works = works && database_file::restore(backup);
        }
        ::_exit(1);
    }

    /// Gives the number of postings that were acknowledged before the kill.
    static qint64 killAfter(std::chrono::microseconds delay)
    {
        int ends[2];
        EXPECT_EQ(::pipe(ends), 0);
        const pid_t worker = ::fork();
        if (worker == 0)
            workForever(ends[1]);
        ::close(ends[1]);

        char byte = 0;
        qint64 count = ::read(ends[0], &byte, 1);
        std::this_thread::sleep_for(delay);
        ::kill(worker, SIGKILL);
        int status = 0;
        ::waitpid(worker, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << "a step failed before the kill";
        while (::read(ends[0], &byte, 1) == 1)
            ++count;
        ::close(ends[0]);
        return count;
    }
};

TEST_F(Disaster, AKillAtAnyMomentLosesNoPostingAndLeavesNoneHalfWritten)
{
    openAccount(demand("1"), 0);
    const QString backup = data_folder::backupFile();
    ASSERT_TRUE(database_file::backUp(sqlca, backup));
    std::mt19937 random(2003);
    qint64 postings = 0;
    for (int round = 0; round < 30; ++round) {
        stop();
        const qint64 acknowledged = postings + killAfter(std::chrono::microseconds(random() % 80'000));
        ASSERT_TRUE(restart()) << boxes().join(u'\n').toStdString();

        postings = sqlca.select("select count(*) - 1 from pbhtr").value().integer();
        ASSERT_THAT(postings, testing::AnyOf(acknowledged, acknowledged + 1));
        ASSERT_EQ(savings::find(sqlca, demand("1"))->balance, postings);
        ASSERT_EQ(stored("select count(*) % ? from scp", {rowsInPack}), Texts{"0"});
        ASSERT_EQ(stored("pragma integrity_check"), Texts{"ok"});
        // Between the two renamings the newest backup has the earlier one's name.
        ASSERT_EQ(database_file::examine(QFile::exists(backup) ? backup : database_file::earlierBackupOf(backup)),
                  database_file::State::Sound);
    }
}

TEST_F(Disaster, AFullDiskIsReportedAndDestroysNothing)
{
    openAccount(demand("1"), 100);
    ASSERT_TRUE(database_file::backUp(sqlca, data_folder::backupFile()) && writeFile(scratch("rates.txt"), "old"));
    const auto everything = [this] {
        Texts all = books();
        for (const QString& file : {data_folder::backupFile(), scratch("rates.txt"), inProgramFolder("kavo.ini")})
            all << readFile(file).value().toHex();
        return all;
    };
    const Texts before = everything();
    const Driver deposit = filledDeposit();
    {
        const FullDisk full;
        deposit.click("cb_1");
        const Driver pack = open("w_scpexp", {"利率"});
        answerFile(scratch("rates.txt"));
        answer({Answer::Yes});
        pack.click("cb_1");
        pack.close();
        EXPECT_FALSE(database_file::backUp(sqlca, data_folder::backupFile()));
        EXPECT_FALSE(settings::interestTax.write("20"));
    }
    EXPECT_EQ(boxes().filter(": E0"), Texts({"活期续存: E02201", "错误: E00080"}));
    EXPECT_TRUE(everything() == before);

    deposit.click("cb_1");
    EXPECT_EQ(boxes(), Texts{"活期续存: E02200"});
}

TEST_F(Disaster, AFullDiskAtTheSettlementIsSaidInChinese)
{
    openAccount(demand("1"), 1000);
    setClock("2003-06-30");
    const Driver w = open("w_jiexi");
    answer({Answer::Yes});
    {
        const FullDisk full;
        w.click("cb_1");
    }
    EXPECT_THAT(boxes().last().toStdString(),
                testing::StartsWith("活期结息: 结息失败!\nSQLCODE = 10\n磁盘空间不足。(disk I/O error)"));
}

TEST_F(Disaster, APdfThatTheDiskCannotHoldIsReportedAndLeavesTheOldFile)
{
    const QString path = scratch("pdf/率.pdf");
    ASSERT_TRUE(QDir().mkpath(scratch("pdf")) && writeFile(path, "old"));
    const auto files = [this] { return QDir(scratch("pdf")).entryList(QDir::Files | QDir::Hidden); };
    const Driver w = open("w_bzrate");
    // None at all, and part of it.
    for (const rlim_t room : {0, 3000}) {
        answer({Answer::Yes, Answer::Yes, Answer::Yes});
        answerFile(path);
        {
            const FullDisk full(room);
            w.click("cb_4");
        }
        EXPECT_EQ(boxes().last(), "打印: 打印失败!\n无法写入文件: " + path + "\n文件没有写完整，磁盘空间可能不足。");
        EXPECT_EQ(readFile(path), "old");
        EXPECT_EQ(files(), Texts{"率.pdf"});
    }
    answer({Answer::Yes, Answer::Yes, Answer::Yes});
    answerFile(path);
    w.click("cb_4");
    EXPECT_EQ(boxes().filter("打印失败"), Texts());
    EXPECT_GT(readFile(path).value().size(), 3000);
    EXPECT_EQ(files(), Texts{"率.pdf"});

    // Through a link, the file that it leads to is replaced.
    const QString link = scratch("pdf/链接.pdf");
    ASSERT_TRUE(writeFile(path, "old") && QFile::link(path, link));
    answer({Answer::Yes, Answer::Yes, Answer::Yes});
    answerFile(link);
    w.click("cb_4");
    EXPECT_EQ(boxes().filter("打印失败"), Texts());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_GT(readFile(path).value().size(), 3000);
}

TEST_F(Disaster, ADatabaseLockedByAnotherProgramIsReportedAndWorksAgainAfterwards)
{
    openAccount(demand("1"), 100);
    const Driver w = filledDeposit();
    sql("pragma busy_timeout = 10");
    for (const char* lock : {"begin immediate", "begin exclusive"}) {
        Database other;
        ASSERT_TRUE(other.open(database_file::path()) && other.execute(lock));
        w.click("cb_1");
        const std::vector<Box> shown = takeBoxes();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_THAT(shown[0].text.toStdString(), testing::HasSubstr("数据库正被其他程序占用"));
    }
    w.click("cb_1");
    EXPECT_EQ(stored("select avbal from pbhtr"), Texts({"100.00", "105.00"}));
}

TEST_F(Disaster, ADamagedSettingsFileKeepsNoWindowFromOpening)
{
    stop();
    const char damaged[] =
        "\xFF\xFE[main\0]\n=\n[main]\nlxsl=\xD3\ngsdd=99999999999999999999\npicdir=\n[tx]\nchecker=-1\n[";
    ASSERT_TRUE(writeFile(inProgramFolder("kavo.ini"), QByteArray(damaged, sizeof damaged)));
    ASSERT_TRUE(restart());
    for (const char* name : {"w_option", "w_kh", "w_qh", "w_jslx", "w_scp"})
        open(name).close();
    // What the windows read of it is refused as 选项 refuses it, and said.
    const Texts shown = boxes();
    EXPECT_EQ(shown.size(), 3);
    for (const QString& box : shown)
        EXPECT_TRUE(box.contains("请在 设置 > 选项 中改正")) << box.toStdString();
}

} // namespace

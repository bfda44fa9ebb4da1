#include "controls/pipelines.h"
#include "functions/setup.h"
#include "tests/support/fixture.h"

namespace {

using Outcome = Pipeline::Outcome;

/// Copies 1234 quotes from another file into the program's database.
class Pipelines : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        ASSERT_TRUE(f_scphtr() && source.open(scratch("source"), Database::Access::Create));
        ASSERT_TRUE(source.execute(sqlca.select("select sql from sqlite_master where name = 'scphtr'").value().text()));
        ASSERT_TRUE(
            source.execute("with n(id) as (select 1 union select id + 1 from n where id < 1234) insert into "
                           "scphtr select id, '邮票', 'T票', '20030520', null, 'T46', '庚申年', 18005000 from n"));
        pipe.ist_read = &read;
        pipe.ist_written = &written;
        pipe.ist_error = &refused;
    }
    Texts counters() const { return {read.text(), written.text(), refused.text()}; }

    Database source;
    QLabel read, written, refused;
    uo_cs_scpstr pipe;
};

TEST_F(Pipelines, CopyWhatTheTableTakesAndCountWhatItRefuses)
{
    put("scphtr", {{"id", 2}, {"scname", "原有"}});
    EXPECT_EQ(pipe.start(source, sqlca), Outcome::Done);
    EXPECT_EQ(counters(), (Texts{"1234", "1233", "1"}));
    EXPECT_EQ(stored("select * from scphtr where id in (2, 3)"),
              (Texts{"2|NULL|NULL|NULL|NULL|NULL|原有|NULL", "3|邮票|T票|20030520|NULL|T46|庚申年|1800.50"}));

    EXPECT_EQ(pipe.start(source, sqlca), Outcome::Done);
    EXPECT_EQ(counters(), (Texts{"1234", "0", "1234"}));
}

TEST_F(Pipelines, StoreNothingAndSaySoWhenARunFails)
{
    failCommits();
    EXPECT_EQ(pipe.start(source, sqlca), Outcome::WriteFailed);
    EXPECT_EQ(counters(), (Texts{"1234", "0", "0"}));
    heal();

    Database closed;
    EXPECT_EQ(pipe.start(closed, sqlca), Outcome::ReadFailed);
    EXPECT_EQ(pipe.start(source, closed), Outcome::WriteFailed);
    EXPECT_EQ(u_pipeline().start(source, sqlca), Outcome::NoDefinition);
    pipe.ist_error = nullptr;
    EXPECT_THROW(std::ignore = pipe.start(source, sqlca), std::logic_error);
    EXPECT_EQ(stored("select count(*) from scphtr"), Texts{"0"});
}

} // namespace

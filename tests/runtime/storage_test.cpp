#include "runtime/storage/database.h"
#include "runtime/storage/files.h"
#include "runtime/storage/ini_file.h"
#include "runtime/values/text.h"
#include "tests/support/characters.h"
#include "tests/support/fixture.h"

namespace {

using Storage = Fixture;

bool addBook(const char* title)
{
    return sqlca.insert("book", {{"title", title}});
}

TEST_F(Storage, ATransactionThatIsLeftRollsBack)
{
    {
        const Transaction transaction(sqlca);
        EXPECT_TRUE(addBook("甲"));
    }
    EXPECT_EQ(stored("select * from book"), Texts());
}

TEST_F(Storage, NothingIsWrittenOnItsOwnAfterSqliteGaveTheTransactionUp)
{
    sql("create temp trigger t before insert on book when new.title = '乙' begin select raise(rollback, 'no'); end");
    Transaction transaction(sqlca);
    EXPECT_TRUE(addBook("甲"));
    EXPECT_FALSE(addBook("乙"));
    EXPECT_FALSE(addBook("丙"));
    EXPECT_FALSE(transaction.commit());
    EXPECT_EQ(stored("select * from book"), Texts());
}

TEST_F(Storage, NorWhenItCouldNotBegin)
{
    Database other;
    ASSERT_TRUE(other.open(inProgramFolder("kavotest.mdb")) && other.execute("begin immediate"));
    Transaction transaction(sqlca);
    other.close();
    EXPECT_FALSE(addBook("甲"));
    EXPECT_FALSE(transaction.commit());
    EXPECT_TRUE(sqlca.error().startsWith("数据库正被其他程序占用"));
}

TEST_F(Storage, ALookForATableThatFailsKnowsNeitherAnswer)
{
    EXPECT_EQ(sqlca.hasTable("book"), Found::Yes);
    EXPECT_EQ(sqlca.hasTable("BOOK"), Found::Yes);
    EXPECT_EQ(sqlca.hasTable("books"), Found::No);
    Database closed;
    EXPECT_EQ(closed.hasTable("book"), Found::Unknown);
}

TEST_F(Storage, AnAmountTooLargeToStoreFailsItsStatement)
{
    EXPECT_TRUE(sqlca.insert("bzrate", {{"txdate", "a"}, {"rate", 999'999'999'999.99_d}}));
    EXPECT_EQ(sqlca.select("select rate from bzrate where txdate = 'a'").value().money(), 999'999'999'999.99_d);
    EXPECT_FALSE(sqlca.insert("bzrate", {{"txdate", "b"}, {"rate", 999'999'999'999'999_d}}));
}

/// The titles so far of each author's books, joined.
const RunningFunction titlesSoFar("titles_so_far", [] {
    return [titles = QStringList()](const Values& book) mutable -> Value {
        titles << book.at(0).text();
        return titles.join(u'+');
    };
});

TEST_F(Storage, ARunningFunctionAnswersForEachRowFromTheRowsBeforeIt)
{
    for (const auto& [title, author] : {std::pair("甲", "一"), {"乙", "二"}, {"丙", "一"}})
        ASSERT_TRUE(sqlca.insert("book", {{"title", title}, {"author", author}}));
    const QString query = "select titles_so_far(title) over (partition by author order by rowid rows unbounded "
                          "preceding) from book order by rowid";
    EXPECT_EQ(stored(query), Texts({"甲", "乙", "甲+丙"}));
    EXPECT_EQ(stored(query + " limit 1"), Texts{"甲"}) << "a window left unfinished";
    ASSERT_TRUE(restart());
    EXPECT_EQ(stored(query), Texts({"甲", "乙", "甲+丙"})) << "on the connection opened anew";
}

TEST_F(Storage, SumsByKeyWithoutSortingGiveWhatAGroupByGives)
{
    const QString grouped = "select value ->> 0, value ->> 1 from json_each((select group_sums(k, v) from g))";
    const QString sorted = "select k, sum(v) from g group by k";
    const auto each = [](const QString& query) { return "select * from (" + query + ") order by 1, 2"; };
    sql("create temp table g (k, v)");
    EXPECT_EQ(stored(each(grouped)), Texts()) << "no rows";
    // Keys of every kind, with blanks, quotes and a line end; whole and other numbers, texts and empties to add up.
    const Values keys{"邮票", " 邮票", "邮票 ", "say \"甲\"\\乙", "行\n尾", Value(), 3, Value(2.5), ""};
    const Values values{1,    2,    Value(), 4'000'000'000'000'000'000LL, Value(0.25),
                        "12", "甲", -7,      3'000'000'000'000'000'000LL, Value()};
    // Each key with each value once.
    for (size_t i = 0; i < keys.size() * values.size(); ++i)
        sql("insert into g values (?, ?)", {keys[i % keys.size()], values[i % values.size()]});
    sql("insert into g values ('空', null)");
    for (const Value& whole : Values{1, "12", Value(), -7, 4'000'000'000'000'000'000LL})
        sql("insert into g values ('整', ?)", {whole});
    EXPECT_EQ(stored(each(grouped)), stored(each(sorted)));
    EXPECT_EQ(stored("select typeof(value ->> 1) from json_each((select group_sums(k, v) from g)) order by 1"),
              stored("select typeof(sum(v)) from g group by k order by 1"));

    // A group whose whole numbers outgrow 64 bits fails, as sum() does.
    sql("delete from g where typeof(v) in ('real', 'text')");
    sql("insert into g values ('邮票', 4000000000000000000)");
    EXPECT_TRUE(sqlca.select(sorted).failed);
    EXPECT_TRUE(sqlca.select(grouped).failed);
}

TEST_F(Storage, IniValuesAreRawTextAndOtherLinesStay)
{
    ASSERT_TRUE(writeFile(inProgramFolder("a.ini"), "; note\r\n[Main]\r\ngp = \"a b\" c=d \r\nrubbish\n\n[tx]\nx=1"));
    const IniFile ini("a.ini");
    EXPECT_EQ(ini.read("main", "GP"), " \"a b\" c=d ");
    EXPECT_EQ(ini.read("main", "x"), std::nullopt);
    EXPECT_TRUE(ini.write("main", "x", "甲\n[tx]"));
    EXPECT_EQ(*readFile(inProgramFolder("a.ini")),
              QString("; UTF-8\n; note\n[Main]\ngp = \"a b\" c=d \nrubbish\nx=甲 [tx]\n\n[tx]\nx=1\n").toUtf8());
}

TEST_F(Storage, AnIniFileIsOfOneEncodingAndKeepsItsValuesWhenWritten)
{
    // Values that read as other text, well formed, in the other encoding.
    const QStringList values{"太原", "钱", "欧元", "北京分行", "01", "C:\\Program Files\\炒股.exe", "£¥", "Café"};
    const auto fileOf = [&](int first, int count) {
        QString text = "[main]\r\n";
        for (int i = first; i < first + count; ++i)
            text += QString("k%1=%2\r\n").arg(i).arg(values[i]);
        return text;
    };
    const QByteArray mark = "\xEF\xBB\xBF";
    // A file, and the values of which keys it holds.
    const std::pair<QByteArray, std::pair<int, int>> files[]{
        {gbk::encode(fileOf(0, 6)), {0, 6}},    {gbk::encode(fileOf(0, 3)), {0, 3}},
        {gbk::encode(fileOf(1, 1)), {1, 1}},    {gbk::encode(fileOf(2, 1)), {2, 1}},
        {gbk::encode(fileOf(6, 1)), {6, 1}},    {fileOf(0, 8).toUtf8(), {0, 8}},
        {mark + fileOf(0, 8).toUtf8(), {0, 8}}, {fileOf(3, 3).toUtf8(), {3, 3}},
    };
    const IniFile ini("a.ini");
    for (const auto& [bytes, keys] : files) {
        ASSERT_TRUE(writeFile(inProgramFolder("a.ini"), bytes));
        for (const bool written : {false, true}) {
            for (int i = keys.first; i < keys.first + keys.second; ++i)
                EXPECT_EQ(ini.read("main", QString("k%1").arg(i)), values[i]) << bytes.toHex().toStdString() << written;
            ASSERT_TRUE(ini.write("tx", "checker", "60"));
        }
        // Written with a note of its encoding that other readers of settings pass over, and no mark before it.
        EXPECT_TRUE(readFile(inProgramFolder("a.ini"))->startsWith("; UTF-8\n[main]\n"));
    }
}

TEST_F(Storage, SettingsWrittenWithoutTheirNoteKeepTraditionalNamesInEitherEncoding)
{
    const IniFile ini("a.ini");
    const QStringList& beyond = hanziBeyondGb2312();
    // Every so many of them, each in a file of its own, for the file's encoding is decided by its lines.
    for (qsizetype i = 0; i < beyond.size(); i += 23) {
        const auto textOf = [](const QString& name) {
            return "[main]\r\nobank=" + name + "\r\nworkdir=/home/" + name + "/velmora\r\n";
        };
        const QString pair = beyond[i] + beyond[(i * 7 + 1) % beyond.size()];
        const QString given = beyond[i] + "红";
        const std::pair<QString, QByteArray> files[]{
            {pair, textOf(pair).toUtf8()}, {given, textOf(given).toUtf8()}, {given, gbk::encode(textOf(given))}};
        for (const auto& [name, bytes] : files) {
            ASSERT_TRUE(writeFile(inProgramFolder("a.ini"), bytes));
            ASSERT_EQ(ini.read("main", "obank"), name) << bytes.toHex().toStdString();
            ASSERT_EQ(ini.read("main", "workdir"), "/home/" + name + "/velmora") << bytes.toHex().toStdString();
        }
    }
}

} // namespace

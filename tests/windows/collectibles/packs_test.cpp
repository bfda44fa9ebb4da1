#include "functions/categories.h"
#include "runtime/storage/files.h"
#include "runtime/values/text.h"
#include "tests/support/characters.h"
#include "tests/windows/collectibles/collectibles.h"

namespace {

/// The name of each kind of pack for its export, and for its import, and its table.
const std::tuple<QString, QString, QString> kinds[]{
    {"我的收藏品", "收藏品", "scp"},
    {"利率", "利率", "rate"},
    {"外汇", "外汇", "wh"},
    {"邮资表", "邮资表", "postage"},
    {"EMS邮资表", "EMS邮资表", "emspg"},
    {"邮票公司", "邮票公司", "ypgs"},
};

/// A text column of each table that its pack carries.
const std::map<QString, QString> nameColumns{{"scp", "scname"},     {"rate", "bi"},      {"wh", "bi"},
                                             {"postage", "pwhere"}, {"emspg", "ccname"}, {"ypgs", "ypgs"}};

class Packs : public Collectibles {
protected:
    QByteArray exported(const QString& kind)
    {
        const Driver out = open("w_scpexp", {kind});
        QFile::remove(scratch("out.txt"));
        answerFile(scratch("out.txt"));
        out.click("cb_1");
        out.close();
        return readFile(scratch("out.txt")).value_or("none");
    }

    /// Exports the kind's table, empties it, imports the pack and exports again: the same bytes.
    void expectReadBack(const QString& exportedKind, const QString& importedKind, const QString& table)
    {
        const QByteArray pack = exported(exportedKind);
        ASSERT_FALSE(pack.isEmpty());
        sql("delete from " + table);
        const Driver in = open("w_scpimp", {importedKind});
        readInto(in, pack);
        in.click("cb_1");
        EXPECT_EQ(boxes(), Texts{"恭喜: E00082"});
        EXPECT_TRUE(exported(exportedKind) == pack) << table.toStdString();
    }

    static void fillNames(const QString& table, const QStringList& names)
    {
        sql("delete from " + table);
        const QString column = nameColumns.at(table);
        for (qsizetype from = 0; from < names.size(); from += 10'000) {
            const QStringList some = names.mid(from, 10'000);
            QStringList places(some.size(), "(?)");
            sql(QString("insert into %1 (%2) values %3").arg(table, column, places.join(',')),
                Values(some.begin(), some.end()));
        }
    }

    void readInto(const Driver& w, const QByteArray& bytes)
    {
        ASSERT_TRUE(writeFile(scratch("in.txt"), bytes));
        answerFile(scratch("in.txt"));
        w.click("cb_3");
    }

    /// Exports every kind, and imports it again in the bytes that `recode` makes of the file.
    void roundTrip(const std::function<QByteArray(const QByteArray&)>& recode)
    {
        addThreeItems();
        put("scp", {{"bh", "\"£¥"},
                    {"scname", "一\t二\r\n三\\"},
                    {"beizu", ""},
                    {"cpmz", 0.0825_d},
                    {"indate", "2003-05-20"}});
        put("ypgs", {{"ss", "北京"}, {"ypgs", "集邮总公司"}});
        put("wh", {{"bi", "英镑"}, {"hbfh", "£"}, {"txdate", "20250806"}});
        for (const auto& [exported, imported, table] : kinds) {
            const Texts before = stored("select * from " + table);
            ASSERT_FALSE(before.isEmpty());
            const Driver out = open("w_scpexp", {exported});
            QFile::remove(scratch(table + ".txt"));
            answerFile(scratch(table));
            out.click("cb_1");
            out.close();

            sql("delete from " + table);
            const Driver in = open("w_scpimp", {imported});
            EXPECT_EQ(in->windowTitle(), "导入资料库 - " + imported);
            readInto(in, recode(readFile(scratch(table + ".txt")).value()));
            in.click("cb_1");
            EXPECT_EQ(boxes(), Texts{"恭喜: E00082"});
            EXPECT_FALSE(in.isOpen());
            EXPECT_THAT(stored("select * from " + table), testing::UnorderedElementsAreArray(before));
        }
    }
};

TEST_F(Packs, EveryKindComesBackUnchanged)
{
    roundTrip([](const QByteArray& bytes) { return bytes; });
}

TEST_F(Packs, EveryKindReadsBackByteForByte)
{
    const QStringList& characters = gbkCharacters();
    QStringList names = characters;
    for (qsizetype i = 0; i < characters.size(); ++i)
        names += characters[i] + characters[(i * 7 + 1) % characters.size()];
    for (qsizetype i = 0; i < characters.size(); i += 60)
        names += characters.mid(i, 60).join("");
    addThreeItems();
    put("ypgs", {{"ss", "北京"}, {"ypgs", "集邮总公司"}});

    for (const auto& [exported, imported, table] : kinds) {
        SCOPED_TRACE(table.toStdString());
        expectReadBack(exported, imported, table);
        fillNames(table, {"欧元"});
        expectReadBack(exported, imported, table);
        fillNames(table, names);
        expectReadBack(exported, imported, table);
        EXPECT_EQ(stored("select count(*) from " + table), Texts{QString::number(names.size())});
    }
}

TEST_F(Packs, ShortNamesReadBackAlone)
{
    for (const QString name :
         {"欧元", "毛", "陆", "石", "钱", "元", "史", "毛毛", "陆元", "石史", "蕭", "聽", "脫", "蕭蕭", "😀", "𠀀"}) {
        fillNames("wh", {name});
        expectReadBack("外汇", "外汇", "wh");
        EXPECT_EQ(stored("select bi from wh"), Texts{name});
    }
}

TEST_F(Packs, EveryKindIsReadInUtf8WithOrWithoutItsMark)
{
    for (const QByteArray mark : {"", "\xEF\xBB\xBF"}) {
        SCOPED_TRACE(mark.toHex().toStdString());
        roundTrip([mark](const QByteArray& bytes) { return mark + gbk::decode(bytes).value().toUtf8(); });
        sql("delete from scp");
        sql("delete from ypgs");
        sql("delete from wh where hbfh = '£'");
    }
    EXPECT_EQ(stored("select distinct bi from wh where bi in ('美元', '港币') order by bi collate pinyin"),
              Texts({"港币", "美元"}));
}

TEST_F(Packs, TheExportWritesTheGridAndNeverTheDatabase)
{
    addThreeItems();
    const Driver w = open("w_scpexp");
    w.click("rb_2");
    w.typeInCell(0, "scname", "手工");
    ASSERT_TRUE(writeFile(scratch("old.txt"), "old") && writeFile(scratch("old.csv"), "old"));

    answer({Answer::No, Answer::Yes});
    for (const char* name : {"old.csv", "old.txt"}) {
        answerFile(scratch(name));
        w.click("cb_1");
        EXPECT_EQ(readFile(scratch(name)), "old");
    }
    answerFile(scratch("old.txt"));
    w.click("cb_1");
    const QString question = "保存资料库文件: 文件“ old.txt ”已经存在，是否替换原有文件？";
    EXPECT_EQ(boxes(), Texts({"错误: E00080", question, question}));
    EXPECT_EQ(readFile(scratch("old.txt")), gbk::encode(u"\t\t\t手工\t\t\t\t\t\t\t\t\t\t\t\t0\t\t\t\r\n"));

    w.close();
    EXPECT_FALSE(w.isOpen());
    EXPECT_EQ(stored("select count(*) from scp"), Texts{"3"});
}

TEST_F(Packs, ABrokenPackAddsNothingAndNamesItsLineAndWhy)
{
    const Driver w = open("w_scpimp");
    const QByteArray good = packOf("邮票\tT票\tT46\t庚申年\t0.08");
    readInto(w, good);
    const std::pair<QByteArray, QString> bads[]{
        {packOf("a\tb\tc\td\tfree"), "第 2 行的“发行价”不能接受“free”：这里只能填数目"},
        {packOf("a\tb\tc\td\t0,720"), "第 2 行的“发行价”不能接受“0,720”：这里只能填数目"},
        {packOf("a\tb\tc\td\t\t\t\t\t\t\t\t\t1.5"), "第 2 行的“全套枚数”不能接受“1.5”：这里只能填整数"},
        {gbk::encode(u"a\tb\tc\td\r\n"), "第 2 行只有 4 项，这一类资料库的每一行有 19 项"},
        {QByteArray(19, '\t') + "x\r\n", "第 2 行有 20 项，这一类资料库的每一行只有 19 项"},
        {good.left(good.size() - 2), "第 2 行没有结尾的换行"},
        {good.left(20), "第 2 行没有结尾的换行"},
        {"\xD3\r\n", "第 2 行不是 GBK 编码的文字"},
        {QByteArray("a\0b\r\n", 5), "第 2 行不是 GBK 编码的文字"},
    };
    for (const auto& [bad, problem] : bads) {
        readInto(w, good + bad);
        const std::vector<Box> shown = takeBoxes();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_THAT(shown[0].text.toStdString(),
                    testing::AllOf(testing::HasSubstr("E00080"), testing::HasSubstr(problem.toStdString()),
                                   testing::HasSubstr("整个文件都没有读入")));
    }
    EXPECT_EQ(w.rows({"bh", "cpfxj"}), Texts{"T46|0.08"});

    // A file larger than any pack is refused unread, by its size.
    ASSERT_TRUE(QFile::resize(scratch("in.txt"), qint64(513) << 20));
    answerFile(scratch("in.txt"));
    w.click("cb_3");
    const std::vector<Box> shown = takeBoxes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.contains("文件太大（513 MB）")) << shown[0].text.toStdString();
    EXPECT_EQ(w.rows({"bh", "cpfxj"}), Texts{"T46|0.08"});
}

TEST_F(Packs, APackOfTwoEncodingsIsRefusedNamingTheLine)
{
    const Texts before = stored("select * from wh");
    const Driver w = open("w_scpimp", {"外汇"});
    const QByteArray pound = gbk::encode(u"英镑\tGBP\r\n");
    const QByteArray dollar = QString("美元\tUSD\r\n").toUtf8();
    const std::pair<QByteArray, QString> mixes[]{
        {pound + dollar, "这个文件是 GBK 编码的，但第 2 行不是"},
        {dollar + pound, "这个文件是 UTF-8 编码的，但第 2 行不是"},
        {pound + pound + dollar + gbk::encode(u"欧元\r\n"), "这个文件是 GBK 编码的，但第 3 行不是"},
    };
    for (const auto& [bytes, problem] : mixes) {
        readInto(w, bytes);
        const std::vector<Box> shown = takeBoxes();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_THAT(shown[0].text.toStdString(),
                    testing::AllOf(testing::HasSubstr("E00080"), testing::HasSubstr(problem.toStdString())));
    }
    EXPECT_EQ(w.grid().rowCount(), 0);
    w.click("cb_1");
    EXPECT_EQ(stored("select * from wh"), before);
}

TEST_F(Packs, TraditionalNamesInUtf8AreImportedAsWrittenWithoutAQuestion)
{
    const QString one = "台北\t張強\t\t\t\r\n";
    const QString two = "北京\t集邮总公司\t100000\t\t\r\n" + one;
    for (const QByteArray& pack : {one.toUtf8(), two.toUtf8(), gbk::encode(two)}) {
        const Driver w = open("w_scpimp", {"邮票公司"});
        sql("delete from ypgs");
        readInto(w, pack);
        EXPECT_EQ(boxes(), Texts()) << pack.toHex().toStdString();
        w.click("cb_1");
        EXPECT_EQ(boxes(), Texts{"恭喜: E00082"});
        EXPECT_EQ(stored("select ypgs from ypgs where ss = '台北'"), Texts{"張強"}) << pack.toHex().toStdString();
    }

    // Every hanzi of GBK beyond GB2312, in a pair, a line each, in UTF-8.
    const QStringList& beyond = hanziBeyondGb2312();
    QStringList names;
    for (qsizetype i = 0; i < beyond.size(); ++i)
        names << beyond[i] + beyond[(i * 7 + 1) % beyond.size()];
    const Driver w = open("w_scpimp", {"邮票公司"});
    sql("delete from ypgs");
    readInto(w, ("台北\t" + names.join("\t\t\t\r\n台北\t") + "\t\t\t\r\n").toUtf8());
    EXPECT_EQ(boxes(), Texts());
    w.click("cb_1");
    EXPECT_EQ(boxes(), Texts{"恭喜: E00082"});
    EXPECT_EQ(stored("select ypgs from ypgs order by rowid"), names);
}

TEST_F(Packs, APackThatReadsAsPlainlyInBothIsReadAsTheUserSays)
{
    const Driver w = open("w_scpimp", {"外汇"});
    const QByteArray cafe = QString("Café\tEUR\t\t\t\t\t\r\n").toUtf8();
    answer({Answer::No, Answer::Yes, Answer::Cancel});
    for (int time = 0; time < 3; ++time)
        readInto(w, cafe);
    const std::vector<Box> shown = takeBoxes();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].text,
              "看不出这个文件是 GBK 还是 UTF-8 编码的。它的第 1 行\n按 GBK 读作“Caf" + gbk::decode("\xC3\xA9").value()
                  + " EUR     ”，\n按 UTF-8 读作“Café EUR     ”。\n\n是否按 GBK 读入？选“否”按 UTF-8 读入。");
    EXPECT_EQ(shown[0].preselected, Answer::Yes);
    EXPECT_TRUE(shown[0].whole);
    EXPECT_EQ(w.rows({"bi", "hbfh"}), Texts({"Café|EUR", "Caf" + gbk::decode("\xC3\xA9").value() + "|EUR"}));
}

TEST_F(Packs, TheImportSavesAllRowsOrNoneAndNeverTwice)
{
    const Driver w = open("w_scpimp");
    readInto(w, packOf("k\tc\t1\nk\tc\t2\nk\tc\t3"));
    sql("create temp trigger refuse before insert on scp when new.bh = '2' begin select raise(abort, 'no'); end");
    w.close();
    answer({Answer::Yes, Answer::Yes});
    w.pick("lv_1", "利率");
    EXPECT_EQ(boxes().filter("E00080").size(), 2);
    EXPECT_EQ(w->windowTitle(), "导入资料库 - 收藏品");
    EXPECT_EQ(stored("select bh from scp"), Texts());

    w.clickRow(1);
    w.click("cb_4");
    EXPECT_EQ(stored("select bh from scp"), Texts({"1", "3"}));
    w.click("cb_1");
    EXPECT_EQ(stored("select bh from scp"), Texts({"1", "3"}));
}

TEST_F(Packs, AnImportRefusedForADuplicateNamesTheFirstAndItsKey)
{
    const QByteArray rates = exported("利率");
    const qsizetype lines = rates.count('\n');
    ASSERT_GE(lines, 100);
    const Texts before = stored("select * from rate");
    const Driver w = open("w_scpimp", {"利率"});
    readInto(w, rates);
    w.click("cb_1");
    std::vector<Box> shown = takeBoxes();
    ASSERT_EQ(shown.size(), 1);
    const QStringList key = gbk::decode(rates.left(rates.indexOf('\n'))).value().split(u'\t');
    EXPECT_THAT(shown[0].text.toStdString(),
                testing::HasSubstr(QString("第一条重复的是表格的第 1 行：“类别”为“%1”，“币种”为“%2”，“储种”为“%3”，"
                                           "“生效日期”为“%4”。")
                                       .arg(key[0], key[1], key[2], key[3])
                                       .toStdString()));
    EXPECT_EQ(w.grid().rowCount(), lines);
    EXPECT_EQ(stored("select * from rate"), before);
    answer({Answer::No});
    w.close();
    takeBoxes();

    // Two rows of one pack with one key.
    const Driver again = open("w_scpimp", {"外汇"});
    readInto(again, packOf("港币\tHKD\t20250101\n英镑\tGBP\t20250101\n港币\tHK$\t20250101", 7));
    again.click("cb_1");
    shown = takeBoxes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_THAT(shown[0].text.toStdString(),
                testing::HasSubstr("第一条重复的是表格的第 3 行：“币种”为“港币”，“日期”为“20250101”。"));
}

TEST_F(Packs, ImportedItemsShowInAnOpenCatalogueAtOnceBesideItsPendingEdits)
{
    addThreeItems();
    const Driver sheet = sheetOn("显示所有");
    sheet.setCell(0, "scname", "改名");
    choose("m_data/m_import");
    const Driver w = window("w_scpimp");
    readInto(w, packOf("邮票\tK票\tK1\t新票\n邮票\tK票\tK2\t又一新票"));
    w.clickRow(1);
    answer({Answer::Yes});
    w.click("cb_4");
    EXPECT_EQ(sheet.rows({"bh"}), Texts({"T46", "J94", "JN1", "K1"}));
    readInto(w, packOf("钱币\tL币\tL1\t又一"));
    w.click("cb_1");
    EXPECT_FALSE(w.isOpen());
    EXPECT_EQ(sheet.rows({"bh", "scname"}), Texts({"T46|改名", "J94|梅兰芳", "JN1|建国35周年", "K1|新票", "L1|又一"}));
    EXPECT_EQ(sheet.entries("plb_1").mid(0, 5), Texts({"  J票", "  K票", "  L币", "  T票", "  纪念币"}));
    EXPECT_EQ(sheet.text("plb_1"), collectibles::allItemsView);
    EXPECT_TRUE(sheet.grid().hasChanges());
}

} // namespace

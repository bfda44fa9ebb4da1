#include "runtime/values/text.h"
#include "tests/support/fixture.h"

namespace {

TEST(Decimals, AreExactAndRoundHalvesAwayFromZero)
{
    EXPECT_EQ(0.1_d + 0.2_d, 0.3_d);
    EXPECT_EQ(Decimal(1) / 3 * 3, 1);
    EXPECT_THROW(Decimal(1) / 0, std::domain_error);
    const std::pair<Decimal, const char*> cases[]{
        {1.005_d, "1.01"},
        {-1.005_d, "-1.01"},
        {1.00499_d, "1.00"},
        {-0.004_d, "0.00"},
        {999999.995_d, "1,000,000.00"},
        {-123456.7_d, "-123,456.70"},
    };
    for (const auto& [number, shown] : cases)
        EXPECT_EQ(number.grouped(), shown);
    EXPECT_EQ((-2.9_d).truncated(), -2);
    EXPECT_EQ((100.50_d).plain(), "100.5");
}

TEST(Decimals, ReadOnlyWhatIsANumber)
{
    const std::pair<const char16_t*, Decimal> numbers[]{
        {u" -1,234.50 ", -1234.5_d}, {u".5", 0.5_d},        {u"010", 10}, {u"1,234,567", 1234567},
        {u"12,345.6", 12345.6_d},    {u"+999,999", 999999}, {u"1.", 1},   {u"0,001", 1},
    };
    for (const auto& [text, number] : numbers)
        EXPECT_EQ(Decimal::parse(text), number) << QString::fromUtf16(text).toStdString();
    // A comma that groups no three digits would make another number of what the field shows.
    for (const QString text :
         {"",      "-",      ".",        "1.2.3",  "1e3",     "1 2", "1.0,0", "１２",   "12元",  "2,25",    "1,5",
          "3,3,3", "1,00,0", "1234,567", "1,2345", "12,34.5", ",5",  "1,",    "1,,234", "-,123", "1,234,56"})
        EXPECT_EQ(Decimal::parse(text), std::nullopt) << text.toStdString();
}

TEST(Days, NeedNotBeInTheCalendar)
{
    EXPECT_EQ(Day::parse(u"00000000")->text(), "00000000");
    EXPECT_EQ(Day::parse(u"2003052"), std::nullopt);
    EXPECT_FALSE(Day(20040230).isInCalendar());
    EXPECT_EQ(Day(20040230).toDateWithinMonth(), QDate(2004, 2, 29));
    for (const int digits : {0, 20041301, 20040100, 20040132})
        EXPECT_FALSE(Day(digits).toDateWithinMonth().isValid()) << digits;
}

TEST(Gbk, KeepsEveryCharacterAndNoticesBrokenBytes)
{
    const QString text = "邮£¥𠀀\\a";
    EXPECT_EQ(gbk::encode(u"邮a"), QByteArray("\xD3\xCA"
                                              "a"));
    EXPECT_EQ(gbk::decode(gbk::encode(text)), text);
    EXPECT_EQ(gbk::decode(gbk::encode(QString(50, u'£'))), QString(50, u'£'));
    EXPECT_EQ(gbk::decode("a\xD3"), std::nullopt);
    EXPECT_EQ(gbk::decode("\xFF\xFF"), std::nullopt);
    EXPECT_EQ(gbk::left(u"a邮票", 4), "a邮");
    EXPECT_EQ(gbk::sorted({"张", "安", "b", "  李", ""}), Texts({"", "  李", "b", "安", "张"}));
    EXPECT_EQ(trimBlanks(u"  \t甲　 "), "\t甲　");
}

} // namespace

#include "functions/dates.h"
#include "functions/postage.h"
#include "functions/words.h"
#include "tests/support/fixture.h"

namespace {

TEST(Dates, CountThirtyDaysAMonth)
{
    const int spans[][3]{{20030101, 20040101, 360}, {20040101, 20030101, -360}, {20030228, 20030301, 3},
                         {20030131, 20030301, 31},  {20030130, 20030331, 60},   {20040230, 20040301, 1}};
    for (const auto& [from, to, days] : spans)
        EXPECT_EQ(f_cxday(Day(from), Day(to)), days) << from;

    const int untilJuly[][2]{{630, 1}, {701, 360}, {101, 180}, {131, 151}, {229, 122}, {1231, 181}};
    for (const auto& [monthAndDay, days] : untilJuly)
        EXPECT_EQ(f_hqdays(Day(20040000 + monthAndDay)), days) << monthAndDay;
}

TEST(Dates, AMaturityKeepsItsDayOfTheMonth)
{
    const std::tuple<int, const char*, int> cases[]{
        {20031215, "01", 20040115}, {20030705, "06", 20040105}, {20030305, "09", 20031205}, {20031130, "03", 20040230},
        {20040229, "12", 20050228}, {20040229, "96", 20120229}, {20040129, "01", 20040228}, {20030315, "48", 20030315},
        {20040229, "00", 20040229}, {20030315, "3", 20030315},
    };
    for (const auto& [start, term, maturity] : cases)
        EXPECT_EQ(f_iedate(Day(start), term), Day(maturity)) << start << " + " << term;
}

TEST(Words, CapitalNumerals)
{
    const std::tuple<Decimal, int, const char*> cases[]{
        {0, 0, "零元整"},
        {0.05_d, 0, "零伍分"},
        {0.495_d, 0, "伍角"},
        {-0.001_d, 0, "零元整"},
        {-10, 0, "负壹拾元整"},
        {1010, 0, "壹仟零壹拾元整"},
        {1000.05_d, 0, "壹仟元零伍分"},
        {107000.53_d, 0, "壹拾万柒仟元伍角叁分"},
        {1'0000'0001, 0, "壹亿零壹元整"},
        {1'0000'1000, 0, "壹亿零壹仟元整"},
        {10'0001'0000, 0, "壹拾亿零壹万元整"},
        {10'0000'0000'0000, 0, "壹拾万亿元整"},
        {12345678901234567.89_d, 0, "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖亿零壹佰贰拾叁万肆仟伍佰陆拾柒元捌角玖分"},
        {0, 1, "零"},
        {1.05_d, 1, "壹点零伍"},
        {0.12345_d, 1, "零点壹贰叁肆伍"},
    };
    for (const auto& [number, wording, words] : cases)
        EXPECT_EQ(f_rmb(number, wording), words);
}

TEST(Words, PinyinInitials)
{
    const std::pair<const char*, const char*> cases[]{
        {"Tom 张，三3", "TOM ZS3"},
        {"啊匝座", "AZZ"},
        {"亍噩丨齄", "CE[Z"},
        {"陳列镕𠀀é", "L"},
        {"袤亵脔苎摺猹沔绨珏慝笈笄霰鲷", "MXLZZCMTJTJJXD"},
    };
    for (const auto& [name, initials] : cases)
        EXPECT_EQ(f_sx(name), initials);
}

TEST(Words, ScramblingTwiceGivesEveryByteBack)
{
    QByteArray bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes += char(byte);
    EXPECT_NE(f_jm(bytes), bytes);
    EXPECT_EQ(f_jm(f_jm(bytes)), bytes);
}

using Postage = Fixture;

TEST_F(Postage, APriceComesFromItsBandOfTheNewestTariffOrIsMissing)
{
    sql("insert into postage select '国际', column1, '0', '20200101', 0, 20000, 30000, null, 50000, 60000, 70000, null "
        "from (values ('1'), ('18'))");
    const std::tuple<int, std::optional<Decimal>, std::optional<Decimal>> cases[]{
        {0, 0, 0}, {20, 0, 0}, {21, 2, 0}, {100, 3, 0}, {101, std::nullopt, 2}, {2000, 7, 5}, {2001, 0, 0}};
    for (const auto& [grams, letter, packet] : cases) {
        EXPECT_EQ(f_xhpg(grams, "国际"), letter) << grams;
        EXPECT_EQ(f_xbpg(grams, "国际"), packet) << grams;
    }
    EXPECT_EQ(f_ysppg(20, "国际"), std::nullopt) << "an older tariff does not stand in";
    sql("insert into postage (pwhere, ptype, bwb, sdate, pg2) values ('国际', '1', '1', '20200101', 1)");
    EXPECT_EQ(f_xhpg(21, "国际"), std::nullopt) << "two rows are no price";

    for (const auto& [grams, units] : {std::pair(-5, 1), {0, 1}, {20, 1}, {21, 2}, {40, 2}, {41, 3}})
        EXPECT_EQ(f_jfdw(grams, 20), units);
}

} // namespace

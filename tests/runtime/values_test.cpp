#include "runtime/values/moment.h"
#include "runtime/values/text.h"
#include "tests/support/characters.h"
#include "tests/support/fixture.h"

#include <QStringDecoder>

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
        {u"12,345.6", 12345.6_d},    {u"+999,999", 999999}, {u"1.", 1},   {u"0720", 720},
    };
    for (const auto& [text, number] : numbers)
        EXPECT_EQ(Decimal::parse(text), number) << QString::fromUtf16(text).toStdString();
    // A comma that groups no three digits would make another number of what the field shows.
    for (const QString text : {"", "-", ".", "1.2.3", "1e3", "1 2", "1.0,0", "１２", "12元", "2,25", "1,5", "3,3,3",
                               "1,00,0", "1234,567", "1,2345", "12,34.5", ",5", "1,", "1,,234", "-,123", "1,234,56",
                               // A decimal comma after a lone zero, as a person from elsewhere types a rate.
                               "0,720", "0,125", "00,500", "0,001", "-0,5", "01,234", "000,000"})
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

TEST(Gbk, TellsWhichEncodingBytesArePlainlyMeantIn)
{
    using gbk::Meant;
    const std::pair<QByteArray, Meant> cases[]{
        {"T46\t0.08\r", Meant::Alike},
        // ŷԪ, ë, ½, ʯ, Ǯ, Ԫ and ʷ in UTF-8
        {gbk::encode(u"欧元"), Meant::Gbk},
        {gbk::encode(u"毛"), Meant::Gbk},
        {gbk::encode(u"陆"), Meant::Gbk},
        {gbk::encode(u"石"), Meant::Gbk},
        {gbk::encode(u"钱"), Meant::Gbk},
        {gbk::encode(u"元"), Meant::Gbk},
        {gbk::encode(u"史"), Meant::Gbk},
        {gbk::encode(u"1 英镑"), Meant::Gbk},
        {gbk::encode(u"5毛"), Meant::Gbk},
        {gbk::encode(u"T46 庚申年（猴）特种邮票"), Meant::Gbk},
        // 缇庡厓 and 浜烘皯甯 in GBK, the second broken off
        {QString("美元").toUtf8(), Meant::Utf8},
        {QString("美元\t港币\r").toUtf8(), Meant::Utf8},
        {QString("人民币").toUtf8(), Meant::Utf8},
        {QString("１００元·角").toUtf8(), Meant::Utf8},
        // 鑻遍晳 and a hanzi in GBK
        {QString("英镑\t£").toUtf8(), Meant::Utf8},
        // Signs that stand alone read more plainly as the two hanzi that they are in GBK.
        {QString("£¥").toUtf8(), Meant::Gbk},
        // Which of the two these are in, only the other lines of a file can tell.
        {QString("Café").toUtf8(), Meant::Either},
        // Well-formed UTF-8 of two characters beyond ASCII, whose GBK is 寮靛挤 and 鑷虹仯閮垫斂.
        {QString("張強").toUtf8(), Meant::Utf8},
        {QString("臺灣郵政").toUtf8(), Meant::Utf8},
        {gbk::encode(u"張強"), Meant::Gbk},
        {gbk::encode(u"M毛"), Meant::Either},
        // 20脳30, a sign among digits or a hanzi of GBK, and A脫, a letter of a word or a hanzi after a letter.
        {QString("20×30").toUtf8(), Meant::Either},
        {gbk::encode(u"A脫"), Meant::Either},
        // Rare in GBK, and common Chinese in UTF-8.
        {gbk::encode(u"缇庡厓"), Meant::Utf8},
        // GBK's rarer hanzi, that read in UTF-8 as ʒ, a no-break space and Ó.
        {gbk::encode(u"蕭"), Meant::Gbk},
        {gbk::encode(u"聽"), Meant::Gbk},
        {gbk::encode(u"脫"), Meant::Gbk},
        {gbk::encode(u"T46 蕭"), Meant::Gbk},
        // A character beyond the first plane: an emoji, 馃榾 in GBK, and a hanzi that GBK has not.
        {QString("😀").toUtf8(), Meant::Either},
        {QString("邮😀").toUtf8(), Meant::Utf8},
        {QString("𠀀").toUtf8(), Meant::Utf8},
        {gbk::encode(u"😀𠀀"), Meant::Gbk},
        {"\xFF\xFE", Meant::Neither},
        {"cut\xD3", Meant::Neither},
    };
    for (const auto& [bytes, meant] : cases)
        EXPECT_EQ(gbk::meantEncoding(bytes), meant) << bytes.toHex().toStdString();
}

TEST(Gbk, ACharacterBeyondTheFirstPlaneIsAsPlainAsThoseOfItsBlock)
{
    using gbk::Plainness;
    const std::pair<QString, Plainness> cases[]{
        {"😀", Plainness::Rare},
        {"邮票😀", Plainness::Rare},
        {"𠀀", Plainness::Rarer},
        {"𪚥", Plainness::Rarer},
        {"𠀀😀", Plainness::Rarer},
        {QString(QChar(0xD83D)), Plainness::Garbled},
        {QString::fromUcs4(U"\U000F0000"), Plainness::Garbled},
        {QString::fromUcs4(U"\U0001F8E8"), Plainness::Garbled},
        {QString::fromUcs4(U"\U00010300"), Plainness::Rarer},
        {"邮票", Plainness::Common},
    };
    for (const auto& [text, plainness] : cases)
        EXPECT_EQ(gbk::plainness(text), plainness) << text.toStdString();
}

TEST(Gbk, EveryCharacterOfGbkAloneAndInNamesIsPlainlyGbk)
{
    const QStringList names{"%1", "%1%1", "%1票", "票%1", "纪念%1邮票", "T46 %1", "%1 1", "%1\t1", "%1（%1）"};
    // After a letter or a digit some read as plainly as a word in UTF-8; the other lines of a file tell, or the user.
    const QStringList besideLatin{"A%1", "Ab%1", "%1A", "1%1"};
    for (const QString& character : gbkCharacters()) {
        for (const QString& name : names) {
            const QByteArray bytes = gbk::encode(name.arg(character));
            ASSERT_EQ(gbk::meantEncoding(bytes), gbk::Meant::Gbk) << bytes.toHex().toStdString();
        }
        for (const QString& name : besideLatin) {
            const QByteArray bytes = gbk::encode(name.arg(character));
            ASSERT_NE(gbk::meantEncoding(bytes), gbk::Meant::Utf8) << bytes.toHex().toStdString();
        }
    }
}

TEST(Gbk, EveryCharacterOfGb2312AloneAndInPairsIsPlainlyGbk)
{
    const QStringList& characters = gb2312Characters();
    ASSERT_EQ(characters.size(), 7445);
    std::vector<QByteArray> codes;
    for (const QString& character : characters)
        codes.push_back(gbk::encode(character));
    for (const QByteArray& code : codes)
        ASSERT_EQ(gbk::meantEncoding(code), gbk::Meant::Gbk) << code.toHex().toStdString();
    char pair[4];
    for (const QByteArray& first : codes) {
        std::copy_n(first.data(), 2, pair);
        for (const QByteArray& second : codes) {
            std::copy_n(second.data(), 2, pair + 2);
            if (gbk::meantEncoding(QByteArrayView(pair, 4)) != gbk::Meant::Gbk)
                return ADD_FAILURE() << QByteArray(pair, 4).toHex().toStdString();
        }
    }
}

TEST(Gbk, EveryHanziOfGbkBeyondGb2312IsPlainlyUtf8InUtf8AloneAndInNamesAndGbkInGbk)
{
    const QStringList& beyond = hanziBeyondGb2312();
    ASSERT_EQ(beyond.size(), 14139);
    QStringList common;
    std::ranges::copy_if(gb2312Characters(), std::back_inserter(common),
                         [](const QString& c) { return c[0].unicode() >= 0x4E00 && c[0].unicode() <= 0x9FFF; });
    ASSERT_EQ(common.size(), 6763);
    // Each with partners spread over both lists, before and after it, in names of two and three.
    constexpr int partners = 16;
    const auto n = beyond.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QString& character = beyond[i];
        ASSERT_EQ(gbk::meantEncoding(character.toUtf8()), gbk::Meant::Utf8) << character.toStdString();
        ASSERT_EQ(gbk::meantEncoding(gbk::encode(character)), gbk::Meant::Gbk) << character.toStdString();
        for (int k = 0; k < partners; ++k) {
            const QString& other = beyond[(i * 7 + k * (n / partners + 1)) % n];
            const QString& plain = common[(i * 13 + k * (common.size() / partners + 1)) % common.size()];
            for (const QString& name : {character + other, character + plain, plain + character,
                                        plain + character + other, character + plain + plain})
                ASSERT_EQ(gbk::meantEncoding(name.toUtf8()), gbk::Meant::Utf8) << name.toStdString();
            // A traditional surname before a common hanzi, in GBK, is no UTF-8.
            const QByteArray surname = gbk::encode(character + plain);
            ASSERT_EQ(gbk::meantEncoding(surname), gbk::Meant::Gbk) << surname.toHex().toStdString();
        }
    }
}

TEST(Gbk, TakesAsTextWhatTheDecodersTake)
{
    const auto isUtf8 = [](const QByteArray& bytes) {
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString text = decoder.decode(bytes);
        return !decoder.hasError();
    };
    const auto bytesOf = [](std::initializer_list<int> values) {
        QByteArray bytes;
        for (const int value : values)
            bytes += char(value);
        return bytes;
    };
    std::vector<QByteArray> samples;
    for (int first = 0; first < 0x100; ++first) {
        for (int second = 0; second < 0x100; ++second)
            samples.push_back(bytesOf({first, second}));
    }
    for (const int first : {0x81, 0x84, 0x85, 0x8F, 0x90, 0xE3, 0xE4, 0xFE}) {
        for (int second = 0x30; second <= 0x39; ++second) {
            for (int third = 0x81; third <= 0xFE; ++third) {
                for (int fourth = 0x30; fourth <= 0x39; ++fourth)
                    samples.push_back(bytesOf({first, second, third, fourth}));
            }
        }
    }
    for (const int first : {0xE0, 0xE4, 0xED, 0xEF, 0xF0, 0xF4, 0xF5}) {
        for (const int second : {0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0}) {
            for (const QByteArray rest : {"\x80", "\xBF", "\xBF\x80", "\x80\x80", "\x80\xC0"})
                samples.push_back(bytesOf({first, second}) + rest);
        }
    }
    for (const QByteArray& bytes : samples) {
        const bool isText = gbk::decode(bytes) || isUtf8(bytes);
        EXPECT_EQ(gbk::meantEncoding(bytes) != gbk::Meant::Neither, isText) << bytes.toHex().toStdString();
        EXPECT_EQ(gbk::isUtf8(bytes), isUtf8(bytes)) << bytes.toHex().toStdString();
    }
}

} // namespace

namespace {

TEST(Moments, AreReadWithAnyBlanksBeforeTheTimeAndWrittenInOneForm)
{
    const std::pair<QString, std::optional<QString>> cases[]{
        {"2003-05-20", "2003-05-20"},
        {"2003-05-20 10:00", "2003-05-20  10:00:00"},
        {"2003-05-20  10:00:05", "2003-05-20  10:00:05"},
        {"2003-05-20   23:59:59", "2003-05-20  23:59:59"},
        {"2004-02-29 00:00", "2004-02-29  00:00:00"},
        {"2003-02-29", std::nullopt},
        {"2003-05-20 24:00", std::nullopt},
        {"2003-05-2010:00", std::nullopt},
        {"2003-05-20 10", std::nullopt},
        {"20030520", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, written] : cases) {
        const std::optional<Moment> moment = Moment::parse(text);
        EXPECT_EQ(moment ? std::optional(moment->text()) : std::nullopt, written) << text.toStdString();
    }
}

using MomentOrder = Fixture;

TEST_F(MomentOrder, IsTheSameInSqlAndInTheGridWhateverTheBlanks)
{
    const QStringList inTime{
        "2003-05-19  23:00:00",  "2003-05-20",          "2003-05-20 ", "2003-05-20 08:00", "2003-05-20  08:00:30",
        "2003-05-20   18:00:00", "2003-05-21 00:00:00", "备注"};
    QStringList shuffled = inTime;
    std::ranges::reverse(shuffled);
    std::string into;
    const auto orderable = [&](const QString& text) {
        Moment::orderable(text.toStdString(), into);
        return QString::fromStdString(into);
    };
    QStringList byGrid = shuffled;
    std::ranges::stable_sort(byGrid, [&](const QString& a, const QString& b) { return orderable(a) < orderable(b); });
    EXPECT_EQ(byGrid, inTime);
    for (const QString& text : shuffled)
        sql("insert into book (title) values (?)", {text});
    EXPECT_EQ(stored("select title from book order by " + Moment::orderable(QString("title")) + ", rowid desc"),
              Texts(inTime.begin(), inTime.end()));
}

} // namespace

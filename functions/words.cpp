#include "functions/words.h"

#include "runtime/shell/boxes.h"
#include "runtime/values/text.h"

namespace {

QChar digitWord(QChar digit)
{
    return QStringView(u"零壹贰叁肆伍陆柒捌玖")[digit.digitValue()];
}

/// The words of a whole number above 0, given as digits without leading zeros.
QString wholeWords(QStringView digits)
{
    static const std::pair<qsizetype, QString> units[]{{8, "亿"}, {4, "万"}, {3, "仟"}, {2, "佰"}, {1, "拾"}};
    for (const auto& [zeros, word] : units) {
        if (digits.size() <= zeros)
            continue;
        QStringView rest = digits.right(zeros);
        while (rest.startsWith(u'0'))
            rest = rest.mid(1);
        const QString head = wholeWords(digits.chopped(zeros)) + word;
        return rest.isEmpty() ? head : head + (rest.size() < zeros ? "零" : "") + wholeWords(rest);
    }
    return digitWord(digits[0]);
}

QString asYuan(const QString& whole, const QString& fraction)
{
    if (fraction == "00")
        return wholeWords(whole) + "元整";
    QString words = whole == "0" ? QString() : wholeWords(whole) + "元";
    words += digitWord(fraction[0]) + QString(fraction[0] == u'0' ? "" : "角");
    return fraction[1] == u'0' ? words : words + digitWord(fraction[1]) + "分";
}

QString asNumber(const QString& whole, const QString& fraction)
{
    QString words = wholeWords(whole) + (fraction.isEmpty() ? "" : "点");
    for (const QChar digit : fraction)
        words += digitWord(digit);
    return words;
}

// GB2312 numbers its characters as sector * 100 + position. The common ones stand in pinyin order, so each initial
// has a first code; the rarer ones stand by radical, so each has its letter below ("[" for a bare radical).
constexpr int lastCommonCode = 5589;
constexpr std::string_view commonInitials = "ABCDEFGHJKLMNOPQRSTWXYZ";
constexpr int firstCodes[]{1601, 1637, 1833, 2078, 2274, 2302, 2433, 2594, 2787, 3106, 3212, 3472,
                           3635, 3722, 3730, 3858, 4027, 4086, 4390, 4558, 4684, 4925, 5249};

constexpr int firstRareSector = 56;
constexpr int sectorSize = 94;
constexpr std::string_view rareInitials =
    "CJWGNSPGCGNE[Y[BTYYZDXYKYGT[JNNJQMBSGZSCYJSYY[PGKBZGY[YWJKGKLJYWKPJQHY[W[DZLSGMRYPYWWCCKZNKYYG"
    "TTNJJNYKKZYTCJNMCYLQLYPYQFQRPZSLWBTGKJFYXJWZLTBNCXJJJJTXDTTSQZYCDXXHGCK[PHFFSS[YBGMXLPBYLL[HLX"
    "S[ZM[JHSOJNGHDZQYKLGJHSGQZHXQGKEZZWYSCSCJXYEYXADZPMDSSMZJZQJYZC[J[WQJBYZPXGZNZCPWHKXHQKMWFBPBY"
    "DTJZZKQHYLYGXFPTYJYYZPSZLFCHMQSHGMXXSXJ[[DCSBBQBEFSJYHXWGZKPYLQBGLDLCCTNMAYDDKSSNGYCSGXLYZAYBN"
    "PTSDKDYLHGYMYLCXPY[JNDQJWXQXFYYFJLEJPZRXCCQWQQSBZKYMGPLBMJRQCFLNYMYQMSQYRBCJTHZTQFRXQHXMJJCJLX"
    "QGJMSHZKBSWYEMYLTXFSYDSWLYCJQXSJNQBSCTYHBFTDCYZDJWYGHQFRXWCKQKXEBPTLPXJZSRMEBWHJLBJSLYYSMDXLCL"
    "QKXLHXJRZJMFQHXHWYWSBHTRXXGLHQHFNM[YKLDYXZPYLGG[MTCFPAJJZYLJTYANJGBJPLQGDZYQYAXBKYSECJSZNSLYZH"
    "ZXLZCGHPXZHZNYTDSBCJKDLZAYFMYDLEBBGQYZKXGLDNDNYSKJSHDLYXBCGHXYPKDJMMZNGMMCLGWZSZXZJFZNMLZZTHCS"
    "YDBDLLSCDDNLKJYKJSYCJLKWHQASDKNHCSGANHDAASHTCPLCPQYBSDMPJLPZJOQLCDHJJYSPRCHN[NNLHLYYQYHWZPTCZG"
    "WWMZFFJQQQQYXACLBHKDJXDGMMYDJXZLLSYGXGKJRYWZWYCLZMSSJZLDBYD[FCXYHLXCHYZJQ[[QAGMNYXPFRKSSBJLYXY"
    "SYGLNSCMHCWWMNZJJLXXHCHSY[[TTXRYCYXBYHCSMXJSZNPWGPXXTAYBGAJCXLY[DCCWZOCWKCCSBNHCPDYZNFCYYTYCKX"
    "KYBSQKKYTQQXFCWCHCYKELZQBSQYJQCCLMTHSYWHMKTLKJLYCXWHEQQHTQH[PQ[QSCFYMMDMGBWHWLGSLLYSDLMLXPTHMJ"
    "HWLJZYHZJXHTXJLHXRSWLWZJCBXMHZQXSDZPMGFCSGLSXYMJSHXPJXWMYQKSMYPLRTHBXFTPMHYXLCHLHLZYLXGSSSSTCL"
    "SLDCLRPBHZHXYYFHB[GDMYCNQQWLQHJJ[YWJZYEJJDHPBLQXTQKWHLCHQXAGTLXLJXMSL[HTZKZJECXJCJNMFBY[SFYWYB"
    "JZGNYSDZSQYRSLJPCLPWXSDWEJBJCBCNAYTWGMPAPCLYQPCLZXSBNMSGGFNZJJBZSFZYNDXHPLQKZCZWALSBCCJX[YZGWK"
    "YPSGXFZFCDKHJGXTLQFSGDSLQWZKXTMHSBGZMJZRGLYJBPMLMSXLZJQQHZYJCZYDJWBMJKLDDPMJEGXYHYLXHLQYQHKYCW"
    "CJMYYXNATJHYCCXZPCQLBZWWYTWBQCMLPMYRJCCCXFPZNZZLJPLXXYZTZLGDLDCKLYRZZGQTGJHHGJLJAXFGFJZSLCFDQZ"
    "LCLGJDJCSNZLLJPJQDCCLCJXMYZFTSXGCGSBRZXJQQCTZHGYQTJQQLZXJYLYLBCYAMCSTYLPDJBYREGKLZYZHLYSZQLZNW"
    "CZCLLWJQJJJKDGJZOLBBZPPGLGHTGZXYGHZMYCNQSYCYHBHGXKAMTXYXNBSKYZZGJZLQJDFCJXDYGJQJJPMGWGJJJPKQSB"
    "GBMMCJSSCLPQPDXCDYYKY[CJDDYYGYWRHJRTGZNYQLDKLJSZZGZQZJGDYKSHPZMTLCPWNJAFYZDJCNMWESCYGLBTZCGMSS"
    "LLYXQSXSBSJSBBSGGHFJLYPMZJNLYYWDQSHZXTYYWHMZYHYWDBXBTLMSYYYFSXJC[DXXLHJHF[SXZQHFZMZCZTQCXZXRTT"
    "DJHNNYZQQMTQDMMG[YDXMJGDHCDYZBFFALLZTDLTFXMXQZDNGWQDBDCZJDXBZGSQQDDJCMBKZFFXMKDMDSYYSZCMLJDSYN"
    "SBRSKMKMPCKLGDBQTFZSWTFGGLYPLLJZHGJ[GYPZLTCSMCNBTJBQFKTHBYZGKPBBYMTDSSXTBNPDKLEYCJNYDDYKZDDHQH"
    "SDZSCTARLLTKZLGECLLKJLQJAQNBDKKGHPJTZQKSECSHALQFMMGJNLYJBBTMLYZXDCJPLDLPCQDHZYCBZSCZBZMSLJFLKR"
    "ZJSNFRGJHXPDHYJYBZGDLQCSEZGXLBLGYXTWMABCHECMWYJYZLLJJYHLG[DJLSLYGKDZPZXJYYZLWCXSZFGWYYDLYHCLJS"
    "CMBJHBLYZLYCBLYDPDQYSXQZBYTDKYXJY[CNRJMPDJGKLCLJBCTBJDDBBLBLCZQRPPXJCJLZCSHLTOLJNMDDDLNGKAQHQH"
    "JGYKHEZNMSHRP[QQJCHGMFPRXHJGDYCHGHLYRZQLCYQJNZSQTKQJYMSZSWLCFQQQXYFGGYPTQWLMCRNFKKFSYYLQBMQAMM"
    "MYXCTPSHCPTXXZZSMPHPSHMCLMLDQFYQXSZYJDJJZZHQPDSZGLSTJBCKBXYQZJSGPSXQZQZRQTBDKYXZKHHGFLBCSMDLDG"
    "DZDBLZYYCXNNCSYBZBFGLZZXSWMSCCMQNJQSBDQSJTXXMBLTXZCLZSHZCXRQJGJYLXZFJPHYMZQQYDFQJJLZZNZJCDGZYG"
    "CTXMZYSCTLKPHTXHTLBJXJLXSCDQXCBBTJFQZFSLTJBTKQBXXJJLJCHCZDBZJDCZJDCPRNPQCJPFCZLCLZXZDMXMPHJSGZ"
    "GSZZQLYLWTJPFSYAXMCJBTZKYCWMYTCSJJLJCQLWZMALBXYFBPNLSFHTGJWEJJXXGLLJSTGSHJQLZFKCGNNDSZFDEQFHBS"
    "AQTGYLBXMMYGSZLDYDQMJJRGBJTKGDHGKBLQKBDMBYLXWCXYTTYBKMRTJZXQJBHLMHMJJZMQASLDCYXYQDLQCAFYWYXQHZ";

std::optional<char> initialOf(QChar character)
{
    constexpr int firstByte = 0xA1;
    const QByteArray bytes = gbk::encode({&character, 1});
    if (bytes.size() != 2 || quint8(bytes[1]) < firstByte)
        return std::nullopt;
    const int sector = quint8(bytes[0]) - firstByte + 1;
    const int position = quint8(bytes[1]) - firstByte + 1;

    const int code = sector * 100 + position;
    if (code >= firstCodes[0] && code <= lastCommonCode)
        return commonInitials[std::ranges::upper_bound(firstCodes, code) - firstCodes - 1];
    const int index = (sector - firstRareSector) * sectorSize + position - 1;
    return index >= 0 && index < std::ssize(rareInitials) ? std::optional(rareInitials[index]) : std::nullopt;
}

} // namespace

QString f_rmb(const std::optional<Decimal>& number, int cntype)
{
    const bool isMoney = cntype == 0;
    if (!number) {
        if (isMoney)
            showMessage("错误", "转换为人民币大写的数字整数位数最大17位!");
        return {};
    }
    constexpr int mostPlaces = 18;
    const int places = isMoney ? 2 : number->placesNeeded(0, mostPlaces);
    const QString digits = number->abs().fixed(places);
    const QString words = (isMoney ? asYuan : asNumber)(digits.section(u'.', 0, 0), digits.section(u'.', 1));
    return number->rounded(places) < 0 ? "负" + words : words;
}

QString f_sx(const QString& as_inputstring)
{
    QString initials;
    for (const QChar character : as_inputstring) {
        if (character.unicode() < 0x80)
            initials += character.toUpper();
        else if (const std::optional<char> initial = initialOf(character))
            initials += QLatin1Char(*initial);
    }
    return initials;
}

QByteArray f_jm(QByteArray a_str)
{
    for (char& byte : a_str)
        byte = char(256 - quint8(byte));
    return a_str;
}

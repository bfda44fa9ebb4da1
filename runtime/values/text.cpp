#include "runtime/values/text.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <bit>

QString trimBlanks(QStringView text)
{
    while (text.startsWith(u' '))
        text = text.mid(1);
    while (text.endsWith(u' '))
        text.chop(1);
    return text.toString();
}

namespace utf8 {

std::optional<QString> decode(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return decoder.hasError() ? std::nullopt : std::optional(text);
}

} // namespace utf8

namespace gbk {
namespace {

/// The encoding of one character of two or three UTF-8 bytes, remembered once it has been asked for.
std::string_view codeOf(std::string_view character)
{
    struct Code {
        char bytes[4];
        quint8 size;
    };
    static std::array<Code, 0x10000> known;

    unsigned point = character[0] & (character.size() == 2 ? 0x1F : 0x0F);
    for (const char trail : character.substr(1))
        point = point << 6 | (trail & 0x3F);
    Code& code = known[point];
    if (code.size == 0) {
        const QByteArray bytes = encode(QString(QChar(point))).left(4);
        code.size = std::ranges::copy(bytes, code.bytes).out - code.bytes;
    }
    return {code.bytes, code.size};
}

/// What one character tells of a text: a plainness, or a letter whose plainness its neighbours tell.
enum Kind : quint8 { CommonKind, StrayKind, RareKind, RarerKind, GarbledKind, LetterKind };

bool isHanzi(char16_t c)
{
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
}

/// GBK's two-byte codes run from 0x8140 to 0xFEFE.
constexpr int trails = 0xFF - 0x40;
constexpr int twoByteCodes = (0xFF - 0x81) * trails;

struct Tables {
    std::array<Kind, 0x10000> kinds{};
    std::array<char16_t, twoByteCodes> characters{};
};

/// Learnt from the decoder: the characters of GBK's two-byte codes, and how those from U+0800 on read.
const Tables& tables()
{
    static const Tables learnt = [] {
        Tables t;
        t.kinds.fill(GarbledKind);
        std::fill(&t.kinds[0], &t.kinds[0x80], CommonKind);
        std::fill(&t.kinds[0xA0], &t.kinds[0x500], LetterKind);
        // The letters of phonetics and the marks that stand beside them are no word of a name or a place, but the few
        // that GBK holds.
        std::fill(&t.kinds[0x250], &t.kinds[0x300], GarbledKind);
        for (char32_t c = 0x800; c <= 0xFFFF; ++c) {
            if (isHanzi(char16_t(c)))
                t.kinds[c] = RareKind;
        }
        QByteArray codes;
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail)
                codes += QByteArray(1, char(lead)) + char(trail) + '\n';
        }
        QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
        const QStringList characters = QString(decoder.decode(codes)).split(u'\n');
        for (int code = 0; code < twoByteCodes; ++code) {
            const int lead = 0x81 + code / trails;
            const int trail = 0x40 + code % trails;
            if (trail == 0x7F || characters[code].size() != 1)
                continue;
            const char16_t c = characters[code][0].unicode();
            t.characters[code] = c;
            if (c >= 0x250 && c < 0x300)
                t.kinds[c] = LetterKind; // the marks of the tones in pinyin and bopomofo: ˇ ˉ ˊ ˋ ˙
            if (c < 0x800 || (c >= 0xE000 && c <= 0xF8FF))
                continue;
            const bool inGb2312 = lead >= 0xA1 && lead <= 0xF7 && trail >= 0xA1;
            t.kinds[c] = inGb2312 && (lead == 0xA1 || lead == 0xA3 || lead >= 0xB0) ? CommonKind : RareKind;
        }
        return t;
    }();
    return learnt;
}

/// A letter of the Latin, Greek and Cyrillic blocks belongs to a word or a name beside an ASCII letter or a hanzi, and
/// a sign of them, as ° or £, also to a number.
bool belongs(QChar c, QChar beside)
{
    const char16_t b = beside.unicode();
    const bool isAsciiLetter = (b >= u'a' && b <= u'z') || (b >= u'A' && b <= u'Z');
    return isAsciiLetter || isHanzi(b) || (!c.isLetter() && b >= u'0' && b <= u'9');
}

/// The position of a four-byte code among all of them, or nothing if the bytes are none.
std::optional<int> fourByteIndex(const uchar* code)
{
    const auto in = [](uchar byte, uchar least, uchar most) { return byte >= least && byte <= most; };
    if (!in(code[0], 0x81, 0xFE) || !in(code[1], 0x30, 0x39) || !in(code[2], 0x81, 0xFE) || !in(code[3], 0x30, 0x39))
        return std::nullopt;
    return (((code[0] - 0x81) * 10 + code[1] - 0x30) * 126 + code[2] - 0x81) * 10 + code[3] - 0x30;
}

/// Reads ASCII and the two-byte codes only, which is all of GBK that well-formed UTF-8 can hold.
std::optional<QString> decodeShort(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar lead = bytes[i];
        if (lead < 0x80) {
            text += QChar(lead);
            continue;
        }
        const uchar trail = i + 1 < bytes.size() ? uchar(bytes[++i]) : 0;
        if (lead == 0x80 || lead == 0xFF || trail < 0x40 || trail == 0x7F || trail == 0xFF)
            return std::nullopt;
        const char16_t c = tables().characters[(lead - 0x81) * trails + trail - 0x40];
        if (c == 0)
            return std::nullopt;
        text += QChar(c);
    }
    return text;
}

/// Well-formed GBK, as the decoder takes it, without decoding.
bool isGbk(QByteArrayView bytes)
{
    constexpr int bmpCodes = 39420;
    constexpr int firstPlaneCode = 189000;
    constexpr int planeCodes = 0x100000;
    const auto* at = reinterpret_cast<const uchar*>(bytes.data());
    const auto* end = at + bytes.size();
    while (at < end) {
        if (*at < 0x80) {
            ++at;
        } else if (end - at >= 2 && at[1] >= 0x30 && at[1] <= 0x39) {
            const std::optional<int> index = end - at >= 4 ? fourByteIndex(at) : std::nullopt;
            if (!index || (*index >= bmpCodes && (*index < firstPlaneCode || *index >= firstPlaneCode + planeCodes)))
                return false;
            at += 4;
        } else if (end - at >= 2 && *at != 0x80 && *at != 0xFF && at[1] >= 0x40 && at[1] != 0x7F && at[1] != 0xFF) {
            at += 2;
        } else {
            return false;
        }
    }
    return true;
}

std::string sortKey(const QString& text)
{
    std::string key;
    appendSortKey(key, text.toStdString());
    return key;
}

} // namespace

QByteArray encode(QStringView text)
{
    // Qt's own estimate of the room needed is too small for the four-byte codes.
    QStringEncoder encoder("GB18030", QStringConverter::Flag::Stateless);
    QByteArray bytes(std::max(encoder.requiredSpace(text.size()), 4 * text.size()), Qt::Uninitialized);
    bytes.truncate(encoder.appendToBuffer(bytes.data(), text) - bytes.data());
    return bytes;
}

std::optional<QString> decode(QByteArrayView bytes)
{
    QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return decoder.hasError() ? std::nullopt : std::optional(text);
}

namespace {

/// Where the other reading of the bytes holds no Chinese, a hanzi of GBK is as plain as a letter of Europe there.
Plainness plainnessOf(QStringView text, bool hanziAreCommon)
{
    const Tables& known = tables();
    Kind worst = CommonKind;
    for (qsizetype i = 0; i < text.size() && worst != GarbledKind; ++i) {
        Kind kind = known.kinds[text[i].unicode()];
        if (text[i].isSurrogate()) {
            // A character beyond the first plane is as plain as those of its block: an emoji or a sign as a rare
            // character, a hanzi of the later additions or a letter of an old script rarer than any of GBK; one of
            // private use, one that is not yet assigned, and a lone half as garbled.
            const bool isPair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            const char32_t point = isPair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : 0;
            const bool isAssigned = isPair && point < 0xF0000 && QChar::category(point) != QChar::Other_NotAssigned;
            const bool isEmoji = point >= 0x1F000 && point <= 0x1FAFF;
            kind = !isAssigned ? GarbledKind : isEmoji ? RareKind : RarerKind;
            i += isPair ? 1 : 0;
        } else if (kind == LetterKind) {
            kind = (i > 0 && belongs(text[i], text[i - 1])) || (i + 1 < text.size() && belongs(text[i], text[i + 1]))
                       ? CommonKind
                       : StrayKind;
        } else if (hanziAreCommon && kind == RareKind && isHanzi(text[i].unicode())) {
            kind = CommonKind;
        }
        worst = std::max(worst, kind);
    }
    return Plainness(worst);
}

} // namespace

Plainness plainness(QStringView text)
{
    return plainnessOf(text, false);
}

bool isUtf8(QByteArrayView bytes)
{
    const auto* at = reinterpret_cast<const uchar*>(bytes.data());
    const auto* end = at + bytes.size();
    while (at < end) {
        if (*at < 0x80) {
            ++at;
            continue;
        }
        const int size = *at >= 0xC2 && *at <= 0xDF   ? 2
                         : *at >= 0xE0 && *at <= 0xEF ? 3
                         : *at >= 0xF0 && *at <= 0xF4 ? 4
                                                      : 0;
        if (size == 0 || end - at < size)
            return false;
        char32_t point = *at & (0x7F >> size);
        for (int i = 1; i < size; ++i) {
            if ((at[i] & 0xC0) != 0x80)
                return false;
            point = point << 6 | (at[i] & 0x3F);
        }
        if ((size == 3 && point < 0x800) || (size == 4 && (point < 0x10000 || point > 0x10FFFF))
            || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        at += size;
    }
    return true;
}

Meant meantEncoding(QByteArrayView bytes)
{
    if (std::ranges::all_of(bytes, [](char c) { return uchar(c) < 0x80; }))
        return Meant::Alike;
    if (!isUtf8(bytes))
        return isGbk(bytes) ? Meant::Gbk : Meant::Neither;
    const std::optional<QString> asGbk = decodeShort(bytes);
    if (!asGbk)
        return Meant::Utf8;
    const QString asUtf8 = QString::fromUtf8(bytes);
    // A GBK text of GBK's rarer hanzi reads in UTF-8 as letters of Europe, with nothing of Chinese: 蕭 as "ʒ", 脫 as
    // "Ó", A脫 as "AÓ". There a hanzi is as plain as such a letter in a word, and a stray letter is less plain.
    const bool holdsNoChinese = std::ranges::all_of(asUtf8, [](QChar c) { return c.unicode() < 0x800; });
    const Plainness inGbk = plainnessOf(*asGbk, holdsNoChinese);
    Plainness inUtf8 = plainness(asUtf8);
    if (inUtf8 == Plainness::Stray && holdsNoChinese)
        inUtf8 = Plainness::Rarer;
    // GBK's bytes seldom keep to UTF-8's rules for two characters beyond ASCII: there a reading as GBK counts against
    // GBK as a rare character counts against UTF-8, and of the two, UTF-8 is meant. Else 張強 in UTF-8 would read as
    // 寮靛挤, three common hanzi of GBK.
    const auto multiByteCharacters = std::ranges::count_if(bytes, [](char c) { return uchar(c) >= 0xC0; });
    if (multiByteCharacters >= 2 && inUtf8 <= Plainness::Rare)
        return Meant::Utf8;
    return inGbk < inUtf8 ? Meant::Gbk : inUtf8 < inGbk ? Meant::Utf8 : Meant::Either;
}

Votes::Votes(QByteArrayView text)
{
    qsizetype number = 0;
    for (qsizetype start = 0; start < text.size(); ++number) {
        const qsizetype end = text.indexOf('\n', start);
        const QByteArrayView line = text.sliced(start, (end < 0 ? text.size() : end) - start);
        const Meant meant = meantEncoding(line);
        gbk += meant == Meant::Gbk;
        utf8 += meant == Meant::Utf8;
        if (meant == Meant::Gbk) {
            const bool alsoUtf8 = isUtf8(line) && plainness(QString::fromUtf8(line)) != Plainness::Garbled;
            gbkAlsoUtf8 += alsoUtf8;
            if (!alsoUtf8 && firstGbkOnly == 0)
                firstGbkOnly = number + 1;
        }
        if (qsizetype& first = firstLines[size_t(meant)]; first == 0) {
            first = number + 1;
            if (meant == Meant::Either)
                doubtful = line;
        }
        start = end < 0 ? text.size() : end + 1;
    }
}

std::optional<Encoding> Votes::encoding() const
{
    if (gbk == 0 && utf8 == 0)
        return first(Meant::Either) != 0 ? std::nullopt : std::optional(Encoding::Gbk);
    if (utf8 > 0 && gbk == gbkAlsoUtf8)
        return Encoding::Utf8;
    const bool isUtf8 = utf8 > gbk || (utf8 == gbk && first(Meant::Utf8) < first(Meant::Gbk));
    return isUtf8 ? Encoding::Utf8 : Encoding::Gbk;
}

qsizetype byteCount(QStringView text)
{
    return encode(text).size();
}

QString left(QStringView text, qsizetype bytes)
{
    qsizetype end = 0;
    while (end < text.size()) {
        const qsizetype units = text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
        bytes -= byteCount(text.mid(end, units));
        if (bytes < 0)
            break;
        end += units;
    }
    return text.left(end).toString();
}

void appendSortKey(std::string& key, std::string_view utf8)
{
    while (!utf8.empty()) {
        const size_t size = std::clamp<size_t>(std::countl_one(quint8(utf8[0])), 1, utf8.size());
        const std::string_view character = utf8.substr(0, size);
        if (size == 1)
            key += character[0];
        else if (size <= 3)
            key += codeOf(character);
        else
            key += encode(QString::fromUtf8(character.data(), size)).toStdString();
        utf8.remove_prefix(size);
    }
}

bool less(const QString& a, const QString& b)
{
    return sortKey(a) < sortKey(b);
}

QStringList sorted(QStringList texts)
{
    std::ranges::stable_sort(texts, less);
    return texts;
}

} // namespace gbk

namespace currencies {

bool less(const QString& a, const QString& b)
{
    if ((a == home) != (b == home))
        return a == home;
    return gbk::less(a, b);
}

} // namespace currencies

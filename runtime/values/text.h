#pragma once

#include <QStringList>

#include <array>
#include <optional>
#include <string>

/// Removes U+0020 from both ends, and nothing else: tabs, line breaks and wide blanks are data.
QString trimBlanks(QStringView text);

/// The two encodings of Chinese text that files come in.
enum class Encoding : quint8 { Gbk, Utf8 };

namespace utf8 {

/// Gives nothing for bytes that are no UTF-8, or that break off inside a character.
std::optional<QString> decode(QByteArrayView bytes);

} // namespace utf8

/// The Chinese national encoding. It is written as GB18030, which is GBK wherever GBK has the character.
namespace gbk {

QByteArray encode(QStringView text);
/// Gives nothing for bytes that are no text, or that break off inside a character.
std::optional<QString> decode(QByteArrayView bytes);

/// How a text reads to a Chinese reader, by its least plain character. Text read in the wrong one of GBK and UTF-8
/// mostly reads as garbled, or as a Latin letter or sign standing among nothing that it could belong to.
enum class Plainness : quint8 {
    Common, ///< ASCII, which reads alike in both, GB2312's Chinese characters and punctuation, and the letters of
            ///< the Latin, Greek and Cyrillic blocks beside an ASCII letter or a hanzi, their signs also beside a digit
    Stray,  ///< also such a letter or sign beside none of these
    Rare,   ///< also characters of GBK beyond GB2312's, kana, numbers in circles, lines for boxes, other hanzi of
            ///< the first plane, and emoji
    Rarer,  ///< also the other characters of the planes beyond, the later hanzi say, which no GBK text holds
    Garbled, ///< also any other character
};
Plainness plainness(QStringView text);

/// Which of GBK and UTF-8 bytes are plainly meant in.
enum class Meant : quint8 {
    Alike,   ///< ASCII, which both read alike
    Gbk,     ///< well formed only in GBK, or reading more plainly in it
    Utf8,    ///< well formed only in UTF-8, or reading more plainly in it
    Either,  ///< reading as plainly in both
    Neither, ///< no text in either
};
Meant meantEncoding(QByteArrayView bytes);
bool isUtf8(QByteArrayView bytes);

/// What the lines of a file say of its encoding: how many plainly mean each, and the first line of each answer.
struct Votes {
    qsizetype gbk = 0;
    qsizetype utf8 = 0;
    /// Of the lines that mean GBK, those that are well-formed UTF-8 all the same, without a garbled character there:
    /// a file whose other lines mean UTF-8 takes them as UTF-8.
    qsizetype gbkAlsoUtf8 = 0;
    std::array<qsizetype, 5> firstLines{};
    /// The number of the first line that means GBK and is no such UTF-8, or 0.
    qsizetype firstGbkOnly = 0;
    /// The first line that reads as plainly in both.
    QByteArrayView doubtful;

    explicit Votes(QByteArrayView text);

    /// The number of the first line that means so, or 0.
    qsizetype first(Meant meant) const { return firstLines[size_t(meant)]; }

    /// UTF-8 where some line means it and every line that means GBK is also UTF-8; otherwise the more lines win, and
    /// of as many the first. Where none tells, ASCII is GBK, and a line that reads as plainly in both leaves the
    /// choice to the user.
    std::optional<Encoding> encoding() const;
};

qsizetype byteCount(QStringView text);
/// As many whole characters as fit into the bytes.
QString left(QStringView text, qsizetype bytes);

/// Appends bytes that order texts by pinyin, blanks first. Quick enough for a column of a million cells.
void appendSortKey(std::string& key, std::string_view utf8);
bool less(const QString& a, const QString& b);
QStringList sorted(QStringList texts);

} // namespace gbk

/// The one order of currencies, for lists, totals and charts alike: 人民币 first, the others in pinyin order.
namespace currencies {

inline const QString home = "人民币";
bool less(const QString& a, const QString& b);

} // namespace currencies

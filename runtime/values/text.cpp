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

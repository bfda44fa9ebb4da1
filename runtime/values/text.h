#pragma once

#include <QStringList>

#include <optional>
#include <string>

/// Removes U+0020 from both ends, and nothing else: tabs, line breaks and wide blanks are data.
QString trimBlanks(QStringView text);

/// The Chinese national encoding. It is written as GB18030, which is GBK wherever GBK has the character.
namespace gbk {

QByteArray encode(QStringView text);
/// Gives nothing for bytes that are no text, or that break off inside a character.
std::optional<QString> decode(QByteArrayView bytes);

qsizetype byteCount(QStringView text);
/// As many whole characters as fit into the bytes.
QString left(QStringView text, qsizetype bytes);

/// Appends bytes that order texts by pinyin, blanks first. Quick enough for a column of a million cells.
void appendSortKey(std::string& key, std::string_view utf8);
bool less(const QString& a, const QString& b);
QStringList sorted(QStringList texts);

} // namespace gbk

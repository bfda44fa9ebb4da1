#include "runtime/storage/ini_file.h"

#include "runtime/storage/files.h"
#include "runtime/values/text.h"

#include <QFile>
#include <QStringList>

namespace {

constexpr QByteArrayView utf8Mark = "\xEF\xBB\xBF";

/// The first line of a file that we write. It says the file's encoding as a comment, which every reader of settings
/// passes over, where a byte-order mark would hide the first section from many of them.
constexpr QByteArrayView utf8Note = "; UTF-8\n";

/// The file is of one encoding, as its lines decide it: UTF-8 as we write it, with its note (or a byte-order mark),
/// or GBK, as older versions and editors wrote it. A line that is no text in that encoding is read in the other,
/// where it is text there. The note is no line of the file's settings.
QStringList linesOf(const QByteArray& content)
{
    QByteArray body = QByteArray(content).replace('\r', "");
    const bool isMarked = body.startsWith(utf8Mark);
    if (isMarked)
        body.remove(0, utf8Mark.size());
    const bool isNoted = body.startsWith(utf8Note);
    if (isNoted)
        body.remove(0, utf8Note.size());
    const Encoding encoding =
        isMarked || isNoted ? Encoding::Utf8 : gbk::Votes(body).encoding().value_or(Encoding::Utf8);
    const auto first = encoding == Encoding::Utf8 ? utf8::decode : gbk::decode;
    const auto second = encoding == Encoding::Utf8 ? gbk::decode : utf8::decode;
    QStringList lines;
    for (const QByteArrayView line : body.split('\n'))
        lines << first(line).value_or(second(line).value_or(QString::fromUtf8(line)));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

struct Place {
    std::optional<qsizetype> key;
    std::optional<qsizetype> endOfSection;
};

Place find(const QStringList& lines, const QString& section, const QString& key)
{
    const auto same = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    Place place;
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size() && !place.key; ++i) {
        const QString line = lines[i].trimmed();
        if (line.startsWith(u'['))
            inSection = same(line, u'[' + section + u']');
        else if (inSection && line.contains(u'=') && same(line.section(u'=', 0, 0).trimmed(), key))
            place.key = i;
        if (inSection && !line.isEmpty())
            place.endOfSection = i + 1;
    }
    return place;
}

} // namespace

IniFile::IniFile(const QString& name) : m_path(inProgramFolder(name)) {}

std::optional<QString> IniFile::read(const QString& section, const QString& key) const
{
    const QStringList lines = linesOf(readFile(m_path, longestFile).value_or(""));
    const Place place = find(lines, section, key);
    return place.key ? std::optional(lines[*place.key].section(u'=', 1)) : std::nullopt;
}

bool IniFile::write(const QString& section, const QString& key, const QString& value) const
{
    const std::optional<QByteArray> content = QFile::exists(m_path) ? readFile(m_path, longestFile) : QByteArray();
    if (!content)
        return false;
    QStringList lines = linesOf(*content);
    const QString line = key + u'=' + QString(value).replace(u'\r', u' ').replace(u'\n', u' ');
    const Place place = find(lines, section, key);
    if (place.key && lines[*place.key] == line)
        return true;
    if (place.key)
        lines[*place.key] = line;
    else if (place.endOfSection)
        lines.insert(*place.endOfSection, line);
    else
        lines << u'[' + section + u']' << line;
    return writeFile(m_path, utf8Note.toByteArray() + (lines.join(u'\n') + u'\n').toUtf8(), Readers::Owner);
}

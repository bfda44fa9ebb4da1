#include "runtime/grid/text_files.h"

#include "runtime/values/text.h"

#include <QStringDecoder>
#include <QStringTokenizer>

#include <array>
#include <functional>

namespace {

constexpr QStringView specials = u"\t\n\r\"\\";
constexpr QStringView escapes = u"tnr\"\\";

QString asField(const QString& text)
{
    const auto breaksLine = [](QChar c) { return c == u'\t' || c == u'\n' || c == u'\r'; };
    if (!text.isEmpty() && !text.startsWith(u'"') && std::ranges::none_of(text, breaksLine))
        return text;
    QString quoted = "\"";
    for (const QChar c : text)
        quoted += specials.contains(c) ? QString('\\') + escapes[specials.indexOf(c)] : QString(c);
    return quoted + u'"';
}

/// A field that only looks quoted, as "神舟"飞船 does, is taken as it stands.
QString textOfField(QStringView field)
{
    if (field.size() < 2 || !field.startsWith(u'"') || !field.endsWith(u'"'))
        return field.toString();
    const QStringView inside = field.mid(1, field.size() - 2);
    QString text;
    for (qsizetype i = 0; i < inside.size(); ++i) {
        const bool isEscape = inside[i] == u'\\' && i + 1 < inside.size() && escapes.contains(inside[i + 1]);
        if (!isEscape && (inside[i] == u'"' || inside[i] == u'\\'))
            return field.toString();
        text += isEscape ? specials[escapes.indexOf(inside[++i])] : inside[i];
    }
    return text;
}

std::optional<Values> rowOf(QStringView line, const GridDefinition& definition)
{
    Values row;
    row.reserve(definition.columns.size());
    for (const QStringView field : line.tokenize(u'\t')) {
        if (row.size() == definition.columns.size())
            return std::nullopt;
        std::optional<Value> value = field.isEmpty() ? std::make_optional<Value>()
                                                     : definition.columns[row.size()].fromPlain(textOfField(field));
        if (!value)
            return std::nullopt;
        row.push_back(std::move(*value));
    }
    return row;
}

using Decoding = std::optional<QString> (*)(QByteArrayView);

std::optional<QString> fromUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return decoder.hasError() ? std::nullopt : std::optional(text);
}

/// The number of the first line that is so, or 0. No byte of a character is a line feed, so the lines can be told
/// apart before they are decoded.
qsizetype firstLineWhere(QByteArrayView text, const std::function<bool(const QByteArray&)>& isSo)
{
    const QByteArrayList lines = text.toByteArray().split('\n');
    const auto found = std::ranges::find_if(lines, isSo);
    return found == lines.end() ? 0 : found - lines.begin() + 1;
}

/// A file that says it is UTF-8 is taken at its word: only a line that reads as no text in it, as GBK often does, is
/// of another encoding. A sign or a symbol standing alone is text.
bool isGarbledInUtf8(const QByteArray& line)
{
    const std::optional<QString> read = fromUtf8(line);
    return read && gbk::plainness(*read) == gbk::Plainness::Garbled && gbk::meantEncoding(line) == gbk::Meant::Gbk;
}

/// What the lines of a file say of its encoding: how many plainly mean each, and the first line of each answer.
struct Votes {
    qsizetype gbk = 0;
    qsizetype utf8 = 0;
    std::array<qsizetype, 5> firstLines{};
    QByteArrayView doubtful;

    explicit Votes(QByteArrayView text)
    {
        qsizetype number = 0;
        for (qsizetype start = 0; start < text.size(); ++number) {
            const qsizetype end = text.indexOf('\n', start);
            const QByteArrayView line = text.sliced(start, (end < 0 ? text.size() : end) - start);
            const gbk::Meant meant = gbk::meantEncoding(line);
            gbk += meant == gbk::Meant::Gbk;
            utf8 += meant == gbk::Meant::Utf8;
            if (qsizetype& first = firstLines[size_t(meant)]; first == 0) {
                first = number + 1;
                if (meant == gbk::Meant::Either)
                    doubtful = line;
            }
            start = end < 0 ? text.size() : end + 1;
        }
    }

    /// The number of the first line that means so, or 0.
    qsizetype first(gbk::Meant meant) const { return firstLines[size_t(meant)]; }

    /// The more lines win, and of as many the first. Where none tells, ASCII is GBK, and a line that reads as plainly
    /// in both leaves the choice to the user.
    std::optional<Encoding> encoding() const
    {
        if (gbk == 0 && utf8 == 0)
            return first(gbk::Meant::Either) != 0 ? std::nullopt : std::optional(Encoding::Gbk);
        const bool isUtf8 = utf8 > gbk || (utf8 == gbk && first(gbk::Meant::Utf8) < first(gbk::Meant::Gbk));
        return isUtf8 ? Encoding::Utf8 : Encoding::Gbk;
    }
};

QString htmlRow(const GridModel& model, const char* tag, const std::function<QString(int)>& textOf)
{
    QString row = "<tr>";
    for (int column = 0; column < model.columnCount(); ++column)
        row += QString("<%1%2>%3</%1>")
                   .arg(tag, model.column(column).isNumber() ? R"( class="n")" : "", textOf(column).toHtmlEscaped());
    return row + "</tr>\n";
}

} // namespace

QByteArray asText(const GridModel& model)
{
    QString text;
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            if (const Value value = model.value(row, column); !value.isNull())
                text += asField(model.column(column).plain(value));
            text += column + 1 < model.columnCount() ? u"\t" : u"\r\n";
        }
    }
    return gbk::encode(text);
}

ReadText readText(const QByteArray& bytes, const GridDefinition& definition, std::optional<Encoding> encoding,
                  const std::function<void(Values&&)>& take)
{
    constexpr QByteArrayView utf8Mark = "\xEF\xBB\xBF";
    const bool isMarkedUtf8 = bytes.startsWith(utf8Mark);
    const QByteArrayView body = QByteArrayView(bytes).sliced(isMarkedUtf8 ? utf8Mark.size() : 0);
    const Votes votes(body);
    if (isMarkedUtf8)
        encoding = Encoding::Utf8;
    else if (!encoding)
        encoding = votes.encoding();
    if (!encoding) {
        QByteArrayView line = votes.doubtful;
        if (line.endsWith('\r'))
            line.chop(1);
        return {.doubt = ReadText::Doubt{.line = votes.first(gbk::Meant::Either),
                                         .asGbk = gbk::decode(line).value_or(QString()),
                                         .asUtf8 = fromUtf8(line).value_or(QString())}};
    }

    const qsizetype otherLine = isMarkedUtf8
                                    ? (votes.first(gbk::Meant::Gbk) != 0 ? firstLineWhere(body, isGarbledInUtf8) : 0)
                                    : votes.first(*encoding == Encoding::Gbk ? gbk::Meant::Utf8 : gbk::Meant::Gbk);
    const qsizetype noTextLine = votes.first(gbk::Meant::Neither);
    if (otherLine != 0 && (noTextLine == 0 || otherLine < noTextLine))
        return {.badLine = otherLine, .isOtherEncoding = true, .encoding = *encoding};
    const Decoding decode = *encoding == Encoding::Utf8 ? fromUtf8 : gbk::decode;
    // Line by line, so that the file is never held again as text: no byte of a character is a line feed.
    ReadText read{.encoding = *encoding};
    qsizetype number = 0;
    for (qsizetype start = 0; start < body.size();) {
        ++number;
        const qsizetype end = body.indexOf('\n', start);
        QByteArrayView bytesOfLine = body.sliced(start, (end < 0 ? body.size() : end) - start);
        start = end < 0 ? body.size() : end + 1;
        if (bytesOfLine.endsWith('\r'))
            bytesOfLine.chop(1);
        if (bytesOfLine.isEmpty())
            continue;
        const std::optional<QString> line = decode(bytesOfLine);
        std::optional<Values> row = !line || line->contains(QChar::Null) ? std::nullopt : rowOf(*line, definition);
        if (!row)
            return {.badLine = number, .encoding = *encoding};
        take(std::move(*row));
    }
    return read;
}

ReadText readText(const QByteArray& bytes, const GridDefinition& definition, std::optional<Encoding> encoding)
{
    std::vector<Values> rows;
    ReadText read = readText(bytes, definition, encoding, [&](Values&& row) { rows.push_back(std::move(row)); });
    if (!read.badLine && !read.doubt)
        read.rows = std::move(rows);
    return read;
}

QByteArray asHtml(const GridModel& model, const QString& title)
{
    QString page = QString(R"(<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<title>%1</title>
<style>
body { font-family: sans-serif; margin: 2em; }
table { border-collapse: collapse; }
th, td { padding: .35em .8em; border-bottom: 1px solid #dde1e3; text-align: left; white-space: pre-wrap; }
th { background: #eef1f2; }
.n { text-align: right; }
</style>
</head>
<body>
<h1>%1</h1>
<table>
)")
                       .arg(title.toHtmlEscaped());
    page += htmlRow(model, "th", [&](int column) { return model.heading(column); });
    for (int row = 0; row < model.rowCount(); ++row)
        page += htmlRow(model, "td", [&](int column) { return model.shown(row, column); });
    return (page + "</table>\n</body>\n</html>\n").toUtf8();
}

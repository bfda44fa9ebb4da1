#include "runtime/grid/text_files.h"

#include "runtime/values/text.h"

#include <QStringDecoder>
#include <QStringTokenizer>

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
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder.decode(bytes);
    return decoder.hasError() ? std::nullopt : std::optional(text);
}

/// Most Chinese in UTF-8 is well-formed GBK too, as other characters, so a file is UTF-8 if it says so by its mark,
/// or if it is well-formed UTF-8 and not plain ASCII.
Decoding decodingOf(QByteArrayView text, bool isMarkedUtf8)
{
    const bool isAscii = std::ranges::all_of(text, [](char c) { return uchar(c) < 0x80; });
    return isMarkedUtf8 || (!isAscii && fromUtf8(text)) ? fromUtf8 : gbk::decode;
}

/// No byte of a character is a line feed, so the lines can be told apart before they are decoded.
qsizetype firstUndecodableLine(QByteArrayView text, Decoding decode)
{
    const QByteArrayList lines = text.toByteArray().split('\n');
    return std::ranges::find_if(lines, [decode](const QByteArray& line) { return !decode(line); }) - lines.begin() + 1;
}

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

ReadText readText(const QByteArray& bytes, const GridDefinition& definition)
{
    constexpr QByteArrayView utf8Mark = "\xEF\xBB\xBF";
    const bool isMarkedUtf8 = bytes.startsWith(utf8Mark);
    const QByteArrayView body = QByteArrayView(bytes).sliced(isMarkedUtf8 ? utf8Mark.size() : 0);
    const Decoding decode = decodingOf(body, isMarkedUtf8);
    const std::optional<QString> text = decode(body);
    if (!text)
        return {.badLine = firstUndecodableLine(body, decode)};

    ReadText read;
    qsizetype number = 0;
    for (QStringView line : QStringView(*text).tokenize(u'\n')) {
        ++number;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        std::optional<Values> row = line.contains(QChar::Null) ? std::nullopt : rowOf(line, definition);
        if (!row)
            return {.badLine = number};
        read.rows.push_back(std::move(*row));
    }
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

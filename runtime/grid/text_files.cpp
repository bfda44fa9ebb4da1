#include "runtime/grid/text_files.h"

#include "runtime/values/text.h"

#include <QStringTokenizer>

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

/// What is wrong with the values of a line.
struct LineFault {
    ReadText::Fault fault = ReadText::Fault::None;
    qsizetype valueCount = 0;
    int column = -1;
    QString value;
};

/// Appends the values of a line, or tells what is wrong with them.
LineFault appendRow(QStringView line, const GridDefinition& definition, std::vector<Values>& rows)
{
    const auto columns = qsizetype(definition.columns.size());
    Values& row = rows.emplace_back();
    row.reserve(columns);
    LineFault fault;
    for (const QStringView field : line.tokenize(u'\t')) {
        if (qsizetype(row.size()) == columns) {
            fault = {.fault = ReadText::Fault::TooManyValues, .valueCount = line.count(u'\t') + 1};
            break;
        }
        const GridColumn& column = definition.columns[row.size()];
        std::optional<Value> value =
            field.isEmpty() ? std::make_optional<Value>() : column.fromPlain(textOfField(field));
        if (!value) {
            fault = {.fault = ReadText::Fault::BadValue, .column = int(row.size()), .value = textOfField(field)};
            break;
        }
        row.push_back(std::move(*value));
    }
    if (fault.fault == ReadText::Fault::None && qsizetype(row.size()) < columns)
        fault = {.fault = ReadText::Fault::TooFewValues, .valueCount = qsizetype(row.size())};
    if (fault.fault != ReadText::Fault::None)
        rows.pop_back();
    return fault;
}

/// The number of the last line if the file breaks off inside it, or 0. A file of ours ends every line with CR LF;
/// one cut short inside a number would otherwise store another number.
qsizetype cutLine(QByteArrayView text)
{
    const qsizetype lastEnd = text.lastIndexOf('\n');
    const QByteArrayView last = text.sliced(lastEnd + 1);
    if (last.isEmpty() || last == "\r")
        return 0;
    return text.first(lastEnd + 1).count('\n') + 1;
}

using Decoding = std::optional<QString> (*)(QByteArrayView);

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
    if (const qsizetype cut = cutLine(body); cut != 0)
        return {.fault = ReadText::Fault::CutShort, .badLine = cut};
    const gbk::Votes votes(body);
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
                                         .asUtf8 = utf8::decode(line).value_or(QString())}};
    }

    // A line of UTF-8 that reads more plainly in GBK is taken as written where the file is UTF-8, but for one that
    // would read as garbled there.
    const qsizetype otherLine = *encoding == Encoding::Gbk ? votes.first(gbk::Meant::Utf8) : votes.firstGbkOnly;
    const qsizetype noTextLine = votes.first(gbk::Meant::Neither);
    if (otherLine != 0 && (noTextLine == 0 || otherLine < noTextLine))
        return {.fault = ReadText::Fault::OtherEncoding, .badLine = otherLine, .encoding = *encoding};
    const Decoding decode = *encoding == Encoding::Utf8 ? utf8::decode : gbk::decode;

    // Line by line, so that the file is never held again as text: no byte of a character is a line feed. A line that
    // is no text is named before any other fault, wherever it is.
    ReadText read{.encoding = *encoding};
    std::vector<Values> row;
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
        if (!line)
            return {.fault = ReadText::Fault::NoText, .badLine = number, .encoding = *encoding};
        if (read.badLine)
            continue;
        if (line->contains(QChar::Null)) {
            read = {.fault = ReadText::Fault::NoText, .badLine = number, .encoding = *encoding};
            continue;
        }
        if (LineFault fault = appendRow(*line, definition, row); fault.fault != ReadText::Fault::None) {
            read = {.fault = fault.fault,
                    .badLine = number,
                    .valueCount = fault.valueCount,
                    .badColumn = fault.column,
                    .badValue = std::move(fault.value),
                    .encoding = *encoding};
            continue;
        }
        take(std::move(row.back()));
        row.clear();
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

#pragma once

#include "runtime/grid/model.h"
#include "runtime/values/text.h"

#include <functional>

// A grid's rows as text: GBK, one line a row ending in CR LF, a tab between the plain values, no heading.
//
// NULL is an empty field. A text that is empty, begins with a quote or holds a tab or a line break stands in quotes,
// in which \t, \n, \r, \" and \\ are written so. Everywhere else a backslash is only a backslash.

QByteArray asText(const GridModel& model);

struct ReadText {
    std::vector<Values> rows;
    /// The number of the first line that is no text, has too many fields or has one that is not of its column's
    /// type, or that is not plainly meant in the file's encoding. Then there are no rows.
    std::optional<qsizetype> badLine;
    /// Whether the bad line is text of the other encoding.
    bool isOtherEncoding = false;
    Encoding encoding = Encoding::Gbk;

    /// A line that reads as plainly in GBK as in UTF-8, where no line says which the file is in.
    struct Doubt {
        qsizetype line;
        QString asGbk;
        QString asUtf8;
    };
    /// Then there are no rows, and the file is to be read again in the encoding that the user chooses.
    std::optional<Doubt> doubt;
};

/// A file is GBK, or UTF-8 where it has its byte-order mark or where its lines plainly mean UTF-8, and each line
/// must be of the file's encoding. Missing fields at the end of a line are NULL, and empty lines are skipped.
ReadText readText(const QByteArray& bytes, const GridDefinition& definition, std::optional<Encoding> encoding = {});
/// The same, handing each row on as it is read, so that a large file is never held as rows: `rows` stays empty.
/// Where a line is bad, the rows before it have been handed on all the same.
ReadText readText(const QByteArray& bytes, const GridDefinition& definition, std::optional<Encoding> encoding,
                  const std::function<void(Values&&)>& take);

/// A page with the rows as they are shown, in UTF-8.
QByteArray asHtml(const GridModel& model, const QString& title);

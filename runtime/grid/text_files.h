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

    /// What is wrong with a file that is refused.
    enum class Fault : quint8 {
        None,
        /// A line is no text in the file's encoding.
        NoText,
        /// A line is text of the other encoding, or not plainly meant in the file's.
        OtherEncoding,
        TooFewValues,
        TooManyValues,
        /// The last line has no line end: the file was cut off, maybe inside a value.
        CutShort,
        /// A value is not of its column's type.
        BadValue,
    };
    Fault fault = Fault::None;
    /// The number of the first line that is at fault. Then there are no rows.
    std::optional<qsizetype> badLine;
    /// Of a line with too few or too many values: how many it has.
    qsizetype valueCount = 0;
    /// Of a bad value: its column and its text.
    int badColumn = -1;
    QString badValue;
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
/// must be of the file's encoding: in a file of UTF-8, a line of UTF-8 that reads more plainly in GBK is taken as
/// UTF-8 all the same, unless it reads as garbled there. Each line holds a value for every column and ends with a
/// line feed; empty lines are skipped.
ReadText readText(const QByteArray& bytes, const GridDefinition& definition, std::optional<Encoding> encoding = {});
/// The same, handing each row on as it is read, so that a large file is never held as rows: `rows` stays empty.
/// Where a line is bad, the rows before it have been handed on all the same.
ReadText readText(const QByteArray& bytes, const GridDefinition& definition, std::optional<Encoding> encoding,
                  const std::function<void(Values&&)>& take);

/// A page with the rows as they are shown, in UTF-8.
QByteArray asHtml(const GridModel& model, const QString& title);

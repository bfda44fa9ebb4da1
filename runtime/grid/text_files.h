#pragma once

#include "runtime/grid/model.h"

// A grid's rows as text: GBK, one line a row ending in CR LF, a tab between the plain values, no heading.
//
// NULL is an empty field. A text that is empty, begins with a quote or holds a tab or a line break stands in quotes,
// in which \t, \n, \r, \" and \\ are written so. Everywhere else a backslash is only a backslash.

QByteArray asText(const GridModel& model);

struct ReadText {
    std::vector<Values> rows;
    /// The number of the first line that is no text, has too many fields or has one that is not of its column's
    /// type. Then there are no rows.
    std::optional<qsizetype> badLine;
};

/// Missing fields at the end of a line are NULL, and empty lines are skipped. A file in UTF-8, with or without its
/// byte-order mark, is read as such.
ReadText readText(const QByteArray& bytes, const GridDefinition& definition);

/// A page with the rows as they are shown, in UTF-8.
QByteArray asHtml(const GridModel& model, const QString& title);

#pragma once

#include <QString>

/// The text with marks that keep a path or an address from breaking but after a separator, and a blank before
/// closing punctuation from breaking at all.
QString steerBreaks(const QString& text);
/// The text as it was given to `steerBreaks`.
QString withoutMarks(QString text);

#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <string>

/// A day with a time of day or without, written "yyyy-mm-dd", or with the time after one blank or more, "hh:mm" or
/// "hh:mm:ss". Texts that differ only in those blanks stand for one moment, everywhere they are read or ordered.
class Moment {
public:
    /// Nothing for any other text, or for a day or a time of day that is not in the calendar.
    static std::optional<Moment> parse(QStringView text);

    /// The one form in which a moment is written: "yyyy-mm-dd", or "yyyy-mm-dd  hh:mm:ss" with two blanks.
    QString text() const;

    /// A moment's text as it orders in time, with one blank before the time of day; any other text as it is. Into a
    /// string that is used again, for a column of many.
    static void orderable(std::string_view text, std::string& into);
    /// The same, in SQL, of a column that holds moments.
    static QString orderable(const QString& column);

private:
    QDate m_day;
    std::optional<QTime> m_time;
};

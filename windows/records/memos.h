#pragma once

#include "runtime/values/day.h"
#include "runtime/values/moment.h"

class Database;

namespace records {

struct Memo {
    /// When the memo was written, and when its event is. Both begin "yyyy-mm-dd".
    QString written;
    QString event;
    /// So many days before its event the memo falls due.
    qint64 noticeDays;
    QString text;
};

/// Stores a memo, in a transaction of its own.
[[nodiscard]] bool addMemo(Database& database, const Memo& memo);
/// Stores a memo written now, for the reminders of other areas. An invalid date stores nothing.
[[nodiscard]] bool addReminder(Database& database, QDate event, qint64 noticeDays, const QString& text);

/// The SQL condition that a row of `bwlmx` is due on the day `?1`, "yyyy-mm-dd". It stays due until it is deleted.
constexpr const char* memoIsDue = "julianday(substr(tdate, 1, 10)) - ifnull(tql, 0) <= julianday(?1)";
/// The order of memos by the moment of their event.
inline const QString memoOrder = Moment::orderable(QString("tdate")) + ", rowid";
/// The order of the due memos: the events of the day `?1` and of the days after it, soonest first, then those past,
/// the latest first.
inline const QString dueMemoOrder = QString("substr(tdate, 1, 10) < ?1, iif(substr(tdate, 1, 10) < ?1, null, %1), "
                                            "%1 desc, rowid")
                                        .arg(Moment::orderable(QString("tdate")));
bool hasDueMemo(Database& database, Day today);

} // namespace records

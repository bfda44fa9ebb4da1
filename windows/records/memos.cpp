#include "windows/records/memos.h"

#include "runtime/storage/database.h"
#include "runtime/values/clock.h"

namespace records {

bool addMemo(Database& database, const Memo& memo)
{
    Transaction transaction(database);
    return database.insert(
               "bwlmx", {{"jdate", memo.written}, {"tdate", memo.event}, {"tql", memo.noticeDays}, {"txt", memo.text}})
           && transaction.commit();
}

bool addReminder(Database& database, QDate event, qint64 noticeDays, const QString& text)
{
    const QString day = event.toString(Qt::ISODate);
    return !day.isEmpty() && addMemo(database, {Clock::now().toString("yyyy-MM-dd HH:mm:ss"), day, noticeDays, text});
}

bool hasDueMemo(Database& database, Day today)
{
    const QString query = QString("select 1 from bwlmx where %1 limit 1").arg(memoIsDue);
    return !database.select(query, {today.toDate().toString(Qt::ISODate)}).empty();
}

} // namespace records

#include "windows/postal/places.h"

namespace postal {

QStringList regionsOf(Database& database, const QString& classification)
{
    return database.select("select distinct l1name from pcode where qf = ? and l1name <> ''", {classification}).texts();
}

void addClassificationColumn(Database& database)
{
    // It fails where the column is there already, and that is no reason to show in a later message.
    if (!database.execute("alter table pcode add qf text"))
        database.takeError();
}

} // namespace postal

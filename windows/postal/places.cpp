#include "windows/postal/places.h"

namespace postal {

QStringList regionsOf(Database& database, const QString& classification)
{
    return database
        .select("select distinct trim(l1name, ' ') from pcode where trim(qf, ' ') = ? and trim(l1name, ' ') <> ''",
                {classification})
        .texts();
}

void addClassificationColumn(Database& database)
{
    database.addColumnIfMissing("pcode", "qf", "text");
}

} // namespace postal

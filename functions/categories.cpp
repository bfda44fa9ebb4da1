#include "functions/categories.h"

#include "runtime/storage/database.h"

namespace collectibles {

std::optional<qint64> countCategory(Database& database, const QString& category)
{
    return database.select("select count(*) from scp where cptype = ?", {category}).value().optionalInteger();
}

bool renameCategory(Database& database, const QString& category, const QString& newName)
{
    Transaction transaction(database);
    return database.change("update scp set cptype = ? where cptype = ?", {newName, category}) && transaction.commit();
}

bool deleteCategory(Database& database, const QString& category)
{
    Transaction transaction(database);
    return database.execute("delete from scp where cptype = ?", {category}) && transaction.commit();
}

} // namespace collectibles

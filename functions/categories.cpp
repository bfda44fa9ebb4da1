#include "functions/categories.h"

#include "runtime/storage/database.h"

namespace collectibles {

std::optional<qint64> countCategory(Database& database, const QString& category)
{
    return database.select("select count(*) from scp where trim(cptype, ' ') = trim(?, ' ')", {category})
        .value()
        .optionalInteger();
}

std::optional<StoredRows> renameCategory(Database& database, const QString& category, const QString& newName)
{
    Transaction transaction(database);
    const auto renamed = database.writeRows(
        "update scp set cptype = ? where trim(cptype, ' ') = trim(?, ' ') returning rowid", {newName, category});
    // As any update that should change a row, one that changes none fails.
    if (!renamed || renamed->empty() || !transaction.commit())
        return std::nullopt;
    return StoredRows{.table = "scp", .changed = *renamed, .renamed = {{"cptype", category, newName}}};
}

std::optional<StoredRows> deleteCategory(Database& database, const QString& category)
{
    Transaction transaction(database);
    const auto deleted =
        database.writeRows("delete from scp where trim(cptype, ' ') = trim(?, ' ') returning rowid", {category});
    if (!deleted || !transaction.commit())
        return std::nullopt;
    return StoredRows{.table = "scp", .deleted = *deleted};
}

} // namespace collectibles

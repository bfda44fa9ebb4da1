#pragma once

#include "runtime/storage/stored_rows.h"

#include <QStringList>

#include <optional>

class Database;

// What the collectibles sheet and the popup of its list both know.
namespace collectibles {

// The entries of the sheet's list that are no categories
inline const QString allItemsView = "显示所有";
inline const QString holdingsView = "我的收藏品";
inline const QString quotesView = "市场价格行情";
inline const QString tradesView = "我的交易明细";
inline const QStringList views{quotesView, tradesView, holdingsView, allItemsView};

// A category is one across all kinds, and one with a blank at its edges is the same. Its quotes, trades and pictures
// stay as they are.

/// Nothing if the items could not be counted.
std::optional<qint64> countCategory(Database& database, const QString& category);
// Each gives the items it wrote, for the open windows that show them; nothing if it failed.

[[nodiscard]] std::optional<StoredRows> renameCategory(Database& database, const QString& category,
                                                       const QString& newName);
[[nodiscard]] std::optional<StoredRows> deleteCategory(Database& database, const QString& category);

} // namespace collectibles

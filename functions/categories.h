#pragma once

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

// A category is one across all kinds. Its quotes, trades and pictures stay as they are.

/// Nothing if the items could not be counted.
std::optional<qint64> countCategory(Database& database, const QString& category);
[[nodiscard]] bool renameCategory(Database& database, const QString& category, const QString& newName);
[[nodiscard]] bool deleteCategory(Database& database, const QString& category);

} // namespace collectibles

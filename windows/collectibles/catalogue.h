#pragma once

#include "runtime/storage/value.h"

#include <QStringList>

class Database;

namespace collectibles {

/// What names an item. A name that is missing in the table is empty here.
struct Item {
    QString number;
    QString name;
    QString kind;
    QString category;

    /// From a window's first four arguments, which are in this order.
    static Item of(const QStringList& arguments);
    /// For `whereItem`, with more values after them.
    Values parameters(const Values& more = {}) const;
};

inline const QString whereItem = " where ifnull(bh, '') = ?1 and ifnull(scname, '') = ?2 "
                                 "and ifnull(cpzl, '') = ?3 and ifnull(cptype, '') = ?4";
/// The details know an item by its number and name alone.
inline const QString sameNumberAndName = "ifnull(bh, '') = ?1 and ifnull(scname, '') = ?2";

/// Gives an older catalogue the columns for the quantity issued and the remark.
void addDetailColumns(Database& database);

// The derived columns. Only rows whose value changes are written.

/// The SQL for `szl`.
inline const QString appreciation = "cast(sj - jin as real) / nullif(jin, 0)";

/// Of every item that is not oversold, and of the one named if it has no purchase price.
bool refreshAppreciation(Database& database, const QString& number, const QString& name);
/// The values of what is held, and the amounts of the trades.
bool refreshSums(Database& database);

/// Where a kind's pictures lie, and where one item's does. `root` ends in "/". Kinds and numbers can come from other
/// people's packs, so a path that would lead out of the root is empty.
QString pictureFolder(const QString& root, const QString& kind);
QString pictureFile(const QString& root, const QString& kind, const QString& number, const QString& extension);

// The maker's page and address are settings, and either may be empty: then the sentence says so.

/// What the details say of an item's picture that is not in `folder` (which ends in a separator): where to
/// download it, or where no page is set, where it belongs.
QString missingPicture(const QString& folder, const QString& number, const QString& extension,
                       const QString& makersPage);
/// The export window's invitation to share packs.
QString sharingInvitation(const QString& makersAddress);

} // namespace collectibles

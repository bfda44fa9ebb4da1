#pragma once

#include <QString>

namespace collectibles {

/// The catalogue sheet, if it is open, shows its rows as they are stored now, after another window has changed,
/// deleted or added some, and keeps the edits that are not saved yet.
void showStoredItems();
/// After categories have been renamed, deleted or added: as `showStoredItems`, and the sheet lists the kinds and
/// categories that are stored now. The entry chosen there stays chosen while it is listed, by its new name if it is
/// renamed.
void showStoredCategories(const QString& renamedFrom = {}, const QString& renamedTo = {});

} // namespace collectibles

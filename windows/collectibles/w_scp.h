#pragma once

namespace collectibles {

/// The catalogue sheet, if it is open, shows its rows as they are stored now, after another window has changed
/// them, and keeps the edits that are not saved yet.
void showStoredItems();

} // namespace collectibles

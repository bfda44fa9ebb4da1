#pragma once

#include <QString>

/// Registers a data source for the current user, for a database file in the program folder. 0, or -1 on failure.
int f_regodbc(const QString& ls_odbcname, const QString& ls_dbfile);

/// Gives the settings "backup" and "workdir" their defaults where they are blank. False if that failed.
bool f_use14();

// Each creates its table if it is missing, and says whether it is there now. Not to be called inside a transaction.

/// Market-price quotes.
bool f_scphtr();
/// The owner's trades.
bool f_scpsale();
/// Stamp companies.
bool f_ypgs();

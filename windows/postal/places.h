#pragma once

#include "runtime/storage/database.h"

namespace postal {

/// The provinces of "国内", or the continents of "国际".
QStringList regionsOf(Database& database, const QString& classification);

/// Gives the table of places its column `qf`, if it is older than that.
void addClassificationColumn(Database& database);

} // namespace postal

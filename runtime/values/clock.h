#pragma once

#include "runtime/values/day.h"

#include <QDateTime>

/// The one source of the date and the time of day.
namespace Clock {

QDateTime now();
Day today();
/// "hhmmss"
QString timeOfDay();

/// Stops the clock at a moment; without one it follows the system's again.
void set(std::optional<QDateTime> moment);

} // namespace Clock

#pragma once

#include "runtime/values/day.h"

// Interest is counted on a calendar of twelve months of 30 days, in which the 31st is the 30th.

/// The days from one day to another; negative if the second is the earlier.
int f_cxday(Day sdate, Day edate);

/// The days from a day's month and day to the next 1 July: from 360 down to 1.
int f_hqdays(Day isdate);

/// Whether a day is that of the yearly settlement of demand deposits, as the settings name it; none is where they
/// name no day that every year has.
bool isSettlementDay(Day day);

/// The months of a term code that has a step ("01", "02", "03", "06", "09", "12", "24", "36", "60", "96").
std::optional<int> monthsOfTerm(const QString& code);

/// "(半年)" for "06"; empty for a code that is no term.
QString termInWords(const QString& code);

/// The maturity after a term. The day is carried over even where the month lacks it, but 29 February becomes the
/// 28th (except after eight years). A code without a step gives the start.
Day f_iedate(Day isdate, const QString& months);

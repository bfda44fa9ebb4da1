#pragma once

#include "runtime/values/decimal.h"

/// How many units of `dw` are needed to cover `zl`; at least 1.
qint64 f_jfdw(qint64 zl, qint64 dw);

// The price of `zl` grams to the region `fw` in the tariff in force, which is that of the table's newest date.
// Outside 1 to 2000 g it is 0. Nothing if the tariff has no single price for it, or cannot be read.

/// Letters.
std::optional<Decimal> f_xhpg(qint64 zl, const QString& fw);
/// Printed matter.
std::optional<Decimal> f_ysppg(qint64 zl, const QString& fw);
/// Small packets.
std::optional<Decimal> f_xbpg(qint64 zl, const QString& fw);

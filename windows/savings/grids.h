#pragma once

#include "runtime/grid/definition.h"

/// The registers, closed accounts included.
extern const GridDefinition d_pbmr, d_zzmr;
/// The accounts that can be frozen.
extern const GridDefinition d_pbfzn, d_zzfzn;
/// The statement of an account number, then a bank.
extern const GridDefinition d_hqmx;

/// By bank and currency, without closed accounts: the balances, their shares, the number of accounts, and a report.
extern const GridDefinition d_zztj, d_zztj2, d_zztj3, d_zz_avbal_sum;
extern const GridDefinition d_hqtj, d_hqtj2, d_hqtj3, d_pb_avbal_sum;

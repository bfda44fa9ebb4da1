#pragma once

#include "runtime/grid/definition.h"

/// The register. Takes the query text.
extern const GridDefinition d_zqmr;
/// The statement. Takes an account number.
extern const GridDefinition d_zqhtr;

// The summaries by debtor: principal owed, number of debts, and the report.
extern const GridDefinition d_zqtj;
extern const GridDefinition d_zqtj2;
extern const GridDefinition d_zqmr_avbal_sum;

#pragma once

#include "runtime/grid/definition.h"

// Each of these takes the query text.
extern const GridDefinition d_tel2;
extern const GridDefinition d_book;
extern const GridDefinition d_gj_ok;
extern const GridDefinition d_ziliao;
/// Takes a region.
extern const GridDefinition d_ypgs;

/// Every memo.
extern const GridDefinition d_bwlmx;
/// The memos due on a day, "yyyy-mm-dd".
extern const GridDefinition d_bwltx;

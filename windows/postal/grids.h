#pragma once

#include "runtime/grid/definition.h"

// The tariffs' columns are in the order of their data packs.

/// Takes a region, or the empty text for all.
extern const GridDefinition d_postage;
/// The same, under the name by which the data packs export it.
extern const GridDefinition d_postage2;
extern const GridDefinition d_emspg;

/// Takes the query text.
extern const GridDefinition d_pcode;

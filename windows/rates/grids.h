#pragma once

#include "runtime/grid/definition.h"

// Both take the query text. Their columns are in the order of their data packs.
extern const GridDefinition d_rate;
extern const GridDefinition d_wh;

extern const GridDefinition d_bzrate;

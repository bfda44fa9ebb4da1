#pragma once

#include "runtime/grid/definition.h"

/// The catalogue, searched for a text; the holdings; the quotes; the trades.
extern const GridDefinition d_scp, d_scp3, d_sjhq, d_scpsale;
/// The details of a number and a name.
extern const GridDefinition d_scp2;
/// The quotes of a number, with a line for each item that has it.
extern const GridDefinition d_sjhqfx;
/// The whole catalogue, in the order of a data pack.
extern const GridDefinition d_scpexp, d_scpimp;

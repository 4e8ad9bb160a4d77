#pragma once

// The grid of manager tiles (rooms, or one category of a room's devices),
// ending with the add tile: managerGridStretch and placeManagerTiles, shared
// with the other settings pages in the frame's tile grids.

#include "frame/tilegrid.h"

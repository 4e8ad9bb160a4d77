#pragma once

// The device tiles of one room and category, as the room's sub-pages and the
// category pages' room groups both show them.

#include <QList>

class PollingTile;

// New tiles, in the order of their rows, not yet placed and without parent:
// a LightItem per light (light id order), an ACItem per air conditioner or a
// FloorHeatItem per floor heating (by number). Any other category gives none.
QList<PollingTile *> createDeviceTiles(int roomId, int category);

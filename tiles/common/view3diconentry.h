#pragma once

// One device on a room's 3D view: its icon's top left in overlay pixels, the
// record the icon is painted from, and the hidden tile that talks to the
// device (a child of the overlay).
template <class Record, class Tile>
struct View3DIconEntry
{
    int x = 0;
    int y = 0;
    Record record{};
    Tile *tile = nullptr;
};

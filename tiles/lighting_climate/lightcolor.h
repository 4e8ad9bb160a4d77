#pragma once

// How the levels of colour lights become the colours the screens show.

#include <QColor>

// A channel level 0..100 shown on the 0..255 colour scale (rounded down).
int levelToColorByte(int level);
// The level whose colour byte is nearest: the inverse of levelToColorByte, so
// a byte shown for a level gives that level back.
int colorByteToLevel(int byte);

// The colour of three channel levels 0..100; invalid when one lies outside.
QColor levelsColor(int red, int green, int blue);
// The colour of three bytes; invalid when one lies outside 0..255.
QColor bytesColor(int red, int green, int blue);
// Hue and saturation 0..240 with brightness 0..100, full brightness being
// lightness 120 of 240.
QColor hsbColor(int hue, int saturation, int brightness);

// A tunable-white level 0..100 in kelvin: 0 is 6500 K, 100 is 2700 K.
int colorTemperatureKelvin(int level);

#pragma once

// The text forms an air conditioner's capabilities and limits take in its
// record and in the columns of the same names.

#include "core/airconditionerrecord.h"

#include <QString>

// "%d_%d_%d_%d_%d_%d_%d_%d": fan auto, high, medium, low, then cool, heat, fan,
// auto, each 1 when supported (dry has no place in it).
QString functionText(const AirConditionerRecord &record);

// Reads up to `count` numbers joined by "_" (a limit text: "%d_%d_%d" for an
// air conditioner, "%d" for a floor heating); each number that cannot be read,
// and every one after it, counts as 0.
void readNumbers(const char *text, int *out, int count);

#pragma once

// The replies a VOQ point's device gives, read for one point, and the scaling
// of an analogue input.

#include "core/voqrecord.h"

#include <optional>

struct BusReply;

// Whether the point's kind is one of VoqType.
bool voqKindKnown(int kind);

// The point's raw reading from a reply of its kind, the source already checked:
// the channel level (kinds 4 and 5, from 0x0032 or 0x0034), the dry contact's
// state byte (3, 0x012D), the temperature in degrees, signed (2, 0xE3E8), or
// the analogue step 0..255 (0 and 1, 0xEF01). Nothing for a reply of another
// kind, another channel or one whose channel lies beyond the reported count.
std::optional<int> decodeVoqReply(const BusReply &reply, const VoqRecord &record);

// Where a raw analogue step lies in the point's electrical range, on the
// device's scale of 0.1 V (kind 0) or 0.2 mA (kind 1) per step; 0 at or below
// the bottom, at most 1, and 0 when the top lies below the bottom. An empty
// range stands for 0-10 V or 4-20 mA.
double voqAnalogFraction(const VoqRecord &record, int raw);
// The shown value of a raw analogue step: measure_low to measure_high.
double voqAnalogValue(const VoqRecord &record, int raw);

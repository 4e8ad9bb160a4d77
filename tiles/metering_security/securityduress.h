#pragma once

// The areas on which this application raised a silent panic after the
// security password was typed, with the mode the person asked for. While one
// stands, every security tile of that area shows the asked mode where the
// panel reports the silent panic, and logs nothing for it, so neither the
// screen nor the event log gives the duress away. Kept for the run of the
// application, by panel address and area.

#include "core/securityrecord.h"

#include <optional>

void rememberSilentPanic(const SecurityRecord &area, int askedMode);
// The mode to show while the area's silent panic stands; nothing when none does.
std::optional<int> silentPanicMode(const SecurityRecord &area);
void forgetSilentPanic(const SecurityRecord &area);

#pragma once

// Holds the next imports of received projects on their own thread once they
// have unpacked (step 0) or copied `step` projects, until they are cancelled;
// `reached` is released when one gets there. Undone by setImportStepHook(nullptr).

#include "storage/projectimport.h"
#include "tests/support/stephold.h"

inline void holdImportAt(int step, QSemaphore &reached)
{
    setImportStepHook(holdAtStep(step, reached));
}

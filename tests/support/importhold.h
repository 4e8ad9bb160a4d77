#pragma once

// Holding the next imports of received projects at a step, until they are
// cancelled or the test lets them go on. Undone by setImportStepHook(nullptr).

#include "storage/projectimport.h"
#include "tests/support/stephold.h"

// Once they have unpacked (step 0) or checked and named `step` projects, until
// they are cancelled; `reached` is released when one gets there.
inline void holdImportAt(int step, QSemaphore &reached)
{
    const ImportStep held = step == 0 ? ImportStep::Unpacked : ImportStep::Staged;
    const auto hold = holdAtStep(step, reached);
    setImportStepHook([held, hold](ImportStep at, int count, const std::atomic<bool> &cancel) {
        if (at == held)
            hold(count, cancel);
    });
}

// At the step's count, until `go` is released, however the import is stopped
// meanwhile; `reached` is released when one gets there.
inline void holdImportUntilReleased(ImportStep step, int count, QSemaphore &reached, QSemaphore &go)
{
    setImportStepHook([step, count, &reached, &go](ImportStep at, int atCount, const std::atomic<bool> &) {
        if (at != step || atCount != count)
            return;
        reached.release();
        go.acquire();
    });
}

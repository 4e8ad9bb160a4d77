#pragma once

// Holds the next imports of received projects on their own thread once they
// have unpacked (step 0) or checked and named `step` projects, until they are
// cancelled; `reached` is released when one gets there. Undone by
// setImportStepHook(nullptr).

#include "storage/projectimport.h"

#include <QSemaphore>
#include <QThread>

inline void holdImportAt(int step, QSemaphore &reached)
{
    const ImportStep held = step == 0 ? ImportStep::Unpacked : ImportStep::Staged;
    setImportStepHook([held, step, &reached](ImportStep at, int count, const std::atomic<bool> &cancel) {
        if (at != held || count != step)
            return;
        reached.release();
        while (!cancel)
            QThread::msleep(1);
    });
}

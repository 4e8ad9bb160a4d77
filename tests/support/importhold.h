#pragma once

// Holds the next imports of received projects on their own thread once they
// have unpacked (step 0) or copied `step` projects, until they are cancelled;
// `reached` is released when one gets there. Undone by setImportStepHook(nullptr).

#include "storage/projectimport.h"

#include <QSemaphore>
#include <QThread>

inline void holdImportAt(int step, QSemaphore &reached)
{
    setImportStepHook([step, &reached](int copied, const std::atomic<bool> &cancel) {
        if (copied != step)
            return;
        reached.release();
        while (!cancel)
            QThread::msleep(1);
    });
}

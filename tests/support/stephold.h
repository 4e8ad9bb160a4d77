#pragma once

// A step hook for work that runs on a thread of its own (an import, a pack):
// once the work has done `step` steps it holds its thread there until the work
// is cancelled; `reached` is released when it gets there.

#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <functional>

inline std::function<void(int, const std::atomic<bool> &)> holdAtStep(int step, QSemaphore &reached)
{
    return [step, &reached](int done, const std::atomic<bool> &cancel) {
        if (done != step)
            return;
        reached.release();
        while (!cancel)
            QThread::msleep(1);
    };
}

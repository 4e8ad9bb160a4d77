#pragma once

// A list page's deletion in tests: run to its end, or held on its own thread
// between two pieces. Undone by setListDeleteStepHook(nullptr) and
// setListDeletePieceRows(0).

#include "energy_logs_messages/listdelete.h"

#include <QSemaphore>
#include <QSignalSpy>

// Holds the next deletions on their thread once they have deleted `rows` rows
// (before their next piece) until `go` is released or they are stopped;
// `reached` is released when one gets there.
inline void holdListDeleteAt(int rows, QSemaphore &reached, QSemaphore &go)
{
    setListDeleteStepHook([rows, &reached, &go](int deleted, const std::atomic<bool> &cancel) {
        if (deleted != rows)
            return;
        reached.release();
        while (!cancel && !go.tryAcquire(1, 1)) {
        }
    });
}

// Presses the page's Delete (a question is answered as the test arranged) and
// waits until the deletion it started has ended and the page took its end in;
// false when one started and did not end.
inline bool pressDelete(QObject &page)
{
    auto *deleter = page.findChild<ListDelete *>();
    QSignalSpy finished(deleter, &ListDelete::finished);
    QMetaObject::invokeMethod(&page, "labelDelete_pressed");
    // The limit only catches a hung deletion.
    return !deleter->isBusy() || !finished.isEmpty() || finished.wait(120000);
}

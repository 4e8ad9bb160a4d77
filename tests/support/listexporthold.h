#pragma once

// A list page's export in tests: run to its end through the save dialog, or
// held on its own thread at a step. Undone by setListExportStepHook(nullptr).

#include "energy_logs_messages/listexport.h"
#include "tests/support/filedialoganswer.h"

#include <QSemaphore>
#include <QSignalSpy>

// Holds the next exports on their thread once they have read `read` rows (all
// of them: just before the save) until `go` is released or they are cancelled;
// `reached` is released when one gets there.
inline void holdListExportAt(int read, QSemaphore &reached, QSemaphore &go)
{
    setListExportStepHook([read, &reached, &go](int at, const std::atomic<bool> &cancel) {
        if (at != read)
            return;
        reached.release();
        while (!cancel && !go.tryAcquire(1, 1)) {
        }
    });
}

// Presses the page's export picture, answers the save dialog with `path` and
// waits until the export has ended and told the user; false when none ended.
inline bool exportListTo(QObject &page, const QString &path, QString *proposed = nullptr)
{
    QSignalSpy finished(page.findChild<ListExport *>(), &ListExport::finished);
    answerFileDialog(path, proposed);
    QMetaObject::invokeMethod(&page, "labelExport_pressed");
    // The limit only catches a hung export.
    return !finished.isEmpty() || finished.wait(120000);
}

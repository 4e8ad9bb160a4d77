#pragma once

// Writes to the files a workbook goes through, with the reason of a failure
// taken at the failing call: a write that comes up short on a full disk leaves
// the file's own error "Unknown error", while the system said why.

#include <QString>
#include <QtGlobal>

class QFileDevice;
class QIODevice;

// Writes all `size` bytes; false with `why` otherwise.
bool writeToDevice(QIODevice *device, const char *data, qint64 size, QString &why);
// Hands what the file buffers to the system; false with `why` otherwise.
bool flushFile(QFileDevice *file, QString &why);
// Why the last call on `device` failed, given the system's error number taken
// right after it (0 for none): "the disk is full" for a full disk or quota,
// else the system's text, else the device's own.
QString deviceFailure(const QIODevice *device, int systemError);

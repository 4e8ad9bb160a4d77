/*
 * Writes and flushes with a reason for each failure. The system's error number is cleared before
 * the call, so that one left by earlier work is not blamed, and read right after it.
 */
#include "xlsx/xlsxdevice.h"

#include <QFileDevice>

#include <cerrno>

bool writeToDevice(QIODevice *device, const char *data, qint64 size, QString &why)
{
    errno = 0;
    // A short write is a failure too: 10 bytes taken of 64 give false.
    if (device->write(data, size) == size)
        return true;
    why = deviceFailure(device, errno);
    return false;
}

bool flushFile(QFileDevice *file, QString &why)
{
    errno = 0;
    if (file->flush())
        return true;
    why = deviceFailure(file, errno);
    return false;
}

QString deviceFailure(const QIODevice *device, int systemError)
{
    const auto *file = qobject_cast<const QFileDevice *>(device);
    bool full = systemError == ENOSPC || (file && file->error() == QFileDevice::ResourceError);
#ifdef EDQUOT
    full = full || systemError == EDQUOT;
#endif
    if (full)
        return QStringLiteral("the disk is full");
    if (systemError != 0)
        return qt_error_string(systemError);
    return device->errorString();
}

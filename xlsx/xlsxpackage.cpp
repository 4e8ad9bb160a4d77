/*
 * Packs named parts into a zip archive in memory with QuaZip. The parts become entries one after
 * another, and the first failure stops the work with a message holding QuaZip's error code.
 */
#include "xlsx/xlsxpackage.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QBuffer>
#include <QDateTime>

bool zipXlsxParts(const QList<XlsxPart> &parts, QByteArray &archive, QString &error)
{
    // The buffer writes straight into this array, so after a failure it may hold part of an
    // archive and must not be used.
    archive.clear();
    QBuffer buffer(&archive);
    if (!buffer.open(QIODevice::ReadWrite)) {
        error = QStringLiteral("cannot open the memory buffer");
        return false;
    }
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate)) {
        error = QStringLiteral("cannot start the zip archive (%1)").arg(zip.getZipError());
        return false;
    }
    // Taken once, so that all entries carry the same time.
    const QDateTime now = QDateTime::currentDateTime();
    for (const XlsxPart &part : parts) {
        QuaZipNewInfo info(part.first);
        info.dateTime = now;
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, info) || file.write(part.second) != part.second.size()) {
            error = QStringLiteral("cannot add %1 to the zip archive (%2)").arg(part.first).arg(file.getZipError());
            file.close();
            zip.close();
            return false;
        }
        file.close();
        // close() returns nothing, so a failure while ending the entry shows only in the error
        // code read afterwards.
        if (file.getZipError() != 0) {
            error = QStringLiteral("cannot add %1 to the zip archive (%2)").arg(part.first).arg(file.getZipError());
            zip.close();
            return false;
        }
    }
    zip.close();
    // Closing writes the zip's central directory, without which the archive cannot be read.
    if (zip.getZipError() != 0) {
        error = QStringLiteral("cannot finish the zip archive (%1)").arg(zip.getZipError());
        return false;
    }
    return true;
}

#pragma once

// The zip container of an xlsx workbook.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// One named part of the package, e.g. ("xl/workbook.xml", its XML).
using XlsxPart = QPair<QString, QByteArray>;

// The zip archive holding the parts in the given order; false with `error` set
// when the archive could not be made.
bool zipXlsxParts(const QList<XlsxPart> &parts, QByteArray &archive, QString &error);

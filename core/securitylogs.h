#pragma once

// Ordering and filtering the shown lines of a security panel's log.

#include "core/securitylogrecord.h"

#include <QList>
#include <QString>

// Newest first. Lines of equal time end in the order that an exchange sort
// gives (each position swapped with every later, newer one): A, B (both 5)
// and C (6) become C, B, A.
QList<SecurityLogRecord> securityLogsNewestFirst(QList<SecurityLogRecord> records);

// The lines, in list order, whose time text lies from `start` to `end`, both
// included, compared as texts "yyyy-MM-dd HH:mm:ss" of local time.
QList<SecurityLogRecord> securityLogsBetween(const QList<SecurityLogRecord> &records, const QString &start,
                                             const QString &end);

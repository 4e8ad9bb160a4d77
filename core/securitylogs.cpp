/*
 * Sorts log lines by their numeric time and filters them by their time text, returning new lists
 * and leaving the caller's unchanged.
 */
#include "core/securitylogs.h"

#include "core/fixedtext.h"

#include <utility>

QList<SecurityLogRecord> securityLogsNewestFirst(QList<SecurityLogRecord> records)
{
    for (int i = 0; i < records.size(); ++i) {
        for (int j = i + 1; j < records.size(); ++j) {
            if (records.at(i).time < records.at(j).time)
                records.swapItemsAt(i, j);
        }
    }
    return records;
}

QList<SecurityLogRecord> securityLogsBetween(const QList<SecurityLogRecord> &records, const QString &start,
                                             const QString &end)
{
    QList<SecurityLogRecord> selected;
    for (const SecurityLogRecord &record : records) {
        const QString text = fieldText(record.time_text);
        // Fixed-width fields, largest unit first, make text order match date order; a start after
        // the end selects nothing.
        if (start <= text && text <= end)
            selected << record;
    }
    return selected;
}

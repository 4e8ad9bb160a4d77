#pragma once

// One 16-byte entry of a security panel's log page as it comes over the bus,
// and the shown line it makes.

#include "core/securitylogrecord.h"

#include <QString>
#include <QtGlobal>

#include <optional>

struct SecurityLogEntry
{
    static constexpr int kSize = 16;
    enum Kind { ZoneEvent = 1, ModeRequest = 2 };

    int kind = 0;     // high nibble of byte 0; any other value ends the page
    int status = 0;   // zone event: low nibble of byte 0 (0 Normal, 1 Detected, 2 Tampered)
    int subnet = 0;   // mode request: the asking device (bytes 1 and 2)
    int device = 0;
    int mode = 0;     // mode request: byte 3 (1 Vacation, 2 Away, 3 Night, 6 DisArm)
    QString zoneName; // zone event: bytes 2..11 up to the first zero; empty for ten 0xFF
    qint32 time = 0;  // bytes 12..15, seconds since 1970 UTC; 0 is not shown

    // Reads the entry at `bytes` (16 of them).
    static SecurityLogEntry read(const quint8 *bytes);

    bool isKnownKind() const { return kind == ZoneEvent || kind == ModeRequest; }
    // The shown line; nothing for an entry without a time, or with a status or
    // mode outside the known ones, or of another kind.
    std::optional<SecurityLogRecord> toRecord() const;

    // The seconds as a local time "yyyy-MM-dd HH:mm:ss", the form the page's
    // date-time edits filter by.
    static QString timeText(qint32 time);
};

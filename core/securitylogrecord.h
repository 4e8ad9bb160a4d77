#pragma once

#include <QtGlobal>

// One shown line of a security panel's log. The log page fills it; the line
// item draws only the colour and the line text.
struct SecurityLogRecord
{
    quint32 color = 0;  // 0xAARRGGBB; the line is drawn opaque
    qint32 time = 0;    // seconds since 1970-01-01 UTC, for sorting and filtering
    char time_text[256] = {};  // "yyyy-MM-dd HH:mm:ss" in local time, NUL-terminated; not drawn
    char line[256] = {};       // UTF-8, NUL-terminated; the text drawn
};

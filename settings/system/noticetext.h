#pragma once

// Texts shown in a dialog's snackbar that come from elsewhere (names in a
// received archive, a service's words): bounded, and readable whatever they hold.

#include <QString>

// The first `length` characters at most, never half a character, nor half of a
// code such as "[U+0085]" that stands for one; "…" marks the cut.
QString cutForNotice(const QString &text, int length);

// Text from outside made fit for a notice: every character that shows as
// nothing or would break the line written as its code ("[U+000A]"), then cut
// to `length` characters.
QString outsideTextForNotice(const QString &text, int length);

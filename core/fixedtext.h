#pragma once

// Texts in the fixed, NUL-terminated UTF-8 fields of the records passed between
// subsystems. A text longer than its field is cut at the last whole character
// that fits, so the field never overflows and never ends in half a character.

#include <QString>

#include <cstddef>

void copyToField(char *field, std::size_t size, const QString &text);
// The field's text up to its terminator, never read past the field.
QString fieldText(const char *field, std::size_t size);

template <std::size_t N>
void copyToField(char (&field)[N], const QString &text)
{
    copyToField(field, N, text);
}

template <std::size_t N>
QString fieldText(const char (&field)[N])
{
    return fieldText(field, N);
}

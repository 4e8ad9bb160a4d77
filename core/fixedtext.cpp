/*
 * Writes texts into fixed-size char fields and reads them back, counting in UTF-8 bytes.
 */
#include "core/fixedtext.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

void copyToField(char *field, std::size_t size, const QString &text)
{
    if (!field || size == 0)
        return;
    std::memset(field, 0, size);
    const QByteArray utf8 = text.toUtf8();
    // One byte stays zero as terminator: "abé" is 4 bytes, so a field of 4 first allows 3, then
    // backs off to 2.
    int length = std::min(utf8.size(), int(size) - 1);
    // Back off continuation bytes (10xxxxxx) so the cut falls before a character.
    while (length > 0 && length < utf8.size() && (quint8(utf8.at(length)) & 0xC0) == 0x80)
        --length;
    std::memcpy(field, utf8.constData(), std::size_t(length));
}

QString fieldText(const char *field, std::size_t size)
{
    if (!field)
        return QString();
    return QString::fromUtf8(field, int(qstrnlen(field, size)));
}

/*
 * Computes the frame checksum byte by byte through a 256-entry table built at compile time.
 * Appending and checking run the same loop over the first n bytes, so the buffer must hold n + 2
 * bytes, two more than n counts.
 */
#include "core/crc16.h"

#include <array>

namespace {

constexpr std::array<quint16, 256> makeTable()
{
    std::array<quint16, 256> table{};
    for (int i = 0; i < 256; ++i) {
        // The index byte stands in the high half because the CRC shifts left, so its top bit is
        // tested first.
        quint16 value = quint16(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 0x8000) ? quint16((value << 1) ^ 0x1021) : quint16(value << 1);
        table[i] = value;
    }
    return table;
}

constexpr std::array<quint16, 256> kTable = makeTable();

} // namespace

quint16 crc16(const quint8 *data, quint16 n)
{
    quint16 crc = 0;
    for (quint16 i = 0; i < n; ++i)
        crc = quint16((crc << 8) ^ kTable[((crc >> 8) ^ data[i]) & 0xFF]);
    return crc;
}

void crc16Append(quint8 *data, quint16 n)
{
    const quint16 crc = crc16(data, n);
    data[n] = quint8(crc >> 8);
    data[n + 1] = quint8(crc & 0xFF);
}

bool crc16Check(const quint8 *data, quint16 n)
{
    const quint16 crc = crc16(data, n);
    return data[n] == quint8(crc >> 8) && data[n + 1] == quint8(crc & 0xFF);
}

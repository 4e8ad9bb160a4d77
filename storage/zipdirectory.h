#pragma once

// The central directory of a received zip archive, read here in one bounded
// read before the zip library walks it. The library reads each entry's extra
// field one 4-byte field at a time, with a seek for each, every time it reads
// the entry: a directory bloated with such fields would hold the GUI thread
// for minutes. The archive is found as the library finds it (the last end
// record in the archive's last 64 KiB, a zip64 one first), so both read the
// same directory; the extraction checks that they do.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

struct ZipEntry
{
    // As stored, undecoded. For a name longer than kMaxEntryNameBytes only its
    // first component is kept, with the slash behind it when it is a folder
    // (empty for a file at the top), and nameCut is set.
    QByteArray name;
    bool nameCut = false;
    quint16 madeBy = 0;
    quint16 flags = 0;          // bit 11: the name is UTF-8
    quint32 crc = 0;
    quint64 compressedSize = 0;
    quint64 size = 0;           // uncompressed
    quint32 externalAttributes = 0;
    // Where its record stands, counted as the zip library counts it (what
    // unzGetOffset64 gives while the entry is the current one).
    quint64 offset = 0;
    // Where its local record stands, counted the same way.
    quint64 localOffset = 0;
};

// The entries of the archive's directory, in its order; none for an archive
// without entries (its end record at the start of the file, which the zip
// library cannot open). False, with the reason in the debug log, when the
// archive or its directory cannot be read, when it holds more than
// kMaxArchiveEntries entries, when its directory is out of proportion to its
// entries (larger than each entry's record with a name of kMaxEntryNameBytes
// and the extra field and comment a zip writer puts there, an extra field of
// more fields or bytes, or a comment longer, than that, or records that do not
// fill the directory exactly), or when two entries' local records and data
// overlap, or reach into the directory. A longer name alone does not refuse
// the archive: it is cut (see ZipEntry::name), its folder to be left out.
bool readZipDirectory(const QString &archive, QList<ZipEntry> &entries);

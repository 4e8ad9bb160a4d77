/*
 * Turns the cells of one worksheet into XML while keeping only a few rows in memory. write()
 * collects cells by row and, past the limit, compresses the lowest rows into a temporary file;
 * close() sends out the rest and ends the stream. addTo() builds the zip entry from the temporary
 * file and, for a sheet still open, a tail compressed on the spot, so writing can go on after a
 * save. The first error is kept, and later writes, closes and saves of the sheet fail.
 */
#include "xlsx/xlsxworksheet.h"

#include "xlsx/xlsxdeflater.h"
#include "xlsx/xlsxdevice.h"
#include "xlsx/xlsxtext.h"
#include "xlsx/xlsxzipwriter.h"

#include <QBuffer>
#include <QLocale>
#include <QMap>
#include <QTemporaryFile>
#include <QVector>

#include <zlib.h>

#include <cmath>

namespace {

const char kHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                     "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheetData>";

constexpr qint64 kCopyChunk = 256 * 1024;

struct Cell {
    enum Kind { Text, Number, Boolean };
    Kind kind = Text;
    // The text of a string cell, or the number or 0/1 as written in <v>.
    QString value;
};

using Row = QMap<int, Cell>;

// Signed and unsigned types are told apart so that each is read through a 64-bit type holding its
// whole range. A type in neither list falls through to the other branches of cellOf().
bool isIntegerType(int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar:
        return true;
    default:
        return false;
    }
}

bool isUnsignedType(int type)
{
    switch (type) {
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

Cell cellOf(const QVariant &value)
{
    Cell cell;
    const int type = value.userType();
    if (isIntegerType(type)) {
        cell.kind = Cell::Number;
        cell.value = QString::number(value.toLongLong());
    } else if (isUnsignedType(type)) {
        cell.kind = Cell::Number;
        // Read as signed, a value above the signed 64-bit maximum would come out wrong.
        cell.value = QString::number(value.toULongLong());
    } else if (type == QMetaType::Double || type == QMetaType::Float) {
        const double number = value.toDouble();
        if (std::isfinite(number)) {
            cell.kind = Cell::Number;
            // The fewest digits that read back as the same double, with a point in any locale: 0.1
            // is written as 0.1, not with 17 digits.
            cell.value = QString::number(number, 'g', QLocale::FloatingPointShortest);
        } else {
            // A number cell cannot hold infinity or NaN.
            cell.value = value.toString();
        }
    } else if (type == QMetaType::Bool) {
        cell.kind = Cell::Boolean;
        cell.value = value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    } else {
        cell.value = value.toString();
    }
    return cell;
}

// Texts are inline strings: a table of shared strings would grow with every
// distinct text of the sheet.
QByteArray rowXml(int row, const Row &cells)
{
    QByteArray xml = "<row r=\"" + QByteArray::number(row) + "\">";
    // The map runs through the columns in ascending order, the order the format asks for, whatever
    // order the cells were set in.
    for (auto cell = cells.constBegin(); cell != cells.constEnd(); ++cell) {
        xml += "<c r=\"";
        xml += cellReference(row, cell.key()).toLatin1();
        switch (cell->kind) {
        case Cell::Text:
            // Without the preserve attribute a reader may drop spaces at the ends of the text.
            xml += "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">";
            xml += xmlEscaped(cell->value).toUtf8();
            xml += "</t></is></c>";
            break;
        case Cell::Number:
            // A cell without a type attribute is a number.
            xml += "\"><v>";
            xml += cell->value.toLatin1();
            xml += "</v></c>";
            break;
        case Cell::Boolean:
            xml += "\" t=\"b\"><v>";
            xml += cell->value.toLatin1();
            xml += "</v></c>";
            break;
        }
    }
    xml += "</row>";
    return xml;
}

// The format puts merges after the cell data, which is why they can be collected until the sheet
// is closed. With no merges the element is left out, as it may not be empty.
QByteArray footXml(const QVector<QXlsx::CellRange> &merges)
{
    QByteArray xml = "</sheetData>";
    if (!merges.isEmpty()) {
        xml += "<mergeCells count=\"" + QByteArray::number(merges.size()) + "\">";
        for (const QXlsx::CellRange &range : merges)
            xml += "<mergeCell ref=\"" + range.toString().toLatin1() + "\"/>";
        xml += "</mergeCells>";
    }
    xml += "</worksheet>";
    return xml;
}

} // namespace

struct XlsxWorksheet::Data {
    QString name;
    // Rows that can still change, all above writtenThrough. The map is sorted, so its first entry
    // is the next to go out.
    QMap<int, Row> held;
    QVector<QXlsx::CellRange> merges;
    // Rows up to this one are in the temporary file, out of reach.
    int writtenThrough = 0;
    // The stream in the temporary file is whole, merges and end included.
    bool closed = false;
    // Made when the first row goes out and null until then; QTemporaryFile removes the file when
    // the sheet is destroyed.
    std::unique_ptr<QTemporaryFile> spool;
    std::unique_ptr<XlsxDeflater> stream{new XlsxDeflater};
    QString error;

    bool fail(const QString &why)
    {
        if (error.isEmpty())
            error = spool ? QStringLiteral("temporary file %1: %2").arg(spool->fileName(), why) : why;
        return false;
    }

    // Compresses the lowest held row; at least one must be held. The first call also opens the
    // temporary file and starts the stream with the head of the XML, so a started stream means
    // that the head is already in it.
    bool writeOutFirst()
    {
        if (!stream->isStarted()) {
            spool.reset(new QTemporaryFile);
            if (!spool->open())
                return fail(spool->errorString());
            if (!stream->start(spool.get()) || !stream->write(kHead))
                return fail(stream->errorString());
        }
        const auto first = held.begin();
        if (!stream->write(rowXml(first.key(), first.value())))
            return fail(stream->errorString());
        // Noted before the erase, which makes the iterator invalid.
        writtenThrough = first.key();
        held.erase(first);
        return true;
    }

    // Puts the whole stream so far on the temporary file.
    bool flushSpool()
    {
        // A closed stream is finished and would report a flush as an error; only the file's own
        // buffer is left to empty.
        if (!closed && !stream->flush())
            return fail(stream->errorString());
        QString why;
        return flushFile(spool.get(), why) || fail(why);
    }

    bool copySpool(XlsxZipWriter &zip)
    {
        if (!spool)
            return true;
        if (!spool->seek(0))
            return fail(spool->errorString());
        // Copies exactly the number of bytes announced for the entry. An empty read before that
        // means that the file failed or is too short.
        for (quint64 left = stream->compressedSize(); left > 0;) {
            const QByteArray chunk = spool->read(qMin<qint64>(kCopyChunk, qint64(left)));
            if (chunk.isEmpty())
                return fail(spool->errorString());
            // Not recorded as this sheet's error: the archive failed, or the save was stopped, and
            // the sheet can still be saved again.
            if (!zip.writeData(chunk))
                return false;
            left -= quint64(chunk.size());
        }
        // Rows still to come are appended.
        return spool->seek(spool->size()) || fail(spool->errorString());
    }
};

XlsxWorksheet::XlsxWorksheet(const QString &name)
    : d(new Data)
{
    d->name = name;
}

XlsxWorksheet::~XlsxWorksheet() = default;

QString XlsxWorksheet::name() const
{
    return d->name;
}

bool XlsxWorksheet::write(int row, int column, const QVariant &value)
{
    if (!d->error.isEmpty())
        return false;
    // Rows go out in order: one already out cannot change any more.
    if (d->closed || row <= d->writtenThrough)
        return false;
    if (!value.isValid()) {
        // A row that loses its last cell is dropped, so it neither counts towards the limit nor
        // goes out as an empty row.
        const auto found = d->held.find(row);
        if (found != d->held.end()) {
            found->remove(column);
            if (found->isEmpty())
                d->held.erase(found);
        }
        return true;
    }
    d->held[row][column] = cellOf(value);
    // The lowest row goes out, which may be the one just written: with the limit reached by rows
    // 10 and up, a cell in row 5 is sent out at once, and a second cell for row 5 is then refused.
    while (d->held.size() > kHeldRows) {
        if (!d->writeOutFirst())
            return false;
    }
    return true;
}

bool XlsxWorksheet::merge(const QXlsx::CellRange &range)
{
    // The merges of a closed sheet are written out already.
    if (d->closed)
        return false;
    // One shared cell is enough to refuse: after A1:B2, B2:C3 fails.
    for (const QXlsx::CellRange &merged : qAsConst(d->merges)) {
        if (merged.intersects(range))
            return false;
    }
    d->merges.append(range);
    return true;
}

bool XlsxWorksheet::close()
{
    if (!d->error.isEmpty())
        return false;
    // A sheet that never grew past a few rows keeps them in memory.
    if (d->closed || !d->stream->isStarted())
        return true;
    while (!d->held.isEmpty()) {
        if (!d->writeOutFirst())
            return false;
    }
    if (!d->stream->write(footXml(d->merges)) || !d->stream->finish())
        return d->fail(d->stream->errorString());
    // Set before flushSpool(), which must not flush the finished stream.
    d->closed = true;
    return d->flushSpool();
}

bool XlsxWorksheet::addTo(XlsxZipWriter &zip, const QString &entryName)
{
    if (!d->error.isEmpty())
        return false;
    const XlsxDeflater &stream = *d->stream;
    // What the temporary file does not hold yet goes into a stream of its own,
    // appended to the one there.
    QByteArray tail;
    XlsxDeflater end;
    if (!d->closed) {
        // The flush leaves the stream at a byte boundary without a last block, so that the tail
        // can follow and end it.
        if (stream.isStarted() && !d->flushSpool())
            return false;
        QBuffer buffer(&tail);
        buffer.open(QIODevice::WriteOnly);
        // The head belongs in the tail only when nothing has gone to the temporary file; the tail
        // is then the whole sheet.
        bool ok = end.start(&buffer) && (stream.isStarted() || end.write(kHead));
        for (auto row = d->held.constBegin(); ok && row != d->held.constEnd(); ++row)
            ok = end.write(rowXml(row.key(), row.value()));
        if (!ok || !end.write(footXml(d->merges)) || !end.finish())
            return d->fail(end.errorString());
    }
    // Joins the two checksums as if both pieces had been read in one go, without reading the file
    // again. A stream that was not started counts as checksum 0 and size 0, so the other one's
    // checksum comes out unchanged.
    const quint32 crc = quint32(crc32_combine64(stream.crc(), end.crc(), z_off64_t(end.size())));
    // The entry takes its checksum and sizes before its data, so both streams must be complete
    // here; the file's bytes then go before the tail.
    return zip.beginEntry(entryName, crc, stream.size() + end.size(), stream.compressedSize() + end.compressedSize())
           && d->copySpool(zip) && zip.writeData(tail);
}

// No more than kHeldRows after a write that succeeded.
int XlsxWorksheet::heldRows() const
{
    return d->held.size();
}

QString XlsxWorksheet::errorString() const
{
    return d->error;
}

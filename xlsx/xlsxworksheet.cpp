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
#include <QXmlStreamReader>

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
        cell.value = QString::number(value.toULongLong());
    } else if (type == QMetaType::Double || type == QMetaType::Float) {
        const double number = value.toDouble();
        if (std::isfinite(number)) {
            cell.kind = Cell::Number;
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
    for (auto cell = cells.constBegin(); cell != cells.constEnd(); ++cell) {
        xml += "<c r=\"";
        xml += cellReference(row, cell.key()).toLatin1();
        switch (cell->kind) {
        case Cell::Text:
            xml += "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">";
            xml += xmlEscaped(cell->value).toUtf8();
            xml += "</t></is></c>";
            break;
        case Cell::Number:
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

// "AB12" as row 12, column 28; false for anything else.
bool parseReference(QStringView reference, int &row, int &column)
{
    int i = 0;
    column = 0;
    while (i < reference.size() && reference.at(i) >= QLatin1Char('A') && reference.at(i) <= QLatin1Char('Z')
           && column <= kXlsxMaxColumns)
        column = column * 26 + (reference.at(i++).unicode() - 'A' + 1);
    bool ok = false;
    row = reference.mid(i).toString().toInt(&ok);
    return i > 0 && ok && isCellInSheet(row, column);
}

// The raw deflate stream inflated; it may end without its last block.
bool inflated(const QByteArray &deflated, QByteArray &xml)
{
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(deflated.constData()));
    stream.avail_in = uInt(deflated.size());
    QByteArray chunk(int(kCopyChunk), Qt::Uninitialized);
    int result = Z_OK;
    do {
        stream.next_out = reinterpret_cast<Bytef *>(chunk.data());
        stream.avail_out = uInt(chunk.size());
        result = inflate(&stream, Z_NO_FLUSH);
        xml.append(chunk.constData(), chunk.size() - int(stream.avail_out));
    } while (result == Z_OK && (stream.avail_in > 0 || stream.avail_out == 0));
    inflateEnd(&stream);
    return (result == Z_OK || result == Z_BUF_ERROR || result == Z_STREAM_END) && stream.avail_in == 0;
}

// The cells of the rows in the sheet XML that this class wrote.
void readRows(const QByteArray &xml, QMap<int, Row> &rows)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("c"))
            continue;
        int row = 0;
        int column = 0;
        if (!parseReference(reader.attributes().value(QLatin1String("r")), row, column))
            continue;
        const QStringRef type = reader.attributes().value(QLatin1String("t"));
        Cell cell;
        cell.kind = type == QLatin1String("inlineStr") ? Cell::Text
                    : type == QLatin1String("b")       ? Cell::Boolean
                                                       : Cell::Number;
        // The value is the text of the first <t> or <v> inside the cell.
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isEndElement() && reader.name() == QLatin1String("c"))
                break;
            if (reader.isStartElement() && (reader.name() == QLatin1String("t") || reader.name() == QLatin1String("v"))) {
                cell.value = reader.readElementText();
                break;
            }
        }
        rows[row][column] = cell;
    }
}

} // namespace

struct XlsxWorksheet::Data {
    QString name;
    QMap<int, Row> held;
    QVector<QXlsx::CellRange> merges;
    // Rows up to this one are in the temporary file.
    int writtenThrough = 0;
    // A row written out was written again: everything stays in memory.
    bool holdAll = false;
    // The stream in the temporary file is whole, merges and end included.
    bool closed = false;
    std::unique_ptr<QTemporaryFile> spool;
    std::unique_ptr<XlsxDeflater> stream{new XlsxDeflater};
    QString error;

    bool fail(const QString &why)
    {
        if (error.isEmpty())
            error = spool ? QStringLiteral("temporary file %1: %2").arg(spool->fileName(), why) : why;
        return false;
    }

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
        writtenThrough = first.key();
        held.erase(first);
        return true;
    }

    // Puts the whole stream so far on the temporary file.
    bool flushSpool()
    {
        if (!closed && !stream->flush())
            return fail(stream->errorString());
        QString why;
        return flushFile(spool.get(), why) || fail(why);
    }

    // The rows written out come back into memory, to stay there.
    bool takeBack()
    {
        if (!stream->isStarted()) {
            closed = false;
            return true;
        }
        if (!flushSpool() || !spool->seek(0))
            return fail(spool->errorString());
        const QByteArray deflated = spool->read(qint64(stream->compressedSize()));
        QByteArray xml;
        if (quint64(deflated.size()) != stream->compressedSize() || !inflated(deflated, xml))
            return fail(QStringLiteral("the rows written out cannot be read back"));
        readRows(xml, held);
        stream.reset(new XlsxDeflater);
        spool.reset();
        writtenThrough = 0;
        closed = false;
        holdAll = true;
        return true;
    }

    bool copySpool(XlsxZipWriter &zip)
    {
        if (!spool)
            return true;
        if (!spool->seek(0))
            return fail(spool->errorString());
        for (quint64 left = stream->compressedSize(); left > 0;) {
            const QByteArray chunk = spool->read(qMin<qint64>(kCopyChunk, qint64(left)));
            if (chunk.isEmpty())
                return fail(spool->errorString());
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
    if ((d->closed || row <= d->writtenThrough) && !d->takeBack())
        return false;
    if (!value.isValid()) {
        const auto found = d->held.find(row);
        if (found != d->held.end()) {
            found->remove(column);
            if (found->isEmpty())
                d->held.erase(found);
        }
        return true;
    }
    d->held[row][column] = cellOf(value);
    while (!d->holdAll && d->held.size() > kHeldRows) {
        if (!d->writeOutFirst())
            return false;
    }
    return true;
}

bool XlsxWorksheet::merge(const QXlsx::CellRange &range)
{
    for (const QXlsx::CellRange &merged : qAsConst(d->merges)) {
        if (merged.intersects(range))
            return false;
    }
    if (d->closed && !d->takeBack())
        return false;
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
        if (stream.isStarted() && !d->flushSpool())
            return false;
        QBuffer buffer(&tail);
        buffer.open(QIODevice::WriteOnly);
        bool ok = end.start(&buffer) && (stream.isStarted() || end.write(kHead));
        for (auto row = d->held.constBegin(); ok && row != d->held.constEnd(); ++row)
            ok = end.write(rowXml(row.key(), row.value()));
        if (!ok || !end.write(footXml(d->merges)) || !end.finish())
            return d->fail(end.errorString());
    }
    const quint32 crc = quint32(crc32_combine(stream.crc(), end.crc(), z_off_t(end.size())));
    return zip.beginEntry(entryName, crc, stream.size() + end.size(), stream.compressedSize() + end.compressedSize())
           && d->copySpool(zip) && zip.writeData(tail);
}

int XlsxWorksheet::heldRows() const
{
    return d->held.size();
}

QString XlsxWorksheet::errorString() const
{
    return d->error;
}

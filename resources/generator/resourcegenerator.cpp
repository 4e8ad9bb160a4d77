/*
 * Turns the manifest into files on disk and a collection that lists them for rcc. run() loads the
 * manifest, gets the bytes of each entry by its style (an icon copied, a tone synthesised or a
 * picture painted and encoded) and hands them to write(). The collection is written last, after
 * every entry has succeeded. The first failure sets m_error and ends the run; files written before
 * it stay in the output folder.
 */
#include "resources/generator/resourcegenerator.h"

#include "resources/generator/picturepainter.h"
#include "resources/generator/resourcemanifest.h"
#include "resources/generator/tonewriter.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace {

// rcc stores each file's modification time; a fixed one keeps its output the same
// from build to build, so compiled resources are found in the compiler cache.
const QDateTime kFileTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);

// Returns an empty array when the image cannot be written, which run() takes as failure. The
// format is passed explicitly because a memory buffer has no file name to take it from.
QByteArray encode(const QImage &image, const QByteArray &format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (format == "jpg")
        writer.setQuality(90);
    if (!writer.write(image))
        return QByteArray();
    return bytes;
}

} // namespace

ResourceGenerator::ResourceGenerator(const QString &manifestFile, const QString &glyphFolder,
                                     const QString &outputFolder)
    : m_manifestFile(manifestFile)
    , m_glyphFolder(glyphFolder)
    , m_outputFolder(outputFolder)
{
}

bool ResourceGenerator::run()
{
    // Cleared here so that a second run() does not report the error or the count of the first.
    m_error.clear();
    m_files = 0;
    ResourceManifest manifest;
    if (!manifest.load(m_manifestFile)) {
        m_error = manifest.errorString();
        return false;
    }

    PicturePainter painter(m_glyphFolder);
    QStringList listed;
    for (const ResourceEntry &e : manifest.entries()) {
        // Lower case, so that "logo.PNG" is encoded like "logo.png".
        const QString suffix = QFileInfo(e.path).suffix().toLower();
        QByteArray data;
        if (e.style == QLatin1String("system-font")) {
            continue; // the theme finds Roboto among the system's fonts
        } else if (e.style == QLatin1String("svg")) {
            // The icon is copied byte for byte, without being painted. An empty glyph is refused
            // before the open, as it would otherwise look for a file named just ".svg".
            QFile icon(m_glyphFolder + QLatin1Char('/') + e.glyph + QStringLiteral(".svg"));
            if (e.glyph.isEmpty() || !icon.open(QIODevice::ReadOnly)) {
                m_error = QStringLiteral("manifest line %1: no material icon \"%2\" in %3")
                              .arg(e.line).arg(e.glyph, m_glyphFolder);
                return false;
            }
            data = icon.readAll();
        } else if (e.style == QLatin1String("alarm-tone")) {
            data = ToneWriter::alarm();
        } else if (e.style == QLatin1String("chime-tone")) {
            data = ToneWriter::chime();
        } else {
            QString why;
            const QImage image = painter.paint(e, &why);
            if (image.isNull()) {
                m_error = QStringLiteral("manifest %1").arg(why);
                return false;
            }
            // Another suffix, say ".gif", leaves data empty and so ends in the same error below as
            // a failed encoding.
            if (suffix == QLatin1String("png") || suffix == QLatin1String("jpg") || suffix == QLatin1String("ico")) {
                // JPEG has no transparency: flatten onto the application's background.
                QImage flat = image;
                if (suffix == QLatin1String("jpg")) {
                    flat = QImage(image.size(), QImage::Format_RGB32);
                    flat.fill(QColor(38, 52, 64));
                    // The temporary painter is gone at the end of this statement, so flat is no
                    // longer being painted on when encode() reads it.
                    QPainter(&flat).drawImage(0, 0, image);
                }
                data = encode(flat, suffix.toLatin1());
            }
            if (data.isEmpty()) {
                m_error = QStringLiteral("manifest line %1: cannot write \"%2\" as a picture")
                              .arg(e.line).arg(e.path);
                return false;
            }
        }
        if (!write(e.relativePath(), data))
            return false;
        // Added only after write() succeeded, so a skipped system font never appears in the
        // collection.
        listed.append(e.relativePath());
    }

    QByteArray qrc;
    QXmlStreamWriter xml(&qrc);
    xml.setAutoFormatting(true);
    xml.writeStartElement(QStringLiteral("RCC"));
    xml.writeStartElement(QStringLiteral("qresource"));
    // With the prefix "/", the entry "myImages/a.png" is found again as ":/myImages/a.png", the
    // path the manifest gave.
    xml.writeAttribute(QStringLiteral("prefix"), QStringLiteral("/"));
    for (const QString &path : listed)
        xml.writeTextElement(QStringLiteral("file"), path);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves an earlier collection as it was.
    QSaveFile collection(QDir(m_outputFolder).filePath(collectionName()));
    if (!collection.open(QIODevice::WriteOnly) || collection.write(qrc) != qrc.size() || !collection.commit()) {
        m_error = QStringLiteral("cannot write %1: %2").arg(collection.fileName(), collection.errorString());
        return false;
    }
    return true;
}

// Stores one entry's bytes, creating the folders on the way. If a folder cannot be made, the open
// fails and reports it. The collection does not pass through here, so fileCount() leaves it out.
bool ResourceGenerator::write(const QString &relativePath, const QByteArray &data)
{
    const QString target = QDir(m_outputFolder).filePath(relativePath);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size()) {
        m_error = QStringLiteral("cannot write %1: %2").arg(target, file.errorString());
        return false;
    }
    file.setFileTime(kFileTime, QFileDevice::FileModificationTime);
    file.close();
    ++m_files;
    return true;
}

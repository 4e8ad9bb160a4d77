/*
 * Checks the pictures, icons and sounds compiled into this test program, reading them through
 * their ":/" paths as an application would. Several data functions load the manifest from the
 * source tree and make one row per matching entry, and the test then opens the resource behind
 * that row. Pictures are judged by their pixels, sounds by a small WAV parser that reports the
 * first fault it meets. The test for words in scene pictures calls the painter directly instead of
 * reading finished files. Environment variables give the source folder and the glyph file.
 */
#include "resources/generator/picturepainter.h"
#include "resources/generator/resourcemanifest.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QIcon>
#include <QImage>
#include <QSvgRenderer>
#include <QtEndian>
#include <QtTest>

#include <cmath>

namespace {

QString manifestFile()
{
    // Read from the source tree and not from the resources, so an entry that was never embedded
    // still gets its row and fails there.
    return qEnvironmentVariable("VOQ_SOURCE_DIR") + QStringLiteral("/resources/manifest.tsv");
}

// A picture whose pixels are all the same shows nothing.
bool isBlank(const QImage &image)
{
    // One known 32-bit format lets the scan lines be read as QRgb, whatever format the picture was
    // stored in. Callers rule out a null image first, since it has no pixel (0, 0) to compare
    // with.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb first = argb.pixel(0, 0);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (line[x] != first)
                return false;
        }
    }
    return true;
}

// What a WAV reader needs from the file, read straight from its bytes.
struct Wave
{
    // Empty only when the file was read to its end without a fault. After an error the other
    // fields may be partly filled, so test this one first.
    QString error;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    // Samples of all channels, interleaved as in the file.
    QVector<qint16> samples;

    // Samples are shared among the channels: 16000 samples in 2 channels at 8000 per second last 1
    // second. Without a format the result is 0 and not a division by zero.
    double seconds() const { return channels && rate ? double(samples.size()) / channels / rate : 0; }
    double peak() const
    {
        // Widened to int before qAbs, because -32768 has no positive counterpart in 16 bits. It
        // gives 32768 here, thus a peak of exactly 1.0.
        int top = 0;
        for (qint16 s : samples)
            top = qMax(top, qAbs(int(s)));
        return top / 32768.0;
    }
    double rms() const
    {
        // Summed as double: two full-scale squares of 32768 * 32768 already exceed the range of an
        // int.
        double sum = 0;
        for (qint16 s : samples)
            sum += double(s) * s;
        return samples.isEmpty() ? 0 : std::sqrt(sum / samples.size()) / 32768.0;
    }
    // Sign changes per second: higher for a higher-pitched sound.
    double crossingsPerSecond() const
    {
        int crossings = 0;
        // Zero counts as positive, so silence has no crossings. A tone crosses twice per period:
        // 440 Hz in one channel gives about 880 per second.
        for (int i = 1; i < samples.size(); ++i)
            crossings += (samples.at(i - 1) < 0) != (samples.at(i) < 0);
        return seconds() > 0 ? crossings / seconds() : 0;
    }

    // Checks the outer header, then walks the chunks in file order and returns at the first fault
    // with the error set. Chunks other than "fmt " and "data" are skipped by their size.
    static Wave read(const QByteArray &bytes)
    {
        Wave w;
        // Neither helper checks bounds, so each use must come after a test that the bytes are
        // there. Reading through qFromLittleEndian works at any alignment and on any host byte
        // order.
        const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
        const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
        if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
            w.error = QStringLiteral("not a RIFF/WAVE file");
            return w;
        }
        // The RIFF size leaves out its own 8 bytes of id and length: a file of 1044 bytes must say
        // 1036. A file cut short still carries the old number and is caught here.
        if (u32(4) != quint32(bytes.size() - 8)) {
            w.error = QStringLiteral("RIFF size %1 for a file of %2 bytes").arg(u32(4)).arg(bytes.size());
            return w;
        }
        bool haveFormat = false;
        // The first chunk follows the 12 bytes of "RIFF", size and "WAVE".
        int at = 12;
        while (at + 8 <= bytes.size()) {
            const QByteArray id = bytes.mid(at, 4);
            const quint32 size = u32(at + 4);
            const int body = at + 8;
            // Added in 64 bits, because a damaged size could wrap round in 32: 44 + 4294967295
            // would become 43 and pass. Past this test the size is known to fit an int, which the
            // casts below rely on.
            if (body + qint64(size) > bytes.size()) {
                w.error = QStringLiteral("chunk %1 runs past the end").arg(QString::fromLatin1(id));
                return w;
            }
            if (id == "fmt ") {
                // The size is tested first, so the fields up to body + 15 lie inside the chunk.
                // Format tag 1 stands for PCM.
                if (size < 16 || u16(body) != 1) {
                    w.error = QStringLiteral("format is not plain PCM");
                    return w;
                }
                w.channels = u16(body + 2);
                w.rate = int(u32(body + 4));
                w.bits = u16(body + 14);
                const quint32 blockAlign = u16(body + 12);
                // The derived fields must agree with the basic ones: 2 channels of 16 bits make
                // blocks of 4 bytes, and at 44100 per second 176400 bytes per second.
                if (blockAlign != quint32(w.channels * w.bits / 8) || u32(body + 8) != w.rate * blockAlign) {
                    w.error = QStringLiteral("byte rate or block size does not match the format");
                    return w;
                }
                haveFormat = true;
            } else if (id == "data") {
                // The bit depth must be known before the samples are decoded, and they are read as
                // 16-bit values only.
                if (!haveFormat || w.bits != 16) {
                    w.error = QStringLiteral("data before a 16-bit format chunk");
                    return w;
                }
                // Written as i + 1 < size because size is unsigned: size - 1 would wrap for an
                // empty chunk. An odd last byte is left out.
                for (quint32 i = 0; i + 1 < size; i += 2)
                    w.samples.append(qint16(u16(body + int(i))));
            }
            // Chunks start at even offsets, and the padding byte is not counted in the size: a
            // chunk of 5 bytes moves on by 8 + 5 + 1.
            at = body + int(size) + int(size & 1);
        }
        // Also catches a file with sound headers but no data chunk, which gets through the loop
        // without an error.
        if (w.samples.isEmpty())
            w.error = QStringLiteral("no samples");
        return w;
    }
};

// A file that cannot be opened is reported through the same field as a malformed one, so callers
// have one thing to check.
Wave readWave(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Wave w;
        w.error = file.errorString();
        return w;
    }
    return Wave::read(file.readAll());
}

} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void everyManifestEntryLoads_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("style");
        ResourceManifest manifest;
        QVERIFY2(manifest.load(manifestFile()), qPrintable(manifest.errorString()));
        // A manifest that loads but is nearly empty would otherwise give few rows and an easy
        // pass.
        QVERIFY(manifest.entries().size() > 300);
        for (const ResourceEntry &e : manifest.entries())
            QTest::newRow(qPrintable(e.path)) << e.path << e.style;
    }

    // Whatever the application asks for is really there and opens as what it is.
    void everyManifestEntryLoads()
    {
        QFETCH(QString, path);
        QFETCH(QString, style);
        // The check is reversed for this style: a file at the path is the failure, and the return
        // keeps the row away from the existence check below.
        if (style == QLatin1String("system-font")) {
            // The theme registers these paths, but the family comes from the system.
            QVERIFY2(!QFile::exists(path), "a font path the theme treats as empty holds a file");
            return;
        }
        QVERIFY2(QFile::exists(path), "missing from the resources");
        if (path.endsWith(QLatin1String(".svg"))) {
            // A valid SVG may still draw nothing, so it is also rendered through QIcon and its
            // pixels examined.
            QVERIFY(QSvgRenderer(path).isValid());
            const QPixmap icon = QIcon(path).pixmap(24, 24);
            QVERIFY(!icon.isNull());
            QVERIFY(!isBlank(icon.toImage()));
        } else if (path.endsWith(QLatin1String(".wav"))) {
            const Wave wave = readWave(path);
            QVERIFY2(wave.error.isEmpty(), qPrintable(wave.error));
        } else {
            const QImage image(path);
            QVERIFY2(!image.isNull(), "does not open as a picture");
            QVERIFY2(!isBlank(image), "the picture is empty");
        }
    }

    void scenePicturesCarryNoWords_data()
    {
        // The row carries an index and not a path, because the painter needs the whole entry. It
        // stays valid since the test loads the same manifest file again.
        QTest::addColumn<int>("index");
        ResourceManifest manifest;
        QVERIFY2(manifest.load(manifestFile()), qPrintable(manifest.errorString()));
        for (int i = 0; i < manifest.entries().size(); ++i) {
            const ResourceEntry &e = manifest.entries().at(i);
            if (e.style.startsWith(QLatin1String("scene-")))
                QTest::newRow(qPrintable(e.path)) << i;
        }
    }

    // Any room or mood may get any picture, and its tile writes its own name over it: a word
    // painted into the picture ("Living Room" over a room named Hall) would contradict it.
    void scenePicturesCarryNoWords()
    {
        QFETCH(int, index);
        ResourceManifest manifest;
        QVERIFY(manifest.load(manifestFile()));
        // A copy, so that its caption can be changed while the size, style and other columns stay
        // the same for both paintings.
        ResourceEntry entry = manifest.entries().at(index);
        PicturePainter painter(qEnvironmentVariable("VOQ_ICON_GLYPHS"));
        QString error;
        entry.caption.clear();
        const QImage plain = painter.paint(entry, &error);
        QVERIFY2(!plain.isNull(), qPrintable(error));
        entry.caption = QStringLiteral("Living Room");
        // Compares whole images, so the painter must also be repeatable: any random detail that
        // changed between two calls would fail here just like a painted word.
        QVERIFY(painter.paint(entry, &error) == plain);
    }

    void captionBandIsDark_data()
    {
        QTest::addColumn<QString>("path");
        ResourceManifest manifest;
        QVERIFY2(manifest.load(manifestFile()), qPrintable(manifest.errorString()));
        for (const ResourceEntry &e : manifest.entries()) {
            if (e.style == QLatin1String("scene-room") || e.style == QLatin1String("plan"))
                QTest::newRow(qPrintable(e.path)) << e.path;
        }
    }

    // Room and 3D View tiles (300 x 160) write their name in white from (10, 10) over the
    // picture: under the whole first line, any pixel bright enough to fall below a 4.5:1
    // contrast with white (a lamp, a wall line) eats the letters.
    void captionBandIsDark()
    {
        QFETCH(QString, path);
        // Scaled to the tile's size, so the coordinates below are tile coordinates. A picture that
        // does not load stays null through both calls and is caught by the next check.
        const QImage tile = QImage(path).scaled(300, 160, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_RGB32);
        QVERIFY(!tile.isNull());
        // Turns an sRGB channel into linear light, which the contrast formula needs. The scale is
        // far from even: 128 of 255 gives about 0.22, not 0.5.
        const auto linear = [](int channel) {
            const double c = channel / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        double brightest = 0;
        QPoint at;
        // Rows 10 to 37 hold the first line of text. Columns run to the right edge because a name
        // may be of any length.
        for (int y = 10; y < 38; ++y) {
            for (int x = 10; x < tile.width(); ++x) {
                const QRgb rgb = tile.pixel(x, y);
                const double luminance =
                    0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
                // One pixel decides, not an average, since a small bright spot is enough to hide a
                // letter. Its position is kept for the failure message.
                if (luminance > brightest) {
                    brightest = luminance;
                    at = QPoint(x, y);
                }
            }
        }
        // White has luminance 1, hence 1.05 on top. A ratio of 4.5 allows a brightest pixel of
        // about 0.183: a grey of 118 passes with 4.54, a grey of 119 fails with 4.48.
        const double contrast = 1.05 / (brightest + 0.05);
        QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("contrast %1 at %2,%3")
                                                 .arg(QString::number(contrast, 'f', 2), QString::number(at.x()),
                                                      QString::number(at.y()))));
    }

    void namesBuiltAtRunTime_data()
    {
        // A pattern holds either %1 or %2, and both ends of the number range are included.
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("room pictures") << ":/myImages/jpg/room/room_%1.jpg" << 1 << 52;
        QTest::newRow("mood pictures") << ":/myImages/jpg/moods/moods_%1.jpg" << 1 << 23;
        QTest::newRow("3D views") << ":/myImages/png/3d_view/3d_view_%2.png" << 1 << 8;
        QTest::newRow("message pictures") << ":/myImages/png/message/message_%2.png" << 1 << 11;
        QTest::newRow("lights on") << ":/myImages/png/light/light_%2_on.png" << 1 << 52;
        QTest::newRow("lights off") << ":/myImages/png/light/light_%2_off.png" << 1 << 52;
        QTest::newRow("secure sensors") << ":/myImages/png/sensor/green/sensor_%2.png" << 1 << 9;
        QTest::newRow("alarmed sensors") << ":/myImages/png/sensor/red/sensor_%2.png" << 1 << 9;
        QTest::newRow("VOQ points") << ":/myImages/png/voq/voq_%2.png" << 1 << 5;
    }

    // The pickers offer these numbered names and the tiles load them: none may be missing.
    void namesBuiltAtRunTime()
    {
        QFETCH(QString, pattern);
        QFETCH(int, first);
        QFETCH(int, last);
        // The markers are filled with replace(), because QString::arg() fills the lowest marker
        // present, whatever its number: a pattern with only %2 would get a plain 7. Here 7 gives
        // room_7.jpg but light_07_on.png.
        for (int n = first; n <= last; ++n) {
            // %1 is the plain number, %2 the two-digit one.
            const QString path = QString(pattern)
                                     .replace(QLatin1String("%1"), QString::number(n))
                                     .replace(QLatin1String("%2"), QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
            QVERIFY2(!QImage(path).isNull(), qPrintable(path));
        }
    }

    // On and off pictures of one light must differ at a glance, and so must green and red sensors.
    void statesLookDifferent_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::newRow("light on/off") << ":/myImages/png/light/light_07_on.png" << ":/myImages/png/light/light_07_off.png";
        QTest::newRow("sensor green/red") << ":/myImages/png/sensor/green/sensor_03.png" << ":/myImages/png/sensor/red/sensor_03.png";
        QTest::newRow("switch on/off") << ":/myImages/png/icon_checkbox_on.png" << ":/myImages/png/icon_checkbox_off.png";
        QTest::newRow("login state") << ":/myImages/png/network/icon-connection-cloudserver.png"
                                     << ":/myImages/png/network/icon-connection-cloudserver-active.png";
    }

    void statesLookDifferent()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        const QImage first = QImage(a).convertToFormat(QImage::Format_ARGB32);
        // Brought to the size of the first picture, so that each x and y of the loop exists in
        // both.
        const QImage second = QImage(b).convertToFormat(QImage::Format_ARGB32).scaled(first.size());
        // Mean colour distance over the picture, 0..255.
        double distance = 0;
        for (int y = 0; y < first.height(); ++y) {
            for (int x = 0; x < first.width(); ++x) {
                const QRgb p = first.pixel(x, y);
                const QRgb q = second.pixel(x, y);
                // The mean of four channel differences, alpha included, so a change in
                // transparency alone counts too. Opaque pure green against opaque pure red gives
                // (255 + 255 + 0 + 0) / 4 = 127.5.
                distance += (qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q))
                             + qAbs(qAlpha(p) - qAlpha(q))) / 4.0;
            }
        }
        // If the first picture did not load, this is 0 / 0. The result is NaN, which is not
        // greater than 15, so the test still fails.
        distance /= first.width() * first.height();
        // Unchanged pixels pull the mean down: a difference of 127.5 in 10% of the picture gives
        // 12.75 and fails, in 12% it gives 15.3 and passes.
        QVERIFY2(distance > 15, qPrintable(QStringLiteral("mean difference only %1").arg(distance)));
    }

    void materialIconsByCategoryAndName_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("name");
        const char *const pairs[][2] = {
            {"navigation", "close"}, {"navigation", "menu"}, {"navigation", "arrow_back"},
            {"navigation", "expand_less"}, {"content", "add"}, {"content", "remove"},
            {"content", "save"}, {"image", "edit"}, {"file", "cloud_upload"}, {"file", "cloud_download"},
            {"toggle", "check_box"}, {"toggle", "check_box_outline_blank"},
            {"toggle", "radio_button_checked"}, {"toggle", "radio_button_unchecked"},
        };
        for (const auto &pair : pairs)
            QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(QLatin1String(pair[0]), QLatin1String(pair[1]))))
                << QString::fromLatin1(pair[0]) << QString::fromLatin1(pair[1]);
    }

    // The theme builds icon paths from a category and a name; every pair the screens use resolves.
    void materialIconsByCategoryAndName()
    {
        QFETCH(QString, category);
        QFETCH(QString, name);
        // The category is a folder and the name part of the file name: "navigation" and "close"
        // lead to navigation/svg/production/ic_close_24px.svg.
        const QString path = QStringLiteral(":/myImages/icons/qtmaterial/") + category
                             + QStringLiteral("/svg/production/ic_") + name + QStringLiteral("_24px.svg");
        const QPixmap icon = QIcon(path).pixmap(48, 48);
        // The null test comes first, so isBlank() gets an image with pixels.
        QVERIFY2(!icon.isNull() && !isBlank(icon.toImage()), qPrintable(path));
    }

    // The sounds play as plain PCM; the alarm is the louder and shriller of the two.
    void soundsAreValidAndDistinct()
    {
        const Wave alarm = readWave(QStringLiteral(":/myFiles/audio/alarm.wav"));
        const Wave service = readWave(QStringLiteral(":/myFiles/audio/service.wav"));
        // Errors are tested before any figures, because a wave that failed halfway could still
        // report a length and a level.
        QVERIFY2(alarm.error.isEmpty(), qPrintable(alarm.error));
        QVERIFY2(service.error.isEmpty(), qPrintable(service.error));
        for (const Wave *w : {&alarm, &service}) {
            QVERIFY(w->rate >= 8000 && w->rate <= 48000);
            QVERIFY(w->seconds() > 0.5 && w->seconds() < 5);
            // Peaks are fractions of full scale: the loudest sample must lie above 6553 and below
            // 32441 of 32768.
            QVERIFY2(w->peak() > 0.2 && w->peak() < 0.99, "too quiet or clipping");
        }
        // RMS measures the level over the whole sound, where peak() would let one loud sample
        // decide.
        QVERIFY(alarm.rms() > service.rms());
        // Counted per second, so sounds of different length can be compared.
        QVERIFY(alarm.crossingsPerSecond() > service.crossingsPerSecond());
    }

    // A truncated or mislabelled file must not pass the sound check above.
    void brokenWavesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The rows with bytes in them start from a file that is known to open, so each one differs
        // from it in a single way.
        QFile good(QStringLiteral(":/myFiles/audio/service.wav"));
        QVERIFY(good.open(QIODevice::ReadOnly));
        const QByteArray wav = good.readAll();
        // The header still states the full length, so the RIFF size check refuses it.
        QTest::newRow("truncated") << wav.left(wav.size() / 2);
        QTest::newRow("not RIFF") << QByteArray("RIFX").append(wav.mid(4));
        QByteArray compressed = wav;
        // Offset 20 is the 12-byte file header plus the 8-byte header of the first chunk. It is
        // the low byte of the format tag as long as "fmt " comes first.
        compressed[20] = 3; // IEEE float instead of PCM
        QTest::newRow("not PCM") << compressed;
        // Must be refused by the length test before any byte is read.
        QTest::newRow("empty") << QByteArray();
    }

    void brokenWavesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!Wave::read(bytes).error.isEmpty());
    }

    // The theme's "Roboto" must be the real family, installed with the system's fonts.
    void robotoComesFromTheSystem()
    {
        QVERIFY(QFontDatabase().families().contains(QStringLiteral("Roboto")));
        QFont font(QStringLiteral("Roboto"));
        font.setPixelSize(16);
        // Qt silently substitutes another family when the requested one is missing, and QFont
        // would still answer "Roboto". QFontInfo names the font really used.
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("Roboto"));
    }
};

// QPixmap, QIcon and the font database need a GUI application object, which QTEST_GUILESS_MAIN
// would not create.
QTEST_MAIN(TestResources)
#include "tst_resources.moc"

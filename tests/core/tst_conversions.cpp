/*
 * Pins the results of small conversion helpers: colours between RGB and HSL on two scales,
 * temperatures, device text, gateway ids, firmware versions and digit tests. The larger checks are
 * table driven: a slot ending in _data supplies inputs and expected values, and the slot of the
 * same name runs the helper on each row. The others state their values inline. The slots share no
 * state, so each can run alone. Many rows fix a rounding, truncation or stopping rule, so a
 * changed result means changed behaviour for callers.
 */
#include "core/conversions.h"

#include <QtTest>

class TestConversions : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before rgbToHslTable and calls that slot once per row. Values are streamed
    // in the order of the addColumn calls, and their types must match the columns exactly, hence
    // the f suffixes.
    void rgbToHslTable_data()
    {
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("g");
        QTest::addColumn<int>("b");
        QTest::addColumn<float>("h");
        QTest::addColumn<float>("s");
        QTest::addColumn<float>("l");
        // A colour with equal channels has no hue of its own, and the helper reports 240 for it,
        // not 0. Lightness is 128 / 255 * 100 = 50.196.
        QTest::newRow("grey has hue 240") << 128 << 128 << 128 << 240.0f << 0.0f << 50.196f;
        QTest::newRow("black") << 0 << 0 << 0 << 240.0f << 0.0f << 0.0f;
        QTest::newRow("white") << 255 << 255 << 255 << 240.0f << 0.0f << 100.0f;
        QTest::newRow("red") << 255 << 0 << 0 << 0.0f << 100.0f << 50.0f;
        QTest::newRow("green") << 0 << 255 << 0 << 120.0f << 100.0f << 50.0f;
        QTest::newRow("blue") << 0 << 0 << 255 << 240.0f << 100.0f << 50.0f;
        // Blue exceeds green, so the hue starts negative: 60 * (0 - 128) / 255 = -30.118, and
        // adding 360 gives 329.882.
        QTest::newRow("red max, g < b wraps") << 255 << 0 << 128 << 329.882f << 100.0f << 50.0f;
        // Lightness is (255 + 200) / 2 / 255 = 89.216 %. Above half, the spread is divided by 510
        // - 455 = 55, so saturation is 55 / 55 = 100 %.
        QTest::newRow("light: L above half") << 255 << 200 << 200 << 0.0f << 100.0f << 89.216f;
    }
    void rgbToHslTable()
    {
        QFETCH(int, r);
        QFETCH(int, g);
        QFETCH(int, b);
        QFETCH(float, h);
        QFETCH(float, s);
        QFETCH(float, l);
        // These start uninitialised, so rgbToHsl has to assign all three, for greys as well.
        float hue, sat, light;
        rgbToHsl(quint8(r), quint8(g), quint8(b), hue, sat, light);
        // A fixed tolerance fits expected values rounded to three decimals. QCOMPARE on floats is
        // relative, which leaves no margin at all around an expected 0.
        QVERIFY2(qAbs(hue - h) < 0.01f, qPrintable(QString::number(hue)));
        QVERIFY2(qAbs(sat - s) < 0.01f, qPrintable(QString::number(sat)));
        QVERIFY2(qAbs(light - l) < 0.01f, qPrintable(QString::number(light)));
    }

    void hslToRgbTable_data()
    {
        QTest::addColumn<float>("h");
        QTest::addColumn<float>("s");
        QTest::addColumn<float>("l");
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("g");
        QTest::addColumn<int>("b");
        QTest::newRow("red") << 0.0f << 100.0f << 50.0f << 255 << 0 << 0;
        // Channels are truncated, not rounded: 0.5 * 255 = 127.5 becomes 127. With saturation 0
        // the hue of 77 has no effect.
        QTest::newRow("grey truncates") << 77.0f << 0.0f << 50.0f << 127 << 127 << 127;
        QTest::newRow("cyan") << 180.0f << 100.0f << 50.0f << 0 << 255 << 255;
        QTest::newRow("dark green") << 120.0f << 100.0f << 25.0f << 0 << 127 << 0;
        // At 75 % lightness the lowest channel is 0.5 and the highest 1.0, giving 127 and 255.
        QTest::newRow("pale, l above half") << 240.0f << 100.0f << 75.0f << 127 << 127 << 255;
        QTest::newRow("lightness clamps") << 0.0f << 0.0f << 150.0f << 255 << 255 << 255;
    }
    void hslToRgbTable()
    {
        QFETCH(float, h);
        QFETCH(float, s);
        QFETCH(float, l);
        QFETCH(int, r);
        QFETCH(int, g);
        QFETCH(int, b);
        quint8 red, green, blue;
        hslToRgb(h, s, l, red, green, blue);
        // Widened to int because QCOMPARE needs both sides to have the same type.
        QCOMPARE(int(red), r);
        QCOMPARE(int(green), g);
        QCOMPARE(int(blue), b);
    }

    // The colour lights speak the 0..240 scale.
    void deviceScale()
    {
        quint8 r, g, b;
        // Hue is scaled to 240 as well: 160 * 360 / 240 = 240 degrees, which is blue. 240 means
        // full saturation and 120 half lightness.
        hsl240ToRgb(160.0f, 240.0f, 120.0f, r, g, b);
        QCOMPARE(QVector<int>({r, g, b}), QVector<int>({0, 0, 255}));

        float h, s, l;
        rgbToHsl240(128, 128, 128, h, s, l);
        // The grey hue of 240 degrees becomes 160 here, and lightness is 128 / 255 * 240 = 120.47.
        QCOMPARE(h, 160.0f);
        QCOMPARE(s, 0.0f);
        QVERIFY(qAbs(l - 120.47f) < 0.01f);
        rgbToHsl240(255, 0, 0, h, s, l);
        QCOMPARE(h, 0.0f);
        QCOMPARE(s, 240.0f);
        QCOMPARE(l, 120.0f);
    }

    void temperatures_data()
    {
        QTest::addColumn<int>("fahrenheit");
        QTest::addColumn<int>("celsius");
        QTest::newRow("-40 is itself") << -40 << -40;
        QTest::newRow("freezing") << 32 << 0;
        QTest::newRow("boiling") << 212 << 100;
        // 68 * 5 / 9 = 37.78 goes to 38. The 31 row gives -0.56 and goes to -1, so neither plain
        // truncation nor integer division would pass.
        QTest::newRow("100F rounds up") << 100 << 38;
        QTest::newRow("just below zero rounds away") << 31 << -1;
        QTest::newRow("just above zero") << 33 << 1;
    }
    void temperatures()
    {
        QFETCH(int, fahrenheit);
        QFETCH(int, celsius);
        QCOMPARE(fahrenheitToCelsius(fahrenheit), celsius);
    }

    void celsiusToFahrenheitTable()
    {
        QCOMPARE(celsiusToFahrenheit(0), 32);
        QCOMPARE(celsiusToFahrenheit(100), 212);
        QCOMPARE(celsiusToFahrenheit(-40), -40);
        QCOMPARE(celsiusToFahrenheit(21), 70);   // 69.8
        QCOMPARE(celsiusToFahrenheit(-18), 0);   // -0.4
        QCOMPARE(celsiusToFahrenheit(-19), -2);  // -2.2
    }

    void copyDeviceTextTable_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("printable");
        QTest::addColumn<int>("result");
        // Byte values are wrapped in QByteArray below because a bare literal is streamed as a
        // QString and would not match this column.
        QTest::addColumn<QByteArray>("copied");
        QTest::newRow("unset field of 0xFF") << QByteArray(20, '\xFF') << 20 << true << 0 << QByteArray();
        // The literal is split so that C is not read as another hex digit of the escape. The
        // result is the index where copying stopped, here 2.
        QTest::newRow("stops at control byte") << QByteArray("AB\x01" "C") << 4 << true << 2 << QByteArray("AB");
        // The result is 0 although four bytes were copied, so 0 does not mean that nothing was
        // written.
        QTest::newRow("copies all without the flag") << QByteArray("AB\x01" "C") << 4 << false << 0 << QByteArray("AB\x01" "C");
        QTest::newRow("zero length") << QByteArray("AB") << 0 << false << 0 << QByteArray();
        QTest::newRow("negative length") << QByteArray("AB") << -3 << false << 0 << QByteArray();
        // One byte other than 0xFF is enough for the field to count as set, and without the flag
        // the 0xFF bytes are copied too.
        QTest::newRow("0xFF with one text byte") << QByteArray("\xFF\xFF" "A") << 3 << false << 0 << QByteArray("\xFF\xFF" "A");
        QTest::newRow("stops at 0xFF when printable") << QByteArray("V1\xFF\xFF") << 4 << true << 2 << QByteArray("V1");
    }
    void copyDeviceTextTable()
    {
        QFETCH(QByteArray, source);
        QFETCH(int, length);
        QFETCH(bool, printable);
        QFETCH(int, result);
        QFETCH(QByteArray, copied);
        // Zero filled and longer than the longest source of 20 bytes, so stray writes past the
        // expected text show up in the last check.
        QByteArray out(32, '\0');
        QCOMPARE(copyDeviceText(reinterpret_cast<quint8 *>(out.data()),
                                reinterpret_cast<const quint8 *>(source.constData()), length, printable),
                 result);
        QCOMPARE(out.left(copied.size()), copied);
        QVERIFY(out.mid(copied.size()).count('\0') == out.size() - copied.size());
    }

    void gatewayIds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("eight groups") << "01-02-03-04-05-06-07-08" << true;
        QTest::newRow("seven groups") << "01-02-03-04-05-06-07" << false;
        // Only non-empty groups count, and there must be exactly eight. The dash at the end adds
        // an empty piece, which is ignored.
        QTest::newRow("trailing dash") << "01-02-03-04-05-06-07-08-" << true;
        QTest::newRow("double dash not a group") << "01--02-03-04-05-06-07-08" << true;
        QTest::newRow("nine groups") << "01-02-03-04-05-06-07-08-09" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dashes only") << "--------" << false;
    }
    void gatewayIds()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isValidGatewayId(text), valid);
    }

    void firmwareVersions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("version");
        QTest::newRow("prefixed") << "V1.02" << 1.02f;
        QTest::newRow("trailing letter") << "HW 2.1a" << 2.1f;
        QTest::newRow("two digits before the point") << "10.5" << 10.5f;
        // A group is digits, a point and at most two more digits, so the 4 is dropped rather than
        // rounded in.
        QTest::newRow("only two digits after") << "1.234" << 1.23f;
        QTest::newRow("first group wins") << "V3.1 build 4.7" << 3.1f;
        QTest::newRow("point without digits skipped") << "v.1.2" << 1.2f;
        // Text without a usable group yields 0, so callers cannot tell it from a real version 0.0.
        QTest::newRow("no group") << "version" << 0.0f;
        QTest::newRow("point first") << ".5" << 0.0f;
        QTest::newRow("point last") << "1." << 0.0f;
        QTest::newRow("empty") << "" << 0.0f;
        // The group starts after 130 characters, past the part that is searched.
        QTest::newRow("beyond the first 127 bytes") << QString(130, QLatin1Char('x')) + "1.2" << 0.0f;
    }
    void firmwareVersions()
    {
        QFETCH(QString, text);
        QFETCH(float, version);
        QCOMPARE(parseFirmwareVersion(text), version);
    }

    void digits()
    {
        QVERIFY(isDigitChar('0'));
        QVERIFY(isDigitChar('9'));
        // The slash and the colon are the direct neighbours of 0 and 9 in ASCII, so both ends of
        // the range are checked.
        QVERIFY(!isDigitChar('/'));
        QVERIFY(!isDigitChar(':'));
    }
};

// Runs the slots under a QCoreApplication, without a GUI. The moc include below is needed because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestConversions)
#include "tst_conversions.moc"

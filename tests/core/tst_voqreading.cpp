// The scaling of a VOQ point's analogue input: where a raw step lies in the
// electrical range and the value shown for it, at both ends and for a range
// set the wrong way round.

#include "core/voqreading.h"

#include <QtTest>

namespace {

VoqRecord analogPoint(int kind, double bottom, double top, double low, double high)
{
    VoqRecord r;
    r.voq_type = kind;
    r.channel = 1;
    r.min_value = bottom;
    r.max_value = top;
    r.measure_low = low;
    r.measure_high = high;
    return r;
}

} // namespace

class TestVoqReading : public QObject
{
    Q_OBJECT

private slots:
    void analogue_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("bottom");
        QTest::addColumn<double>("top");
        QTest::addColumn<int>("raw");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<double>("value");  // on a scale of 10 to 50

        QTest::newRow("0-10 V, 5 V") << int(VoqVoltageInput) << 0.0 << 10.0 << 50 << 0.5 << 30.0;
        QTest::newRow("2-10 V, at the bottom") << int(VoqVoltageInput) << 2.0 << 10.0 << 20 << 0.0 << 10.0;
        QTest::newRow("2-10 V, below the bottom") << int(VoqVoltageInput) << 2.0 << 10.0 << 5 << 0.0 << 10.0;
        QTest::newRow("0-5 V, above the top") << int(VoqVoltageInput) << 0.0 << 5.0 << 255 << 1.0 << 50.0;
        QTest::newRow("4-20 mA, 12 mA") << int(VoqCurrentInput) << 4.0 << 20.0 << 60 << 0.5 << 30.0;
        // A top set below the bottom gave a negative fraction and a value under the low end.
        QTest::newRow("10-0 V, 5 V") << int(VoqVoltageInput) << 10.0 << 0.0 << 50 << 0.0 << 10.0;
        QTest::newRow("10-0 V, 12 V") << int(VoqVoltageInput) << 10.0 << 0.0 << 120 << 0.0 << 10.0;
        QTest::newRow("10-2 V, full scale") << int(VoqVoltageInput) << 10.0 << 2.0 << 255 << 0.0 << 10.0;
        QTest::newRow("20-4 mA, 24 mA") << int(VoqCurrentInput) << 20.0 << 4.0 << 120 << 0.0 << 10.0;
    }

    // The fraction stays within 0 and 1 and the value within the point's low and high end.
    void analogue()
    {
        QFETCH(int, kind);
        QFETCH(double, bottom);
        QFETCH(double, top);
        QFETCH(int, raw);
        QFETCH(double, fraction);
        QFETCH(double, value);
        const VoqRecord point = analogPoint(kind, bottom, top, 10, 50);
        QCOMPARE(voqAnalogFraction(point, raw), fraction);
        QCOMPARE(voqAnalogValue(point, raw), value);
    }
};

QTEST_GUILESS_MAIN(TestVoqReading)
#include "tst_voqreading.moc"

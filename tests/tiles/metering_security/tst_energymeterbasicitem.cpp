// The energy gauge card: its placeholders until values are valid, the
// figures' formats, and where the ring stands in the tile's height and below it.

#include "tiles/metering_security/energymeterbasicitem.h"

#include <QtTest>

#include <QImage>

class TestEnergyMeterBasicItem : public QObject
{
    Q_OBJECT

private slots:
    void texts_data()
    {
        QTest::addColumn<bool>("liveValid");
        QTest::addColumn<bool>("costValid");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("nothing valid") << false << false << QStringList{"...", "...", "...", "..."};
        // The live values come in the middle of the chain, the cost only at its end.
        QTest::newRow("live values") << true << false << QStringList{"2.750", "231.5V", "12.0A", "..."};
        QTest::newRow("all") << true << true << QStringList{"2.750", "231.5V", "12.0A", "0.500USD/H"};
    }

    void texts()
    {
        QFETCH(bool, liveValid);
        QFETCH(bool, costValid);
        QFETCH(QStringList, texts);
        EnergyMeterBasicItem card;
        card.setValues(231.5f, 12, 2750, 0.5f, QStringLiteral("USD"), liveValid, costValid);
        QCOMPARE((QStringList{card.powerText(), card.voltageText(), card.currentText(), card.costText()}), texts);
    }

    void ring_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("ring");
        QTest::newRow("tile height") << 320 << 240;
        // A card lower than 240 pixels shrinks the ring to its height.
        QTest::newRow("low card") << 200 << 200;
    }

    // The ring stands at the top centre, `ring` pixels across; the disc is 20 pixels in.
    void ring()
    {
        QFETCH(int, height);
        QFETCH(int, ring);
        EnergyMeterBasicItem card;
        card.setMinimumSize(0, 0);
        card.resize(600, height);
        QImage image(card.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        card.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const int middle = 300;
        const int centreY = ring / 2;
        const auto opaque = [&](int x, int y) { return qAlpha(image.pixel(x, y)) == 255; };
        QVERIFY(opaque(middle - ring / 2 + 3, centreY));
        QVERIFY(!opaque(middle - ring / 2 - 3, centreY));
        QVERIFY(opaque(middle + ring / 2 - 3, centreY));
        QVERIFY(!opaque(middle + ring / 2 + 3, centreY));
        // Inside the 20-pixel ring: the disc's #3D5366.
        QCOMPARE(QColor(image.pixel(middle - ring / 2 + 30, centreY)), QColor(0x3D, 0x53, 0x66));
    }
};

QTEST_MAIN(TestEnergyMeterBasicItem)
#include "tst_energymeterbasicitem.moc"

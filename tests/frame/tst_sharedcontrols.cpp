/*
 * Drives three shared widgets, SettingItem, SliderCtrl and DetailItem, through simulated input and
 * checks the signals they emit and the pixels they paint. Tile clicks are observed on the global
 * g_broadcastSocket, while the slider and the row are spied on directly. Each test builds its own
 * widgets on the stack, so no widget state passes from one test to the next. A spy counts only
 * what is emitted after its construction, so where it is created decides what a test measures.
 */
#include "core/broadcastsocket.h"
#include "frame/detailitem.h"
#include "frame/settingitem.h"
#include "frame/sliderctrl.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialslider.h"

#include <QSignalSpy>
#include <QtTest>

class TestSharedControls : public QObject
{
    Q_OBJECT

private slots:
    // A tile opens the page named like it, with its full name even when the caption is cut.
    void settingTileOpensItsPage()
    {
        const QString name = QStringLiteral("Water Manager Information and more words than fit");
        SettingItem tile(name, QStringLiteral(":/myImages/png/icon-remote-settings.png"), 64, 64, 160, 160);
        QCOMPARE(tile.size(), QSize(160, 160));
        tile.show();
        QSignalSpy requests(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged);
        QTest::mouseClick(&tile, Qt::LeftButton, Qt::NoModifier, QPoint(80, 80));
        QCOMPARE(requests.count(), 1);
        // The signal carries four arguments: the name twice, then two empty strings. The outer
        // parentheses keep the macro from splitting the braced list at its commas.
        QCOMPARE(requests.at(0), (QVariantList{name, name, QString(), QString()}));

        // Dragged out of the tile: nothing is requested.
        QTest::mousePress(&tile, Qt::LeftButton, Qt::NoModifier, QPoint(80, 80));
        // x = 300 lies outside the 160 wide tile. The release below is back inside at (80, 80), so
        // only this move can have cancelled the press.
        QMouseEvent move(QEvent::MouseMove, QPointF(300, 80), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&tile, &move);
        QTest::mouseRelease(&tile, Qt::LeftButton, Qt::NoModifier, QPoint(80, 80));
        // The spy is not cleared, so 1 is still the click from the first half.
        QCOMPARE(requests.count(), 1);
    }

    // The picture is stretched to the given size; a missing picture leaves card and caption.
    void settingTilePainting()
    {
        SettingItem tile(QStringLiteral("Lighting"), QStringLiteral(":/myImages/png/icon-navigation-home.png"), 100, 20,
                         160, 160);
        QImage image(tile.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // DrawChildren without DrawWindowBackground keeps the window background out of the image.
        tile.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // The picture band: x 30..129, y (160-1-20-29)/2 = 55 .. 74; white glyph pixels in it.
        bool white = false;
        for (int x = 30; x < 130 && !white; ++x)
            white = image.pixelColor(x, 65) == QColor(Qt::white);
        QVERIFY(white);
        // Row 100 lies below the picture band, which ends at 74, and above the caption rows from
        // 129, so the bare card colour shows.
        QCOMPARE(image.pixelColor(80, 100), QColor(61, 83, 102));

        SettingItem broken(QStringLiteral("Lighting"), QStringLiteral(":/no/such.png"), 100, 20, 160, 160);
        // The image is reused: without this fill, pixels of the first tile could satisfy the
        // checks below.
        image.fill(Qt::transparent);
        broken.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(image.pixelColor(80, 65), QColor(61, 83, 102));
        bool caption = false;
        for (int x = 0; x < 160 && !caption; ++x) {
            // The card colour has a lightness of about 81, (102 + 61) / 2, so above 200 only light
            // caption pixels count.
            for (int y = 129; y < 149 && !caption; ++y)
                caption = image.pixelColor(x, y).lightness() > 200;
        }
        QVERIFY(caption);
    }

    void sliderRange_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("emitted");
        QTest::newRow("inside the new range") << 20 << 16 << 30 << 20 << 0;
        QTest::newRow("below: moved up") << 5 << 16 << 30 << 16 << 1;
        QTest::newRow("above: moved down") << 80 << 16 << 30 << 30 << 1;
        QTest::newRow("single value") << 50 << 25 << 25 << 25 << 1;
    }

    // The air-conditioner tiles narrow the range to the device's limits and rely on the clamp.
    void sliderRange()
    {
        QFETCH(int, value);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, expected);
        QFETCH(int, emitted);
        SliderCtrl slider;
        QCOMPARE(slider.slider()->maximum(), 99);
        slider.setValue(value);
        // Created after setValue, so only a signal caused by setRange is counted: 80 clamped to
        // 16..30 gives one, carrying 30.
        QSignalSpy changed(&slider, &SliderCtrl::valueChanged);
        slider.setRange(min, max);
        QCOMPARE(slider.value(), expected);
        QCOMPARE(changed.count(), emitted);
        if (emitted)
            QCOMPARE(changed.at(0).at(0).toInt(), expected);
    }

    // Programmatic and user changes alike come out once per new value.
    void sliderPassesChangesOn()
    {
        SliderCtrl slider;
        QSignalSpy changed(&slider, &SliderCtrl::valueChanged);
        slider.setValue(40);
        slider.setValue(40);
        // Steps the inner slider as a key press would, from 40 to 41. The repeated 40 emitted
        // nothing, hence two signals in total.
        slider.slider()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(1).at(0).toInt(), 41);
        QCOMPARE(slider.slider()->parentWidget(), &slider);
    }

    // The row reports exactly what it was built with, and only from its button.
    void detailRowReportsItsChannel()
    {
        DetailItem row(QStringLiteral("AC Schedule"), QStringLiteral("Bedroom AC"), 1, 20, 2);
        row.resize(600, 80);
        row.show();
        QCOMPARE(row.height(), 80);
        QCOMPARE(row.button()->text(), QStringLiteral("AC Schedule"));
        QSignalSpy chosen(&row, &DetailItem::signalsItemChanged);
        QTest::mouseClick(&row, Qt::LeftButton, Qt::NoModifier, QPoint(300, 40));
        QCOMPARE(chosen.count(), 0);
        // With no position given, the click lands in the button's centre.
        QTest::mouseClick(row.button(), Qt::LeftButton);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0), (QVariantList{QStringLiteral("Bedroom AC"), 1, 20, 2}));
    }
};

QTEST_MAIN(TestSharedControls)
#include "tst_sharedcontrols.moc"

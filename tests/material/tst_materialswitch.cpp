#include "material/qtmaterialripple.h"
#include "material/qtmaterialstyle.h"
#include "material/qtmaterialswitch.h"
#include "material/qtmaterialswitchrippleoverlay.h"
#include "material/qtmaterialswitchthumb.h"
#include "material/qtmaterialswitchtrack.h"
#include "materialtest.h"

#include <QtTest>

namespace {

QColor slot(int n)
{
    return QtMaterialStyle::instance().themeColor(n);
}

QtMaterialSwitchThumb* thumbOf(QtMaterialSwitch* s)
{
    return s->findChild<QtMaterialSwitchThumb*>();
}

QtMaterialSwitchTrack* trackOf(QtMaterialSwitch* s)
{
    return s->findChild<QtMaterialSwitchTrack*>();
}

void settle(QObject* root)
{
    QCoreApplication::processEvents();
    finishAnimations(root);
}

} // namespace

class TestMaterialSwitch : public QObject
{
    Q_OBJECT

private slots:
    void parts_data()
    {
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<QRect>("track");
        QTest::addColumn<QRect>("thumb");
        QTest::addColumn<QSize>("extra");
        QTest::newRow("horizontal") << Qt::Horizontal << QRect(0, 0, 64, 48) << QRect(8, 8, 48, 32) << QSize(64, 48);
        QTest::newRow("vertical") << Qt::Vertical << QRect(0, 0, 48, 64) << QRect(8, 8, 32, 48) << QSize(48, 64);
    }
    // Track and thumb sit at fixed places; the hint adds the text's width to the track.
    void parts()
    {
        QFETCH(Qt::Orientation, orientation);
        QFETCH(QRect, track);
        QFETCH(QRect, thumb);
        QFETCH(QSize, extra);
        QWidget parent;
        QtMaterialSwitch sw(orientation, &parent);
        sw.setText(QStringLiteral("Night mode"));
        parent.show();
        sw.resize(sw.sizeHint());
        QCOMPARE(trackOf(&sw)->geometry(), track);
        QCOMPARE(thumbOf(&sw)->geometry(), thumb);
        const int w = sw.fontMetrics().size(Qt::TextSingleLine | Qt::TextShowMnemonic, sw.text()).width();
        QCOMPARE(sw.sizeHint(), QSize(w + extra.width(), extra.height()));
        QVERIFY(sw.isCheckable());
        QVERIFY(!sw.isChecked());
    }

    // Checking moves the thumb 16 pixels over 200 ms and fades the colours to the active ones.
    void toggle()
    {
        QWidget parent;
        auto* sw = new QtMaterialSwitch(&parent);
        sw->resize(200, 48);
        parent.show();
        // At rest the off state's values hold.
        QCOMPARE(thumbOf(sw)->thumbColor(), slot(10));
        QCOMPARE(trackOf(sw)->trackColor(), slot(6).lighter(110));

        sw->setChecked(true);
        QCoreApplication::processEvents();
        auto* shift = sw->findChild<QPropertyAnimation*>();
        QVERIFY(shift);
        settle(sw);
        QCOMPARE(thumbOf(sw)->shift(), 1.0);
        QCOMPARE(thumbOf(sw)->offset(), 16.0);
        QCOMPARE(thumbOf(sw)->thumbColor(), slot(0));
        QCOMPARE(trackOf(sw)->trackColor(), slot(0).lighter(110));

        // The animations of each transition: shift 200 ms, colours 150 ms.
        QList<int> durations;
        for (QPropertyAnimation* animation : sw->findChildren<QPropertyAnimation*>())
            durations << animation->duration();
        QCOMPARE(durations.count(200), 2);
        QCOMPARE(durations.count(150), 4);

        sw->setChecked(false);
        settle(sw);
        QCOMPARE(thumbOf(sw)->offset(), 0.0);
        QCOMPARE(thumbOf(sw)->thumbColor(), slot(10));
        QCOMPARE(trackOf(sw)->trackColor(), slot(6).lighter(110));
    }

    // Each toggle of an enabled switch ripples around the knob; a disabled one toggles without.
    void ripples()
    {
        QWidget parent;
        parent.resize(300, 200);
        auto* sw = new QtMaterialSwitch(&parent);
        sw->setGeometry(50, 60, 150, 48);
        parent.show();
        auto* overlay = parent.findChild<QtMaterialSwitchRippleOverlay*>();
        QVERIFY(overlay);

        sw->setChecked(true);
        QCOMPARE(overlay->ripples().size(), 1);
        QCOMPARE(overlay->ripples().first()->center(), QPoint(34, 44));

        sw->setEnabled(false);
        sw->setChecked(false);
        QCOMPARE(overlay->ripples().size(), 1);
        // The first toggle's ripple runs in the parent, beyond the switch: ended with the
        // switch's own animations, it cannot have spread over the knob when the screen is
        // grabbed, however loaded the machine.
        settle(&parent);
        QVERIFY(overlay->ripples().isEmpty());
        QCOMPARE(thumbOf(sw)->shift(), 0.0);

        // Disabled: white knob under the disabled colour.
        sw->setDisabledColor(QColor(255, 0, 0, 128));
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        const QImage image = grabOnScreen(thumbOf(sw));
        QVERIFY2(sameColor(image.pixelColor(21, 16), QColor(255, 128, 128), 4), describe(image.pixelColor(21, 16)));
    }

    // A colour set while the thumb is mid-way changes only what the next toggle assigns.
    void colourMidSlide()
    {
        QtMaterialSwitch sw;
        thumbOf(&sw)->setShift(0.5);
        const QColor before = thumbOf(&sw)->thumbColor();
        sw.setActiveColor(Qt::red);
        QCOMPARE(thumbOf(&sw)->thumbColor(), before);
        thumbOf(&sw)->setShift(0);

        sw.setChecked(true);
        settle(&sw);
        QCOMPARE(thumbOf(&sw)->thumbColor(), QColor(Qt::red));
        QCOMPARE(trackOf(&sw)->trackColor(), QColor(Qt::red).lighter(110));

        // The text colour alone does not rerun the set-up.
        thumbOf(&sw)->setThumbColor(Qt::blue);
        sw.setTextColor(Qt::yellow);
        QCOMPARE(thumbOf(&sw)->thumbColor(), QColor(Qt::blue));
    }

    // Each colour follows its theme slot until one is set.
    void colours()
    {
        QtMaterialSwitch sw;
        QCOMPARE(sw.disabledColor(), slot(12));
        QCOMPARE(sw.activeColor(), slot(0));
        QCOMPARE(sw.inactiveColor(), slot(10));
        QCOMPARE(sw.trackColor(), slot(6));
        QCOMPARE(sw.textColor(), slot(8));
        sw.setTrackColor(Qt::cyan);
        QVERIFY(!sw.useThemeColors());
        QCOMPARE(sw.trackColor(), QColor(Qt::cyan));
        QCOMPARE(sw.activeColor(), slot(0));
        QCOMPARE(trackOf(&sw)->trackColor(), QColor(Qt::cyan));
    }

    // The overlay in the parent goes with the switch; the parent repaints and resizes safely after.
    void destroyedBeforeParentRepaints()
    {
        QWidget parent;
        parent.resize(300, 200);
        auto* sw = new QtMaterialSwitch(&parent);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QPointer<QtMaterialSwitchRippleOverlay> overlay = parent.findChild<QtMaterialSwitchRippleOverlay*>();
        QVERIFY(overlay);

        delete sw;
        QVERIFY(overlay.isNull());
        parent.repaint();
        parent.resize(320, 220);
        QCoreApplication::processEvents();
    }

    // A switch made without parent takes its overlay along into the parent it gets.
    void overlayFollowsParent()
    {
        QWidget parent;
        auto* sw = new QtMaterialSwitch;
        auto* overlay = sw->findChild<QtMaterialSwitchRippleOverlay*>();
        QVERIFY(!overlay);
        sw->setParent(&parent);
        QVERIFY(parent.findChild<QtMaterialSwitchRippleOverlay*>());
    }
};

QTEST_MAIN(TestMaterialSwitch)
#include "tst_materialswitch.moc"

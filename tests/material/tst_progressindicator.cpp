#include "material/qprogressindicator.h"
#include "materialtest.h"

#include <QtTest>

namespace {

void tick(QProgressIndicator* indicator, int times)
{
    for (int i = 0; i < times; ++i) {
        QTimerEvent event(0);
        QCoreApplication::sendEvent(indicator, &event);
    }
}

// The alpha of the capsule whose middle lies at angle degrees clockwise from
// the top, at distance radius from the centre.
int alphaAt(const QImage& image, QPointF center, qreal radius, qreal angle)
{
    const qreal rad = qDegreesToRadians(angle);
    const QPointF p = center + QPointF(radius * qSin(rad), -radius * qCos(rad));
    return image.pixelColor(p.toPoint()).alpha();
}

} // namespace

class TestProgressIndicator : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        QProgressIndicator indicator;
        QCOMPARE(indicator.size(), QSize(64, 64));
        QCOMPARE(indicator.sizeHint(), QSize(20, 20));
        QCOMPARE(indicator.heightForWidth(33), 33);
        QCOMPARE(indicator.animationDelay(), 40);
        QCOMPARE(indicator.color(), QColor(Qt::darkGray));
        QCOMPARE(indicator.focusPolicy(), Qt::NoFocus);
        QVERIFY(!indicator.isAnimated());
    }

    void geometry_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("inner");
        QTest::addColumn<int>("outer");
        // 64: O 31, I 11, C 4 round (31, 31); 20: O 9, I 3, C 2 round (9, 9).
        QTest::newRow("64") << 64 << 11 << 31;
        QTest::newRow("20") << 20 << 3 << 9;
    }
    // The leading capsule spans from the inner to the outer radius, straight up at angle 0.
    void geometry()
    {
        QFETCH(int, side);
        QFETCH(int, inner);
        QFETCH(int, outer);
        QProgressIndicator indicator;
        indicator.setFixedSize(side, side);
        indicator.setColor(Qt::black);
        indicator.setDisplayedWhenStopped(true);
        const QImage image = renderWidget(&indicator);
        const int c = (side - 1) / 2;
        const int middle = c - (inner + outer) / 2;
        QCOMPARE(image.pixelColor(c, middle).alpha(), 255);
        QCOMPARE(image.pixelColor(c, c - outer + 1).alpha(), 255);
        // Nothing inside the inner radius.
        QCOMPARE(image.pixelColor(c, c - inner + 2).alpha(), 0);
    }

    // Start moves it to the middle of the parent's top edge and restarts from angle 0.
    void startAndRestart()
    {
        QWidget parent;
        parent.resize(1000, 300);
        auto* indicator = new QProgressIndicator(&parent);
        indicator->setColor(Qt::black);
        indicator->startAnimation();
        QVERIFY(indicator->isAnimated());
        QCOMPARE(indicator->pos(), QPoint(500, 0));

        const QPointF center(31, 31);
        tick(indicator, 13);
        QImage image = renderWidget(indicator);
        // After thirteen steps the opaque capsule is at 30 degrees, its tail behind it.
        QCOMPARE(alphaAt(image, center, 21, 30), 255);
        QVERIFY(alphaAt(image, center, 21, 0) < 245);
        QVERIFY(alphaAt(image, center, 21, 60) < alphaAt(image, center, 21, 0));

        indicator->startAnimation();
        image = renderWidget(indicator);
        QCOMPARE(alphaAt(image, center, 21, 0), 255);
    }

    // Stopped, it paints nothing unless asked to show the frozen spinner.
    void stopped()
    {
        QProgressIndicator indicator;
        indicator.startAnimation();
        tick(&indicator, 2);
        indicator.stopAnimation();
        QVERIFY(!indicator.isAnimated());
        QImage image = renderWidget(&indicator);
        QCOMPARE(image.pixelColor(31, 10).alpha(), 0);
        indicator.setDisplayedWhenStopped(true);
        image = renderWidget(&indicator);
        QVERIFY(alphaAt(image, QPointF(31, 31), 21, 60) > 200);
    }

    // A new delay waits for the next start when stopped and applies at once when running.
    void delay()
    {
        QProgressIndicator indicator;
        indicator.setAnimationDelay(100);
        QVERIFY(!indicator.isAnimated());
        QCOMPARE(indicator.animationDelay(), 100);
        indicator.startAnimation();
        indicator.setAnimationDelay(5);
        QVERIFY(indicator.isAnimated());
        QCOMPARE(indicator.animationDelay(), 5);
        indicator.setColor(Qt::black);
        // At 5 ms a step the real timer turns the spinner within a short wait.
        const QImage before = renderWidget(&indicator);
        QTRY_VERIFY(renderWidget(&indicator) != before);
    }
};

QTEST_MAIN(TestProgressIndicator)
#include "tst_progressindicator.moc"

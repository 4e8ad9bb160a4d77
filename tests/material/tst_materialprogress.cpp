#include "material/qtmaterialcircularprogress.h"
#include "material/qtmaterialcircularprogressdelegate.h"
#include "material/qtmaterialpaper.h"
#include "material/qtmaterialprogress.h"
#include "material/qtmaterialprogressdelegate.h"
#include "material/qtmaterialstyle.h"
#include "material/qtmaterialsystembar.h"
#include "materialtest.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QtTest>

namespace {

QColor slot(int n)
{
    return QtMaterialStyle::instance().themeColor(n);
}

int countNear(const QImage& image, const QColor& color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += sameColor(image.pixelColor(x, y), color, 40) ? 1 : 0;
    return n;
}

// A 100 x 100 determinate circle over 0..100: the ring of diameter 64 centred at (50, 50).
struct Ring
{
    QtMaterialCircularProgress progress;

    Ring()
    {
        progress.setProgressType(Material::DeterminateProgress);
        progress.setRange(0, 100);
        progress.setColor(Qt::red);
        progress.resize(100, 100);
    }

    bool lit(int x, int y)
    {
        return sameColor(renderWidget(&progress).pixelColor(x, y), Qt::red, 40);
    }
};

} // namespace

class TestMaterialProgress : public QObject
{
    Q_OBJECT

private slots:
    // The hint is trunc(size + line width + 8) square: 78 with the defaults.
    void circularSizeHint()
    {
        QtMaterialCircularProgress progress;
        QCOMPARE(progress.progressType(), Material::IndeterminateProgress);
        QCOMPARE(progress.sizeHint(), QSize(78, 78));
        progress.setSize(100);
        QCOMPARE(progress.sizeHint(), QSize(114, 114));
        progress.setLineWidth(3.9);
        QCOMPARE(progress.sizeHint(), QSize(111, 111));
    }

    void circularArc_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("top");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("bottom");
        QTest::addColumn<bool>("left");
        QTest::newRow("minimum: nothing") << 0 << false << false << false << false;
        QTest::newRow("half: top clockwise to bottom") << 50 << true << true << true << false;
        QTest::newRow("quarter: top to right") << 25 << true << true << false << false;
        QTest::newRow("maximum: whole circle") << 100 << true << true << true << true;
    }
    // The arc starts at the top and grows clockwise with the value.
    void circularArc()
    {
        QFETCH(int, value);
        QFETCH(bool, top);
        QFETCH(bool, right);
        QFETCH(bool, bottom);
        QFETCH(bool, left);
        Ring ring;
        ring.progress.setValue(value);
        // Each probe lies just clockwise of its compass point, clear of the round caps.
        QCOMPARE(ring.lit(54, 18), top);
        QCOMPARE(ring.lit(82, 46), right);
        QCOMPARE(ring.lit(54, 82), bottom);
        QCOMPARE(ring.lit(18, 50), left);
    }

    // An empty range (maximum equal to minimum) draws no arc at all.
    void circularEmptyRange()
    {
        Ring ring;
        ring.progress.setRange(5, 5);
        ring.progress.setValue(5);
        QCOMPARE(countNear(renderWidget(&ring.progress), Qt::red), 0);
    }

    // Disabled: only a cross in slot 11, 40 pixels each way around the centre.
    void circularDisabled()
    {
        Ring ring;
        ring.progress.setValue(100);
        ring.progress.setEnabled(false);
        const QImage image = renderWidget(&ring.progress);
        QVERIFY(sameColor(image.pixelColor(49, 49), slot(11), 40));
        QVERIFY(sameColor(image.pixelColor(49 - 18, 49 - 18), slot(11), 40));
        QVERIFY(sameColor(image.pixelColor(49 + 18, 49 - 18), slot(11), 40));
        QCOMPARE(countNear(image, Qt::red), 0);
        QVERIFY(!sameColor(image.pixelColor(50, 18), slot(11), 40));
    }

    // The indeterminate dash loops for ever: 2050 ms, two turns, from a short dash.
    void circularAnimation()
    {
        QtMaterialCircularProgress progress;
        auto* group = progress.findChild<QParallelAnimationGroup*>();
        QVERIFY(group);
        QCOMPARE(group->loopCount(), -1);
        QCOMPARE(group->state(), QAbstractAnimation::Running);
        QCOMPARE(group->animationCount(), 3);
        auto* angle = qobject_cast<QPropertyAnimation*>(group->animationAt(2));
        QCOMPARE(angle->propertyName(), QByteArray("angle"));
        QCOMPARE(angle->endValue().toInt(), 719);
        QCOMPARE(angle->duration(), 2050);
        auto* length = qobject_cast<QPropertyAnimation*>(group->animationAt(0));
        QCOMPARE(length->keyValueAt(0.6).toDouble(), 20.0);

        // The rotating dash is drawn in the colour.
        progress.setColor(Qt::red);
        progress.resize(100, 100);
        progress.delegate()->setDashLength(20);
        QVERIFY(countNear(renderWidget(&progress), Qt::red) > 0);
    }

    // The colour follows slot 0 until set.
    void circularColour()
    {
        QtMaterialCircularProgress progress;
        QCOMPARE(progress.color(), slot(0));
        progress.setColor(Qt::green);
        QVERIFY(!progress.useThemeColors());
        QCOMPARE(progress.color(), QColor(Qt::green));
        progress.setUseThemeColors(true);
        QCOMPARE(progress.color(), slot(0));
    }

    void linearFill_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<qreal>("offset");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("filledColumns");
        QTest::newRow("indeterminate at 0.5 fills the track") << 1 << 0.5 << 0 << 100 << 0 << 200;
        QTest::newRow("indeterminate at 0 lies left of it") << 1 << 0.0 << 0 << 100 << 0 << 0;
        QTest::newRow("indeterminate at 0.75 covers the right half") << 1 << 0.75 << 0 << 100 << 0 << 100;
        QTest::newRow("determinate at the minimum") << 0 << 0.5 << 10 << 20 << 10 << 0;
        QTest::newRow("determinate at the middle") << 0 << 0.5 << 10 << 20 << 15 << 100;
        QTest::newRow("determinate at the maximum") << 0 << 0.5 << 10 << 20 << 20 << 200;
        QTest::newRow("determinate, empty range") << 0 << 0.5 << 7 << 7 << 7 << 0;
    }
    // Columns of the 6-pixel track filled with the progress colour.
    void linearFill()
    {
        QFETCH(int, type);
        QFETCH(qreal, offset);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(int, filledColumns);
        QtMaterialProgress bar;
        bar.resize(200, 20);
        bar.setProgressType(Material::ProgressType(type));
        bar.setRange(minimum, maximum);
        bar.setValue(value);
        bar.setProgressColor(Qt::red);
        bar.setBackgroundColor(Qt::blue);
        bar.delegate()->setOffset(offset);
        const QImage image = renderWidget(&bar);
        int filled = 0;
        for (int x = 0; x < 200; ++x)
            filled += sameColor(image.pixelColor(x, 10), Qt::red, 40) ? 1 : 0;
        // The track's rounded ends may leave a column or two at either end.
        QVERIFY2(qAbs(filled - filledColumns) <= 2, QByteArray::number(filled));
        // Nothing is drawn outside the track.
        QCOMPARE(image.pixelColor(100, 2).alpha(), 0);
        QCOMPARE(image.pixelColor(100, 17).alpha(), 0);
    }

    // Disabled: the track alone, in slot 12, whatever the value.
    void linearDisabled()
    {
        QtMaterialProgress bar;
        bar.resize(200, 20);
        bar.setProgressType(Material::DeterminateProgress);
        bar.setValue(100);
        bar.setEnabled(false);
        const QImage image = renderWidget(&bar);
        QVERIFY(sameColor(image.pixelColor(100, 10), slot(12)));
        QCOMPARE(countNear(image, slot(0)), 0);
    }

    // Progress and track follow slots 0 and 11 until one is set; the offset animation loops.
    void linearColoursAndAnimation()
    {
        QtMaterialProgress bar;
        QCOMPARE(bar.progressColor(), slot(0));
        QCOMPARE(bar.backgroundColor(), slot(11));
        bar.setProperty("backgroundColor", QColor(Qt::blue));
        QCOMPARE(bar.backgroundColor(), QColor(Qt::blue));
        QCOMPARE(bar.progressColor(), slot(0));

        auto* animation = bar.findChild<QPropertyAnimation*>();
        QVERIFY(animation);
        QCOMPARE(animation->loopCount(), -1);
        QCOMPARE(animation->duration(), 1000);
        QCOMPARE(animation->targetObject(), bar.delegate());
    }

    // Paper over the default theme (slot 10 white) is white darkened by 120; its own colour once set.
    void paper()
    {
        QtMaterialPaper paper;
        QCOMPARE(paper.backgroundColor(), QColor(Qt::white).darker(120));
        paper.resize(50, 30);
        QVERIFY(sameColor(renderWidget(&paper).pixelColor(25, 15), QColor(Qt::white).darker(120)));
        paper.setBackgroundColor(Qt::red);
        QVERIFY(!paper.useThemeColors());
        QCOMPARE(paper.backgroundColor(), QColor(Qt::red));
    }

    // The system bar: colours from slots 2 and 1, the hint one line plus 10, the time in its format.
    void systemBar()
    {
        QtMaterialSystemBar bar;
        QCOMPARE(bar.dateTimeFormat(), QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        QCOMPARE(bar.backgroundColor(), slot(2));
        QCOMPARE(bar.textColor(), slot(1));
        QCOMPARE(bar.sizeHint(), QSize(-1, bar.fontMetrics().height() + 10));
        QCOMPARE(bar.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);

        bar.setTextColor(Qt::yellow);
        QVERIFY(!bar.useThemeColors());
        QCOMPARE(bar.textColor(), QColor(Qt::yellow));
        QCOMPARE(bar.backgroundColor(), slot(2));

        bar.resize(300, 40);
        const QImage image = renderWidget(&bar);
        QVERIFY(sameColor(image.pixelColor(2, 2), slot(2)));
        QVERIFY(countNear(image, Qt::yellow) > 0);
    }
};

QTEST_MAIN(TestMaterialProgress)
#include "tst_materialprogress.moc"

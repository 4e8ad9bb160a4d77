/*
 * Checks where a floating action button places itself over its parent, and how its shadow, ripple
 * clip and colours follow its state. The button is given no position by the tests except for one
 * deliberate move; its setters and the parent's resizes must produce the geometry. Placement is
 * compared as exact rectangles, painting as single pixels grabbed from a shown window.
 */
#include "material/qtmaterialfloatingactionbutton.h"
#include "material/qtmaterialrippleoverlay.h"
#include "material/qtmaterialtheme.h"
#include "materialtest.h"

#include <QGraphicsDropShadowEffect>
#include <QtTest>

// Lets the corner be stored as a test data column. The macro has to stand outside any namespace
// and before the first use of the type.
Q_DECLARE_METATYPE(Qt::Corner)

namespace {

QIcon addIcon()
{
    return QtMaterialTheme::icon(QStringLiteral("content"), QStringLiteral("add"));
}

} // namespace

// The button is declared after its parents, so it is destroyed first and no parent is left to
// delete an object on the stack.
class TestMaterialFab : public QObject
{
    Q_OBJECT

private slots:
    void corners_data()
    {
        QTest::addColumn<Qt::Corner>("corner");
        QTest::addColumn<bool>("mini");
        QTest::addColumn<QRect>("rect");
        // Right and bottom offsets count from the far edges: 400 - 34 - 56 = 310 and 300 - 36 - 56
        // = 208. For the mini size, 40 replaces 56, which gives 326 and 224.
        QTest::newRow("bottom-right") << Qt::BottomRightCorner << false << QRect(310, 208, 56, 56);
        QTest::newRow("bottom-right mini") << Qt::BottomRightCorner << true << QRect(326, 224, 40, 40);
        QTest::newRow("top-left") << Qt::TopLeftCorner << false << QRect(34, 36, 56, 56);
        QTest::newRow("top-right") << Qt::TopRightCorner << false << QRect(310, 36, 56, 56);
        QTest::newRow("bottom-left mini") << Qt::BottomLeftCorner << true << QRect(34, 224, 40, 40);
    }
    // Over a 400 x 300 parent with offset (34, 36) the button keeps its distance from its corner.
    void corners()
    {
        QFETCH(Qt::Corner, corner);
        QFETCH(bool, mini);
        QFETCH(QRect, rect);
        QWidget parent;
        parent.resize(400, 300);
        QtMaterialFloatingActionButton button(addIcon(), &parent);
        QCOMPARE(button.offset(), QPoint(34, 36));
        button.setCorner(corner);
        button.setMini(mini);
        QCOMPARE(button.geometry(), rect);
        QCOMPARE(button.sizeHint(), rect.size());
    }

    // The geometry follows the parent; the same corner or mini again does nothing, the same offset recomputes.
    void followsParent()
    {
        QWidget other;
        QWidget parent;
        parent.resize(400, 300);
        QtMaterialFloatingActionButton button(addIcon(), &parent);
        // Qt holds back resize events for a hidden widget until it is shown, so the parent must be
        // visible for the next resize to reach the button.
        parent.show();
        parent.resize(500, 400);
        QCOMPARE(button.geometry(), QRect(410, 308, 56, 56));

        // A marker position: if the two setters below recomputed the geometry, the button would
        // jump back to (410, 308).
        button.move(0, 0);
        button.setCorner(Qt::BottomRightCorner);
        button.setMini(false);
        QCOMPARE(button.pos(), QPoint(0, 0));
        button.setOffset(34, 36);
        QCOMPARE(button.pos(), QPoint(410, 308));

        other.resize(200, 200);
        other.show();
        button.setParent(&other);
        QCOMPARE(button.geometry(), QRect(110, 108, 56, 56));
        // The former parent must no longer move the button; for a width of 300 it would land at x
        // 210.
        parent.resize(300, 300);
        QCOMPARE(button.geometry(), QRect(110, 108, 56, 56));
        other.resize(250, 250);
        QCOMPARE(button.geometry(), QRect(160, 158, 56, 56));
    }

    // A raised primary button whose shadow and ripple radius follow its size.
    void shadowAndRipple()
    {
        QWidget parent;
        parent.resize(400, 300);
        QtMaterialFloatingActionButton button(addIcon(), &parent);
        QCOMPARE(button.type(), Material::RaisedButton);
        QCOMPARE(button.role(), Material::PrimaryRole);
        auto* effect = qobject_cast<QGraphicsDropShadowEffect*>(button.graphicsEffect());
        QVERIFY(effect);
        QCOMPARE(effect->color(), QColor(0, 0, 0, 105));
        QVERIFY(button.useFixedRippleRadius());

        // The effect pointer is used again after this call, so the shadow has to be altered in
        // place. Setting a new effect on the button would delete the old one.
        button.setMini(true);
        QCOMPARE(effect->color(), QColor(0, 0, 0, 80));
        QCOMPARE(button.size(), QSize(40, 40));

        // Ripples stay inside the circle.
        auto* overlay = button.findChild<QtMaterialRippleOverlay*>();
        QVERIFY(overlay);
        QVERIFY(overlay->clipPath().contains(QPointF(20, 20)));
        // The point (2, 2) lies in the 40 x 40 square but about 25 pixels from its centre, outside
        // the circle's radius of 20.
        QVERIFY(!overlay->clipPath().contains(QPointF(2, 2)));
    }

    // The circle and icon take the button colours, or the disabled ones.
    void painting()
    {
        QWidget parent;
        parent.resize(400, 300);
        QtMaterialFloatingActionButton button(addIcon(), &parent);
        button.setBackgroundColor(Qt::red);
        button.setForegroundColor(Qt::green);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        // On screen, where the shadow effect draws the button.
        QImage image = grabOnScreen(&button);
        // Left of the icon at mid-height, so the circle's own colour shows. The pixel at (27, 27)
        // falls on the icon, and (1, 1) lies in the corner outside the circle.
        QVERIFY(sameColor(image.pixelColor(6, 27), Qt::red, 30));
        QVERIFY(sameColor(image.pixelColor(27, 27), Qt::green, 60));
        QVERIFY(sameColor(image.pixelColor(1, 1), parent.palette().color(QPalette::Window), 30));

        button.setDisabledBackgroundColor(Qt::gray);
        button.setDisabledForegroundColor(Qt::blue);
        button.setEnabled(false);
        // Grabbed again, since the earlier image is a copy from before the button was disabled.
        image = grabOnScreen(&button);
        QVERIFY(sameColor(image.pixelColor(6, 27), Qt::gray, 30));
        QVERIFY(sameColor(image.pixelColor(27, 27), Qt::blue, 60));
    }
};

QTEST_MAIN(TestMaterialFab)
#include "tst_materialfab.moc"

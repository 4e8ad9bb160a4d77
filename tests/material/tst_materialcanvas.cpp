/*
 * Checks a scrolling canvas together with the scroll bar and borderless group box used with it.
 * Settings are read back directly, while looks are probed by painting widgets into images and
 * comparing pixels. Dragging goes through a real window and its event loop, and the bar's fading
 * is followed through the states of its state machine, where finishAnimations replaces waiting for
 * a fade. The box style is tested against a style sheet that serves as the reference.
 */
#include "material/borderlessgroupboxstyle.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialgroupbox.h"
#include "material/qtmaterialscrollbar.h"
#include "material/qtmaterialscrollbarstatemachine.h"
#include "materialtest.h"

#include <QLabel>
#include <QScroller>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

// Test data columns store their values in QVariant, so addColumn and QFETCH need the type known to
// the meta-type system.
Q_DECLARE_METATYPE(Qt::Orientation)

class TestMaterialCanvas : public QObject
{
    Q_OBJECT

private slots:
    void orientation_data()
    {
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::newRow("vertical") << Qt::Vertical;
        QTest::newRow("horizontal") << Qt::Horizontal;
    }
    // The material bar scrolls along the canvas, the other direction has no bar
    // and no overshoot.
    void orientation()
    {
        QFETCH(Qt::Orientation, orientation);
        QtMaterialCanvas canvas(orientation);
        QCOMPARE(canvas.orientation(), orientation);
        QCOMPARE(canvas.frameShape(), QFrame::NoFrame);

        const bool vertical = orientation == Qt::Vertical;
        QScrollBar* along = vertical ? canvas.verticalScrollBar() : canvas.horizontalScrollBar();
        QVERIFY(qobject_cast<QtMaterialScrollBar*>(along));
        QCOMPARE(along->orientation(), orientation);
        // The policy is read from the direction across the canvas: a vertical canvas must have its
        // horizontal bar switched off, and the reverse.
        QCOMPARE(vertical ? canvas.horizontalScrollBarPolicy() : canvas.verticalScrollBarPolicy(),
                 Qt::ScrollBarAlwaysOff);

        const QScrollerProperties properties = QScroller::scroller(canvas.viewport())->scrollerProperties();
        // Metrics come back as QVariant; this unpacks the overshoot policy so that both directions
        // can be compared as enum values.
        const auto policy = [&](QScrollerProperties::ScrollMetric metric) {
            return properties.scrollMetric(metric).value<QScrollerProperties::OvershootPolicy>();
        };
        QCOMPARE(policy(vertical ? QScrollerProperties::VerticalOvershootPolicy
                                 : QScrollerProperties::HorizontalOvershootPolicy),
                 QScrollerProperties::OvershootAlwaysOn);
        QCOMPARE(policy(vertical ? QScrollerProperties::HorizontalOvershootPolicy
                                 : QScrollerProperties::VerticalOvershootPolicy),
                 QScrollerProperties::OvershootAlwaysOff);
        QCOMPARE(properties.scrollMetric(QScrollerProperties::OvershootDragResistanceFactor).toReal(), 0.1);
        QCOMPARE(properties.scrollMetric(QScrollerProperties::OvershootScrollDistanceFactor).toReal(), 0.1);
        QVERIFY(QScroller::hasScroller(canvas.viewport()));
    }

    // Dragging with the left button scrolls the content (no touch screen here).
    void dragScrolls()
    {
        QtMaterialCanvas canvas;
        canvas.resize(200, 200);
        auto* content = new QtMaterialGroupBox(QString());
        // Content 2000 high in a canvas 200 high leaves plenty to scroll, while the width of 180
        // stays below the canvas's 200. As a minimum size it also holds once the canvas is set to
        // resize its content.
        content->setMinimumSize(180, 2000);
        canvas.setWidget(content);
        canvas.setWidgetResizable(true);
        canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));

        // Through the window, so the events come as real input with timestamps.
        QWindow* window = canvas.windowHandle();
        // Events sent to the window take window coordinates, so the viewport's offset is added to
        // each point to place it inside the viewport.
        const QPoint origin = canvas.viewport()->mapTo(&canvas, QPoint(0, 0));
        QTest::mousePress(window, Qt::LeftButton, {}, origin + QPoint(100, 180));
        // Sixteen moves of 10 pixels, from 170 down to 20, with a pause after each, so the gesture
        // covers both distance and time as a hand's drag would. Moving up the screen pulls the
        // content up, which raises the bar's value.
        for (int y = 170; y >= 20; y -= 10) {
            QTest::mouseMove(window, origin + QPoint(100, y));
            QTest::qWait(10);
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, origin + QPoint(100, 20));
        // Polls instead of checking once, because the scroller moves the content over time from
        // the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(canvas.verticalScrollBar()->value() > 0, 2000);
    }

    // The background is #263440 unless a colour is given.
    void background()
    {
        QtMaterialCanvas canvas;
        canvas.resize(100, 100);
        // The image starts out transparent, so an equal colour, alpha included, shows that the
        // canvas itself painted an opaque background.
        QCOMPARE(renderWidget(&canvas).pixelColor(50, 50), QColor("#263440"));
        canvas.setColor(QColor("#1F2933"));
        QCOMPARE(renderWidget(&canvas).pixelColor(50, 50), QColor("#1F2933"));
        // Returning to theme colours must drop the colour given above, not merely change the flag.
        canvas.setUseThemeColors(true);
        QCOMPARE(renderWidget(&canvas).pixelColor(50, 50), QColor("#263440"));
    }

    void borderlessBox_data()
    {
        QTest::addColumn<bool>("withTile");
        QTest::addColumn<QSize>("size");
        QTest::newRow("empty, smaller than its hint") << false << QSize(3, 3);
        QTest::newRow("a tile in a layout") << true << QSize(300, 200);
    }
    // The box style draws and lays out as the style sheet "QGroupBox{border:none;}"
    // did (no frame, no margins, the canvas's colour through the box), and the
    // widgets inside are not put under a style sheet.
    void borderlessBox()
    {
        QFETCH(bool, withTile);
        QFETCH(QSize, size);
        QList<QImage> images;
        QList<QMargins> margins;
        QList<QSize> hints;
        QList<QRect> tiles;
        // The style sheet goes first, so index 0 in every list is the reference and index 1 the
        // result of the box style. Each pass builds a fresh canvas, so nothing carries over
        // between them.
        for (bool sheet : {true, false}) {
            QtMaterialCanvas canvas;
            canvas.setColor(QColor("#1F2933"));
            canvas.resize(size);
            auto* box = new QtMaterialGroupBox(QString());
            if (sheet)
                box->setStyleSheet(QStringLiteral("QGroupBox{border:none;}"));
            else
                BorderlessGroupBoxStyle::apply(box);
            QWidget* tile = nullptr;
            if (withTile) {
                auto* layout = new QVBoxLayout(box);
                tile = new QWidget;
                tile->setFixedSize(120, 80);
                layout->addWidget(tile);
            }
            canvas.setWidget(box);
            canvas.setWidgetResizable(true);
            canvas.show();
            // Geometry and pixels are read only once the window is exposed, when the layout has
            // been applied.
            QVERIFY(QTest::qWaitForWindowExposed(&canvas));
            images << canvas.grab().toImage();
            margins << box->contentsMargins();
            hints << box->minimumSizeHint();
            if (tile) {
                tiles << tile->geometry();
                // A style sheet on the box also wraps the style of the widgets inside it; the tile
                // must show that wrapper in the first pass and not in the second.
                QCOMPARE(tile->style()->inherits("QStyleSheetStyle"), sheet);
            }
        }
        QCOMPARE(margins.at(1), margins.at(0));
        // Equal margins alone could both be wrong, so they are also compared with zero.
        QCOMPARE(margins.at(1), QMargins());
        QCOMPARE(hints.at(1), hints.at(0));
        // Without a tile the list stays empty, and at() needs a valid index.
        if (withTile)
            QCOMPARE(tiles.at(1), tiles.at(0));
        QCOMPARE(images.at(1), images.at(0));
    }

    // The palette a widget has of its own: the roles it set, the application's
    // for the rest, whatever its parents set; kept when given back to it.
    void ownPalette()
    {
        QWidget parent;
        QPalette page = parent.palette();
        page.setColor(QPalette::Window, QColor("#263440"));
        page.setColor(QPalette::WindowText, Qt::yellow);
        parent.setPalette(page);
        QLabel child(&parent);
        QPalette text = child.palette();
        // Sets a single role on the child; Window is left to inheritance and therefore shows the
        // parent's #263440 until ownPalette is asked.
        text.setColor(QPalette::WindowText, Qt::white);
        child.setPalette(text);

        const QPalette app = QApplication::palette(&child);
        QPalette own = BorderlessGroupBoxStyle::ownPalette(&child);
        QCOMPARE(own.color(QPalette::Window), app.color(QPalette::Window));
        // setColor without a group sets the role for all groups, so the parent's colour reached
        // the disabled group too and must be gone there as well.
        QCOMPARE(own.color(QPalette::Disabled, QPalette::Window), app.color(QPalette::Disabled, QPalette::Window));
        QCOMPARE(own.color(QPalette::WindowText), QColor(Qt::white));

        // Once given back, the palette has to count as the child's own: the parent turns red next,
        // and the child must keep the application's Window colour.
        child.setPalette(own);
        page.setColor(QPalette::Window, Qt::red);
        parent.setPalette(page);
        QCOMPARE(child.palette().color(QPalette::Window), app.color(QPalette::Window));
    }

    void scrollBarSizeHint()
    {
        // The bar is 10 thick; the 1 along its length leaves the real length to whoever lays it
        // out.
        QCOMPARE(QtMaterialScrollBar(Qt::Horizontal).sizeHint(), QSize(1, 10));
        QCOMPARE(QtMaterialScrollBar(Qt::Vertical).sizeHint(), QSize(10, 1));
    }

    void handle_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("inside");
        QTest::addColumn<int>("outside");
        // q = 500 / 1499: the handle is 166 long and starts at trunc(value * q).
        QTest::newRow("top") << 0 << 100 << 300;
        // trunc(1000 x 500 / 1499) = 333, so the handle covers 333 to 498: 400 lies on it and 200
        // above it. At value 0 it covers 0 to 165, which puts 100 inside and 300 outside.
        QTest::newRow("bottom") << 1000 << 400 << 200;
    }
    // Handle size and place from the range and page step.
    void handle()
    {
        QFETCH(int, value);
        QFETCH(int, inside);
        QFETCH(int, outside);
        QtMaterialScrollBar bar(Qt::Vertical);
        // Keeps the bar visible without hovering or scrolling, so it can be painted straight away.
        bar.setHideOnMouseOut(false);
        bar.resize(10, 500);
        bar.setRange(0, 1000);
        bar.setPageStep(500);
        bar.setValue(value);
        const QImage image = renderWidget(&bar);
        // The handle has the same colour as the canvas's default background, so it shows as a gap
        // in the lighter track.
        QCOMPARE(image.pixelColor(5, inside), QColor("#263440"));
        QCOMPARE(image.pixelColor(5, outside), QColor("#3d5366"));
        // The corners outside the rounded track show the canvas colour.
        QCOMPARE(image.pixelColor(0, 250), QColor("#263440"));
    }

    // A range without room for a handle must not divide by zero; the track alone shows.
    void emptyRange()
    {
        QtMaterialScrollBar bar(Qt::Vertical);
        bar.setHideOnMouseOut(false);
        bar.resize(10, 100);
        bar.setRange(0, 0);
        bar.setPageStep(0);
        const QImage image = renderWidget(&bar);
        QCOMPARE(image.pixelColor(5, 50), QColor("#3d5366"));
    }

    // Hidden until scrolled, visible while scrolling, hidden again a second later;
    // hovering keeps it shown.
    void fade()
    {
        QtMaterialScrollBar bar(Qt::Vertical);
        bar.resize(10, 200);
        bar.setRange(0, 100);
        QtMaterialScrollBarStateMachine* machine = bar.stateMachine();
        // A state machine enters its first state from the event loop, not inside start(), hence
        // the polling.
        QTRY_VERIFY(machine->configuration().contains(machine->hiddenState()));
        QCOMPARE(machine->opacity(), 0.0);
        // Track and handle are invisible while hidden, the canvas fill is not.
        QCOMPARE(renderWidget(&bar).pixelColor(5, 100), QColor("#263440"));

        bar.setValue(10);
        // The transition is taken when events are processed, so the state is checked only after
        // this call.
        QCoreApplication::processEvents();
        QVERIFY(machine->configuration().contains(machine->scrollingState()));
        // Jumps the fade to its end; the opacity would otherwise be somewhere between 0 and 1.
        finishAnimations(machine);
        QCOMPARE(machine->opacity(), 1.0);
        // A second change while already scrolling must leave the bar in that state.
        bar.setValue(20);
        QCoreApplication::processEvents();
        QVERIFY(machine->configuration().contains(machine->scrollingState()));

        // Waits in real time for the timeout that ends scrolling; finishAnimations then completes
        // the fade-out before the opacity is read.
        QTRY_VERIFY(machine->configuration().contains(machine->hiddenState()));
        finishAnimations(machine);
        QCOMPARE(machine->opacity(), 0.0);

        // Enter and leave are sent by hand, so the result does not depend on where the mouse
        // pointer is.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(&bar, &enter);
        QCoreApplication::processEvents();
        QVERIFY(machine->configuration().contains(machine->hoveredState()));
        // Scrolling under the pointer must not leave the hovered state, since the scrolling state
        // would hide the bar after its timeout.
        bar.setValue(30);
        QCoreApplication::processEvents();
        QVERIFY(machine->configuration().contains(machine->hoveredState()));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&bar, &leave);
        QCoreApplication::processEvents();
        // Leaving hides at once: a single round of events is enough, without the delay that
        // follows scrolling.
        QVERIFY(machine->configuration().contains(machine->hiddenState()));
    }
};

QTEST_MAIN(TestMaterialCanvas)
#include "tst_materialcanvas.moc"

#include "material/qtmaterialdialog.h"
#include "material/qtmaterialdialogproxy.h"
#include "material/qtmaterialdialogwindow.h"
#include "material/qtmaterialdrawer.h"
#include "material/qtmaterialdrawerstatemachine.h"
#include "material/qtmaterialdrawerwidget.h"
#include "materialtest.h"

#include <QPushButton>
#include <QStackedLayout>
#include <QState>
#include <QVBoxLayout>
#include <QtTest>

namespace {

void settle(QObject* root)
{
    QCoreApplication::processEvents();
    finishAnimations(root);
}

// A shown 800 x 600 window with a dialog holding one button.
struct DialogScene
{
    QWidget window;
    QtMaterialDialog* dialog;
    QPushButton* button;

    DialogScene()
    {
        window.resize(800, 600);
        dialog = new QtMaterialDialog(&window);
        auto* layout = new QVBoxLayout;
        button = new QPushButton(QStringLiteral("Ok"));
        layout->addWidget(button);
        dialog->setWindowLayout(layout);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The hidden state's values reach their place through the machine's animations.
        settle(dialog);
    }

    QtMaterialDialogProxy* proxy() const { return dialog->findChild<QtMaterialDialogProxy*>(); }
    QtMaterialDialogWindow* panel() const { return dialog->findChild<QtMaterialDialogWindow*>(); }
    QStackedLayout* stack() const { return dialog->findChild<QStackedLayout*>(); }
    bool mouseThrough() const { return dialog->testAttribute(Qt::WA_TransparentForMouseEvents); }
};

// The drawer of an 800 x 600 window.
struct DrawerScene
{
    QWidget window;
    QtMaterialDrawer* drawer;

    DrawerScene()
    {
        window.resize(800, 600);
        drawer = new QtMaterialDrawer(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    QtMaterialDrawerWidget* panel() const { return drawer->findChild<QtMaterialDrawerWidget*>(); }
    QtMaterialDrawerStateMachine* machine() const { return drawer->findChild<QtMaterialDrawerStateMachine*>(); }
    bool in(QState* state) const { return machine()->configuration().contains(state); }
};

} // namespace

class TestMaterialDialogDrawer : public QObject
{
    Q_OBJECT

private slots:
    // Before the first show nothing is visible and every click reaches the widgets below.
    void dialogHiddenAtFirst()
    {
        DialogScene s;
        QVERIFY(s.mouseThrough());
        QCOMPARE(s.stack()->currentIndex(), 1);
        QCOMPARE(s.proxy()->opacity(), 0.0);
        QCOMPARE(s.proxy()->mode(), QtMaterialDialogProxy::Transparent);
        QCOMPARE(s.panel()->offset(), 200);
        const QImage image = grabOnScreen(&s.window);
        QVERIFY(sameColor(image.pixelColor(400, 300), s.window.palette().color(QPalette::Window)));

        // A second hide leaves it as it is.
        s.dialog->hideDialog();
        settle(s.dialog);
        QVERIFY(s.mouseThrough());
        QCOMPARE(s.stack()->currentIndex(), 1);
    }

    // Showing fades a snapshot in (the live panel waits, clicks pass), then the panel takes over.
    void dialogShowAndHide()
    {
        DialogScene s;
        stretchAnimations(s.dialog);
        s.dialog->showDialog();
        QCoreApplication::processEvents();
        QCOMPARE(s.stack()->currentIndex(), 1);
        QVERIFY(s.mouseThrough());
        QVERIFY(!s.panel()->isVisible());
        QCOMPARE(s.panel()->offset(), 200);

        finishAnimations(s.dialog);
        QCOMPARE(s.stack()->currentIndex(), 0);
        QVERIFY(!s.mouseThrough());
        QCOMPARE(s.proxy()->mode(), QtMaterialDialogProxy::Opaque);
        QCOMPARE(s.panel()->offset(), 0);
        QVERIFY(s.panel()->isVisible());
        QVERIFY(s.panel()->width() >= 400);

        // The scrim: black at 1 / 2.4 over the whole parent.
        const QImage scrim = renderWidget(s.dialog, Qt::white);
        QVERIFY2(sameColor(scrim.pixelColor(5, 5), QColor(149, 149, 149), 3), describe(scrim.pixelColor(5, 5)));

        // A second show only raises it.
        s.dialog->showDialog();
        settle(s.dialog);
        QCOMPARE(s.stack()->currentIndex(), 0);
        QVERIFY(!s.mouseThrough());

        // Hiding lets clicks through and shows the snapshot at once.
        s.dialog->hideDialog();
        QVERIFY(s.mouseThrough());
        QCOMPARE(s.stack()->currentIndex(), 1);
        settle(s.dialog);
        QCOMPARE(s.proxy()->mode(), QtMaterialDialogProxy::Transparent);
        QCOMPARE(s.panel()->offset(), 200);
    }

    // Mid-fade the proxy paints the panel's picture at the animated opacity.
    void dialogSnapshot()
    {
        DialogScene s;
        s.proxy()->resize(400, 200);
        s.proxy()->setOpacity(1);
        const QImage image = renderWidget(s.proxy());
        QVERIFY(sameColor(image.pixelColor(2, 2), Qt::white));
        s.proxy()->setOpacity(0.5);
        QVERIFY(sameColor(renderWidget(s.proxy()).pixelColor(2, 2), QColor(255, 255, 255, 128), 3));
    }

    // Opening slides the panel to 0 and the scrim opacity to 0.4; closing slides it out of sight.
    void drawerOpensAndCloses()
    {
        DrawerScene s;
        QVERIFY(s.in(s.machine()->closedState()));
        QVERIFY(!s.drawer->isVisible());
        QCOMPARE(s.panel()->width(), 266);
        QCOMPARE(s.panel()->offset(), -(266 + 32));

        s.drawer->openDrawer();
        QVERIFY(s.drawer->isVisible());
        settle(s.drawer);
        QVERIFY(s.in(s.machine()->openedState()));
        QCOMPARE(s.panel()->offset(), 0);
        QCOMPARE(s.machine()->opacity(), 0.4);
        QCOMPARE(s.panel()->geometry(), QRect(0, 0, 266, 600));

        s.drawer->closeDrawer();
        settle(s.drawer);
        QVERIFY(s.in(s.machine()->closedState()));
        QCOMPARE(s.panel()->offset(), -(266 + 32));
    }

    // Opening while closing keeps the machine closing, yet shows, raises and takes the mouse.
    void drawerOpenWhileClosing()
    {
        DrawerScene s;
        stretchAnimations(s.drawer);
        s.drawer->setOverlayMode(true);
        s.drawer->openDrawer();
        settle(s.drawer);
        s.drawer->closeDrawer();
        QCoreApplication::processEvents();
        QVERIFY(s.in(s.machine()->closingState()));
        QVERIFY(s.drawer->testAttribute(Qt::WA_TransparentForMouseEvents));

        s.drawer->openDrawer();
        QCoreApplication::processEvents();
        QVERIFY(s.in(s.machine()->closingState()));
        QVERIFY(!s.drawer->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(!s.drawer->testAttribute(Qt::WA_NoSystemBackground));
        settle(s.drawer);
        QVERIFY(s.in(s.machine()->closedState()));
    }

    // A wider drawer: the panel is 16 pixels wider still, and hides 32 pixels past its own width.
    void drawerWidth()
    {
        DrawerScene s;
        s.drawer->setDrawerWidth(300);
        QCOMPARE(s.drawer->drawerWidth(), 300);
        QCOMPARE(s.panel()->width(), 316);
        s.drawer->openDrawer();
        settle(s.drawer);
        s.drawer->closeDrawer();
        settle(s.drawer);
        QCOMPARE(s.panel()->offset(), -348);
    }

    // The scrim is painted only in overlay mode, at the machine's opacity; without it the drawer
    // is masked to its panel.
    void drawerScrim()
    {
        DrawerScene plain;
        plain.drawer->openDrawer();
        settle(plain.drawer);
        QCOMPARE(renderWidget(plain.drawer).pixelColor(600, 300).alpha(), 0);
        QCOMPARE(plain.drawer->mask().boundingRect(), QRect(0, 0, 266, 600));

        QWidget window;
        window.resize(800, 600);
        auto* drawer = new QtMaterialDrawer(&window);
        drawer->setOverlayMode(true);
        window.show();
        drawer->openDrawer();
        settle(drawer);
        const QColor scrim = renderWidget(drawer).pixelColor(600, 300);
        QVERIFY2(sameColor(scrim, QColor(0, 0, 0, 102)), describe(scrim));
        QVERIFY(drawer->mask().isEmpty());
    }

    // A press outside the panel closes the drawer only when asked to; one inside never does.
    void drawerClickOutside()
    {
        DrawerScene s;
        s.drawer->openDrawer();
        settle(s.drawer);

        QTest::mousePress(&s.window, Qt::LeftButton, {}, QPoint(600, 300));
        QCoreApplication::processEvents();
        QVERIFY(s.in(s.machine()->openedState()));

        s.drawer->setClickOutsideToClose(true);
        stretchAnimations(s.drawer);
        QTest::mousePress(&s.window, Qt::LeftButton, {}, QPoint(100, 300));
        QCoreApplication::processEvents();
        QVERIFY(s.in(s.machine()->openedState()));

        QTest::mousePress(&s.window, Qt::LeftButton, {}, QPoint(600, 300));
        QCoreApplication::processEvents();
        QVERIFY(s.in(s.machine()->closingState()));
    }
};

QTEST_MAIN(TestMaterialDialogDrawer)
#include "tst_materialdialogdrawer.moc"

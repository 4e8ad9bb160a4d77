#include "frame/dynamicwidget.h"
#include "frame/mydialog.h"
#include "frame/mywidget.h"
#include "material/qtmaterialsnackbar.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Mouse events as the window system delivers them, with the buttons still held.
void send(QWidget *widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestBaseWidgets : public QObject
{
    Q_OBJECT

private slots:
    // A page's texts reach its snackbar only while it is shown; a hidden page's are gone for good.
    void dialogSnackbarOnlyWhileVisible()
    {
        MyDialog page(QStringLiteral("Log"), QStringLiteral("Event log"));
        QCOMPARE(page.pageId(), QStringLiteral("Log"));
        QCOMPARE(page.pageName(), QStringLiteral("Event log"));
        emit page.signalsInformation(QStringLiteral("hidden"));
        QVERIFY(page.snackbar()->messages().isEmpty());
        page.show();
        QVERIFY(page.snackbar()->messages().isEmpty());
        emit page.signalsInformation(QStringLiteral("shown"));
        QCOMPARE(page.snackbar()->messages(), QStringList{QStringLiteral("shown")});
        QCOMPARE(page.snackbar()->parent(), &page);
    }

    // Pages and sub-pages paint the dark page background.
    void backgroundColour()
    {
        MyDialog dialog;
        MyWidget widget;
        QVERIFY(dialog.pageId().isEmpty() && dialog.pageName().isEmpty());
        for (QWidget *w : {static_cast<QWidget *>(&dialog), static_cast<QWidget *>(&widget)}) {
            QVERIFY(w->autoFillBackground());
            QCOMPARE(w->palette().color(QPalette::Inactive, QPalette::Window), QColor(38, 52, 64));
        }
    }

    // Escape closes a dialog but must not blank the main window by hiding a page.
    void escapeLeavesPagesShown()
    {
        MyDialog page(QStringLiteral("Home"), QStringLiteral("Home"));
        page.show();
        QTest::keyClick(&page, Qt::Key_Escape);
        QVERIFY(page.isVisible());

        // A tab inside a page (no page id of its own) stays too; a layout
        // reparents it this way.
        auto *tab = new MyDialog;
        tab->setParent(&page);
        tab->show();
        QTest::keyClick(tab, Qt::Key_Escape);
        QVERIFY(tab->isVisible());
        QVERIFY(page.isVisible());

        MyDialog dialog;
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void cardPress_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("pressedSignals");
        QTest::newRow("left click inside") << "press-left release-left-inside" << 1;
        QTest::newRow("released outside") << "press-left release-left-outside" << 0;
        QTest::newRow("right button") << "press-right release-right-inside" << 0;
        QTest::newRow("middle button") << "press-middle release-middle-inside" << 0;
        QTest::newRow("dragged out and back") << "press-left move-outside move-inside release-left-inside" << 0;
        QTest::newRow("right release ends a left press") << "press-left release-right-inside" << 1;
        QTest::newRow("release without press") << "release-left-inside" << 0;
    }

    // Only a left press released inside, without leaving the card in between, counts.
    void cardPress()
    {
        QFETCH(QString, gesture);
        QFETCH(int, pressedSignals);
        const QColor normal(61, 83, 102);
        DynamicWidget card(normal);
        card.resize(100, 60);
        QSignalSpy pressed(&card, &DynamicWidget::signalsPressed);
        const QPoint inside(50, 30);
        const QPoint outside(150, 30);
        for (const QString &step : gesture.split(QLatin1Char(' '))) {
            const QStringList part = step.split(QLatin1Char('-'));
            const Qt::MouseButton button = part.value(1) == QLatin1String("right")  ? Qt::RightButton
                : part.value(1) == QLatin1String("middle")                          ? Qt::MiddleButton
                                                                                     : Qt::LeftButton;
            if (part[0] == QLatin1String("press")) {
                send(&card, QEvent::MouseButtonPress, button, button, inside);
                // Only the left button colours the card.
                QCOMPARE(card.currentColor(), button == Qt::LeftButton ? QColor(85, 127, 163) : normal);
            } else if (part[0] == QLatin1String("move")) {
                send(&card, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton,
                     part[1] == QLatin1String("inside") ? inside : outside);
                // Leaving ends the press at once; coming back does not restore it.
                QCOMPARE(card.currentColor(), normal);
            } else {
                send(&card, QEvent::MouseButtonRelease, button, Qt::NoButton,
                     part.value(2) == QLatin1String("inside") ? inside : outside);
            }
        }
        QCOMPARE(pressed.count(), pressedSignals);
        QVERIFY(!card.isPressed());
        QCOMPARE(card.currentColor(), normal);
    }

    // A circular card draws a circle of the width's diameter from the top.
    void circularCard()
    {
        DynamicWidget card(Qt::red);
        card.setCircular(true);
        card.resize(40, 100);
        QImage image(card.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        card.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(image.pixelColor(20, 20), QColor(Qt::red));
        QCOMPARE(image.pixelColor(20, 70).alpha(), 0);

        card.setCircular(false);
        image.fill(Qt::transparent);
        card.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(image.pixelColor(20, 70), QColor(Qt::red));
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0); // rounded corner
    }
};

QTEST_MAIN(TestBaseWidgets)
#include "tst_basewidgets.moc"

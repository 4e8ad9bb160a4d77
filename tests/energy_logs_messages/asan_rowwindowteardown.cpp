// The rows' watch on the canvas's viewport while the canvas is torn down
// around it, as at exit. Compiled with the sanitizers: a filter that asks the
// half-destroyed canvas for its viewport stops the run (UBSan), which a
// normal build would let pass unseen.

#include "energy_logs_messages/rowwindow.h"
#include "material/qtmaterialcanvas.h"

#include <QLabel>
#include <QScrollArea>
#include <QtTest>

class TestRowWindowTeardown : public QObject
{
    Q_OBJECT

private slots:
    void canvasDestroyedUnderTheRows_data()
    {
        QTest::addColumn<bool>("material");
        // The list pages' canvas: its drag gesture leaves the viewport as the viewport goes.
        QTest::newRow("material canvas") << true;
        // Any child that leaves the viewport while it is destroyed does the same.
        QTest::newRow("viewport child leaving") << false;
    }

    // A page with a row canvas shown, then deleted whole: the viewport's last
    // events reach the rows with the canvas already half gone.
    void canvasDestroyedUnderTheRows()
    {
        QFETCH(bool, material);
        auto *page = new QWidget;
        page->resize(400, 300);
        QAbstractScrollArea *canvas = material ? new QtMaterialCanvas(page) : new QScrollArea(page);
        if (!material) {
            auto *helper = new QObject(canvas->viewport());
            connect(canvas->viewport(), &QObject::destroyed, helper, [helper] { delete helper; });
        }
        canvas->resize(400, 300);
        auto *box = new QWidget;
        auto *rows = new RowWindow(
            canvas, box, [box](int index) { return new QLabel(QString::number(index), box); },
            [](QWidget *row, int index) { static_cast<QLabel *>(row)->setText(QString::number(index)); });
        rows->reset(20);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        QVERIFY(!rows->widgets().isEmpty());

        QPointer<QWidget> viewport = canvas->viewport();
        delete page;
        QVERIFY(viewport.isNull());
    }
};

QTEST_MAIN(TestRowWindowTeardown)
#include "asan_rowwindowteardown.moc"

/*
 * Drives the mode and fan speed picker and its round items through real mouse clicks and rendered
 * images. The picker tests set a kind, let the dialog load its items, then compare captions, codes
 * and the dialog's result. The picture tests render items into images and compare them with each
 * other or measure where pixels fall. A slot whose name ends in _data supplies rows, and Qt Test
 * runs the slot of the same name without that ending once for each row.
 */
#include "material/qtmaterialiconbutton.h"
#include "tests/material/materialtest.h"
#include "tests/support/modaldialog.h"
#include "tiles/lighting_climate/modespeed.h"
#include "tiles/lighting_climate/modespeeditem.h"
#include "tiles/lighting_climate/modespeedselectdlg.h"

#include <QSignalSpy>
#include <QtTest>

// Qt Test keeps table cells as variants, so the result column below can hold a DialogCode only
// once its type is declared here.
Q_DECLARE_METATYPE(QDialog::DialogCode)

namespace {

// Sorted by height on screen because findChildren follows the object tree, not the layout. An
// index then means a row, 0 being the top one, provided the dialog is already laid out when this
// is called.
QList<ModeSpeedItem *> itemsOf(QWidget *dialog)
{
    QList<ModeSpeedItem *> items = dialog->findChildren<ModeSpeedItem *>();
    std::sort(items.begin(), items.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
    return items;
}

// The rows of the image that hold near-white pixels (the caption; the pictures have none).
QList<int> whiteRows(const QImage &image)
{
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 230 && c.green() > 230 && c.blue() > 230) {
                rows << y;
                // One bright pixel settles the row, so each row is listed at most once and in
                // rising order. captionBand() relies on that when it takes first() and last() as
                // the edges of the caption.
                break;
            }
        }
    }
    return rows;
}

} // namespace

class TestModeSpeed : public QObject
{
    Q_OBJECT

private slots:
    void pickerItems_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<int>>("codes");
        // The int() casts matter: Qt Test checks a cell's type against its column and does not
        // convert an enum by itself.
        QTest::newRow("fan speeds") << int(ModeSpeedKindFanSpeed) << QStringList{"Auto", "Low", "Med", "High"}
                                    << QList<int>{FanSpeedAuto, FanSpeedLow, FanSpeedMedium, FanSpeedHigh};
        QTest::newRow("modes, never dry") << int(ModeSpeedKindMode) << QStringList{"Auto", "Cool", "Heat", "Fan"}
                                          << QList<int>{AcModeAuto, AcModeCool, AcModeHeat, AcModeFan};
    }

    // Each picker lists its four choices top to bottom, as round 80-pixel items of its kind.
    void pickerItems()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, captions);
        QFETCH(QList<int>, codes);
        ModeSpeedSelectDlg dialog;
        // The kind goes in before loadItems(), which takes no argument and has to find it in the
        // dialog.
        dialog.kind = kind;
        dialog.loadItems();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.size(), QSize(120, 400));
        const QList<ModeSpeedItem *> items = itemsOf(&dialog);
        // A failed QCOMPARE leaves the test at once, so the loop below cannot index past a shorter
        // list.
        QCOMPARE(items.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(items[i]->caption(), captions[i]);
            QCOMPARE(items[i]->value(), codes[i]);
            QCOMPARE(items[i]->kind(), kind);
            QCOMPARE(items[i]->size(), QSize(80, 80));
            QVERIFY(items[i]->isCircular());
        }
    }

    void pickerResult_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("press"); // row; -1 the close icon
        QTest::addColumn<QDialog::DialogCode>("result");
        QTest::addColumn<int>("value");
        QTest::newRow("fan speed Med") << int(ModeSpeedKindFanSpeed) << 2 << QDialog::Accepted << int(FanSpeedMedium);
        QTest::newRow("fan speed High") << int(ModeSpeedKindFanSpeed) << 3 << QDialog::Accepted << int(FanSpeedHigh);
        QTest::newRow("mode Auto") << int(ModeSpeedKindMode) << 0 << QDialog::Accepted << int(AcModeAuto);
        QTest::newRow("mode Fan") << int(ModeSpeedKindMode) << 3 << QDialog::Accepted << int(AcModeFan);
        QTest::newRow("closed") << int(ModeSpeedKindMode) << -1 << QDialog::Rejected << 0;
    }

    // The first press on an item accepts with its code; the close icon rejects and leaves the value at 0.
    void pickerResult()
    {
        QFETCH(int, kind);
        QFETCH(int, press);
        QFETCH(QDialog::DialogCode, result);
        QFETCH(int, value);
        ModeSpeedSelectDlg dialog;
        dialog.kind = kind;
        dialog.loadItems();
        // Set up before exec(), which blocks in its own event loop until the dialog closes; the
        // click has to come from inside that loop. The point (40, 40) is the middle of an 80-pixel
        // item, well inside its circle.
        whenModal<ModeSpeedSelectDlg>([press](ModeSpeedSelectDlg *shown) {
            if (press < 0)
                QTest::mouseClick(shown->findChild<QtMaterialIconButton *>(), Qt::LeftButton);
            else
                QTest::mouseClick(itemsOf(shown).at(press), Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
        });
        QCOMPARE(dialog.exec(), int(result));
        QCOMPARE(dialog.value, value);
    }

    void pictures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("lookalike");
        QTest::newRow("dry shows cool") << int(ModeSpeedKindMode) << int(AcModeDry) << int(AcModeCool);
        QTest::newRow("unknown mode shows cool") << 0 << -1 << int(AcModeCool);
        QTest::newRow("unknown kind is a mode") << 5 << int(AcModeHeat) << int(AcModeHeat);
        QTest::newRow("unknown speed shows auto") << int(ModeSpeedKindFanSpeed) << 7 << int(FanSpeedAuto);
    }

    // Codes without a picture of their own borrow the cool or auto picture.
    void pictures()
    {
        QFETCH(int, kind);
        QFETCH(int, value);
        QFETCH(int, lookalike);
        ModeSpeedItem item(kind, value, QString());
        // Any kind but fan speed is compared with a mode item: kind 5 with the heat code must look
        // like ModeSpeedKindMode with the heat code. The captions are empty, so only the pictures
        // can differ.
        const int referenceKind = kind == ModeSpeedKindFanSpeed ? kind : int(ModeSpeedKindMode);
        ModeSpeedItem reference(referenceKind, lookalike, QString());
        QCOMPARE(renderWidget(&item), renderWidget(&reference));
        // And each kind's codes look different from one another.
        ModeSpeedItem other(referenceKind, lookalike == 1 ? 2 : 1, QString());
        // Without this check the comparison above would also pass if each code drew the same
        // picture, or none.
        QVERIFY(renderWidget(&other) != renderWidget(&reference));
    }

    // Without caption the picture takes 48 pixels; a caption shrinks it to 36 and sits in the band y 59..78.
    void captionBand()
    {
        // The box around the picture's pixels above the caption band, away from the circle's edge.
        const auto pictureBox = [](const QImage &image) {
            // Starts as a null rectangle and grows by one pixel at a time, so it stays invalid
            // when no picture pixel is found; the isValid() check below catches that.
            QRect box;
            for (int y = 10; y < 59; ++y) {
                for (int x = 10; x < 70; ++x) {
                    const QColor c = image.pixelColor(x, y);
                    // Counts fully opaque pixels in a colour other than (31, 41, 51), which is
                    // taken as the item's background. Half-transparent edge pixels are left out.
                    if (c.alpha() == 255 && c != QColor(31, 41, 51))
                        box |= QRect(x, y, 1, 1);
                }
            }
            return box;
        };
        ModeSpeedItem bare(ModeSpeedKindMode, AcModeCool, QString());
        const QImage bareImage = renderWidget(&bare);
        // The bare item proves that the picture adds no near-white rows, so those found in the
        // captioned image come from the text.
        QVERIFY(whiteRows(bareImage).isEmpty());
        ModeSpeedItem captioned(ModeSpeedKindMode, AcModeCool, QStringLiteral("Cool"));
        const QImage captionedImage = renderWidget(&captioned);
        const QRect large = pictureBox(bareImage);
        const QRect small = pictureBox(captionedImage);
        QVERIFY(large.isValid() && small.isValid());
        // Both centred; the sides in the ratio 48 : 36.
        QVERIFY(qAbs(large.center().x() - 40) <= 1 && qAbs(small.center().x() - 40) <= 1);
        // Cross-multiplied to stay in whole numbers. Widths 48 and 36 give 1728 on both sides; 48
        // and 38 differ by 96, the most allowed, and 48 and 39 by 144, which fails.
        QVERIFY2(qAbs(large.width() * 36 - small.width() * 48) <= 2 * 48,
                 qPrintable(QStringLiteral("%1 vs %2").arg(large.width()).arg(small.width())));
        // A 48-pixel picture centred in 80 covers 16 to 63, and a 36-pixel one 22 to 57. Both have
        // 39 as their whole-number centre, hence the tolerance of one pixel around 40 above.
        QVERIFY(large.left() >= 16 && large.right() <= 63);
        QVERIFY(small.left() >= 22 && small.right() <= 57);

        const QList<int> caption = whiteRows(captionedImage);
        // Checked first because first() and last() need a list with at least one row.
        QVERIFY(!caption.isEmpty());
        QVERIFY(caption.first() >= 59 && caption.last() <= 78);
    }

    // A shown item reports the code it shows now, after setValue.
    void itemReportsItsValue()
    {
        ModeSpeedItem item(ModeSpeedKindFanSpeed, FanSpeedLow, QString());
        // The spy listens from before setValue(), so the count of 1 below also shows that changing
        // the value does not emit an edit on top of the click's.
        QSignalSpy edits(&item, &ModeSpeedItem::signalsEdit);
        item.setValue(FanSpeedHigh);
        QTest::mouseClick(&item, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
        QCOMPARE(edits.count(), 1);
        QCOMPARE(edits.at(0).at(0).toInt(), int(FanSpeedHigh));
    }
};

QTEST_MAIN(TestModeSpeed)
#include "tst_modespeed.moc"

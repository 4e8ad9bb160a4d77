#include "material/qtmaterialcombobox.h"
#include "material/qtmaterialdatetimeedit.h"
#include "material/qtmaterialgroupbox.h"
#include "material/qtmateriallineedit.h"
#include "material/qtmaterialstyle.h"
#include "materialtest.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QtTest>

namespace {

const QColor kField("#263440");

bool imageHas(const QImage& image, const QColor& color, int tolerance = 6)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (sameColor(image.pixelColor(x, y), color, tolerance))
                return true;
    return false;
}

} // namespace

class TestMaterialInputs : public QObject
{
    Q_OBJECT

private slots:
    // All three inputs, and the combo box's own editor and list, use font slot 8.
    void fonts()
    {
        const QFont font = QtMaterialStyle::instance().themeFont(8);
        QtMaterialLineEdit edit;
        QtMaterialComboBox combo;
        QtMaterialDateTimeEdit date;
        QVERIFY(sameFont(edit.font(), font));
        QVERIFY(sameFont(combo.font(), font));
        QVERIFY(sameFont(combo.lineEdit()->font(), font));
        QVERIFY(sameFont(combo.view()->font(), font));
        QVERIFY(sameFont(date.font(), font));
        QCOMPARE(edit.fontStyle(), 8);
        edit.setFontStyle(4);
        QCOMPARE(edit.font().pointSize(), 24);
    }

    // The dark field with a light border is what the forms rely on.
    void lineEditLook()
    {
        QWidget window;
        auto* edit = new QtMaterialLineEdit(QStringLiteral("abc"), &window);
        edit->setGeometry(10, 10, 200, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage image = renderWidget(edit);
        QVERIFY2(sameColor(image.pixelColor(150, 20), kField), describe(image.pixelColor(150, 20)));
        QVERIFY2(image.pixelColor(150, 0).lightness() > 180, describe(image.pixelColor(150, 0)));
        QCOMPARE(edit->text(), QStringLiteral("abc"));
    }

    // A hint drawn in the text's white would read as something already typed.
    void placeholderIsDim()
    {
        QWidget window;
        auto* edit = new QtMaterialLineEdit(&window);
        edit->setPlaceholderText(QStringLiteral("Leave empty"));
        edit->setGeometry(10, 10, 200, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QColor text = edit->palette().color(QPalette::Text);
        const QColor hint = edit->palette().color(QPalette::PlaceholderText);
        QCOMPARE(text, QColor(Qt::white));
        QVERIFY2(hint.alpha() < 160, describe(hint));
        // A restyle (as hover brings) must not bring the white back.
        edit->setStyleSheet(edit->styleSheet());
        QVERIFY2(edit->palette().color(QPalette::PlaceholderText).alpha() < 160,
                 describe(edit->palette().color(QPalette::PlaceholderText)));
    }

    // Editable when built; a plain drop-down after setEditable(false), still dark and white-bordered.
    void comboBox()
    {
        QWidget window;
        auto* combo = new QtMaterialComboBox(&window);
        QVERIFY(combo->isEditable());
        combo->addItems({QStringLiteral("one"), QStringLiteral("two")});
        combo->setEditable(false);
        combo->setGeometry(10, 10, 200, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage image = renderWidget(combo);
        QVERIFY2(sameColor(image.pixelColor(120, 20), kField), describe(image.pixelColor(120, 20)));
        QVERIFY2(sameColor(image.pixelColor(120, 0), Qt::white, 20), describe(image.pixelColor(120, 0)));
    }

    // The date-time edit drops a calendar with day numbers in light green.
    void dateTimeCalendar()
    {
        QtMaterialDateTimeEdit date;
        QVERIFY(date.calendarPopup());
        QCalendarWidget* calendar = date.calendarWidget();
        calendar->resize(400, 300);
        const QImage image = renderWidget(calendar);
        QVERIFY(imageHas(image, QColor("#ABD265"), 30));
        QVERIFY(imageHas(image, kField, 2));
    }

    // The group box title follows the theme's white and re-reads it on a style change.
    void groupBox()
    {
        QtMaterialGroupBox box(QStringLiteral("Rooms"));
        QCOMPARE(box.title(), QStringLiteral("Rooms"));
        QVERIFY(sameFont(box.font(), QtMaterialStyle::instance().themeFont(8)));
        QCOMPARE(box.palette().color(QPalette::WindowText), QColor(Qt::white));
        box.setColor(Qt::yellow);
        QCOMPARE(box.palette().color(QPalette::WindowText), QColor(Qt::yellow));
        box.setUseThemeColors(true);
        QCOMPARE(box.palette().color(QPalette::WindowText), QColor(Qt::white));
        QtMaterialGroupBox big(QString(), 3);
        QCOMPARE(big.font().pointSize(), 34);
    }
};

QTEST_MAIN(TestMaterialInputs)
#include "tst_materialinputs.moc"

#include "material/qtmaterialcombobox.h"
#include "material/qtmaterialdatetimeedit.h"
#include "material/qtmaterialgroupbox.h"
#include "material/qtmateriallineedit.h"
#include "material/qtmaterialstyle.h"
#include "material/qtmaterialtextfield.h"
#include "materialtest.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QtTest>

#include <functional>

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

enum class Field { LineEdit, TextField, ComboBox };
enum class Way { Paste, Drop, InputMethod };

// The typed text of each kind of field the forms are built from.
QLineEdit* editOf(Field field, QWidget* window)
{
    switch (field) {
    case Field::LineEdit:
        return new QtMaterialLineEdit(window);
    case Field::TextField:
        return new QtMaterialTextField(window);
    case Field::ComboBox:
        return (new QtMaterialComboBox(window))->lineEdit();
    }
    return nullptr;
}

// Puts the text into the field as the user's paste, drop or input method would.
void give(QLineEdit* edit, Way way, const QString& text)
{
    switch (way) {
    case Way::Paste:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        break;
    case Way::Drop: {
        QMimeData data;
        data.setText(text);
        const QPoint end(edit->width() - 1, edit->height() / 2);
        // A drop is taken only where the drag has entered.
        QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &enter);
        QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &drop);
        break;
    }
    case Way::InputMethod: {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(edit, &commit);
        break;
    }
    }
}

} // namespace

Q_DECLARE_METATYPE(Field)
Q_DECLARE_METATYPE(Way)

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

    void nulNeverHeld_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<Way>("way");
        const QList<QPair<const char*, Field>> fields{
            {"line edit", Field::LineEdit}, {"text field", Field::TextField}, {"combo box", Field::ComboBox}};
        const QList<QPair<const char*, Way>> ways{
            {"paste", Way::Paste}, {"drop", Way::Drop}, {"input method", Way::InputMethod}};
        for (const auto& field : fields) {
            for (const auto& way : ways)
                QTest::addRow("%s, %s", field.first, way.first) << field.second << way.second;
        }
    }

    // A NUL that reaches a field is dropped as it arrives: a stored text holding
    // one makes the receiving PC refuse the whole project.
    void nulNeverHeld()
    {
        QFETCH(Field, field);
        QFETCH(Way, way);
        QWidget window;
        QLineEdit* edit = editOf(field, &window);
        edit->setGeometry(10, 10, 300, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        edit->setText(QStringLiteral("Hall"));
        edit->setCursorPosition(4);
        QStringList changes;
        connect(edit, &QLineEdit::textChanged, [&changes](const QString& text) { changes << text; });
        give(edit, way, QStringLiteral(" Ki") + QChar(0) + QStringLiteral("tchen") + QChar(0));
        QCOMPARE(edit->text(), QStringLiteral("Hall Kitchen"));
        // Nobody listening saw the NUL, and the cursor stands behind the new text.
        QCOMPARE(changes, QStringList{"Hall Kitchen"});
        QCOMPARE(edit->cursorPosition(), 12);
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

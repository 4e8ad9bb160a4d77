/*
 * Checks a vertical list of flat buttons through its index-based calls and through the child
 * buttons it creates. Entries are added or inserted, the list is shown and resized, and the
 * resulting child geometry is compared with rows 50 pixels high. Entry text and icons are read
 * back by index, while the button widgets are looked up by their text, so the two views of the
 * list are checked against each other.
 */
#include "material/qtmaterialbuttonlist.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialstyle.h"
#include "material/qtmaterialtheme.h"
#include "materialtest.h"

#include <QtTest>

namespace {

// Direct children only, so a button nested deeper would not count as an entry. The order is that
// of the child list, which need not be the row order; hence the lookup by text below.
QList<QtMaterialFlatButton*> buttonsOf(QtMaterialButtonList& list)
{
    return list.findChildren<QtMaterialFlatButton*>(QString(), Qt::FindDirectChildrenOnly);
}

// Returns the first match, or null when no button has the text. The tests use the result at once,
// so they must ask for a text they have added.
QtMaterialFlatButton* buttonWithText(QtMaterialButtonList& list, const QString& text)
{
    for (QtMaterialFlatButton* button : buttonsOf(list))
        if (button->text() == text)
            return button;
    return nullptr;
}

} // namespace

class TestMaterialButtonList : public QObject
{
    Q_OBJECT

private slots:
    // Three entries: hint (-1, 150); at width 200 the rows cover 0-49, 50-99 and 100-149.
    void rows()
    {
        QtMaterialButtonList list;
        // An empty list wants no height, and -1 leaves the width open; each entry then adds 50 to
        // the height, giving 3 x 50 = 150 below.
        QCOMPARE(list.sizeHint(), QSize(-1, 0));
        list.addButton(QStringLiteral("Living room"));
        list.addButton(QtMaterialTheme::icon(QStringLiteral("content"), QStringLiteral("add")),
                       QStringLiteral("Kitchen"));
        list.addButton(QStringLiteral("Hall"));
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.sizeHint(), QSize(-1, 150));

        // Shown before resizing because Qt holds back the resize event of a hidden widget until it
        // is shown, and the rows are checked right after the resize.
        list.show();
        list.resize(200, 150);
        QCOMPARE(buttonWithText(list, QStringLiteral("Living room"))->geometry(), QRect(0, 0, 200, 50));
        QCOMPARE(buttonWithText(list, QStringLiteral("Kitchen"))->geometry(), QRect(0, 50, 200, 50));
        QCOMPARE(buttonWithText(list, QStringLiteral("Hall"))->geometry(), QRect(0, 100, 200, 50));

        QtMaterialFlatButton* kitchen = buttonWithText(list, QStringLiteral("Kitchen"));
        QCOMPARE(kitchen->textAlignment(), Qt::AlignLeft);
        QCOMPARE(kitchen->cornerRadius(), 0.0);
        QCOMPARE(kitchen->overlayStyle(), Material::ColorOverlay);
        QVERIFY(!kitchen->isHaloVisible());
        QVERIFY(!list.buttonIcon(1).isNull());
        QVERIFY(list.buttonIcon(0).isNull());
    }

    // An entry inserted at 0 comes first and moves to the top at the next resize.
    void insertAtFront()
    {
        QtMaterialButtonList list;
        list.addButton(QStringLiteral("Hall"));
        list.show();
        list.resize(200, 100);
        list.insertButton(0, QStringLiteral("Garage"));
        QCOMPARE(list.buttonText(0), QStringLiteral("Garage"));
        QCOMPARE(list.buttonText(1), QStringLiteral("Hall"));
        // The width has to differ from the earlier 200: resizing to the same size sends no event,
        // and the rows would not be laid out again.
        list.resize(220, 100);
        QCOMPARE(buttonWithText(list, QStringLiteral("Garage"))->geometry(), QRect(0, 0, 220, 50));
        QCOMPARE(buttonWithText(list, QStringLiteral("Hall"))->geometry(), QRect(0, 50, 220, 50));

        list.setButtonText(1, QStringLiteral("Hallway"));
        QCOMPARE(list.buttonText(1), QStringLiteral("Hallway"));
    }

    void indexOutsideList_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("-1") << -1;
        // The list below holds two entries, so 2 is the first index past the end.
        QTest::newRow("count") << 2;
        QTest::newRow("far past") << 40;
    }
    // An index outside the list reads as empty and changes nothing (insertion accepts 0..count).
    void indexOutsideList()
    {
        QFETCH(int, index);
        QtMaterialButtonList list;
        list.addButton(QStringLiteral("Hall"));
        list.addButton(QStringLiteral("Garage"));
        QCOMPARE(list.buttonText(index), QString());
        QVERIFY(list.buttonIcon(index).isNull());
        list.setButtonText(index, QStringLiteral("x"));
        list.setButtonIcon(index, QtMaterialTheme::icon(QStringLiteral("content"), QStringLiteral("add")));
        // Index 2 equals the count and would be a valid place to append, so that row tries 3
        // instead; -1 and 40 are passed on as they are.
        list.insertButton(index == 2 ? 3 : index, QStringLiteral("Attic"));
        QCOMPARE(list.count(), 2);
        // Counts the widgets too, since a refused insertion could still leave a stray button
        // behind that count() does not show.
        QCOMPARE(buttonsOf(list).size(), 2);
        QCOMPARE(list.buttonText(0), QStringLiteral("Hall"));
        QCOMPARE(list.buttonText(1), QStringLiteral("Garage"));

        list.insertButton(2, QStringLiteral("Attic"));
        QCOMPARE(list.buttonText(2), QStringLiteral("Attic"));
    }

    // The two colours follow slots 9 and 0 until one is set.
    void colours()
    {
        QtMaterialButtonList list;
        QCOMPARE(list.foregroundColor(), QtMaterialStyle::instance().themeColor(9));
        QCOMPARE(list.backgroundColor(), QtMaterialStyle::instance().themeColor(0));
        list.setBackgroundColor(Qt::darkBlue);
        // Setting one colour turns the theme flag off for the whole list, yet the foreground,
        // never set, still reads its slot.
        QVERIFY(!list.useThemeColors());
        QCOMPARE(list.backgroundColor(), QColor(Qt::darkBlue));
        QCOMPARE(list.foregroundColor(), QtMaterialStyle::instance().themeColor(9));
    }
};

QTEST_MAIN(TestMaterialButtonList)
#include "tst_materialbuttonlist.moc"

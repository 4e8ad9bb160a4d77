#include "material/qtmaterialappbar.h"
#include "material/qtmaterialappbarlayout.h"
#include "material/qtmaterialiconbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmaterialstyle.h"
#include "material/qtmaterialtheme.h"
#include "materialtest.h"

#include <QAction>
#include <QSignalSpy>
#include <QtTest>

namespace {

QtMaterialAppBarLayout* layoutOf(QtMaterialAppBar& bar)
{
    return qobject_cast<QtMaterialAppBarLayout*>(bar.layout());
}

QIcon themeIcon(const char* category, const char* name)
{
    return QtMaterialTheme::icon(QLatin1String(category), QLatin1String(name));
}

// A bar with a small title font, so that the 48-pixel icons set the side S.
void useSmallFont(QtMaterialAppBar& bar)
{
    QFont font(bar.font());
    font.setPixelSize(14);
    bar.setFont(font);
}

} // namespace

class TestMaterialAppBar : public QObject
{
    Q_OBJECT

private slots:
    // S is trunc(48 x 1.33) = 63 when the title's font is lower; the hint has no width preference.
    void sideAndSizeHint()
    {
        QtMaterialAppBar bar(QStringLiteral("Rooms"));
        useSmallFont(bar);
        QtMaterialAppBarLayout* layout = layoutOf(bar);
        QVERIFY(layout);
        QVERIFY(QFontMetrics(layout->titleWidget()->font()).height() < 63);
        QCOMPARE(layout->side(), 63);
        const QMargins m = layout->contentsMargins();
        QCOMPARE(layout->sizeHint(), QSize(-1, 63 + m.top() + m.bottom()));
        QCOMPARE(layout->minimumSize(), QSize(0, layout->sizeHint().height()));

        // A title font taller than the icons sets S instead.
        QFont big(bar.font());
        big.setPixelSize(80);
        bar.setFont(big);
        QCOMPARE(layout->side(), QFontMetrics(big).height());
        QCOMPARE(bar.title(), QStringLiteral("Rooms"));
    }

    // Navigation button at the left, action buttons flush with the right edge, the title between.
    void geometry()
    {
        QtMaterialAppBar bar(QStringLiteral("Rooms"));
        useSmallFont(bar);
        bar.setNavIconType(Material::NavIconMenu);
        for (const char* name : {"add", "remove", "save"})
            bar.addAction(new QAction(themeIcon("content", name), QLatin1String(name), &bar));
        QtMaterialAppBarLayout* layout = layoutOf(bar);
        layout->setContentsMargins(5, 4, 7, 3);
        layout->setGeometry(QRect(0, 0, 600, 70));

        QCOMPARE(layout->navButton()->geometry(), QRect(5, 4, 63, 63));
        const QList<QWidget*> buttons = layout->buttons();
        QCOMPARE(buttons.size(), 3);
        QCOMPARE(buttons.at(0)->geometry(), QRect(600 - 3 * 63, 4, 63, 63));
        QCOMPARE(buttons.at(1)->geometry(), QRect(600 - 2 * 63, 4, 63, 63));
        QCOMPARE(buttons.at(2)->geometry(), QRect(600 - 63, 4, 63, 63));
        QCOMPARE(layout->titleWidget()->geometry(), QRect(5 + 63, 4, 600 - 5 - 7 - 3 * 63 - (5 + 63), 63));
        QCOMPARE(layout->count(), 3 + 1 + 1);
    }

    // Only the first three actions get buttons; a fourth leaves them as they were.
    void fourthActionGetsNoButton()
    {
        QtMaterialAppBar bar;
        QList<QAction*> actions;
        for (int i = 0; i < 4; ++i) {
            actions << new QAction(themeIcon("content", "add"), QStringLiteral("Action %1").arg(i), &bar);
            bar.addAction(actions.last());
        }
        const QList<QWidget*> buttons = layoutOf(bar)->buttons();
        QCOMPARE(buttons.size(), 3);
        QCOMPARE(buttons.at(2)->toolTip(), QStringLiteral("Action 2"));

        // A click on a button triggers its action.
        QSignalSpy triggered(actions.at(1), &QAction::triggered);
        static_cast<QAbstractButton*>(buttons.at(1))->click();
        QCOMPARE(triggered.count(), 1);
    }

    // A changed action passes its text to the tool tip and its icon to the button.
    void actionChanges()
    {
        QtMaterialAppBar bar;
        auto* action = new QAction(QStringLiteral("Add"), &bar);
        bar.addAction(action);
        auto* button = qobject_cast<QtMaterialIconButton*>(layoutOf(bar)->buttons().value(0));
        QVERIFY(button);
        QVERIFY(button->icon().isNull());
        action->setText(QStringLiteral("Add room"));
        QCOMPARE(button->toolTip(), QStringLiteral("Add room"));
        action->setIcon(themeIcon("content", "add"));
        QVERIFY(!button->icon().isNull());
        QCOMPARE(button->iconSize(), QSize(48, 48));

        bar.setIconSize(32, 32);
        QCOMPARE(button->iconSize(), QSize(32, 32));
    }

    // A removed or deleted action takes its button along; a later action gets the free place.
    void removedActionDropsItsButton()
    {
        QtMaterialAppBar bar;
        auto* first = new QAction(QStringLiteral("First"), &bar);
        auto* second = new QAction(QStringLiteral("Second"), &bar);
        auto* third = new QAction(QStringLiteral("Third"), &bar);
        bar.addActions({first, second, third});
        QPointer<QWidget> firstButton = layoutOf(bar)->buttons().at(0);
        QPointer<QWidget> secondButton = layoutOf(bar)->buttons().at(1);

        bar.removeAction(first);
        QVERIFY(firstButton.isNull());
        delete second;
        QVERIFY(secondButton.isNull());
        QCOMPARE(layoutOf(bar)->buttons().size(), 1);
        layoutOf(bar)->setGeometry(QRect(0, 0, 400, 70));

        auto* fourth = new QAction(QStringLiteral("Fourth"), &bar);
        bar.addAction(fourth);
        QCOMPARE(layoutOf(bar)->buttons().size(), 2);
        QCOMPARE(layoutOf(bar)->buttons().at(1)->toolTip(), QStringLiteral("Fourth"));
    }

    // The navigation button exists exactly while a navigation icon is chosen.
    void navigationButton()
    {
        QtMaterialAppBar bar(QStringLiteral("Rooms"));
        useSmallFont(bar);
        QtMaterialAppBarLayout* layout = layoutOf(bar);
        QVERIFY(!layout->navButton());

        // An unknown kind still makes a button, with no icon of its own.
        bar.setNavIconType(Material::NavIconType(5));
        auto* button = qobject_cast<QtMaterialIconButton*>(layout->navButton());
        QVERIFY(button);
        QVERIFY(button->icon().isNull());

        bar.setNavIconType(Material::NavIconBack);
        QCOMPARE(layout->navButton(), button);
        QVERIFY(!button->icon().isNull());
        const qint64 back = button->icon().cacheKey();
        bar.setNavIconType(Material::NavIconType(5));
        QCOMPARE(button->icon().cacheKey(), back);
        QCOMPARE(bar.navIconType(), Material::NavIconType(5));

        QSignalSpy clicked(&bar, &QtMaterialAppBar::navIconClicked);
        button->click();
        QCOMPARE(clicked.count(), 1);

        QPointer<QtMaterialIconButton> gone = button;
        bar.setNavIconType(Material::NavIconNone);
        QVERIFY(gone.isNull());
        QVERIFY(!layout->navButton());
        layout->setContentsMargins(5, 0, 5, 0);
        layout->setGeometry(QRect(0, 0, 400, 63));
        QCOMPARE(layout->titleWidget()->x(), 5);
    }

    // Colours follow theme slots 3 and 0 until one is set; the other, never set, still follows its slot.
    void colours()
    {
        const QColor slot3 = QtMaterialStyle::instance().themeColor(3);
        const QColor slot0 = QtMaterialStyle::instance().themeColor(0);
        QtMaterialAppBar bar(QStringLiteral("Rooms"));
        bar.setNavIconType(Material::NavIconMenu);
        QCOMPARE(bar.foregroundColor(), slot3);
        QCOMPARE(bar.backgroundColor(), slot0);

        bar.setForegroundColor(Qt::red);
        QVERIFY(!bar.useThemeColors());
        QCOMPARE(bar.foregroundColor(), QColor(Qt::red));
        QCOMPARE(bar.backgroundColor(), slot0);
        QCOMPARE(qobject_cast<QtMaterialIconButton*>(layoutOf(bar)->navButton())->color(), QColor(Qt::red));
        QCOMPARE(qobject_cast<QtMaterialLabel*>(layoutOf(bar)->titleWidget())->color(), QColor(Qt::red));

        bar.setUseThemeColors(true);
        QCOMPARE(bar.foregroundColor(), slot3);

        bar.resize(300, 70);
        const QImage image = renderWidget(&bar);
        QVERIFY2(sameColor(image.pixelColor(295, 2), slot0), describe(image.pixelColor(295, 2)));
    }
};

QTEST_MAIN(TestMaterialAppBar)
#include "tst_materialappbar.moc"

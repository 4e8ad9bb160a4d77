#include "material/qtmaterialtab.h"
#include "material/qtmaterialtabs.h"
#include "material/qtmaterialtabsinkbar.h"
#include "material/qtmaterialtheme.h"
#include "materialtest.h"

#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QColor kBar("#1f2933");
const QString kClose = QStringLiteral(":/myImages/icons/qtmaterial/navigation/svg/production/ic_close_24px.svg");

// The tabs in the order they were added.
QList<QtMaterialTab*> tabsOf(QtMaterialTabs* bar)
{
    return bar->findChildren<QtMaterialTab*>();
}

} // namespace

class TestMaterialTabs : public QObject
{
    Q_OBJECT

private slots:
    // An empty bar: no tab, nothing current, 100 pixels high on the dialog colour.
    void emptyBar()
    {
        QtMaterialTabs bar;
        QCOMPARE(bar.count(), 0);
        QCOMPARE(bar.currentIndex(), -1);
        QCOMPARE(bar.height(), 100);
        QCOMPARE(bar.palette().color(QPalette::Window), kBar);
        QCOMPARE(bar.backgroundColor(), kBar);
        QCOMPARE(bar.inkColor(), QColor("#ff9800"));
        QCOMPARE(bar.textColor(), QColor(Qt::white));
        QCOMPARE(bar.tabText(0), QString());
        QVERIFY(bar.tabIcon(0).isNull());
        bar.setTabText(3, QStringLiteral("x"));
        QCOMPARE(bar.count(), 0);
    }

    // The first tab becomes current without a signal; later ones are appended inactive.
    void addTabs()
    {
        QtMaterialTabs bar;
        QSignalSpy changed(&bar, &QtMaterialTabs::currentChanged);
        bar.addTab(QStringLiteral("Lighting"));
        QCOMPARE(bar.count(), 1);
        QCOMPARE(bar.currentIndex(), 0);
        QCOMPARE(changed.count(), 0);
        bar.addTab(QStringLiteral("AC"));
        bar.addTab(QStringLiteral("Floor Heat"));
        QCOMPARE(bar.count(), 3);
        QCOMPARE(bar.tabText(1), QStringLiteral("AC"));
        QCOMPARE(bar.tabText(3), QString());
        const QList<QtMaterialTab*> tabs = tabsOf(&bar);
        QCOMPARE(tabs.size(), 3);
        QVERIFY(tabs[0]->isActive());
        QVERIFY(!tabs[1]->isActive());
        QCOMPARE(tabs[1]->type(), Material::FilledButton);
        QCOMPARE(tabs[1]->role(), Material::PrimaryRole);
        QCOMPARE(tabs[1]->cornerRadius(), 0.0);
        QCOMPARE(tabs[1]->baseOpacity(), 0.25);
        QCOMPARE(tabs[1]->minimumHeight(), 50);
        QCOMPARE(tabs[1]->backgroundColor(), kBar);
        QCOMPARE(tabs[1]->foregroundColor(), QColor(Qt::white));
        bar.setTabText(1, QStringLiteral("Air"));
        QCOMPARE(bar.tabText(1), QStringLiteral("Air"));
    }

    // Clicking a tab, the current one included, always emits currentChanged.
    void clicks()
    {
        QtMaterialTabs bar;
        bar.resize(600, 100);
        bar.addTab(QStringLiteral("One"));
        bar.addTab(QStringLiteral("Two"));
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QSignalSpy changed(&bar, &QtMaterialTabs::currentChanged);
        const QList<QtMaterialTab*> tabs = tabsOf(&bar);

        QTest::mouseClick(tabs[0], Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.last().at(0).toInt(), 0);

        QTest::mouseClick(tabs[1], Qt::LeftButton);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.last().at(0).toInt(), 1);
        QCOMPARE(bar.currentIndex(), 1);
        QVERIFY(!tabs[0]->isActive());
        QVERIFY(tabs[1]->isActive());

        bar.setCurrentTab(1);
        QCOMPARE(changed.count(), 3);
    }

    // After clearTabs nothing looks current until setCurrentTab; a stale index marks nothing.
    void clearAndRebuild()
    {
        QtMaterialTabs bar;
        for (const char* name : {"A", "B", "C", "D"})
            bar.addTab(QString::fromLatin1(name));
        bar.setCurrentTab(3);
        bar.clearTabs();
        QCOMPARE(bar.count(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(bar.findChildren<QtMaterialTab*>().size(), 0);

        bar.addTab(QStringLiteral("E"));
        bar.addTab(QStringLiteral("F"));
        QCOMPARE(bar.currentIndex(), 3);
        QList<QtMaterialTab*> tabs = tabsOf(&bar);
        QVERIFY(!tabs[0]->isActive());
        QVERIFY(!tabs[1]->isActive());
        QCOMPARE(bar.tabText(0), QStringLiteral("E"));

        QSignalSpy changed(&bar, &QtMaterialTabs::currentChanged);
        bar.setCurrentTab(0);
        QCOMPARE(changed.count(), 1);
        QVERIFY(tabs[0]->isActive());
    }

    // The first tab keeps its natural width, the others share the spare width.
    void widths()
    {
        QtMaterialTabs bar;
        bar.resize(900, 100);
        bar.addTab(QStringLiteral("Lighting"));
        bar.addTab(QStringLiteral("AC"));
        bar.addTab(QStringLiteral("Moods"));
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        const QList<QtMaterialTab*> tabs = tabsOf(&bar);
        QCOMPARE(tabs[0]->width(), tabs[0]->sizeHint().width());
        QVERIFY(tabs[1]->width() > tabs[1]->sizeHint().width() + 50);
        QVERIFY(tabs[2]->width() > tabs[2]->sizeHint().width() + 50);
    }

    // A rebuild kept the last build's column stretches: two tabs after three
    // came out narrower than two tabs in a new bar.
    void rebuildWidths()
    {
        auto show = [](QtMaterialTabs* bar) {
            bar->resize(1400, 100);
            bar->show();
            return QTest::qWaitForWindowExposed(bar);
        };
        QtMaterialTabs fresh;
        fresh.addTab(QStringLiteral("Lighting"));
        fresh.addTab(QStringLiteral("AC"));
        QVERIFY(show(&fresh));

        QtMaterialTabs rebuilt;
        for (const char* name : {"Lighting", "AC", "Floor Heat"})
            rebuilt.addTab(QString::fromLatin1(name));
        QVERIFY(show(&rebuilt));
        rebuilt.clearTabs();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        rebuilt.addTab(QStringLiteral("Lighting"));
        rebuilt.addTab(QStringLiteral("AC"));
        QTRY_COMPARE(tabsOf(&rebuilt)[1]->width(), tabsOf(&fresh)[1]->width());
        QCOMPARE(tabsOf(&rebuilt)[0]->width(), tabsOf(&fresh)[0]->width());
    }

    // A tab with a picture draws it untinted above the caption, which sits at the bottom;
    // the current tab is underlined in the accent and captioned light green.
    void pictureTab()
    {
        QtMaterialTabs bar;
        bar.resize(400, 100);
        bar.addTab(kClose, QStringLiteral("Close"));
        bar.addTab(kClose, QStringLiteral("Other"));
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        const QList<QtMaterialTab*> tabs = tabsOf(&bar);
        QtMaterialTab* tab = tabs[0];
        QVERIFY(tab->hasImagePath());
        QCOMPARE(tab->iconSize(), QSize(48, 48));
        const QSize caption = QFontMetrics(tab->font()).size(Qt::TextSingleLine, QStringLiteral("Close"));
        QCOMPARE(tab->sizeHint(), QSize(caption.width() + 20, 48 + 46));

        const QImage image = renderWidget(tab);
        const int w = tab->width();
        const int h = tab->height();
        // The cross's centre, black as drawn in the file.
        const QPoint iconCenter(w / 2, (h - caption.height() - 48) / 2 + 24);
        QVERIFY2(sameColor(image.pixelColor(iconCenter), Qt::black, 10), describe(image.pixelColor(iconCenter)));
        // The antialiased underline: orange, half blended into the bar.
        const QColor underline = image.pixelColor(w / 2, h - 1);
        QVERIFY2(underline.hue() >= 30 && underline.hue() <= 40 && underline.saturation() > 150, describe(underline));
        bool green = false;
        for (int y = h - caption.height(); y < h - 1; ++y)
            for (int x = 0; x < w; ++x)
                green = green || sameColor(image.pixelColor(x, y), QColor(171, 210, 101), 30);
        QVERIFY(green);

        // The other tab is veiled: its underline is absent and its caption dimmed.
        const QImage other = renderWidget(tabs[1]);
        QVERIFY2(sameColor(other.pixelColor(tabs[1]->width() / 2, tabs[1]->height() - 1), kBar, 3),
                 describe(other.pixelColor(tabs[1]->width() / 2, tabs[1]->height() - 1)));
        for (int y = 0; y < other.height(); ++y)
            for (int x = 0; x < other.width(); ++x)
                QVERIFY(!sameColor(other.pixelColor(x, y), Qt::white, 30));
    }

    // The ink bar glides from the old tab to the new over 700 ms.
    void inkBar()
    {
        QtMaterialTabs bar;
        QtMaterialTabsInkBar ink(&bar);
        QCOMPARE(ink.tweenValue(), 0.0);
        ink.setTweenValue(0.5);
        QCOMPARE(ink.tweenValue(), 0.5);
        ink.animate();
        auto* animation = bar.findChild<QPropertyAnimation*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(animation);
        QCOMPARE(animation->duration(), 700);
        QCOMPARE(animation->easingCurve().type(), QEasingCurve::OutCirc);
        QVERIFY(ink.testAttribute(Qt::WA_TransparentForMouseEvents));
    }
};

QTEST_MAIN(TestMaterialTabs)
#include "tst_materialtabs.moc"

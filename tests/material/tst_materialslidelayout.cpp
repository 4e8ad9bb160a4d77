/*
 * Drives a slide layout through page changes and checks the animations it sets up and the state it
 * settles in. Each test builds its own Stack, asks for a page by index or widget, and reads start
 * and end values from the property animations found under the layout. Checks on a slide in
 * progress come before finishAnimations; checks on the settled index, visibility and geometry come
 * after it.
 */
#include "material/qtmaterialslidelayout.h"
#include "materialtest.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QtTest>

namespace {

// A 400 x 300 parent with three pages on a slide layout.
struct Stack
{
    // Never shown, so tests ask isVisibleTo(&parent): isVisible() would be false for every page.
    QWidget parent;
    QtMaterialSlideLayout* layout;
    QWidget* pages[3];

    Stack()
    {
        layout = new QtMaterialSlideLayout(&parent);
        // The loop variable is a reference to the pointer so that the array itself is filled;
        // adding in array order makes pages[i] the page at index i.
        for (QWidget*& page : pages) {
            page = new QWidget;
            layout->addWidget(page);
        }
        parent.resize(400, 300);
        // Set by hand because a hidden parent gets no layout pass; the 400-pixel width is the
        // slide distance the tests expect.
        layout->setGeometry(parent.rect());
    }

    QParallelAnimationGroup* group() const { return layout->findChild<QParallelAnimationGroup*>(); }

    // Searches afresh on each call, nested children included, and returns null when no animation
    // targets the page.
    QPropertyAnimation* animationOf(QWidget* page) const
    {
        const QList<QPropertyAnimation*> animations = layout->findChildren<QPropertyAnimation*>();
        for (QPropertyAnimation* animation : animations)
            if (animation->targetObject() == page)
                return animation;
        return nullptr;
    }

    bool sliding() const { return group()->state() == QAbstractAnimation::Running; }
};

} // namespace

class TestMaterialSlideLayout : public QObject
{
    Q_OBJECT

private slots:
    void slidePositions_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("direction");
        // Direction is the sign of the index change: 0 to 2 gives 1, so the old page ends at -400
        // and the new one starts at 400; 2 to 1 gives -1 and swaps the signs.
        QTest::newRow("higher index comes in from the right") << 0 << 2 << 1;
        QTest::newRow("lower index comes in from the left") << 2 << 1 << -1;
    }
    // The new page starts one parent width to the side it comes from; the old page leaves to the other.
    void slidePositions()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, direction);
        Stack stack;
        stack.layout->setCurrentIndex(from);

        stack.layout->slideToIndex(to);
        QVERIFY(stack.sliding());
        QPropertyAnimation* outgoing = stack.animationOf(stack.pages[from]);
        QPropertyAnimation* incoming = stack.animationOf(stack.pages[to]);
        // Stops the test here if either is missing, before the pointers are used.
        QVERIFY(outgoing && incoming);
        QCOMPARE(outgoing->startValue().toPoint(), QPoint(0, 0));
        QCOMPARE(outgoing->endValue().toPoint(), QPoint(-400 * direction, 0));
        QCOMPARE(incoming->startValue().toPoint(), QPoint(400 * direction, 0));
        QCOMPARE(incoming->endValue().toPoint(), QPoint(0, 0));
        // No setter was called, so 700 ms and OutBack are the defaults.
        QCOMPARE(incoming->duration(), 700);
        QCOMPARE(incoming->easingCurve().type(), QEasingCurve::OutBack);
        QCOMPARE(stack.pages[to]->size(), QSize(400, 300));
        QVERIFY(stack.pages[to]->isVisibleTo(&stack.parent));

        finishAnimations(&stack.parent);
        QVERIFY(!stack.sliding());
        QCOMPARE(stack.layout->currentIndex(), to);
        QVERIFY(!stack.pages[from]->isVisibleTo(&stack.parent));
        QCOMPARE(stack.pages[to]->pos(), QPoint(0, 0));
    }

    // Requests that name no other page, or a layout with no parent widget, start nothing.
    void requestsThatChangeNothing()
    {
        Stack stack;
        stack.layout->slideToIndex(0);
        QVERIFY(!stack.sliding());
        stack.layout->slideToWidget(nullptr);
        QVERIFY(!stack.sliding());
        // Valid indexes are 0 to 2, so 7 names no page.
        stack.layout->slideToIndex(7);
        QVERIFY(!stack.sliding());
        QCOMPARE(stack.layout->currentIndex(), 0);

        // The widgets are declared before the layout so that they are destroyed after it.
        QWidget page;
        QWidget other;
        // The cast selects the layout-pointer constructor, leaving the layout without a parent
        // widget.
        QtMaterialSlideLayout orphan(static_cast<QLayout*>(nullptr));
        orphan.addWidget(&page);
        orphan.slideToWidget(&other);
        QCOMPARE(orphan.findChild<QParallelAnimationGroup*>()->state(), QAbstractAnimation::Stopped);
    }

    // A third page asked for mid-slide: the second shows at once, then the slide runs from it.
    void midSlideRequest()
    {
        Stack stack;
        stack.layout->slideToIndex(1);
        QVERIFY(stack.sliding());

        // The page already sliding in: nothing restarts.
        QPropertyAnimation* incoming = stack.animationOf(stack.pages[1]);
        stack.layout->slideToIndex(1);
        QCOMPARE(stack.animationOf(stack.pages[1]), incoming);

        stack.layout->slideToIndex(2);
        QVERIFY(stack.sliding());
        QVERIFY(!stack.pages[0]->isVisibleTo(&stack.parent));
        // The index moves only when a slide ends: 1 is where the cut-short slide settled, and 2
        // follows after finishAnimations.
        QCOMPARE(stack.layout->currentIndex(), 1);
        QCOMPARE(stack.animationOf(stack.pages[1])->endValue().toPoint(), QPoint(-400, 0));
        QCOMPARE(stack.animationOf(stack.pages[2])->startValue().toPoint(), QPoint(400, 0));

        finishAnimations(&stack.parent);
        QCOMPARE(stack.layout->currentIndex(), 2);
        QVERIFY(!stack.pages[1]->isVisibleTo(&stack.parent));
    }

    // Duration and easing are read when a slide starts, not while one runs.
    void settingsApplyToNextSlide()
    {
        Stack stack;
        stack.layout->slideToIndex(1);
        stack.layout->setAnimationDuration(300);
        stack.layout->setAnimationType(QEasingCurve::Linear);
        // The running slide keeps the 700 ms it started with.
        QCOMPARE(stack.animationOf(stack.pages[1])->duration(), 700);
        finishAnimations(&stack.parent);

        stack.layout->slideToIndex(2);
        QCOMPARE(stack.animationOf(stack.pages[2])->duration(), 300);
        QCOMPARE(stack.animationOf(stack.pages[2])->easingCurve().type(), QEasingCurve::Linear);
        stack.layout->setOrientation(Qt::Vertical);
        QCOMPARE(stack.layout->orientation(), Qt::Vertical);
    }

    // A resize mid-slide keeps the incoming page as large as the layout and retargets the outgoing end.
    void resizeDuringSlide()
    {
        Stack stack;
        stack.layout->slideToIndex(1);
        stack.layout->setGeometry(QRect(0, 0, 600, 350));
        QCOMPARE(stack.pages[1]->size(), QSize(600, 350));
        // The width grew from 400 to 600, so both off-screen ends move out to 600.
        QCOMPARE(stack.animationOf(stack.pages[0])->endValue().toPoint(), QPoint(-600, 0));
        QCOMPARE(stack.animationOf(stack.pages[1])->startValue().toPoint(), QPoint(600, 0));

        finishAnimations(&stack.parent);
        // With no slide running, the current page simply takes the whole new rectangle.
        stack.layout->setGeometry(QRect(0, 0, 500, 320));
        QCOMPARE(stack.pages[1]->geometry(), QRect(0, 0, 500, 320));
    }
};

QTEST_MAIN(TestMaterialSlideLayout)
#include "tst_materialslidelayout.moc"

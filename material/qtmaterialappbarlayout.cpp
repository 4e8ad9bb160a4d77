/*
 * Places the app bar's children by role in one row: the navigation button at the left, the action
 * buttons against the right edge and the title across what remains. It also creates and deletes
 * the buttons that stand for actions, with an item pairing each button with its action. side()
 * gives the row's height for both the size hint and the geometry, and every change to the children
 * ends in invalidate() so that they are worked out again.
 */
#include "material/qtmaterialappbarlayout.h"
#include "material/qtmaterialappbar.h"
#include "material/qtmaterialappbarlayoutitem.h"
#include "material/qtmaterialiconbutton.h"

#include <QAction>

QtMaterialAppBarLayout::QtMaterialAppBarLayout(QtMaterialAppBar* bar)
    : QLayout(bar)
    , m_bar(bar)
{
}

QtMaterialAppBarLayout::~QtMaterialAppBarLayout()
{
    // Only the pairing items are deleted here; the buttons are children of the bar, which deletes
    // them.
    qDeleteAll(m_items);
}

void QtMaterialAppBarLayout::setNavButton(QWidget* button)
{
    m_navButton = button;
    if (button)
        addChildWidget(button);
    invalidate();
}

void QtMaterialAppBarLayout::setTitleWidget(QWidget* widget)
{
    m_titleWidget = widget;
    if (widget)
        addChildWidget(widget);
    invalidate();
}

void QtMaterialAppBarLayout::addAction(QAction* action)
{
    // With two items a third is still added; with three, a further action gets no button.
    if (m_items.size() <= 2 && m_bar) {
        auto* button = new QtMaterialIconButton(action->icon(), m_bar);
        button->setIconSize(m_bar->iconSize());
        button->setColor(m_bar->foregroundColor());
        button->setToolTip(action->text());
        addChildWidget(button);
        button->show();
        connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
        m_items.append(new QtMaterialAppBarLayoutItem(button, action));
    }
    invalidate();
}

void QtMaterialAppBarLayout::removeAction(QAction* action)
{
    for (int i = 0; i < m_items.size(); ++i) {
        QtMaterialAppBarLayoutItem* item = m_items.at(i);
        if (item->action() != action)
            continue;
        m_items.removeAt(i);
        // Read before the item goes, since the item is the way to the button.
        QWidget* button = item->button();
        delete item;
        delete button;
        break;
    }
    invalidate();
}

void QtMaterialAppBarLayout::refreshActions()
{
    for (QtMaterialAppBarLayoutItem* item : qAsConst(m_items)) {
        if (QAction* action = item->action()) {
            if (auto* button = qobject_cast<QAbstractButton*>(item->button()))
                button->setIcon(action->icon());
            item->button()->setToolTip(action->text());
        }
    }
    invalidate();
}

QList<QWidget*> QtMaterialAppBarLayout::buttons() const
{
    QList<QWidget*> list;
    for (QtMaterialAppBarLayoutItem* item : m_items)
        list.append(item->button());
    return list;
}

int QtMaterialAppBarLayout::side() const
{
    const int fontHeight = m_titleWidget ? m_titleWidget->fontMetrics().height() : 0;
    const int iconHeight = m_bar ? m_bar->iconSize().height() : 0;
    // An icon 48 high gives 63, the fraction being dropped; a taller title font wins over that.
    return qMax(fontHeight, int(iconHeight * 1.33));
}

void QtMaterialAppBarLayout::addItem(QLayoutItem*)
{
    // Children are placed by role, not as generic items.
}

Qt::Orientations QtMaterialAppBarLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

QSize QtMaterialAppBarLayout::minimumSize() const
{
    // The hint's width -1 means "no preference"; as a minimum it would be refused.
    return QSize(0, sizeHint().height());
}

QSize QtMaterialAppBarLayout::maximumSize() const
{
    return QSize(-1, -1);
}

void QtMaterialAppBarLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);

    const int s = side();
    const QMargins m = contentsMargins();
    const int w = rect.width();
    const int x0 = rect.x();
    const int top = rect.y() + m.top();

    int next = m.left();
    if (m_navButton) {
        m_navButton->setGeometry(x0 + m.left(), top, s, s);
        next += s;
    }

    const int n = m_items.size();
    // The first action added stands leftmost. With a width of 400, a side of 63 and two actions,
    // the buttons start at 274 and 337.
    for (int i = 0; i < n; ++i)
        m_items.at(i)->button()->setGeometry(x0 + w - (n - i) * s, top, s, s);

    // In that example, with a navigation button and no margins, the title starts at 63 and is 211
    // wide, ending where the first action button begins.
    if (m_titleWidget)
        m_titleWidget->setGeometry(x0 + next, top, (w - m.left() - m.right() - n * s) - next, s);
}

QLayoutItem* QtMaterialAppBarLayout::itemAt(int) const
{
    // Code that walks the layout by index meets no item; buttons() gives the action buttons
    // instead.
    return nullptr;
}

QLayoutItem* QtMaterialAppBarLayout::takeAt(int)
{
    return nullptr;
}

int QtMaterialAppBarLayout::count() const
{
    // The 1 is the title's place: a navigation button and two actions make 4.
    return m_items.size() + 1 + (m_navButton ? 1 : 0);
}

QSize QtMaterialAppBarLayout::sizeHint() const
{
    const QMargins m = contentsMargins();
    return QSize(-1, side() + m.top() + m.bottom());
}

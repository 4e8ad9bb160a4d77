/*
 * Runs a bar of tabs laid out in one row of a grid, inside a container held by a canvas. The grid
 * is the list of tabs: an index is a position in that layout, and tabAt() turns it into a tab or
 * null. Settings are stored in the private part and pushed to the existing tabs by applyToTabs(),
 * while addTab() gives them to a new one. A click ends in setCurrentTab(), which moves the mark
 * and emits currentChanged.
 */
#include "material/qtmaterialtabs.h"
#include "material/borderlessgroupboxstyle.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialgroupbox.h"
#include "material/qtmaterialstyle.h"
#include "material/qtmaterialtab.h"
#include "material/qtmaterialtabs_p.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace {

// Shared by the bar, the canvas and the tabs' default background, so that they blend into one
// surface.
const QColor kBarColor(31, 41, 51);

} // namespace

QtMaterialTabsPrivate::QtMaterialTabsPrivate(QtMaterialTabs* q)
    : q_ptr(q)
{
}

void QtMaterialTabsPrivate::init()
{
    Q_Q(QtMaterialTabs);

    // Also the grid column the next tab goes into.
    count = 0;
    rippleStyle = 0;
    currentIndex = -1;
    haloVisible = false;
    useThemeColors = true;
    iconSize = QSize(48, 48);

    // setStyle() does not take ownership, so the shared style outlives the bar.
    q->setStyle(&QtMaterialStyle::instance());
    q->setFont(QtMaterialStyle::instance().themeFont(10));
    // Makes Qt fill the widget with the palette's Window colour, which is set just below.
    q->setAutoFillBackground(true);
    QPalette palette = q->palette();
    palette.setColor(QPalette::All, QPalette::Window, kBarColor);
    q->setPalette(palette);

    container = new QtMaterialGroupBox(QString());
    BorderlessGroupBoxStyle::apply(container);

    auto* canvas = new QtMaterialCanvas(Qt::Horizontal, q);
    canvas->setColor(kBarColor);
    canvas->setWidget(container);
    canvas->setWidgetResizable(true);

    auto* layout = new QVBoxLayout;
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(canvas);
    q->setLayout(layout);
    q->setFixedHeight(100);
}

// Returns null for a negative index, for one past the end and while the container has no layout,
// which is the case until the first addTab(). Callers rely on this instead of checking ranges
// themselves.
QtMaterialTab* QtMaterialTabsPrivate::tabAt(int index) const
{
    QLayout* layout = container->layout();
    if (!layout || index < 0)
        return nullptr;
    QLayoutItem* item = layout->itemAt(index);
    return item ? qobject_cast<QtMaterialTab*>(item->widget()) : nullptr;
}

// Does nothing when there is no such tab, as with the initial index of -1.
void QtMaterialTabsPrivate::setTabActive(int index, bool active)
{
    if (QtMaterialTab* tab = tabAt(index))
        tab->setActive(active);
}

void QtMaterialTabsPrivate::applyToTabs()
{
    Q_Q(QtMaterialTabs);
    QLayout* layout = container->layout();
    if (!layout)
        return;
    for (int i = 0; i < layout->count(); ++i) {
        auto* tab = qobject_cast<QtMaterialTab*>(layout->itemAt(i)->widget());
        if (!tab)
            continue;
        tab->setRippleStyle(Material::RippleStyle(rippleStyle));
        tab->setHaloVisible(haloVisible);
        if (useThemeColors) {
            tab->setUseThemeColors(true);
        } else {
            // Outside theme mode an unset background still falls back to the bar's fixed colour,
            // while an unset text colour comes from the theme through textColor().
            tab->setBackgroundColor(backgroundColor.isValid() ? backgroundColor : kBarColor);
            tab->setForegroundColor(q->textColor());
        }
        tab->setIconSize(iconSize);
    }
}

QtMaterialTabs::QtMaterialTabs(QWidget* parent)
    : QWidget(parent)
    , m_d(new QtMaterialTabsPrivate(this))
{
    m_d->init();
}

QtMaterialTabs::~QtMaterialTabs() = default;

void QtMaterialTabs::setUseThemeColors(bool value)
{
    Q_D(QtMaterialTabs);
    d->useThemeColors = value;
    d->applyToTabs();
    update();
}

bool QtMaterialTabs::useThemeColors() const
{
    Q_D(const QtMaterialTabs);
    return d->useThemeColors;
}

void QtMaterialTabs::setHaloVisible(bool value)
{
    Q_D(QtMaterialTabs);
    d->haloVisible = value;
    d->applyToTabs();
}

bool QtMaterialTabs::isHaloVisible() const
{
    Q_D(const QtMaterialTabs);
    return d->haloVisible;
}

void QtMaterialTabs::setRippleStyle(int style)
{
    Q_D(QtMaterialTabs);
    d->rippleStyle = style;
    d->applyToTabs();
}

int QtMaterialTabs::rippleStyle() const
{
    Q_D(const QtMaterialTabs);
    return d->rippleStyle;
}

void QtMaterialTabs::setInkColor(const QColor& color)
{
    Q_D(QtMaterialTabs);
    d->inkColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialTabs::inkColor() const
{
    Q_D(const QtMaterialTabs);
    if (d->useThemeColors || !d->inkColor.isValid())
        return QtMaterialStyle::instance().themeColor(4);
    return d->inkColor;
}

void QtMaterialTabs::setBackgroundColor(const QColor& color)
{
    Q_D(QtMaterialTabs);
    d->backgroundColor = color;
    d->useThemeColors = false;
    d->applyToTabs();
    update();
}

// The fallback is the fixed bar colour, not a theme slot as for ink and text.
QColor QtMaterialTabs::backgroundColor() const
{
    Q_D(const QtMaterialTabs);
    if (d->useThemeColors || !d->backgroundColor.isValid())
        return kBarColor;
    return d->backgroundColor;
}

void QtMaterialTabs::setTextColor(const QColor& color)
{
    Q_D(QtMaterialTabs);
    d->textColor = color;
    d->useThemeColors = false;
    d->applyToTabs();
    update();
}

QColor QtMaterialTabs::textColor() const
{
    Q_D(const QtMaterialTabs);
    if (d->useThemeColors || !d->textColor.isValid())
        return QtMaterialStyle::instance().themeColor(10);
    return d->textColor;
}

void QtMaterialTabs::setIconSize(const QSize& size)
{
    Q_D(QtMaterialTabs);
    d->iconSize = size;
    d->applyToTabs();
}

QSize QtMaterialTabs::iconSize() const
{
    Q_D(const QtMaterialTabs);
    return d->iconSize;
}

void QtMaterialTabs::addTab(const QString& iconPath, const QString& text)
{
    Q_D(QtMaterialTabs);

    auto* tab = new QtMaterialTab(this);
    tab->setText(text);
    tab->setHaloVisible(d->haloVisible);
    tab->setRippleStyle(Material::RippleStyle(d->rippleStyle));
    tab->setBackgroundColor(!d->useThemeColors && d->backgroundColor.isValid() ? d->backgroundColor
                                                                                : kBarColor);

    // An empty path gives a null icon, and the tab then shows only its caption.
    const QIcon icon = iconPath.isEmpty() ? QIcon() : QIcon(iconPath);
    if (!icon.isNull()) {
        tab->setIcon(icon);
        tab->setIconSize(d->iconSize);
        tab->setImagePath(iconPath);
    }

    // The layout is created with the first tab and used again afterwards, also after clearTabs().
    auto* layout = qobject_cast<QGridLayout*>(d->container->layout());
    if (!layout) {
        layout = new QGridLayout;
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // The first tab takes column 0 and column 1 gets a stretch; the second tab then fills column
    // 1, and column 2 gets a stretch as well.
    layout->addWidget(tab, 0, d->count);
    ++d->count;
    // The first tab keeps its natural width; later tabs and the empty
    // trailing column share the rest.
    layout->setColumnStretch(d->count, 1);

    // The index is looked up at the click rather than captured, so it is the tab's position in the
    // layout at that moment.
    connect(tab, &QAbstractButton::clicked, this, [this, tab]() {
        Q_D(QtMaterialTabs);
        if (QLayout* layout = d->container->layout())
            setCurrentTab(layout->indexOf(tab));
    });

    // Installing the layout makes the first tab a child of the container, where clearTabs()
    // searches for it. For later tabs the layout is already in place and this call changes
    // nothing.
    d->container->setLayout(layout);

    // With the index still at -1, as init() leaves it, the new tab becomes current quietly:
    // currentChanged is not emitted.
    if (d->currentIndex == -1) {
        d->currentIndex = 0;
        tab->setActive(true);
    }
}

void QtMaterialTabs::addTab(const QString& text)
{
    addTab(QString(), text);
}

// Takes the tabs out of the layout at once, so count() and the indexes no longer include them, but
// deletes them later. That lets a slot of currentChanged call this while the clicked tab is still
// delivering its signal.
void QtMaterialTabs::clearTabs()
{
    Q_D(QtMaterialTabs);
    d->count = 0;
    QLayout* layout = d->container->layout();
    if (!layout)
        return;
    // This list is a copy, so removing tabs during the loop does not disturb it.
    const QList<QtMaterialTab*> tabs =
        d->container->findChildren<QtMaterialTab*>(QString(), Qt::FindDirectChildrenOnly);
    for (QtMaterialTab* tab : tabs) {
        layout->removeWidget(tab);
        // Out of sight until the event loop deletes it.
        tab->hide();
        tab->deleteLater();
    }
    // The last build's stretches would leave a stretching column beyond the
    // new tabs, squeezing them.
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        for (int column = 0; column < grid->columnCount(); ++column)
            grid->setColumnStretch(column, 0);
    }
}

// The old tab is unmarked before the new one is marked, so choosing the current index again leaves
// its tab marked. currentChanged is emitted in that case too.
void QtMaterialTabs::setCurrentTab(int index)
{
    Q_D(QtMaterialTabs);
    d->setTabActive(d->currentIndex, false);
    d->currentIndex = index;
    d->setTabActive(index, true);
    emit currentChanged(index);
}

int QtMaterialTabs::currentIndex() const
{
    Q_D(const QtMaterialTabs);
    return d->currentIndex;
}

// Asks the layout, and gives 0 before the first tab has created it.
int QtMaterialTabs::count() const
{
    Q_D(const QtMaterialTabs);
    QLayout* layout = d->container->layout();
    return layout ? layout->count() : 0;
}

// An index without a tab gives an empty string, the same as a tab with no caption.
QString QtMaterialTabs::tabText(int index) const
{
    Q_D(const QtMaterialTabs);
    QtMaterialTab* tab = d->tabAt(index);
    return tab ? tab->text() : QString();
}

// Ignores an index that has no tab.
void QtMaterialTabs::setTabText(int index, const QString& text)
{
    Q_D(QtMaterialTabs);
    if (QtMaterialTab* tab = d->tabAt(index))
        tab->setText(text);
}

QIcon QtMaterialTabs::tabIcon(int index) const
{
    Q_D(const QtMaterialTabs);
    QtMaterialTab* tab = d->tabAt(index);
    return tab ? tab->icon() : QIcon();
}

void QtMaterialTabs::setTabIcon(int index, const QIcon& icon)
{
    Q_D(QtMaterialTabs);
    if (QtMaterialTab* tab = d->tabAt(index))
        tab->setIcon(icon);
}

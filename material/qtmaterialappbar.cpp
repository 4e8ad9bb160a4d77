/*
 * Runs a title bar whose state lives in a private object and whose children are placed by its own
 * layout. Setters store a value, pass it to the title label, the buttons or the layout, then ask
 * for a repaint or a new geometry. Actions added to the bar arrive through actionEvent(), and the
 * layout turns them into buttons. Colours are looked up when needed, from the theme or from the
 * stored ones, and refreshColors() carries the foreground to the children.
 */
#include "material/qtmaterialappbar.h"
#include "material/qtmaterialappbar_p.h"
#include "material/qtmaterialappbarlayout.h"
#include "material/qtmaterialiconbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmaterialstyle.h"
#include "material/qtmaterialtheme.h"

#include <QActionEvent>
#include <QPainter>
#include <QWidgetAction>

QtMaterialAppBarPrivate::QtMaterialAppBarPrivate(QtMaterialAppBar* q)
    : q_ptr(q)
{
}

void QtMaterialAppBarPrivate::init()
{
    Q_Q(QtMaterialAppBar);

    navButton = nullptr;
    navIconType = Material::NavIconNone;

    titleLabel = new QtMaterialLabel(q, {});
    titleLabel->setFontStyle(2);
    titleLabel->setContentsMargins(6, 0, 0, 0);

    iconSize = QSize(48, 48);
    useThemeColors = true;

    layout = new QtMaterialAppBarLayout(q);
    layout->setTitleWidget(titleLabel);
    q->setLayout(layout);

    // Comes last because it uses both the title label and the layout's list of buttons.
    refreshColors();
}

void QtMaterialAppBarPrivate::refreshColors()
{
    Q_Q(QtMaterialAppBar);
    titleLabel->setColor(q->foregroundColor());
    updateButtons();
}

void QtMaterialAppBarPrivate::updateButtons()
{
    Q_Q(QtMaterialAppBar);
    QList<QWidget*> buttons = layout->buttons();
    // The layout lists only the buttons made for actions, so the navigation button is added by
    // hand.
    if (navButton)
        buttons.prepend(navButton);
    for (QWidget* widget : qAsConst(buttons)) {
        if (auto* button = qobject_cast<QtMaterialIconButton*>(widget)) {
            button->setColor(q->foregroundColor());
            button->setIconSize(iconSize);
        }
    }
}

QtMaterialAppBar::QtMaterialAppBar(QWidget* parent)
    : QWidget(parent)
    , m_d(new QtMaterialAppBarPrivate(this))
{
    // Called from the body, not from the private constructor, because init() asks the bar for its
    // foreground colour, which reads m_d.
    m_d->init();
}

QtMaterialAppBar::QtMaterialAppBar(const QString& title, QWidget* parent)
    : QtMaterialAppBar(parent)
{
    setTitle(title);
}

// Defined here, where the private class is complete, as QScopedPointer needs to delete it.
QtMaterialAppBar::~QtMaterialAppBar() = default;

QString QtMaterialAppBar::title() const
{
    Q_D(const QtMaterialAppBar);
    return d->title;
}

void QtMaterialAppBar::setTitle(const QString& title)
{
    Q_D(QtMaterialAppBar);
    d->title = title;
    d->titleLabel->setText(title);
    updateGeometry();
}

Material::NavIconType QtMaterialAppBar::navIconType() const
{
    Q_D(const QtMaterialAppBar);
    return d->navIconType;
}

void QtMaterialAppBar::setNavIconType(Material::NavIconType type)
{
    Q_D(QtMaterialAppBar);

    // Indexed by the enum's value, so NavIconBack, 2, gives "arrow_back". The order must match
    // NavIconType, and hasIcon keeps the null entry and values outside the table from being looked
    // up.
    static const char* const names[] = {nullptr, "menu", "arrow_back", "expand_less"};
    const bool hasIcon = type >= Material::NavIconMenu && type <= Material::NavIconExpandLess;
    const auto themeIcon = [type]() {
        return QtMaterialTheme::icon(QStringLiteral("navigation"), QLatin1String(names[type]));
    };

    if (d->navButton) {
        if (type == Material::NavIconNone) {
            // The layout lets go of the button before it is deleted, so a later geometry pass does
            // not place it.
            d->layout->setNavButton(nullptr);
            d->navButton->hide();
            delete d->navButton;
            d->navButton = nullptr;
        } else if (hasIcon) {
            // The existing button is kept, with its connection, and only its icon changes; a value
            // outside the table leaves the old icon showing.
            d->navButton->setIcon(themeIcon());
        }
    } else if (type != Material::NavIconNone) {
        d->navButton = new QtMaterialIconButton(QIcon(), this);
        d->navButton->setIconSize(d->iconSize);
        d->navButton->setColor(foregroundColor());
        d->layout->setNavButton(d->navButton);
        d->navButton->show();
        connect(d->navButton, &QAbstractButton::clicked, this, &QtMaterialAppBar::navIconClicked);
        if (hasIcon)
            d->navButton->setIcon(themeIcon());
    }

    d->navIconType = type;
    updateGeometry();
}

QSize QtMaterialAppBar::iconSize() const
{
    Q_D(const QtMaterialAppBar);
    return d->iconSize;
}

void QtMaterialAppBar::setIconSize(const QSize& size)
{
    Q_D(QtMaterialAppBar);
    d->iconSize = size;
    d->updateButtons();
    // The height of the bar's row comes from the icon height, so the layout has to work it out
    // again.
    d->layout->invalidate();
    updateGeometry();
}

void QtMaterialAppBar::setIconSize(int width, int height)
{
    setIconSize(QSize(width, height));
}

QColor QtMaterialAppBar::foregroundColor() const
{
    Q_D(const QtMaterialAppBar);
    // A colour that was never set is invalid and still comes from the theme, even with theme
    // colours off. After setForegroundColor() alone, the background therefore stays the theme's.
    if (d->useThemeColors || !d->foregroundColor.isValid())
        return QtMaterialStyle::instance().themeColor(3);
    return d->foregroundColor;
}

void QtMaterialAppBar::setForegroundColor(const QColor& color)
{
    Q_D(QtMaterialAppBar);
    d->foregroundColor = color;
    // One flag serves both colours, so a background set earlier comes into use again as well.
    d->useThemeColors = false;
    d->refreshColors();
    update();
}

QColor QtMaterialAppBar::backgroundColor() const
{
    Q_D(const QtMaterialAppBar);
    if (d->useThemeColors || !d->backgroundColor.isValid())
        return QtMaterialStyle::instance().themeColor(0);
    return d->backgroundColor;
}

void QtMaterialAppBar::setBackgroundColor(const QColor& color)
{
    Q_D(QtMaterialAppBar);
    d->backgroundColor = color;
    d->useThemeColors = false;
    d->refreshColors();
    update();
}

bool QtMaterialAppBar::useThemeColors() const
{
    Q_D(const QtMaterialAppBar);
    return d->useThemeColors;
}

void QtMaterialAppBar::setUseThemeColors(bool value)
{
    Q_D(QtMaterialAppBar);
    if (d->useThemeColors == value)
        return;
    // The stored colours are kept while the theme's are used, and return when this is turned off.
    d->useThemeColors = value;
    d->refreshColors();
    update();
}

bool QtMaterialAppBar::event(QEvent* event)
{
    Q_D(QtMaterialAppBar);
    switch (event->type()) {
    case QEvent::FontChange:
        d->titleLabel->setFont(font());
        updateGeometry();
        break;
    case QEvent::StyleChange:
        // The title and buttons were given their colour as a value, so they are told again when
        // the style changes.
        d->refreshColors();
        update();
        break;
    default:
        break;
    }
    // The base class gets every event as well; it is what calls paintEvent() and actionEvent().
    return QWidget::event(event);
}

void QtMaterialAppBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor());
}

void QtMaterialAppBar::actionEvent(QActionEvent* event)
{
    Q_D(QtMaterialAppBar);
    switch (event->type()) {
    case QEvent::ActionChanged:
        d->layout->refreshActions();
        break;
    case QEvent::ActionAdded:
        // As a child of the bar, a widget action is deleted along with it.
        if (auto* widgetAction = qobject_cast<QWidgetAction*>(event->action()))
            widgetAction->setParent(this);
        d->layout->addAction(event->action());
        break;
    case QEvent::ActionRemoved:
        // A removed (or deleted) action takes its button with it.
        d->layout->removeAction(event->action());
        break;
    default:
        break;
    }
}

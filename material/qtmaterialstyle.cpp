#include "material/qtmaterialstyle.h"
#include "material/qtmaterialstyle_p.h"
#include "material/qtmaterialtheme.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QWidget>

QtMaterialStylePrivate::QtMaterialStylePrivate(QtMaterialStyle* q)
    : q_ptr(q)
{
}

QtMaterialStyle& QtMaterialStyle::instance()
{
    static QtMaterialStyle style;
    return style;
}

QtMaterialStyle::QtMaterialStyle()
    : QCommonStyle()
    , m_d(new QtMaterialStylePrivate(this))
{
    // Nothing is embedded at these paths; "Roboto" then comes from the system.
    QFontDatabase::addApplicationFont(QStringLiteral(":/myFiles/fonts/roboto_regular"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/myFiles/fonts/roboto_medium"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/myFiles/fonts/roboto_bold"));

    // Installed directly: announcing it would reach widgets that are building
    // this very style and ask for it again before it exists.
    m_d->theme = new QtMaterialTheme(this);
}

QtMaterialStyle::~QtMaterialStyle() = default;

void QtMaterialStyle::setTheme(QtMaterialTheme* theme)
{
    Q_D(QtMaterialStyle);
    if (!theme)
        return;

    QtMaterialTheme* previous = d->theme;
    d->theme = theme;
    theme->setParent(this);

    // Widgets given a foreign style of their own are left alone. The widgets of
    // the set carry this style (possibly under a style sheet) and must re-read
    // their colours, so they are told as well.
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets) {
        if (widget->windowType() == Qt::Desktop)
            continue;
        if (widget->testAttribute(Qt::WA_SetStyle) && widget->style() != this
            && !widget->style()->inherits("QStyleSheetStyle"))
            continue;
        QEvent event(QEvent::StyleChange);
        QCoreApplication::sendEvent(widget, &event);
    }

    emit themeChanged();

    if (previous && previous != theme)
        previous->deleteLater();
}

QtMaterialTheme* QtMaterialStyle::theme() const
{
    Q_D(const QtMaterialStyle);
    return d->theme;
}

const QColor& QtMaterialStyle::themeColor(int slot) const
{
    Q_D(const QtMaterialStyle);
    return d->theme->color(slot);
}

const QFont& QtMaterialStyle::themeFont(int slot) const
{
    Q_D(const QtMaterialStyle);
    return d->theme->font(unsigned(slot));
}

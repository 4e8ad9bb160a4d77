#include "material/borderlessgroupboxstyle.h"

#include <QApplication>
#include <QGroupBox>
#include <QStyleOptionGroupBox>

BorderlessGroupBoxStyle::BorderlessGroupBoxStyle()
    : QProxyStyle(QApplication::style()->objectName())
{
}

void BorderlessGroupBoxStyle::apply(QGroupBox *box)
{
    // One style for every box, made once the application's style is known.
    static BorderlessGroupBoxStyle *style = [] {
        auto *made = new BorderlessGroupBoxStyle;
        made->setParent(qApp);
        return made;
    }();
    box->setStyle(style);
}

QPalette BorderlessGroupBoxStyle::ownPalette(const QWidget *widget)
{
    // A widget's palette marks the roles it set itself; the rest came from its parents.
    const QPalette current = widget->palette();
    QPalette own = QApplication::palette(widget);
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        if (!(current.resolve() & (1u << role)))
            continue;
        for (int group = 0; group < QPalette::NColorGroups; ++group) {
            const auto g = QPalette::ColorGroup(group);
            own.setBrush(g, QPalette::ColorRole(role), current.brush(g, QPalette::ColorRole(role)));
        }
    }
    own.setCurrentColorGroup(current.currentColorGroup());
    // Every role counts as set, so a widget given this palette keeps it whatever its parents set.
    own.resolve(~0u);
    return own;
}

void BorderlessGroupBoxStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                                 QPainter *painter, const QWidget *widget) const
{
    if (control != CC_GroupBox) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // No frame; a title or check box, which these boxes do not have, as the base draws them.
    const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
    if (!box || (box->text.isEmpty() && !(box->subControls & SC_GroupBoxCheckBox)))
        return;
    QStyleOptionGroupBox rest(*box);
    rest.subControls &= ~SC_GroupBoxFrame;
    QProxyStyle::drawComplexControl(control, &rest, painter, widget);
}

QRect BorderlessGroupBoxStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                              SubControl subControl, const QWidget *widget) const
{
    // Frame and contents take the whole box: no margins around the layout.
    if (control == CC_GroupBox && (subControl == SC_GroupBoxFrame || subControl == SC_GroupBoxContents))
        return option->rect;
    return QProxyStyle::subControlRect(control, option, subControl, widget);
}

QSize BorderlessGroupBoxStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                                const QWidget *widget) const
{
    if (type == CT_GroupBox)
        return size;
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void BorderlessGroupBoxStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    // A scroll area fills the content it holds; the box stays transparent so the
    // canvas's own colour shows through.
    if (qobject_cast<QGroupBox *>(widget))
        widget->setAutoFillBackground(false);
}

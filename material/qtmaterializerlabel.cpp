/*
 * Applies a theme colour and font to an existing widget, and again whenever its style changes. The
 * helper object is the widget's child and is deleted with it, which is why materializeLabel()
 * keeps no pointer. The widget must not be null.
 */
#include "material/qtmaterializerlabel.h"
#include "material/qtmaterialstyle.h"
#include "material/themedtext.h"

#include <QEvent>
#include <QWidget>

QtMaterializerLabel::QtMaterializerLabel(QWidget* widget)
    : QObject(widget)
    , m_widget(widget)
{
    apply();
    widget->installEventFilter(this);
}

QtMaterializerLabel::~QtMaterializerLabel() = default;

bool QtMaterializerLabel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget && event->type() == QEvent::StyleChange)
        apply();
    return QObject::eventFilter(watched, event);
}

void QtMaterializerLabel::apply()
{
    applyWindowTextColor(m_widget, QtMaterialStyle::instance().themeColor(8));
    m_widget->setFont(QtMaterialStyle::instance().themeFont(8));
}

QWidget* materializeLabel(QWidget* label)
{
    new QtMaterializerLabel(label);
    return label;
}

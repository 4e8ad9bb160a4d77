/*
 * Changes one role in a copy of the widget's palette, keeping the rest.
 */
#include "material/themedtext.h"

#include <QWidget>

void applyWindowTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(color));
    widget->setPalette(palette);
}

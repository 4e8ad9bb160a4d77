/*
 * Builds a date-time edit with its dark style sheets, calendar pop-up and theme font slot.
 */
#include "material/qtmaterialdatetimeedit.h"
#include "material/qtmaterialstyle.h"

#include <QCalendarWidget>

QtMaterialDateTimeEdit::QtMaterialDateTimeEdit(QWidget* parent)
    : QDateTimeEdit(parent)
{
    // Has to come before calendarWidget() below, which returns null while the calendar pop-up is
    // off.
    setCalendarPopup(true);
    setStyleSheet(QStringLiteral(
        "QDateTimeEdit{background-color: #263440;border: 1px solid lightGray;height:30px;"
        "border-radius: 5px;color: white;}"));
    // Goes through the setter so that the stored slot and the applied font agree.
    setFontStyle(8);
    calendarWidget()->setStyleSheet(QStringLiteral(
        "QCalendarWidget{background-color:#263440;border: 1px solid lightGray;}"
        "QCalendarWidget QAbstractItemView:enabled{color:#ABD265;background-color:#263440;"
        "selection-color: white;selection-background-color:#263440;}"));
}

void QtMaterialDateTimeEdit::setFontStyle(int slot)
{
    m_fontSlot = slot;
    setFont(QtMaterialStyle::instance().themeFont(slot));
}

/*
 * Paints a picture chosen by kind and code on a round pressable widget and reports the code when
 * it is pressed. The kind is fixed at construction, while setValue can replace the code later; the
 * picture path is worked out afresh at each paint, so a repaint is enough to show a new code.
 */
#include "tiles/lighting_climate/modespeeditem.h"

#include "frame/dialoglook.h"
#include "material/qtmaterialstyle.h"
#include "tiles/lighting_climate/modespeed.h"

#include <QPainter>
#include <QPixmap>

ModeSpeedItem::ModeSpeedItem(int kind, int value, const QString &caption, QWidget *parent)
    : DynamicWidget(dialogColor(), parent)
    , m_kind(kind)
    , m_value(value)
    , m_caption(caption)
{
    setCircular(true);
    setFixedSize(80, 80);
    connect(this, &DynamicWidget::signalsPressed, this, &ModeSpeedItem::slotsPressed);
}

void ModeSpeedItem::setValue(int value)
{
    m_value = value;
    update();
}

// AcModeDry (4) has no case here and falls to the cool picture, as does an unknown mode; an
// unknown fan speed falls to auto.
QString ModeSpeedItem::picturePath(int kind, int value)
{
    const char *name = nullptr;
    if (kind == ModeSpeedKindFanSpeed) {
        switch (value) {
        case FanSpeedHigh: name = "icon-fan-high.png"; break;
        case FanSpeedMedium: name = "icon-fan-medium.png"; break;
        case FanSpeedLow: name = "icon-fan-low.png"; break;
        default: name = "icon-fan-auto.png"; break;
        }
    } else {
        switch (value) {
        case AcModeHeat: name = "icon-acmode-heat.png"; break;
        case AcModeFan: name = "icon-acmode-fan.png"; break;
        case AcModeAuto: name = "icon-acmode-auto.png"; break;
        default: name = "icon-acmode-cool.png"; break;
        }
    }
    return tr(QByteArray(":/myImages/png/airConditioner/").append(name).constData());
}

void ModeSpeedItem::paintEvent(QPaintEvent *event)
{
    DynamicWidget::paintEvent(event);

    const int w = width();
    const int h = height();
    // The smaller picture leaves room for the caption: in 80 pixels, 36 centred covers rows 22 to
    // 57 and the text starts at 59. At 48 it would reach row 63 and run into the text.
    const int side = m_caption.isEmpty() ? 48 : 36;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(QRect((w - side) / 2, (h - side) / 2, side, side), QPixmap(picturePath(m_kind, m_value)));
    if (m_caption.isEmpty())
        return;
    painter.setBrush(Qt::NoBrush);
    const QFont font = QtMaterialStyle::instance().themeFont(8);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, h - 21, w, 20), Qt::AlignHCenter | Qt::AlignBottom | Qt::AlignVCenter,
                     QFontMetrics(font).elidedText(m_caption, Qt::ElideRight, w));
}

void ModeSpeedItem::slotsPressed()
{
    emit signalsEdit(m_value);
}

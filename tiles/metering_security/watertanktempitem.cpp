/*
 * Draws a water tank and a temperature ring from the three values last passed to setValues, which
 * stores them and asks for a repaint. The level and the volume are not stored but worked out from
 * the record and the raw reading whenever they are needed, so the picture and the text agree.
 */
#include "tiles/metering_security/watertanktempitem.h"

#include "core/decimaltext.h"
#include "core/watermanager.h"
#include "material/qtmaterialstyle.h"

#include <QConicalGradient>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kTankWidth = 200;
constexpr int kTankHeight = 250;

// Leaves its font set on the painter. The text is shortened by the metrics of that same font, so a
// long one ends in an ellipsis at the box's width.
void drawText(QPainter &painter, const QRect &box, int flags, const QFont &font, const QString &text)
{
    painter.setFont(font);
    painter.drawText(box, flags, QFontMetrics(font).elidedText(text, Qt::ElideRight, box.width()));
}

} // namespace

WaterTankTempItem::WaterTankTempItem(WaterManagerRecord record, QWidget *parent)
    : QWidget(parent)
    , m_record(record)
{
    setFixedSize(480, 320);
}

void WaterTankTempItem::setValues(int temperature, int tankReading, bool temperatureValid)
{
    // The three are stored together and painted later by the event loop, so several calls in a row
    // may cost a single repaint.
    m_temperature = temperature;
    m_tankReading = tankReading;
    m_temperatureValid = temperatureValid;
    update();
}

float WaterTankTempItem::levelFraction() const
{
    return waterLevelFraction(m_record, m_tankReading);
}

QString WaterTankTempItem::volumeText() const
{
    return waterVolumeText(m_record, levelFraction());
}

QString WaterTankTempItem::temperatureText() const
{
    return m_temperatureValid ? QString::asprintf("%d°C", m_temperature) : tr("...");
}

void WaterTankTempItem::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int h = height();
    // Each half of the widget centres its own content. At 480 by 320, x0 is (240 - 200) / 2 = 20
    // and y0 is (320 - 250) / 2 = 35; the gauge then starts at x = 260, and the hole, 20 further
    // in on each side, leaves a ring 20 wide.
    const int x0 = (w / 2 - kTankWidth) / 2;
    const int y0 = (h - kTankHeight) / 2;
    const QRect tank(x0, y0, kTankWidth, kTankHeight);
    const QRect gauge(w / 2 + x0, 20, 200, 200);
    const QRect hole(w / 2 + x0 + 20, 40, 160, 160);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(tank, QPixmap(tr(":/myImages/png/graphic-watermanager-watertank.png")));

    const float f = levelFraction();
    // Grows from the bottom: a fraction of 0.5 gives a height of 125 and a top of 35 + 250 - 125 =
    // 160, so the lower edge stays at 285.
    const QRect water(x0, int(y0 + kTankHeight - kTankHeight * f), kTankWidth, int(kTankHeight * f));
    // The rounded clip is for the water alone; without the restore it would cut off the texts and
    // the gauge.
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(water, 55, 55);
    painter.setClipPath(clip);
    painter.drawPixmap(water, QPixmap(tr(":/myImages/png/graphic-watermanager-waterlevel.png")));
    painter.restore();

    const QtMaterialStyle &style = QtMaterialStyle::instance();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::white);
    drawText(painter, tank, Qt::AlignCenter, style.themeFont(3), volumeText());
    drawText(painter, tank, Qt::AlignHCenter | Qt::AlignTop, style.themeFont(8),
             decimalText(m_record.water_tank_max_capacity, 2));
    drawText(painter, tank, Qt::AlignHCenter | Qt::AlignBottom, style.themeFont(8),
             decimalText(m_record.water_tank_min_capacity, 2));

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1F, 0x29, 0x33));
    painter.drawEllipse(gauge);
    // The arc grows clockwise from twelve o'clock; 100 degrees fill the ring.
    const int a = m_temperature * 360 / 100;
    QConicalGradient gradient(QPointF((w - 1) / 2, (h - 1) / 2), 0);
    gradient.setColorAt(0, QColor(0x03, 0xB4, 0xEC));
    gradient.setColorAt(1.0 / 3, QColor(0x73, 0x83, 0x9F));
    gradient.setColorAt(2.0 / 3, QColor(0xE3, 0x51, 0x51));
    gradient.setColorAt(1, QColor(0x03, 0xB4, 0xEC));
    painter.setBrush(gradient);
    // Qt counts these angles in sixteenths of a degree, counterclockwise from three o'clock. To
    // grow clockwise from the top, the pie starts at its far end: 25 degrees give a = 90, a start
    // of 0 and a span of 1440.
    painter.drawPie(gauge, (90 - a) * 16, a * 16);
    // The hole is painted over the middle of the pie to make it a ring, so it must follow the pie
    // and precede the temperature text.
    painter.setBrush(QColor(0x3D, 0x53, 0x66));
    painter.drawEllipse(hole);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::white);
    drawText(painter, hole, Qt::AlignCenter, style.themeFont(3), temperatureText());
}

/*
 * Paints the gauge card from a copy of the last values handed over, without reading anything
 * itself. setValues stores the figures with two validity flags and asks for a repaint; paintEvent
 * then lays out ring, disc, picture and three columns from the current size and takes the figures
 * from the text methods, so what those return is what is drawn.
 */
#include "tiles/metering_security/energymeterbasicitem.h"

#include "core/decimaltext.h"
#include "material/qtmaterialstyle.h"

#include <QConicalGradient>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

namespace {

const QColor kCaptionColor(227, 81, 81);
const QColor kRingBlue(3, 180, 236);

void drawCell(QPainter &painter, const QRect &cell, const QFont &font, const QColor &color, const QString &text)
{
    painter.setFont(font);
    painter.setPen(color);
    // Elided to the cell's width, so a long figure ends in an ellipsis instead of running into its
    // neighbour.
    painter.drawText(cell, Qt::AlignCenter, QFontMetrics(font).elidedText(text, Qt::ElideRight, cell.width()));
}

} // namespace

EnergyMeterBasicItem::EnergyMeterBasicItem(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(480, 320);
}

void EnergyMeterBasicItem::setValues(float voltage, float current, float power, float costPerHour,
                                     const QString &unit, bool liveValid, bool costValid)
{
    m_voltage = voltage;
    m_current = current;
    m_power = power;
    m_costPerHour = costPerHour;
    m_unit = unit;
    m_liveValid = liveValid;
    m_costValid = costValid;
    // Only schedules the repaint, so several calls in one pass of the event loop cost one
    // painting.
    update();
}

QString EnergyMeterBasicItem::powerText() const
{
    // The power comes in watts: 1534 shows as 1.534.
    return m_liveValid ? decimalText(double(m_power) / 1000, 3) : tr("...");
}

QString EnergyMeterBasicItem::voltageText() const
{
    return m_liveValid ? decimalText(double(m_voltage), 1) + QStringLiteral("V") : tr("...");
}

QString EnergyMeterBasicItem::currentText() const
{
    return m_liveValid ? decimalText(double(m_current), 1) + QStringLiteral("A") : tr("...");
}

QString EnergyMeterBasicItem::costText() const
{
    return m_costValid ? decimalText(double(m_costPerHour), 3) + m_unit + QStringLiteral("/H") : tr("...");
}

void EnergyMeterBasicItem::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    const int ring = h >= 240 ? 240 : h;
    // Disc and ring shrink together and keep a border of 20 pixels: a height of 200 gives 160 and
    // 200.
    const int disc = h >= 240 ? 200 : h - 40;
    const int x0 = (w - ring) / 2;
    const QRect ringRect(x0, 0, ring, ring);
    const QRect discRect(x0 + 20, 20, disc, disc);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1F, 0x29, 0x33));
    painter.drawEllipse(ringRect);
    QConicalGradient gradient(QPointF((w - 1) / 2, (h - 1) / 2), 0);
    gradient.setColorAt(0, kRingBlue);
    gradient.setColorAt(0.5, QColor(kRingBlue.red(), kRingBlue.green(), kRingBlue.blue(), 150));
    gradient.setColorAt(1, kRingBlue);
    painter.setBrush(gradient);
    // Qt counts pie angles in sixteenths of a degree, hence the factor 16; the sweep is the full
    // circle.
    painter.drawPie(ringRect, -270 * 16, 360 * 16);
    painter.setBrush(QColor(0x3D, 0x53, 0x66));
    painter.drawEllipse(discRect);

    const QPixmap picture(QStringLiteral(":/myImages/png/icon-energy meter.png"));
    painter.drawPixmap(QRect(x0 + 20 + (disc - 36) / 2, 40, 36, 36), picture);

    const QtMaterialStyle &style = QtMaterialStyle::instance();
    drawCell(painter, discRect, style.themeFont(3), Qt::white, powerText());
    drawCell(painter, QRect(x0 + 20, 20 + disc / 2, disc, disc / 2), style.themeFont(4), kCaptionColor, tr("KWH"));

    const int column = w / 3;
    const QString captions[3] = {tr("VOLTAGE"), tr("CURRENT"), tr("ELECT.BILL")};
    const QString figures[3] = {voltageText(), currentText(), costText()};
    for (int k = 0; k < 3; ++k) {
        // At a height of 320 the captions start at 249 and the figures at 279, below the ring,
        // which ends at 240.
        drawCell(painter, QRect(k * column, h - 71, column, 30), style.themeFont(8), kCaptionColor, captions[k]);
        drawCell(painter, QRect(k * column, h - 41, column, 30), style.themeFont(5), Qt::white, figures[k]);
    }
}

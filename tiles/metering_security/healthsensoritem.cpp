/*
 * Turns a decoded sensor reply into the tile's picture and an event log line. handleReply stores
 * the reading and the index worked out from it, marks the refresh finished and asks for a repaint;
 * paintEvent then draws from those two members. Until finished() is true the painters show "..."
 * for the values and leave the rings dark, so cleared members are not mistaken for measurements.
 * clearProgress resets reading and index together, which keeps the index matched to its reading.
 */
#include "tiles/metering_security/healthsensoritem.h"

#include "core/broadcastsocket.h"
#include "core/busreply.h"
#include "core/fixedtext.h"
#include "core/securitycommands.h"
#include "frame/dialoglook.h"
#include "material/elidedcaption.h"
#include "material/qtmaterialstyle.h"
#include "storage/eventlog.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

const QColor kTileColour(61, 83, 102);
const QColor kDark(31, 41, 51);
const QColor kGreen(171, 210, 101);
const QColor kAmber(255, 192, 67);
const QColor kRed(227, 81, 81);
const QString kNoValue = QStringLiteral("...");

// A pie from 12 o'clock, clockwise over `degrees`.
void drawClockwisePie(QPainter &painter, const QRect &box, int degrees)
{
    // Qt counts pie angles in sixteenths of a degree, counter-clockwise from 3 o'clock. The start
    // is therefore 12 o'clock and the minus sign turns the sweep clockwise: 90 degrees gives a
    // span of -1440 and ends at 3 o'clock.
    painter.drawPie(box, 90 * 16, -degrees * 16);
}

} // namespace

HealthSensorItem::HealthSensorItem(HealthSensorRecord record, QWidget *parent)
    : PollingTile(false, parent)
    , m_record(record)
{
    setFixedHeight(320);
}

QString HealthSensorItem::deviceName() const
{
    return fieldText(m_record.health_sensor_remark);
}

void HealthSensorItem::clearProgress()
{
    m_reading = HealthSensorReading();
    m_index = HealthIndex();
}

void HealthSensorItem::sendRead()
{
    readHealthSensor(m_record.subnet_id, m_record.device_id);
}

void HealthSensorItem::handleReply(const BusReply &reply)
{
    if (!reply.isFrom(m_record.subnet_id, m_record.device_id))
        return;
    // A reply that does not decode changes nothing: the stored reading stays and the refresh is
    // not marked finished.
    const std::optional<HealthSensorReading> reading = decodeHealthSensorReply(reply);
    if (!reading)
        return;
    m_reading = *reading;
    m_index = healthIndexOf(m_reading);
    setFinished();
    // update() only queues a paint event, so painting runs later, with reading, index and finished
    // state already set.
    update();
    writeEventLog(QStringLiteral("health_sensor_%1").arg(deviceName()), statusSentence(m_reading), m_record.room_id, 0);
}

QString HealthSensorItem::statusSentence(const HealthSensorReading &r)
{
    // The index is worked out again from the argument, which lets this static method serve a
    // reading that no tile holds.
    const HealthIndex index = healthIndexOf(r);
    // The percent sign after %4 has no digit behind it, so it stays literal: humidity 45 gives
    // "45%". The last arg call fills %6 to %8 in one pass.
    return QStringLiteral("health index %1,health status %2,temp %3\u00B0C,humidity %4%,noise %5dB,co gas %6,"
                          "co2 gas %7,voc gas %8")
        .arg(index.index)
        .arg(healthStatusName(index.status))
        .arg(r.temperature)
        .arg(r.humidity)
        .arg(r.noise)
        .arg(healthGradeName(r.coGrade), healthGradeName(r.co2Grade), healthGradeName(r.vocGrade));
}

void HealthSensorItem::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedCard(painter, rect(), kTileColour);
    // The gauge takes the left half and three columns of a sixth each take the right: at width
    // 1200, c is 200 and the columns start at 600, 800 and 1000.
    const int c = width() / 6;
    paintGauge(painter, kTileColour);
    paintReadings(painter, c);
    paintGasRing(painter, 3, kTileColour, QT_TR_NOOP("CO GAS"), m_reading.coGrade);
    paintGasRing(painter, 4, kTileColour, QT_TR_NOOP("CO2 GAS"), m_reading.co2Grade);
    paintGasRing(painter, 5, kTileColour, QT_TR_NOOP("VOC GAS"), m_reading.vocGrade);

    const QFont font = QtMaterialStyle::instance().themeFont(8);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QRect nameBox(20, 0, width() - 20, height());
    painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignTop,
                     elidedFieldCaption(deviceName(), sizeof m_record.health_sensor_remark, QFontMetrics(font), nameBox.width()));
}

void HealthSensorItem::paintGauge(QPainter &painter, const QColor &tile)
{
    const bool known = finished();
    // At the fixed height of 320 the outer circle is 280 across and the inner one 240, leaving a
    // band 20 pixels wide.
    const int d = std::min(280, height());
    const QRect outer((width() / 2 - d) / 2, 20, d, d);
    const QRect inner = outer.adjusted(20, 20, -20, -20);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kDark);
    painter.drawEllipse(outer);
    if (known && m_index.index > 0) {
        QConicalGradient gradient(rect().center(), 270);
        gradient.setColorAt(0, kGreen);
        gradient.setColorAt(1.0 / 3, kAmber);
        gradient.setColorAt(2.0 / 3, kRed);
        gradient.setColorAt(1, kGreen);
        painter.setBrush(gradient);
        // Multiplying before dividing keeps the integer arithmetic useful: index 75 gives 27000 /
        // 100 = 270 degrees, while 75 / 100 first would give 0.
        drawClockwisePie(painter, outer, m_index.index * 360 / 100);
    }
    // Covering the middle in the card's own colour turns the pie into a ring, so this must come
    // after the pie and use the same colour as the card.
    painter.setBrush(tile);
    painter.drawEllipse(inner);

    const int y = inner.top();
    const int side = inner.height();
    painter.drawPixmap(QRect(inner.left() + (side - 36) / 2, y + 20, 36, 36),
                       QPixmap(QStringLiteral(":/myImages/png/edit_room/icon-room-health-sensor.png")));
    painter.setPen(Qt::white);
    painter.setFont(QtMaterialStyle::instance().themeFont(3));
    painter.drawText(QRect(inner.left(), y + side / 4, side, side / 4), Qt::AlignCenter,
                     known ? QString::number(m_index.index) : kNoValue);
    painter.setFont(QtMaterialStyle::instance().themeFont(4));
    // Any status other than Good is written in red.
    painter.setPen(m_index.status == HealthStatus::Good ? kGreen : kRed);
    // The status name doubles as the translation key; the event log gets the same name
    // untranslated.
    painter.drawText(QRect(inner.left(), y + side / 2, side, side / 4), Qt::AlignCenter,
                     known ? tr(qPrintable(healthStatusName(m_index.status))) : kNoValue);
    painter.setFont(QtMaterialStyle::instance().themeFont(8));
    painter.setPen(Qt::white);
    painter.drawText(QRect(inner.left(), y + 3 * side / 4, side, side / 4), Qt::AlignHCenter | Qt::AlignTop,
                     tr("Health Index"));
}

void HealthSensorItem::paintReadings(QPainter &painter, int c)
{
    const bool known = finished();
    const int xs[] = {width() / 2, 4 * c, 5 * c};
    // QT_TR_NOOP only marks the labels for translation; tr(labels[i]) looks them up when painting.
    const char *labels[] = {QT_TR_NOOP("TEMP."), QT_TR_NOOP("HUMIDITY"), QT_TR_NOOP("NOISE")};
    const QString values[] = {QStringLiteral("%1\u00B0C").arg(m_reading.temperature),
                              QStringLiteral("%1%").arg(m_reading.humidity),
                              QStringLiteral("%1dB").arg(m_reading.noise)};
    for (int i = 0; i < 3; ++i) {
        painter.setFont(QtMaterialStyle::instance().themeFont(8));
        painter.setPen(kRed);
        painter.drawText(QRect(xs[i], 20, c, 30), Qt::AlignCenter, tr(labels[i]));
        painter.setFont(QtMaterialStyle::instance().themeFont(4));
        painter.setPen(Qt::white);
        painter.drawText(QRect(xs[i], 60, c, 30), Qt::AlignCenter, known ? values[i] : kNoValue);
    }
}

void HealthSensorItem::paintGasRing(QPainter &painter, int column, const QColor &tile, const char *label, int grade)
{
    const int c = width() / 6;
    const QRect outer(column * c + (c - 160) / 2, 120, 160, 160);
    const QRect inner = outer.adjusted(10, 10, -10, -10);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kDark);
    painter.drawEllipse(outer);
    if (finished()) {
        // Grades fall into three bands: 1 and 2 fill a quarter, 3 and 4 a half, 5 the whole ring.
        // Another grade, such as 0, leaves the ring dark.
        if (grade == 1 || grade == 2) {
            painter.setBrush(kGreen);
            drawClockwisePie(painter, outer, 90);
        } else if (grade == 3 || grade == 4) {
            painter.setBrush(kAmber);
            drawClockwisePie(painter, outer, 180);
        } else if (grade == 5) {
            painter.setBrush(kRed);
            drawClockwisePie(painter, outer, 360);
        }
    }
    painter.setBrush(tile);
    painter.drawEllipse(inner);
    painter.setFont(QtMaterialStyle::instance().themeFont(8));
    painter.setPen(kRed);
    const QRect upper(inner.left(), inner.top(), inner.width(), inner.height() / 2);
    const QRect lower(inner.left(), inner.top() + inner.height() / 2, inner.width(), inner.height() / 2);
    painter.drawText(upper, Qt::AlignCenter, tr(label));
    painter.setPen(Qt::white);
    painter.drawText(lower, Qt::AlignHCenter | Qt::AlignTop, finished() ? tr(qPrintable(healthGradeName(grade))) : kNoValue);
}

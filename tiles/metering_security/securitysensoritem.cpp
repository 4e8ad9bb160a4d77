/*
 * Polls one sensor and shows its state on a card. A reply passes the device check and the decoding
 * in handleReply(), which stores the value and the state together, ends the wait, repaints and
 * logs. The static functions map a state to its picture, text and colour, and the 3D view uses the
 * same ones, so both displays agree.
 */
#include "tiles/metering_security/securitysensoritem.h"

#include "core/busreply.h"
#include "core/fixedtext.h"
#include "core/securitycommands.h"
#include "material/elidedcaption.h"
#include "material/qtmaterialstyle.h"
#include "storage/eventlog.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

SecuritySensorItem::SecuritySensorItem(SensorRecord record, bool inOverlay, QWidget *parent)
    : PollingTile(inOverlay, parent)
    , m_record(record)
{
    setFixedSize(192, 192);
}

QString SecuritySensorItem::deviceName() const
{
    return fieldText(m_record.sensor_remark);
}

// Drops the last state, so the sensor counts as unknown until the next reply is decoded.
void SecuritySensorItem::clearProgress()
{
    m_value = 0;
    m_state = SensorStateUnknown;
}

void SecuritySensorItem::sendRead()
{
    // No reply form would ever answer: nothing to wait for, nothing lost.
    if (!sensorTypeAnswers(m_record.sensor_type)) {
        setFinished();
        return;
    }
    readSensorStatus(m_record.subnet_id, m_record.device_id);
}

void SecuritySensorItem::handleReply(const BusReply &reply)
{
    // Replies of other devices reach this method too and are passed over without ending the wait.
    if (!reply.isFrom(m_record.subnet_id, m_record.device_id))
        return;
    // Empty when the reply holds no value for this type and channel; the wait then goes on.
    const std::optional<int> value = decodeSensorValue(reply, m_record.sensor_type, m_record.channel);
    if (!value)
        return;
    m_value = *value;
    // The same byte can mean different states, as the sensor's type and the row's condition take
    // part in the choice.
    m_state = SensorState(sensorStateOf(m_record.sensor_type, m_value, m_record.condition));
    setFinished();
    update();
    // Written for every decoded reply, whether or not the state has changed.
    writeEventLog(QStringLiteral("sensor_%1").arg(fieldText(m_record.sensor_remark)), stateText(m_state),
                  m_record.room_id, 1);
}

// "door" and "door.png" both end in "door.png". Only "not secure" takes the red set, so an unknown
// state shows the green picture.
QString SecuritySensorItem::picturePath(const QString &iconName, SensorState state)
{
    QString name = iconName;
    if (!name.contains(QLatin1String(".png")))
        name += QLatin1String(".png");
    return (state == SensorStateNotSecure ? QStringLiteral(":/myImages/png/sensor/red/")
                                          : QStringLiteral(":/myImages/png/sensor/green/"))
        + name;
}

QString SecuritySensorItem::stateText(SensorState state)
{
    switch (state) {
    case SensorStateSecure:
        return tr("secure");
    case SensorStateNotSecure:
        return tr("not secure");
    default:
        return tr("unknown");
    }
}

QColor SecuritySensorItem::stateColor(SensorState state)
{
    switch (state) {
    case SensorStateSecure:
        return QColor(171, 210, 101);
    case SensorStateNotSecure:
        return QColor(227, 81, 81);
    default:
        return Qt::white;
    }
}

void SecuritySensorItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(rect(), 10, 10);
    painter.setClipPath(clip);
    painter.setPen(QColor(31, 41, 51));
    painter.setBrush(QColor(31, 41, 51));
    painter.drawRect(rect());

    // Centres the 96-pixel picture: (192 - 1 - 95) / 2 = 48 on both axes.
    const QRect square((width() - 1 - 95) / 2, (height() - 1 - 95) / 2, 96, 96);
    painter.drawPixmap(square, QPixmap(picturePath(fieldText(m_record.icon_name), m_state)));

    const QFont font = QtMaterialStyle::instance().themeFont(8);
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, width(), 30), Qt::AlignCenter,
                     elidedFieldCaption(deviceName(), sizeof m_record.sensor_remark, metrics, width()));
    // Only the state line takes the state's colour; the name above stays white.
    painter.setPen(stateColor(m_state));
    painter.drawText(QRect(0, height() - 31, width(), 30), Qt::AlignCenter,
                     metrics.elidedText(stateText(m_state), Qt::ElideRight, width()));
}

/*
 * Polls one measuring or switching point and shows its value as text beside a picture. The point's
 * voq_type selects the starting text, the read command and the wording of the raw value in three
 * separate switches, so a new kind needs a case in each. handleReply() stores the finished text in
 * m_valueText, which the card and the event log share.
 */
#include "tiles/metering_security/voqitem.h"

#include "core/busreply.h"
#include "core/decimaltext.h"
#include "core/fixedtext.h"
#include "core/securitycommands.h"
#include "core/voqreading.h"
#include "frame/dialoglook.h"
#include "material/elidedcaption.h"
#include "material/qtmaterialstyle.h"
#include "storage/eventlog.h"

#include <QImage>
#include <QPainter>

VOQItem::VOQItem(VoqRecord record, QWidget *parent)
    : PollingTile(false, parent)
    , m_record(record)
{
    setFixedSize(500, 320);
}

QString VOQItem::deviceName() const
{
    return fieldText(m_record.voq_remark);
}

// Decides both the log's wording and the card's lower line; the other kinds show "Status" there.
bool VOQItem::showsUnit() const
{
    const int kind = m_record.voq_type;
    return kind == VoqVoltageInput || kind == VoqCurrentInput || kind == VoqLevelOutput;
}

// Sets the text shown before the first answer: a dry contact starts with its "open" wording, and
// an unknown kind keeps the text it has.
void VOQItem::clearProgress()
{
    switch (m_record.voq_type) {
    case VoqVoltageInput:
    case VoqCurrentInput: m_valueText = tr("0.0"); break;
    case VoqTemperature: m_valueText = tr("0\u00B0C"); break;
    case VoqDryContact: m_valueText = fieldText(m_record.open); break;
    case VoqRelayOutput: m_valueText = tr("OFF"); break;
    case VoqLevelOutput: m_valueText = tr("0"); break;
    default: break;
    }
}

void VOQItem::sendRead()
{
    const int subnet = m_record.subnet_id;
    const int device = m_record.device_id;
    switch (m_record.voq_type) {
    case VoqVoltageInput:
    case VoqCurrentInput: readVoqAnalogInput(subnet, device); break;
    case VoqTemperature: readVoqTemperature(subnet, device); break;
    case VoqDryContact: readVoqDryContact(subnet, device); break;
    // Both outputs are read with the same command; their answers differ only in wording, ON or OFF
    // against a number.
    case VoqRelayOutput:
    case VoqLevelOutput: readVoqRelayStatus(subnet, device); break;
    default:
        // A kind this application cannot read: nothing is sent, and after the
        // ten ticks the point is reported lost rather than refreshed.
        break;
    }
}

// Only the analog inputs are converted by the record. A raw 23 becomes "23 °C" for a temperature,
// "ON" for a relay and "23" for a level.
QString VOQItem::textOf(int raw) const
{
    switch (m_record.voq_type) {
    case VoqVoltageInput:
    case VoqCurrentInput: return decimalText(voqAnalogValue(m_record, raw), 2);
    case VoqTemperature: return QStringLiteral("%1 %2").arg(raw).arg(tr("\u00B0C"));
    // Any value but 0 counts as open, and the words come from the point's own record.
    case VoqDryContact: return raw != 0 ? fieldText(m_record.open) : fieldText(m_record.close);
    case VoqRelayOutput: return raw != 0 ? QStringLiteral("ON") : QStringLiteral("OFF");
    case VoqLevelOutput: return QString::number(raw);
    default: return m_valueText;
    }
}

void VOQItem::handleReply(const BusReply &reply)
{
    if (!reply.isFrom(m_record.subnet_id, m_record.device_id))
        return;
    // Empty for a reply that does not fit this point, which leaves the text and the wait as they
    // are.
    const std::optional<int> raw = decodeVoqReply(reply, m_record);
    if (!raw)
        return;
    // Set before the log is written, because the sentence is built from m_valueText.
    m_valueText = textOf(*raw);
    setFinished();
    update();
    writeStatusLog();
}

QString VOQItem::statusSentence() const
{
    // A level of 50 with the unit "%" reads "status is 50(%)". Both texts go into one arg() call,
    // so a percent sign in the value is not taken for a placeholder.
    if (showsUnit())
        return QStringLiteral("status is %1(%2)").arg(m_valueText, fieldText(m_record.unit));
    return QStringLiteral("status is %1").arg(m_valueText);
}

void VOQItem::writeStatusLog()
{
    writeEventLog(QStringLiteral("voq_%1").arg(deviceName()), statusSentence(), m_record.room_id, 0);
}

void VOQItem::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedCard(painter, rect(), QColor(0x3D, 0x53, 0x66));

    const int w = width();
    const int h = height();
    QString icon = fieldText(m_record.icon_name);
    // Icon names are stored with or without the ending.
    if (!icon.contains(QLatin1String(".png")))
        icon += QLatin1String(".png");
    // Centres the picture in the right half: on the 500 by 320 card, x is 250 + (250 - 192) / 2 =
    // 279 and y is 64.
    painter.drawImage(QRect(w / 2 + (w / 2 - 192) / 2, (h - 192) / 2, 192, 192),
                      QImage(QStringLiteral(":/myImages/png/voq/") + icon));

    painter.setPen(Qt::white);
    const QFont large = QtMaterialStyle::instance().themeFont(3);
    painter.setFont(large);
    // The value is centred on the full height of the left half, the unit line on its lower half
    // only, so the two do not share a line.
    painter.drawText(QRect(0, 0, w / 2, h), Qt::AlignCenter,
                     QFontMetrics(large).elidedText(m_valueText, Qt::ElideRight, w / 2));
    const QFont small = QtMaterialStyle::instance().themeFont(8);
    painter.setFont(small);
    const QString unitLine = showsUnit() ? fieldText(m_record.unit) : QStringLiteral("Status");
    painter.drawText(QRect(0, h / 2, w / 2, h / 2), Qt::AlignCenter,
                     QFontMetrics(small).elidedText(unitLine, Qt::ElideRight, w / 2));
    painter.drawText(QRect(20, 0, w - 20, h), Qt::AlignLeft | Qt::AlignTop,
                     elidedFieldCaption(deviceName(), sizeof m_record.voq_remark, QFontMetrics(small), w - 20));
}

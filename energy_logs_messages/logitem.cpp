/*
 * Paints a log row directly from a copied record and two flags, without child widgets. Each setter
 * stores its value and calls update(), so paintEvent draws the new state later. A press toggles
 * the tick and emits signalsToggled.
 */
#include "energy_logs_messages/logitem.h"

#include "core/fixedtext.h"
#include "frame/dialoglook.h"
#include "material/elidedcaption.h"
#include "material/qtmaterialstyle.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

LogItem::LogItem(LogRecord record, QWidget *parent)
    : DynamicWidget(cardColor(), parent)
{
    setFixedHeight(40);
    setRecord(record);
    connect(this, &LogItem::signalsPressed, this, &LogItem::slotsPressed);
}

// The tick and the check box stay as they were: whoever hands the widget to another row must also
// set that row's tick.
void LogItem::setRecord(LogRecord record)
{
    m_record = record;
    setToolTip(QStringLiteral("%1 %2").arg(fieldText(m_record.log_device), fieldText(m_record.log_event)));
    update();
}

QColor LogItem::textColor() const
{
    return m_record.log_type == 1 ? QColor(0xE3, 0x51, 0x51) : QColor(Qt::white);
}

void LogItem::slotsPressed()
{
    if (!m_checkBoxShown)
        return;
    m_checked = !m_checked;
    update();
    emit signalsToggled(m_checked);
}

// Emits nothing, so a tick set by the list does not come back to it as a press.
void LogItem::slotsLogsChecked(bool checked)
{
    m_checked = checked;
    update();
}

// Hiding the box keeps m_checked, so an uncleared tick shows again with the box.
void LogItem::slotsLogsVisible(bool visible)
{
    m_checkBoxShown = visible;
    update();
}

void LogItem::paintEvent(QPaintEvent *event)
{
    DynamicWidget::paintEvent(event);
    const int w = width();
    const int h = height();
    // Time and address get a quarter each, the text the other half: at width 800 they start at 0,
    // 200 and 400.
    const int q = w / 4;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    if (m_checkBoxShown) {
        const QString box = m_checked ? tr(":/myImages/png/icon_checkbox2_on.png")
                                      : tr(":/myImages/png/icon_checkbox2_off.png");
        painter.drawPixmap(QRect(20, (h - 20) / 2, 20, 20), QPixmap(box));
    }

    painter.setBrush(Qt::NoBrush);
    const QFont font = QtMaterialStyle::instance().themeFont(8);
    painter.setFont(font);
    painter.setPen(textColor());
    const QFontMetrics metrics(font);
    // The metrics come from the painter's own font, so a text is shortened to the width it is
    // drawn in.
    const auto text = [&](const QRect &rect, int alignment, const QString &value) {
        painter.drawText(rect, alignment, elidedCaption(value, metrics, rect.width()));
    };
    text(QRect(0, 0, q, h), Qt::AlignCenter, fieldText(m_record.log_time));
    text(QRect(q, 0, q, h), Qt::AlignCenter, fieldText(m_record.log_address));
    text(QRect(w / 2, 0, w / 2, h), Qt::AlignLeft | Qt::AlignVCenter,
         fieldText(m_record.log_device) + QLatin1Char(' ') + fieldText(m_record.log_event));

    paintBottomLine(painter, this);
}

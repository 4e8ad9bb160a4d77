/*
 * Shows one security mode as a captioned picture and turns a press into a request for that mode.
 * The item never marks itself: the press only emits the mode, and the green dot follows when the
 * owner calls setSelected().
 */
#include "tiles/metering_security/securitymodeitem.h"

#include "core/securityrecord.h"
#include "material/qtmaterialstyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

SecurityModeItem::SecurityModeItem(int mode, QWidget *parent)
    : DynamicWidget(QColor(31, 41, 51), parent)
    , m_mode(mode)
{
    setFixedHeight(240);
    connect(this, &DynamicWidget::signalsPressed, this, &SecurityModeItem::slotsPressed);
}

// An empty path makes paintEvent() leave out the caption along with the picture.
QString SecurityModeItem::picturePath(int mode)
{
    switch (mode) {
    case SecurityModeVacation:
        return QStringLiteral(":/myImages/jpg/security/pic-security-vacation.jpg");
    case SecurityModeAway:
        return QStringLiteral(":/myImages/jpg/security/pic-security-away.jpg");
    case SecurityModeNight:
        return QStringLiteral(":/myImages/jpg/security/pic-security-night.jpg");
    case SecurityModeDisarm:
        return QStringLiteral(":/myImages/jpg/security/pic-security-disarm.jpg");
    default:
        return QString();
    }
}

QString SecurityModeItem::caption(int mode)
{
    switch (mode) {
    case SecurityModeVacation:
        return tr("Vacation");
    case SecurityModeAway:
        return tr("Away");
    case SecurityModeNight:
        return tr("Night");
    case SecurityModeDisarm:
        return tr("Disarm");
    default:
        return QString();
    }
}

void SecurityModeItem::setSelected(bool selected)
{
    // Only schedules a repaint, so marking several items in a row costs no immediate drawing.
    m_selected = selected;
    update();
}

void SecurityModeItem::slotsPressed()
{
    // m_selected stays as it is, because the request may still be refused or cancelled in the
    // unlock dialog.
    emit signalsModeChanged(m_mode);
}

void SecurityModeItem::paintEvent(QPaintEvent *event)
{
    // The base class paints first, so that the picture, the caption and the dot lie on top of its
    // background.
    DynamicWidget::paintEvent(event);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(rect(), 10, 10);
    // Rounds the picture's corners too, as it is drawn over the whole rectangle.
    painter.setClipPath(clip);
    painter.setBrush(Qt::NoBrush);
    const QFont font = QtMaterialStyle::instance().themeFont(8);
    painter.setFont(font);
    painter.setPen(Qt::white);

    const QString picture = picturePath(m_mode);
    if (!picture.isEmpty()) {
        painter.drawPixmap(rect(), QPixmap(picture));
        // At a width of 300 the caption starts at 20 and is cut at 280 pixels, right at the item's
        // edge.
        const QRect band(20, 0, width() - 20, height());
        painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(font).elidedText(caption(m_mode), Qt::ElideRight, width() - 20));
    }
    // Drawn last, or the picture would cover the dot.
    if (m_selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(Qt::green));
        painter.drawEllipse(QRect(10, 10, 20, 20));
    }
}

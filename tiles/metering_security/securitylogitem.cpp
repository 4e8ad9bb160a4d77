/*
 * Paints a list of log records from top to bottom, one rounded band each. The list is stored at
 * construction and fixes the widget's height there, so other lines need a new widget.
 */
#include "tiles/metering_security/securitylogitem.h"

#include "core/fixedtext.h"
#include "material/qtmaterialstyle.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kLineHeight = 40;
constexpr int kBandHeight = 36;

} // namespace

SecurityLogItem::SecurityLogItem(const QList<SecurityLogRecord> &lines, QWidget *parent)
    : QWidget(parent)
    , m_lines(lines)
{
    // An empty list still takes one line's height, 40 pixels; three lines take 120.
    setFixedHeight(kLineHeight * std::max(1, int(m_lines.size())));
}

void SecurityLogItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = QtMaterialStyle::instance().themeFont(8);
    const QFontMetrics metrics(font);
    painter.setFont(font);
    for (int i = 0; i < m_lines.size(); ++i) {
        const SecurityLogRecord &line = m_lines.at(i);
        const int y = 2 + kLineHeight * i;
        const QRect band(0, y, width(), kBandHeight);

        // Confines the rounded clip to this band; without the restore below, it would cut the ends
        // off the grey line.
        painter.save();
        QPainterPath clip;
        clip.addRoundedRect(band, 10, 10);
        painter.setClipPath(clip);
        painter.setPen(QColor(61, 83, 102));
        painter.setBrush(QColor(61, 83, 102));
        painter.drawRect(band);
        painter.setBrush(Qt::NoBrush);
        QColor color = QColor::fromRgb(line.color);
        color.setAlpha(255);
        painter.setPen(color);
        painter.drawText(QRect(0, y + (35 - 19) / 2, width(), 20), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(fieldText(line.line), Qt::ElideRight, width()));
        painter.restore();

        painter.setPen(QColor(Qt::lightGray));
        painter.drawLine(0, y + 35, width() - 1, y + 35);
    }
}

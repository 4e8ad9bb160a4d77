#include "moods/mooditem.h"

#include "core/fixedtext.h"
#include "frame/picturepaths.h"
#include "material/elidedcaption.h"
#include "material/pressevent.h"
#include "material/qtmaterialstyle.h"
#include "moods/moodreplay.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

MoodItem::MoodItem(MoodRecord record, QWidget *parent)
    : QWidget(parent)
    , m_record(record)
{
    installEventFilter(this);
    setFixedSize(500, 320);
}

QString MoodItem::picturePath() const
{
    const QString name = fieldText(m_record.mood_icon_name);
    if (isProjectPicture(name))
        return projectPicturePath(name);
    return tr(":/myImages/jpg/moods/") + (name.contains(QLatin1String(".jpg")) ? name : name + QStringLiteral(".jpg"));
}

bool MoodItem::eventFilter(QObject *watched, QEvent *event)
{
    // Each press runs the mood, the second of two quick taps too.
    // The replay starts from the event loop, not inside the press: it may ask
    // for an unlock password, and the tile may be rebuilt away meanwhile.
    if (watched == this && isPress(event)) {
        const MoodRecord mood = m_record;
        QTimer::singleShot(0, [mood] { MoodReplay::start(mood); });
    }
    return QWidget::eventFilter(watched, event);
}

void MoodItem::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 10, 10);
    painter.setClipPath(clip);

    const QString path = picturePath();
    if (!path.isEmpty())
        painter.drawPixmap(rect(), QPixmap(path));

    painter.setBrush(Qt::NoBrush);
    const QFont font = QtMaterialStyle::instance().themeFont(8);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QString name = elidedFieldCaption(fieldText(m_record.mood_name), sizeof m_record.mood_name, QFontMetrics(font),
                                            width() - 20);
    painter.drawText(QRect(20, 0, width() - 20, height()), Qt::AlignLeft | Qt::AlignVCenter, name);
    painter.end();

    QWidget::paintEvent(event);
}

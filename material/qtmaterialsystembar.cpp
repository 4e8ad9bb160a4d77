/*
 * Paints the current date and time centred on a filled strip. A timer owned by the private part
 * does no more than request repaints; the clock is read in paintEvent(), so the text is as fresh
 * as the last paint. Colours are resolved at paint time too, from the bar's own values or the
 * theme.
 */
#include "material/qtmaterialsystembar.h"
#include "material/qtmaterialstyle.h"
#include "material/qtmaterialsystembar_p.h"

#include <QDateTime>
#include <QEvent>
#include <QPainter>
#include <QTimerEvent>

QtMaterialSystemBarPrivate::QtMaterialSystemBarPrivate(QtMaterialSystemBar* q)
    : q_ptr(q)
{
}

QtMaterialSystemBarPrivate::~QtMaterialSystemBarPrivate()
{
    timer.stop();
}

void QtMaterialSystemBarPrivate::init()
{
    Q_Q(QtMaterialSystemBar);
    // The bar itself is the receiver, so the ticks arrive in its timerEvent().
    timer.start(500, Qt::VeryCoarseTimer, q);
    // Case matters in this format: MM is the month and mm the minutes. Without an AM/PM marker, hh
    // runs from 00 to 23.
    dateTimeFormat = QStringLiteral("dd/MM/yyyy hh:mm:ss");
    useThemeColors = true;
    q->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    q->setFont(QtMaterialStyle::instance().themeFont(8));
}

QtMaterialSystemBar::QtMaterialSystemBar(QWidget* parent)
    : QWidget(parent)
    , m_d(new QtMaterialSystemBarPrivate(this))
{
    m_d->init();
}

QtMaterialSystemBar::~QtMaterialSystemBar() = default;

void QtMaterialSystemBar::setDateTimeFormat(const QString& format)
{
    Q_D(QtMaterialSystemBar);
    d->dateTimeFormat = format;
    update();
}

QString QtMaterialSystemBar::dateTimeFormat() const
{
    Q_D(const QtMaterialSystemBar);
    return d->dateTimeFormat;
}

void QtMaterialSystemBar::setUseThemeColors(bool value)
{
    Q_D(QtMaterialSystemBar);
    if (d->useThemeColors == value)
        return;
    d->useThemeColors = value;
    update();
}

bool QtMaterialSystemBar::useThemeColors() const
{
    Q_D(const QtMaterialSystemBar);
    return d->useThemeColors;
}

// Setting either colour ends theme mode for both. A colour that was never set is invalid and still
// falls back to its theme slot.
void QtMaterialSystemBar::setBackgroundColor(const QColor& color)
{
    Q_D(QtMaterialSystemBar);
    d->backgroundColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialSystemBar::backgroundColor() const
{
    Q_D(const QtMaterialSystemBar);
    if (d->useThemeColors || !d->backgroundColor.isValid())
        return QtMaterialStyle::instance().themeColor(2);
    return d->backgroundColor;
}

void QtMaterialSystemBar::setTextColor(const QColor& color)
{
    Q_D(QtMaterialSystemBar);
    d->textColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialSystemBar::textColor() const
{
    Q_D(const QtMaterialSystemBar);
    if (d->useThemeColors || !d->textColor.isValid())
        return QtMaterialStyle::instance().themeColor(1);
    return d->textColor;
}

// The width of -1 states no preference, leaving it to the expanding policy. The height is the
// font's plus 10, so a 16 px font gives 26.
QSize QtMaterialSystemBar::sizeHint() const
{
    return QSize(-1, fontMetrics().height() + 10);
}

bool QtMaterialSystemBar::event(QEvent* event)
{
    // The vertical policy is fixed, so the height follows the hint, and the layout must be told
    // when a new font changes it.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    return QWidget::event(event);
}

void QtMaterialSystemBar::timerEvent(QTimerEvent* event)
{
    Q_D(QtMaterialSystemBar);
    // Ticks of other timers on this object go on to the base class.
    if (event->timerId() == d->timer.timerId())
        update();
    else
        QWidget::timerEvent(event);
}

void QtMaterialSystemBar::paintEvent(QPaintEvent*)
{
    Q_D(QtMaterialSystemBar);
    const QString text = QDateTime::currentDateTime().toString(d->dateTimeFormat);
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.fillRect(rect(), backgroundColor());
    painter.setPen(textColor());
    painter.drawText(rect(), Qt::AlignCenter, text);
}

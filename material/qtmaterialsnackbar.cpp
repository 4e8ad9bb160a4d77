#include "material/qtmaterialsnackbar.h"
#include "material/qtmaterialsnackbar_p.h"
#include "material/qtmaterialsnackbarstatemachine.h"
#include "material/qtmaterialstatetransitionevent.h"
#include "material/qtmaterialstyle.h"

#include <QPainter>

QtMaterialSnackbarPrivate::QtMaterialSnackbarPrivate(QtMaterialSnackbar* q)
    : q_ptr(q)
{
}

void QtMaterialSnackbarPrivate::init()
{
    Q_Q(QtMaterialSnackbar);

    stateMachine = new QtMaterialSnackbarStateMachine(q);
    duration = 500;
    boxWidth = 300;
    bgOpacity = 0.9;
    centered = true;
    clickDismiss = false;
    useThemeColors = true;

    q->setAttribute(Qt::WA_TransparentForMouseEvents);
    q->setFont(QtMaterialStyle::instance().themeFont(8));

    // The machine takes its start from the event loop; a message added before
    // then is announced to it as it starts. Running the loop here would handle
    // a waiting click in the middle of whatever builds the snackbar.
    stateMachine->start();
}

QtMaterialSnackbar::QtMaterialSnackbar(QWidget* parent)
    : QtMaterialOverlayWidget(parent)
    , m_d(new QtMaterialSnackbarPrivate(this))
{
    m_d->init();
}

QtMaterialSnackbar::~QtMaterialSnackbar() = default;

void QtMaterialSnackbar::setAutoHideDuration(int duration)
{
    Q_D(QtMaterialSnackbar);
    d->duration = duration;
}

int QtMaterialSnackbar::autoHideDuration() const
{
    Q_D(const QtMaterialSnackbar);
    return d->duration;
}

void QtMaterialSnackbar::setUseThemeColors(bool value)
{
    Q_D(QtMaterialSnackbar);
    if (d->useThemeColors == value)
        return;
    d->useThemeColors = value;
    update();
}

bool QtMaterialSnackbar::useThemeColors() const
{
    Q_D(const QtMaterialSnackbar);
    return d->useThemeColors;
}

void QtMaterialSnackbar::setBackgroundColor(const QColor& color)
{
    Q_D(QtMaterialSnackbar);
    d->backgroundColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialSnackbar::backgroundColor() const
{
    Q_D(const QtMaterialSnackbar);
    if (d->useThemeColors || !d->backgroundColor.isValid())
        return QtMaterialStyle::instance().themeColor(8);
    return d->backgroundColor;
}

void QtMaterialSnackbar::setBackgroundOpacity(qreal opacity)
{
    Q_D(QtMaterialSnackbar);
    d->bgOpacity = opacity;
    update();
}

qreal QtMaterialSnackbar::backgroundOpacity() const
{
    Q_D(const QtMaterialSnackbar);
    return d->bgOpacity;
}

void QtMaterialSnackbar::setTextColor(const QColor& color)
{
    Q_D(QtMaterialSnackbar);
    d->textColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialSnackbar::textColor() const
{
    Q_D(const QtMaterialSnackbar);
    if (d->useThemeColors || !d->textColor.isValid())
        return QtMaterialStyle::instance().themeColor(10);
    return d->textColor;
}

void QtMaterialSnackbar::setFontSize(qreal size)
{
    QFont f(font());
    f.setPointSizeF(size);
    setFont(f);
    update();
}

qreal QtMaterialSnackbar::fontSize() const
{
    return font().pointSizeF();
}

void QtMaterialSnackbar::setBoxWidth(int width)
{
    Q_D(QtMaterialSnackbar);
    d->boxWidth = width;
    update();
}

int QtMaterialSnackbar::boxWidth() const
{
    Q_D(const QtMaterialSnackbar);
    return d->boxWidth;
}

void QtMaterialSnackbar::setClickToDismissMode(bool value)
{
    Q_D(QtMaterialSnackbar);
    d->clickDismiss = value;
}

bool QtMaterialSnackbar::clickToDismissMode() const
{
    Q_D(const QtMaterialSnackbar);
    return d->clickDismiss;
}

void QtMaterialSnackbar::setCenteredMode(bool value)
{
    Q_D(QtMaterialSnackbar);
    d->centered = value;
    update();
}

bool QtMaterialSnackbar::centeredMode() const
{
    Q_D(const QtMaterialSnackbar);
    return d->centered;
}

QStringList QtMaterialSnackbar::messages() const
{
    Q_D(const QtMaterialSnackbar);
    return d->messages;
}

QtMaterialSnackbarStateMachine* QtMaterialSnackbar::stateMachine() const
{
    Q_D(const QtMaterialSnackbar);
    return d->stateMachine;
}

void QtMaterialSnackbar::addMessage(const QString& message)
{
    Q_D(QtMaterialSnackbar);
    d->messages.push_back(message);
    QtMaterialStateTransitionEvent::post(d->stateMachine, 1);
    raise();
}

void QtMaterialSnackbar::addInstantMessage(const QString& message)
{
    Q_D(QtMaterialSnackbar);
    if (d->messages.isEmpty())
        d->messages.push_back(message);
    else
        d->messages.insert(1, message);
    d->stateMachine->progress();
}

void QtMaterialSnackbar::dequeue()
{
    Q_D(QtMaterialSnackbar);
    if (d->messages.isEmpty())
        return;
    d->messages.removeFirst();
    QtMaterialStateTransitionEvent::post(d->stateMachine, d->messages.isEmpty() ? 3 : 4);
}

void QtMaterialSnackbar::paintEvent(QPaintEvent*)
{
    Q_D(QtMaterialSnackbar);
    if (d->messages.isEmpty())
        return;

    const QString message = d->messages.first();
    const int flags = Qt::TextWordWrap | Qt::AlignTop | Qt::AlignHCenter;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QBrush(backgroundColor(), Qt::SolidPattern));
    painter.setOpacity(d->bgOpacity);

    const QRect start(0, d->centered ? -((height() - 40) / 2) : 0, d->boxWidth, 40);

    painter.setPen(Qt::white);
    const QRect bounds = painter.boundingRect(start, flags, message);
    painter.setPen(Qt::NoPen);

    const QRect box = start.united(bounds).adjusted(-10, -10, 10, 20);
    const qreal offset = d->stateMachine->offset();
    painter.translate((width() - box.width() + 20) / 2, height() + 10 - (1 - offset) * box.height());

    painter.drawRoundedRect(QRect(box.left(), box.top(), box.width(), box.height() + 3), 3, 3);

    painter.setPen(textColor());
    QRect text = bounds;
    text.moveCenter(box.center());
    painter.drawText(text, flags, message);
}

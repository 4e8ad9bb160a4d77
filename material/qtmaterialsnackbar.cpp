#include "material/qtmaterialsnackbar.h"
#include "material/qtmaterialsnackbar_p.h"
#include "material/qtmaterialsnackbarstatemachine.h"
#include "material/qtmaterialstatetransitionevent.h"
#include "material/qtmaterialstyle.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace {

// A message is shown in a box 300 pixels wide, whose height the parent
// bounds: what lies beyond this many characters is never seen, and a text of
// millions would cost seconds at each layout.
constexpr int kLongestMessage = 2000;

QString bounded(const QString& message)
{
    if (message.size() <= kLongestMessage)
        return message;
    const int end = message.at(kLongestMessage - 1).isHighSurrogate() ? kLongestMessage - 1 : kLongestMessage;
    return message.left(end) + QChar(0x2026);
}

// Creates the lines of the layout, each `width` wide, placed as the painter's
// word wrap places them (a word wider than a line broken inside it), while
// they fit in `room` (the first always). Gives
// the text's height and widest line, and, when some of the text did not fit,
// where the last line that fits starts (-1 when all did).
int fillLines(QTextLayout& layout, qreal width, qreal room, qreal leading, qreal& height, qreal& widest)
{
    int lastStart = -1;
    int cutAt = -1;
    height = -leading;
    widest = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const qreal top = qCeil(height + leading);
        if (lastStart >= 0 && top + line.height() > room) {
            cutAt = lastStart;
            // Nothing of the text from here on is shown.
            line.setNumColumns(0);
            line.setPosition(QPointF(0, top));
            break;
        }
        line.setPosition(QPointF(0, top));
        lastStart = line.textStart();
        height = top + line.height();
        widest = qMax(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return cutAt;
}

} // namespace

QtMaterialSnackbarPrivate::QtMaterialSnackbarPrivate(QtMaterialSnackbar* q)
    : q_ptr(q)
{
}

void QtMaterialSnackbarPrivate::layOut(const QRect& start)
{
    Q_Q(QtMaterialSnackbar);
    ++layoutsMade;
    laidOut = true;
    laidOutStart = start;
    laidOutHeight = q->height();
    laidOutFont = q->font();

    const QFontMetricsF metrics(laidOutFont);
    // The box's top stays inside the snackbar: its bottom edge is fixed by the
    // start rectangle, and text and margins grow it upwards.
    const qreal room = q->height() + start.top() - 30;
    QTextOption option(Qt::AlignHCenter);
    // A word wider than the box breaks rather than widening the box past the window.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QString text = messages.first();
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setFont(laidOutFont);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.setText(text);

    qreal height = 0;
    qreal widest = 0;
    const int cutAt = fillLines(layout, boxWidth, room, metrics.leading(), height, widest);
    if (cutAt >= 0) {
        // The last line that fits ends the text, with an ellipsis.
        QString rest = text.mid(cutAt);
        rest.replace(QChar::LineSeparator, QLatin1Char(' '));
        layout.setText(text.left(cutAt) + metrics.elidedText(rest, Qt::ElideRight, boxWidth));
        fillLines(layout, boxWidth, room, metrics.leading(), height, widest);
    }
    textBounds = QRectF(start.x() + (start.width() - widest) / 2, start.y(), widest, qMax<qreal>(height, 0))
                     .toAlignedRect();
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
    if (d->messages.isEmpty())
        d->laidOut = false;
    d->messages.push_back(bounded(message));
    QtMaterialStateTransitionEvent::post(d->stateMachine, 1);
    raise();
}

void QtMaterialSnackbar::addInstantMessage(const QString& message)
{
    Q_D(QtMaterialSnackbar);
    if (d->messages.isEmpty()) {
        d->laidOut = false;
        d->messages.push_back(bounded(message));
    } else {
        d->messages.insert(1, bounded(message));
    }
    d->stateMachine->progress();
}

void QtMaterialSnackbar::dequeue()
{
    Q_D(QtMaterialSnackbar);
    if (d->messages.isEmpty())
        return;
    d->messages.removeFirst();
    d->laidOut = false;
    QtMaterialStateTransitionEvent::post(d->stateMachine, d->messages.isEmpty() ? 3 : 4);
}

void QtMaterialSnackbar::paintEvent(QPaintEvent*)
{
    Q_D(QtMaterialSnackbar);
    if (d->messages.isEmpty())
        return;

    const QRect start(0, d->centered ? -((height() - 40) / 2) : 0, d->boxWidth, 40);
    if (!d->laidOut || start != d->laidOutStart || height() != d->laidOutHeight || font() != d->laidOutFont)
        d->layOut(start);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QBrush(backgroundColor(), Qt::SolidPattern));
    painter.setOpacity(d->bgOpacity);
    painter.setPen(Qt::NoPen);

    const QRect box = start.united(d->textBounds).adjusted(-10, -10, 10, 20);
    const qreal offset = d->stateMachine->offset();
    painter.translate((width() - box.width() + 20) / 2, height() + 10 - (1 - offset) * box.height());

    painter.drawRoundedRect(QRect(box.left(), box.top(), box.width(), box.height() + 3), 3, 3);

    painter.setPen(textColor());
    QRect text = d->textBounds;
    text.moveCenter(box.center());
    // Each line is centred in the box width; the lines' middle goes to the text's.
    d->layout.draw(&painter, QPointF(text.x() + text.width() / 2.0 - d->boxWidth / 2.0, text.y()));
}

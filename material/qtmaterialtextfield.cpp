/*
 * Paints a line edit with its own filled shape, base line and ink bar around the drawing of
 * QLineEdit. The colour setters store into the private object and then call the state machine's
 * setupProperties(), which refreshes the label's colours, if there is a label, and asks for a
 * repaint. A colour getter returns the theme colour unless theme colours are off and a valid own
 * colour is set. paintEvent() reads the machine's progress, so the machine has to exist before the
 * first paint.
 */
#include "material/qtmaterialtextfield.h"
#include "material/nuldroppingvalidator.h"
#include "material/machinestart.h"
#include "material/qtmaterialstyle.h"
#include "material/qtmaterialtextfield_p.h"
#include "material/qtmaterialtextfieldlabel.h"
#include "material/qtmaterialtextfieldstatemachine.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The whole field with rounded top corners of radius 5.
QPainterPath fieldPath(int w, int h)
{
    QPainterPath path;
    path.moveTo(0, 5);
    // Qt counts arc angles anticlockwise from three o'clock, so 180 with a sweep of -90 runs from
    // the left edge at (0, 5) up to (5, 0). The next arcTo() joins on with a straight line, which
    // gives the top edge.
    path.arcTo(QRectF(0, 0, 10, 10), 180, -90);
    path.arcTo(QRectF(w - 10, 0, 10, 10), 90, -90);
    path.lineTo(w, h);
    path.lineTo(0, h);
    path.closeSubpath();
    return path;
}

const QColor kFieldColor("#3d5366");

} // namespace

QtMaterialTextFieldPrivate::QtMaterialTextFieldPrivate(QtMaterialTextField* q)
    : q_ptr(q)
{
}

QtMaterialTextFieldPrivate::~QtMaterialTextFieldPrivate() = default;

void QtMaterialTextFieldPrivate::init()
{
    Q_Q(QtMaterialTextField);

    stateMachine = new QtMaterialTextFieldStateMachine(q);
    label = nullptr;
    labelFontSize = 9.5;
    showLabel = false;
    showInputLine = true;
    useThemeColors = true;

    q->setFrame(false);
    q->setStyle(&QtMaterialStyle::instance());
    q->setAttribute(Qt::WA_Hover);
    q->setMouseTracking(true);
    // The top margin of 2 also enters the label's raised offset in setupProperties(), 12 - 2 = 10.
    q->setTextMargins(0, 2, 0, 4);
    q->setFont(QtMaterialStyle::instance().themeFont(8));
    q->setValidator(new NulDroppingValidator(q));

    QPalette palette = q->palette();
    // A transparent base lets the shape drawn in paintEvent() show through what QLineEdit paints
    // over it.
    palette.setColor(QPalette::All, QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::All, QPalette::Text, q->textColor());
    q->setPalette(palette);

    startMachineNow(stateMachine);
}

// QLineEdit takes its text colour from the palette, so a changed colour has to be copied there.
void QtMaterialTextFieldPrivate::applyTextColor()
{
    Q_Q(QtMaterialTextField);
    QPalette palette = q->palette();
    palette.setColor(QPalette::All, QPalette::Text, q->textColor());
    q->setPalette(palette);
}

QtMaterialTextField::QtMaterialTextField(QWidget* parent)
    : QtMaterialTextField(*new QtMaterialTextFieldPrivate(this), parent)
{
}

// Takes ownership of d, which must come from new. The public constructor creates d before the
// QLineEdit base is built, so the constructor of d just stores the field pointer, and init() does
// the rest here.
QtMaterialTextField::QtMaterialTextField(QtMaterialTextFieldPrivate& d, QWidget* parent)
    : QLineEdit(parent)
    , m_d(&d)
{
    m_d->init();
}

QtMaterialTextField::~QtMaterialTextField() = default;

void QtMaterialTextField::setUseThemeColors(bool value)
{
    Q_D(QtMaterialTextField);
    if (d->useThemeColors == value)
        return;
    d->useThemeColors = value;
    d->applyTextColor();
    d->stateMachine->setupProperties();
}

bool QtMaterialTextField::useThemeColors() const
{
    Q_D(const QtMaterialTextField);
    return d->useThemeColors;
}

// The first call with true creates the label; a later false keeps it, and the label then draws
// nothing because it asks hasLabel().
void QtMaterialTextField::setLabelVisible(bool value)
{
    Q_D(QtMaterialTextField);
    if (d->showLabel == value)
        return;
    d->showLabel = value;
    if (value) {
        if (!d->label) {
            d->label = new QtMaterialTextFieldLabel(this);
            d->label->setGeometry(rect());
            // A child added to a parent that is already visible stays hidden until it is shown.
            d->label->show();
            d->stateMachine->setLabel(d->label);
        }
        // Moves the text down to make room for the raised label.
        setContentsMargins(0, 23, 0, 0);
    } else {
        setContentsMargins(0, 0, 0, 0);
    }
}

bool QtMaterialTextField::hasLabel() const
{
    Q_D(const QtMaterialTextField);
    return d->showLabel;
}

void QtMaterialTextField::setLabelFontSize(qreal size)
{
    Q_D(QtMaterialTextField);
    d->labelFontSize = size;
    if (d->label) {
        QFont font(d->label->font());
        font.setPointSizeF(size);
        d->label->setFont(font);
        d->label->update();
    }
}

qreal QtMaterialTextField::labelFontSize() const
{
    Q_D(const QtMaterialTextField);
    return d->labelFontSize;
}

void QtMaterialTextField::setLabelText(const QString& text)
{
    Q_D(QtMaterialTextField);
    d->labelText = text;
    // After this call label is not null, since it is created when showLabel first becomes true. An
    // empty text shows the label too.
    setLabelVisible(true);
    d->label->update();
}

QString QtMaterialTextField::labelText() const
{
    Q_D(const QtMaterialTextField);
    return d->labelText;
}

void QtMaterialTextField::setInputLineVisible(bool value)
{
    Q_D(QtMaterialTextField);
    if (d->showInputLine == value)
        return;
    d->showInputLine = value;
    update();
}

bool QtMaterialTextField::hasInputLine() const
{
    Q_D(const QtMaterialTextField);
    return d->showInputLine;
}

// Setting one colour turns theme colours off for all four, but a colour that was never set is
// invalid and still resolves to the theme.
void QtMaterialTextField::setTextColor(const QColor& color)
{
    Q_D(QtMaterialTextField);
    d->textColor = color;
    d->useThemeColors = false;
    d->applyTextColor();
    d->stateMachine->setupProperties();
}

QColor QtMaterialTextField::textColor() const
{
    Q_D(const QtMaterialTextField);
    if (d->useThemeColors || !d->textColor.isValid())
        return QtMaterialStyle::instance().themeColor(8);
    return d->textColor;
}

void QtMaterialTextField::setLabelColor(const QColor& color)
{
    Q_D(QtMaterialTextField);
    d->labelColor = color;
    d->useThemeColors = false;
    d->stateMachine->setupProperties();
}

QColor QtMaterialTextField::labelColor() const
{
    Q_D(const QtMaterialTextField);
    if (d->useThemeColors || !d->labelColor.isValid())
        return QtMaterialStyle::instance().themeColor(6);
    return d->labelColor;
}

void QtMaterialTextField::setInkColor(const QColor& color)
{
    Q_D(QtMaterialTextField);
    d->inkColor = color;
    d->useThemeColors = false;
    d->stateMachine->setupProperties();
}

QColor QtMaterialTextField::inkColor() const
{
    Q_D(const QtMaterialTextField);
    if (d->useThemeColors || !d->inkColor.isValid())
        return QtMaterialStyle::instance().themeColor(4);
    return d->inkColor;
}

void QtMaterialTextField::setInputLineColor(const QColor& color)
{
    Q_D(QtMaterialTextField);
    d->inputLineColor = color;
    d->useThemeColors = false;
    d->stateMachine->setupProperties();
}

QColor QtMaterialTextField::inputLineColor() const
{
    Q_D(const QtMaterialTextField);
    if (d->useThemeColors || !d->inputLineColor.isValid())
        return QtMaterialStyle::instance().themeColor(0);
    return d->inputLineColor;
}

bool QtMaterialTextField::event(QEvent* event)
{
    Q_D(QtMaterialTextField);
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
        if (d->label)
            d->label->setGeometry(rect());
        break;
    case QEvent::ParentChange:
        // The background of an inherited style sheet could otherwise cover the painted shape.
        if (testAttribute(Qt::WA_StyleSheet))
            setStyleSheet(QStringLiteral("QLineEdit {background-color: rgba(0, 0, 0, 0);}"));
        break;
    case QEvent::StyleChange:
        // Also reached while the set-up is still building the machine.
        if (d->stateMachine)
            d->stateMachine->setupProperties();
        break;
    default:
        break;
    }
    return QLineEdit::event(event);
}

void QtMaterialTextField::paintEvent(QPaintEvent* event)
{
    Q_D(QtMaterialTextField);

    const int w = width();
    const int h = height();
    const QPainterPath path = fieldPath(w, h);
    const qreal progress = d->stateMachine->progress();

    {
        // Kept in a block so that this painter ends before QLineEdit opens its own on the same
        // widget.
        QPainter painter(this);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kFieldColor);
        painter.drawPath(path);
    }

    QLineEdit::paintEvent(event);

    QPainter painter(this);
    if (text().isEmpty() && progress < 1) {
        // The placeholder stays hidden until the focus animation has ended.
        painter.setPen(Qt::NoPen);
        painter.setBrush(kFieldColor);
        painter.drawPath(path);
    }

    // Returning here leaves out the ink bar as well as the base line.
    if (!d->showInputLine)
        return;

    QPen pen;
    pen.setWidth(1);
    pen.setColor(inputLineColor());
    if (!isEnabled())
        pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    painter.setOpacity(1);
    painter.drawLine(QLineF(2.5, h - 1, w, h - 1));

    if (progress > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(inkColor());
        // The bar grows from the middle: at a width of 200 and a progress of 0.25, o is int(0.75 *
        // 200 * 0.5) = 75 and the bar is 50 wide; at a progress of 1 it spans the field.
        const int o = int((1 - progress) * w * 0.5);
        painter.drawRect(o, h - 2, w - 2 * o, 2);
    }
}

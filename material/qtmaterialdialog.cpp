/*
 * Runs a dialog as a two-state machine, hidden and visible, whose animations drive the proxy's
 * opacity, the shadow's colour and the panel's offset. showDialog and hideDialog post events that
 * move the machine between the states. While values change, the proxy page stands in front; when
 * the show animations end, makeOpaque brings the live panel forward and lets the mouse in. The
 * scrim has no animation of its own: paintEvent derives it from the proxy's opacity.
 */
#include "material/qtmaterialdialog.h"
#include "material/machinestart.h"
#include "material/qtmaterialdialog_p.h"
#include "material/qtmaterialdialogproxy.h"
#include "material/qtmaterialdialogwindow.h"
#include "material/qtmaterialstatetransition.h"
#include "material/qtmaterialstatetransitionevent.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStackedLayout>
#include <QState>
#include <QStateMachine>
#include <QVBoxLayout>

namespace {
// The same id goes into a transition and into the event posted to trigger it, so each pair must
// stay equal and the two ids distinct.
const int kShowTransition = 14;
const int kHideTransition = 15;
}

QtMaterialDialogPrivate::QtMaterialDialogPrivate(QtMaterialDialog* q)
    : q_ptr(q)
{
}

void QtMaterialDialogPrivate::init()
{
    Q_Q(QtMaterialDialog);

    dialogWindow = new QtMaterialDialogWindow(q);
    proxyStack = new QStackedLayout;
    stateMachine = new QStateMachine(q);
    // Takes the panel and the stack, so both must exist by now.
    proxy = new QtMaterialDialogProxy(dialogWindow, proxyStack, q);

    auto* layout = new QVBoxLayout;
    q->setLayout(layout);

    auto* widget = new QWidget;
    widget->setLayout(proxyStack);
    widget->setMinimumWidth(400);

    shadow = new QGraphicsDropShadowEffect;
    shadow->setColor(QColor(0, 0, 0, 200));
    shadow->setBlurRadius(64);
    shadow->setOffset(0, 13);
    // The effect sits on the widget holding both pages, so the shadow stays in place while panel
    // and proxy swap.
    widget->setGraphicsEffect(shadow);

    layout->addWidget(widget);
    layout->setAlignment(widget, Qt::AlignCenter);

    // The order of adding fixes the page numbers: 0 is the live panel, 1 the proxy. makeOpaque and
    // hideDialog switch by these numbers.
    proxyStack->addWidget(dialogWindow);
    proxyStack->addWidget(proxy);
    proxyStack->setCurrentIndex(1);

    // A hidden dialog lets clicks through to what lies beneath; makeOpaque takes this back.
    q->setAttribute(Qt::WA_TransparentForMouseEvents);

    hiddenState = new QState;
    visibleState = new QState;
    stateMachine->addState(hiddenState);
    stateMachine->addState(visibleState);
    stateMachine->setInitialState(hiddenState);

    auto* show = new QtMaterialStateTransition(kShowTransition);
    show->setTargetState(visibleState);
    hiddenState->addTransition(show);

    auto* hide = new QtMaterialStateTransition(kHideTransition);
    hide->setTargetState(hiddenState);
    visibleState->addTransition(hide);

    visibleState->assignProperty(proxy, "opacity", 1);
    visibleState->assignProperty(shadow, "color", QColor(0, 0, 0, 200));
    visibleState->assignProperty(dialogWindow, "offset", 0);
    hiddenState->assignProperty(proxy, "opacity", 0);
    hiddenState->assignProperty(shadow, "color", QColor(0, 0, 0, 0));
    // The panel is centred in the space above the bottom margin, so a margin of 200 lifts it by
    // about 100 pixels and showing it lets it sink into place.
    hiddenState->assignProperty(dialogWindow, "offset", 200);

    auto* opacity = new QPropertyAnimation(proxy, "opacity", q);
    opacity->setDuration(280);
    stateMachine->addDefaultAnimation(opacity);

    auto* color = new QPropertyAnimation(shadow, "color", q);
    color->setDuration(280);
    stateMachine->addDefaultAnimation(color);

    auto* offset = new QPropertyAnimation(dialogWindow, "offset", q);
    offset->setDuration(280);
    offset->setEasingCurve(QEasingCurve::OutCirc);
    stateMachine->addDefaultAnimation(offset);

    // propertiesAssigned comes after the state's animations have finished, so the live panel
    // replaces the snapshot only when the fade is complete.
    QObject::connect(visibleState, &QState::propertiesAssigned, proxy, &QtMaterialDialogProxy::makeOpaque);
    QObject::connect(hiddenState, &QState::propertiesAssigned, proxy, &QtMaterialDialogProxy::makeTransparent);

    startMachineNow(stateMachine);
}

QtMaterialDialog::QtMaterialDialog(QWidget* parent)
    : QtMaterialOverlayWidget(parent)
    , m_d(new QtMaterialDialogPrivate(this))
{
    m_d->init();
}

QtMaterialDialog::~QtMaterialDialog() = default;

QLayout* QtMaterialDialog::windowLayout() const
{
    Q_D(const QtMaterialDialog);
    return d->dialogWindow->layout();
}

// QWidget::setLayout refuses a second layout while one is installed, so the previous one must be
// deleted before this is called again.
void QtMaterialDialog::setWindowLayout(QLayout* layout)
{
    Q_D(QtMaterialDialog);
    d->dialogWindow->setLayout(layout);
}

void QtMaterialDialog::showDialog()
{
    Q_D(QtMaterialDialog);
    QtMaterialStateTransitionEvent::post(d->stateMachine, kShowTransition);
    raise();
}

// Shuts out the mouse and brings the proxy forward at once, before the fade, so the panel cannot
// be used while it disappears.
void QtMaterialDialog::hideDialog()
{
    Q_D(QtMaterialDialog);
    QtMaterialStateTransitionEvent::post(d->stateMachine, kHideTransition);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    d->proxyStack->setCurrentIndex(1);
}

void QtMaterialDialog::paintEvent(QPaintEvent*)
{
    Q_D(QtMaterialDialog);
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // Full opacity gives 1 / 2.4, a scrim of about 42 % black.
    painter.setOpacity(d->proxy->opacity() / 2.4);
    painter.drawRect(rect());
}

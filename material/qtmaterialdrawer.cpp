/*
 * Slides a side panel in and out through a state machine and, in overlay mode, paints a black
 * scrim behind it. openDrawer and closeDrawer emit the machine's signals and adjust visibility and
 * mouse handling around them. Without overlay mode, a mask confines the drawer to the panel's
 * size, so the rest of the parent stays visible and clickable. The event filter closes the drawer
 * on outside presses, if enabled, and keeps the panel's right margin.
 */
#include "material/qtmaterialdrawer.h"
#include "material/machinestart.h"
#include "material/pressevent.h"
#include "material/qtmaterialdrawer_p.h"
#include "material/qtmaterialdrawerstatemachine.h"
#include "material/qtmaterialdrawerwidget.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

QtMaterialDrawerPrivate::QtMaterialDrawerPrivate(QtMaterialDrawer* q)
    : q_ptr(q)
{
}

void QtMaterialDrawerPrivate::init()
{
    Q_Q(QtMaterialDrawer);

    widget = new QtMaterialDrawerWidget;
    // The machine is handed the panel, so the panel has to be created first.
    stateMachine = new QtMaterialDrawerStateMachine(widget, q);
    window = new QWidget;
    width = 250;
    clickToClose = false;
    autoRaise = true;
    overlay = false;

    auto* layout = new QVBoxLayout;
    layout->addWidget(window);
    widget->setLayout(layout);
    // The extra 16 pixels are the right margin that eventFilter sets: 250 + 16 makes a panel 266
    // wide with 250 left for the content.
    widget->setFixedWidth(width + 16);
    widget->setParent(q);

    // The closed offset counts from the panel's real width, not the size a
    // widget has before it is first laid out.
    stateMachine->updatePropertyAssignments();

    // Stays hidden until openDrawer shows it, which it does only with autoRaise on; otherwise the
    // caller must show it.
    q->hide();
    startMachineNow(stateMachine);
}

QtMaterialDrawer::QtMaterialDrawer(QWidget* parent)
    : QtMaterialOverlayWidget(parent)
    , m_d(new QtMaterialDrawerPrivate(this))
{
    m_d->init();
}

QtMaterialDrawer::~QtMaterialDrawer() = default;

void QtMaterialDrawer::setDrawerWidth(int width)
{
    Q_D(QtMaterialDrawer);
    d->width = width;
    d->widget->setFixedWidth(width + 16);
    // The closed offset depends on the panel's width, so it is worked out again after each change.
    d->stateMachine->updatePropertyAssignments();
}

int QtMaterialDrawer::drawerWidth() const
{
    Q_D(const QtMaterialDrawer);
    return d->width;
}

void QtMaterialDrawer::setDrawerLayout(QLayout* layout)
{
    Q_D(QtMaterialDrawer);
    // Accepted only while the content widget has no layout; QWidget::setLayout ignores a second
    // one.
    d->window->setLayout(layout);
}

QLayout* QtMaterialDrawer::drawerLayout() const
{
    Q_D(const QtMaterialDrawer);
    return d->window->layout();
}

void QtMaterialDrawer::setClickOutsideToClose(bool state)
{
    Q_D(QtMaterialDrawer);
    d->clickToClose = state;
}

bool QtMaterialDrawer::clickOutsideToClose() const
{
    Q_D(const QtMaterialDrawer);
    return d->clickToClose;
}

void QtMaterialDrawer::setAutoRaise(bool state)
{
    Q_D(QtMaterialDrawer);
    d->autoRaise = state;
}

bool QtMaterialDrawer::autoRaise() const
{
    Q_D(const QtMaterialDrawer);
    return d->autoRaise;
}

void QtMaterialDrawer::setOverlayMode(bool value)
{
    Q_D(QtMaterialDrawer);
    d->overlay = value;
    update();
}

bool QtMaterialDrawer::overlayMode() const
{
    Q_D(const QtMaterialDrawer);
    return d->overlay;
}

void QtMaterialDrawer::openDrawer()
{
    Q_D(QtMaterialDrawer);
    emit d->stateMachine->signalOpen();
    if (d->autoRaise) {
        show();
        raise();
    }
    // Undoes what closeDrawer set in overlay mode, so the scrim takes the mouse again.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    setAttribute(Qt::WA_NoSystemBackground, false);
}

void QtMaterialDrawer::closeDrawer()
{
    Q_D(QtMaterialDrawer);
    emit d->stateMachine->signalClose();
    // In overlay mode no mask is set on move or resize, so a closed drawer has to let the mouse
    // through or it would block what lies under it.
    if (d->overlay) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }
}

bool QtMaterialDrawer::event(QEvent* event)
{
    Q_D(QtMaterialDrawer);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        // The mask starts at the drawer's origin and uses the panel's size alone, so it does not
        // follow the panel as it slides.
        if (!d->overlay)
            setMask(QRegion(QRect(QPoint(0, 0), d->widget->size())));
        break;
    default:
        break;
    }
    return QtMaterialOverlayWidget::event(event);
}

bool QtMaterialDrawer::eventFilter(QObject* watched, QEvent* event)
{
    Q_D(QtMaterialDrawer);
    if (isPress(event)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The press position is in the watched widget's coordinates and the panel's geometry in
        // the drawer's, so the test relies on both sharing an origin. The press still goes on to
        // the base class.
        if (!d->widget->geometry().contains(mouse->pos()) && d->clickToClose)
            closeDrawer();
    }
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize: {
        QLayout* layout = d->widget->layout();
        // Replaces the layout's default margins; once the right one is 16, later moves and resizes
        // leave them alone.
        if (layout && layout->contentsMargins().right() != 16)
            layout->setContentsMargins(0, 0, 16, 0);
        break;
    }
    default:
        break;
    }
    return QtMaterialOverlayWidget::eventFilter(watched, event);
}

void QtMaterialDrawer::paintEvent(QPaintEvent*)
{
    Q_D(QtMaterialDrawer);
    // A closed drawer may still be shown, so the state is checked to keep the parent undimmed.
    if (!d->overlay || d->stateMachine->isInClosedState())
        return;
    QPainter painter(this);
    painter.setOpacity(d->stateMachine->opacity());
    painter.fillRect(rect(), QColor(Qt::black));
}

/*
 * Runs the cycle of a snackbar message by means of numbered events. Entering the shown state
 * slides the box in, and the end of that slide starts the timer. A timeout, a click or an instant
 * message posts 2, which starts the slide out. When that ends, the snackbar drops the message and
 * answers with 3 for an empty queue or 4 for another message.
 */
#include "material/qtmaterialsnackbarstatemachine.h"
#include "material/pressevent.h"
#include "material/qtmaterialsnackbar.h"
#include "material/qtmaterialstatetransition.h"
#include "material/qtmaterialstatetransitionevent.h"

#include <QPropertyAnimation>
#include <QState>

QtMaterialSnackbarStateMachine::QtMaterialSnackbarStateMachine(QtMaterialSnackbar* parent)
    : QStateMachine(parent)
    , m_snackbar(parent)
    , m_hiddenState(new QState(QState::ExclusiveStates))
    , m_shownState(new QState(QState::ExclusiveStates))
    , m_hidingState(new QState(QState::ExclusiveStates))
    // Starts where the hidden state puts it, so the first entry does not slide.
    , m_offset(1)
{
    addState(m_hiddenState);
    addState(m_shownState);
    addState(m_hidingState);
    setInitialState(m_hiddenState);

    auto addTransition = [](int number, QState* from, QState* to) {
        auto* transition = new QtMaterialStateTransition(number);
        transition->setTargetState(to);
        from->addTransition(transition);
    };
    // Only the hidden state reacts to 1, so a message added while another is on view simply waits
    // in the queue.
    addTransition(1, m_hiddenState, m_shownState);
    addTransition(2, m_hiddenState, m_shownState);
    // The hiding state has no transition for 2, so a repeated request during the slide out is
    // ignored.
    addTransition(2, m_shownState, m_hidingState);
    addTransition(3, m_hidingState, m_hiddenState);
    addTransition(4, m_hidingState, m_shownState);

    connect(m_shownState, &QState::propertiesAssigned, this, &QtMaterialSnackbarStateMachine::snackbarShown);
    // The slot is protected, so a member pointer would not compile here. It runs after the slide,
    // so the text does not change while still in view.
    connect(m_hidingState, SIGNAL(propertiesAssigned()), m_snackbar, SLOT(dequeue()));

    auto* slide = new QPropertyAnimation(this, "offset", this);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->setDuration(300);
    addDefaultAnimation(slide);

    m_hiddenState->assignProperty(this, "offset", 1);
    m_shownState->assignProperty(this, "offset", 0);
    m_hidingState->assignProperty(this, "offset", 1);

    connect(&m_timer, &QTimer::timeout, this, &QtMaterialSnackbarStateMachine::progress);
    m_timer.setSingleShot(true);

    m_snackbar->installEventFilter(this);
}

QtMaterialSnackbarStateMachine::~QtMaterialSnackbarStateMachine() = default;

void QtMaterialSnackbarStateMachine::setOffset(qreal offset)
{
    m_offset = offset;
    m_snackbar->update();
}

void QtMaterialSnackbarStateMachine::progress()
{
    // A countdown left running could send the next message away early.
    m_timer.stop();
    QtMaterialStateTransitionEvent::post(this, 2);
    // Clicks during the slide out pass through to the widgets below.
    if (m_snackbar->clickToDismissMode())
        m_snackbar->setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void QtMaterialSnackbarStateMachine::snackbarShown()
{
    m_timer.start(m_snackbar->autoHideDuration());
    if (m_snackbar->clickToDismissMode())
        m_snackbar->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

bool QtMaterialSnackbarStateMachine::eventFilter(QObject* watched, QEvent* event)
{
    if (isPress(event) && watched == m_snackbar
        && m_snackbar->clickToDismissMode())
        progress();
    return QStateMachine::eventFilter(watched, event);
}

#include "frame/snackbarfeed.h"

#include "material/qtmaterialsnackbar.h"
#include "material/qtmaterialsnackbarstatemachine.h"

#include <QEvent>
#include <QState>

namespace {

// A page of tiles whose devices are off says "... lost connection" once per tile.
constexpr int kShownInFull = 3;
int s_settlePeriodMs = 1000;

} // namespace

SnackbarFeed::SnackbarFeed(QtMaterialSnackbar *snackbar)
    : QObject(snackbar)
    , m_snackbar(snackbar)
{
    m_settle.setSingleShot(true);
    connect(&m_settle, &QTimer::timeout, this, &SnackbarFeed::handOver);
    // Back in the hidden state the snackbar has nothing left: the next text may go.
    connect(snackbar->stateMachine()->hiddenState(), &QState::entered, this, &SnackbarFeed::handOver);
    if (QWidget *owner = snackbar->parentWidget())
        owner->installEventFilter(this);
}

void SnackbarFeed::setSettlePeriod(int ms)
{
    s_settlePeriodMs = ms;
}

void SnackbarFeed::addMessage(const QString &text)
{
    if (m_admitted < kShownInFull) {
        ++m_admitted;
        m_waiting << text;
    } else {
        m_folded << text;
        m_settle.start(s_settlePeriodMs);
    }
    handOver();
}

void SnackbarFeed::clear()
{
    m_waiting.clear();
    m_folded.clear();
    m_settle.stop();
    m_admitted = 0;
    if (!m_snackbar->messages().isEmpty()) {
        // Out of sight at once; the machine ends the text behind the scenes.
        m_snackbar->hide();
        m_snackbar->stateMachine()->progress();
    }
}

bool SnackbarFeed::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && watched == m_snackbar->parent())
        clear();
    return QObject::eventFilter(watched, event);
}

void SnackbarFeed::handOver()
{
    if (!m_snackbar->messages().isEmpty())
        return;
    QString next;
    if (!m_waiting.isEmpty()) {
        next = m_waiting.takeFirst();
    } else if (m_folded.size() == 1 && !m_settle.isActive()) {
        next = m_folded.takeFirst();
    } else if (!m_folded.isEmpty() && !m_settle.isActive()) {
        next = tr("%1 more messages").arg(m_folded.size());
        m_folded.clear();
    } else {
        // Idle with nothing held back: the next text starts a new run.
        if (m_folded.isEmpty())
            m_admitted = 0;
        return;
    }
    m_snackbar->show();
    m_snackbar->addMessage(next);
}

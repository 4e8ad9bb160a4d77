/*
 * Drives a status line through opening, running and closing with two timers. startRefresh resets
 * the state and takes the first opening step at once; m_loadingTimer runs the remaining steps,
 * after which the spinner starts. A stop comes from the broadcast socket or a direct call, and
 * hides the line, shows success for a moment or leaves a given text standing. Both timers count in
 * m_steps, so a start or stop first zeroes it and halts both.
 */
#include "frame/refreshingctrl.h"

#include "core/broadcastsocket.h"
#include "frame/progressindicator.h"
#include "material/qtmateriallabel.h"
#include "storage/lastupdaterows.h"

#include <QDateTime>
#include <QEvent>
#include <QGridLayout>

#include <algorithm>

namespace {
const int kStepMs = 100;
const int kFullHeight = 80;
const int kSpinnerGap = 8;
} // namespace

RefreshingCtrl::RefreshingCtrl(QWidget *parent)
    : QWidget(parent)
{
    // Kept out of the grid below, so that placeSpinner can position it freely.
    m_spinner = new ProgressIndicator(this);
    m_spinner->setColor(Qt::green);

    m_status = new QtMaterialLabel(tr("Is Refreshing..."), this);
    m_lastUpdate = new QtMaterialLabel(
        tr("Last Update:%1").arg(timeText(QDateTime::currentDateTime())), this);

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_status, 0, 0, Qt::AlignCenter);
    grid->addWidget(m_lastUpdate, 1, 0, Qt::AlignCenter);
    grid->setRowStretch(2, 1);
    setFixedHeight(kFullHeight);
    // The status text is centred and changes width with its text; the spinner follows it.
    m_status->installEventFilter(this);

    connect(&g_broadcastSocket, &BroadcastSocket::signalsStopRefresh, this, &RefreshingCtrl::stopRefresh);
    connect(&m_loadingTimer, &QTimer::timeout, this, &RefreshingCtrl::loading);
    connect(&m_delayTimer, &QTimer::timeout, this, &RefreshingCtrl::delay);
}

RefreshingCtrl::~RefreshingCtrl() = default;

QString RefreshingCtrl::timeText(const QDateTime &time)
{
    return time.toString(Qt::TextDate);
}

QString RefreshingCtrl::statusText() const
{
    return m_status->text();
}

QString RefreshingCtrl::lastUpdateText() const
{
    return m_lastUpdate->text();
}

void RefreshingCtrl::startRefresh(const QString &key)
{
    m_steps = 0;
    m_loadingTimer.stop();
    m_delayTimer.stop();
    m_spinner->stopAnimation();

    const QString now = timeText(QDateTime::currentDateTime());
    m_lastUpdate->setText(tr("Last Update:%1").arg(takeLastUpdateTime(key, now)));
    m_status->setText(tr("Start Refreshing..."));
    loading();
}

// Called once by startRefresh and then every 100 ms: m_steps goes 1, 2, 3, 4 and the height 20,
// 40, 60, 80, which is kFullHeight. The fifth call, about 400 ms after the start, ends the opening
// and starts the spinner.
void RefreshingCtrl::loading()
{
    if (m_steps <= 3) {
        ++m_steps;
        setFixedHeight(20 * m_steps);
        if (!isVisible())
            show();
        // A refresh asked for again while the line is open runs the opening again.
        if (!m_loadingTimer.isActive())
            m_loadingTimer.start(kStepMs);
        return;
    }
    m_loadingTimer.stop();
    m_steps = 0;
    m_status->setText(tr("Is Refreshing..."));
    m_spinner->startAnimation();
    // startAnimation moves the spinner to the top centre of this widget, so it has to be placed
    // again afterwards.
    placeSpinner();
}

bool RefreshingCtrl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_status && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeSpinner();
    return QWidget::eventFilter(watched, event);
}

void RefreshingCtrl::placeSpinner()
{
    // Centred over the line it would stand on the status text; beside it both stay readable.
    const QRect text = m_status->geometry();
    // With the text starting at 150 the spinner goes to 150 - 8 - 32 = 110; at 30 the result would
    // be -10 and is held at 0.
    const int x = std::max(text.left() - kSpinnerGap - m_spinner->width(), 0);
    const int y = std::max(text.center().y() - m_spinner->height() / 2, 0);
    m_spinner->move(x, y);
}

void RefreshingCtrl::stopRefresh(bool delay)
{
    m_steps = 0;
    m_loadingTimer.stop();
    m_delayTimer.stop();
    m_spinner->stopAnimation();
    if (delay) {
        // A stop during the opening finds the line still lower than this.
        if (height() < kFullHeight)
            setFixedHeight(kFullHeight);
        m_status->setText(tr("Refresh Successfully"));
        m_delayTimer.start(kStepMs);
    } else {
        hide();
    }
}

void RefreshingCtrl::stopRefreshWith(const QString &text)
{
    m_steps = 0;
    m_loadingTimer.stop();
    m_delayTimer.stop();
    m_spinner->stopAnimation();
    setFixedHeight(kFullHeight);
    m_status->setText(text);
    show();
}

// Three ticks only count and the fourth hides the line, so the success text stays about 400 ms.
void RefreshingCtrl::delay()
{
    if (m_steps <= 2) {
        ++m_steps;
        return;
    }
    m_delayTimer.stop();
    m_steps = 0;
    hide();
}

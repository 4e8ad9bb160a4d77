/*
 * Charts the energy use of one device channel, fetched over the bus in two phases: the device's
 * channel table, then the channel's records. Entering the page or pressing refresh sends the first
 * request, and a poll timer repeats the current phase's request until an answer moves it on or the
 * tries run out. Replies arrive in dataIsComming, which stores them and sets the flags that the
 * poll timer and a second, faster timer read. That second timer turns the outcome into the refresh
 * indicator's final state.
 */
#include "energy_logs_messages/pageenergyconsumption.h"

#include "core/broadcastsocket.h"
#include "core/busframe.h"
#include "core/busreply.h"
#include "core/energyconsumption.h"
#include "core/metercommands.h"
#include "core/opcodes.h"
#include "frame/refreshingctrl.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmaterialradiobutton.h"
#include "pages/operate/pagelayout.h"
#include "storage/projectlist.h"
#include "tiles/common/refreshwatcher.h"
#include "tiles/metering_security/barchartview.h"

#include <QButtonGroup>
#include <QGridLayout>

#include <algorithm>

namespace {

constexpr int kMaxTries = 10;
constexpr int kFinishWatchMs = 100;
constexpr quint8 kChannelTable = 0x34;
// Shared by all instances and read again at each refresh, so a new value applies from the next
// refresh on.
int s_retryPeriod = 1000;

const QColor kBackground(0x26, 0x34, 0x40);

} // namespace

void PageEnergyConsumption::setRetryPeriod(int ms)
{
    s_retryPeriod = ms;
}

PageEnergyConsumption::PageEnergyConsumption(const QString &id, const QString &name, QWidget *parent)
    : MyDialog(id, name, parent)
{
    setObjectName(QStringLiteral("PageEnergyConsumption"));
    m_refreshingCtrl = new RefreshingCtrl;
    m_refreshingCtrl->hide();
    m_labelRefresh = createRefreshIcon(tr("Refresh Energy Consumption"));

    m_monthly = new QtMaterialRadioButton(tr("Monthly"));
    m_annual = new QtMaterialRadioButton(tr("Annualy"));
    m_group = new QButtonGroup(this);
    m_group->addButton(m_monthly, 0);
    m_group->addButton(m_annual, 1);
    // Checked before the signals are connected, so building the page sends no request.
    m_monthly->setChecked(true);
    auto *radios = new QGridLayout;
    radios->setSpacing(20);
    radios->addWidget(m_monthly, 0, 0);
    radios->addWidget(m_annual, 0, 1);

    m_consumptionPrice = new QtMaterialFlatButton(tr("Consumption[KW/H]"), 7);
    m_consumptionPrice->setFixedWidth(250);

    m_chartView = new BarChartView(kBackground, QString(), 20);

    // The widgets above were created without a parent; adding them to the layout installed on this
    // page makes the page their owner.
    auto *layout = new QGridLayout(this);
    layout->addWidget(m_refreshingCtrl, 0, 0);
    layout->addWidget(m_labelRefresh, 1, 0, Qt::AlignRight);
    layout->addLayout(radios, 2, 0, Qt::AlignCenter);
    layout->addWidget(m_consumptionPrice, 3, 0);
    layout->addWidget(m_chartView, 4, 0);
    layout->setRowStretch(4, 1);

    m_pollTimer.setInterval(s_retryPeriod);
    // Connected to clicked rather than toggled, so setChecked() in slotsPageEnter does not start a
    // refresh by itself.
    connect(m_monthly, &QAbstractButton::clicked, this, &PageEnergyConsumption::radioButtonEnergyConsumptionType_clicked);
    connect(m_annual, &QAbstractButton::clicked, this, &PageEnergyConsumption::radioButtonEnergyConsumptionType_clicked);
    connect(m_labelRefresh, &QtMaterialLabel::signalsPressed, this, &PageEnergyConsumption::labelRefresh_pressed);
    connect(m_consumptionPrice, &QAbstractButton::clicked, this,
            &PageEnergyConsumption::pushButtonConsumptionPrice_clicked);
    connect(&m_finishTimer, &QTimer::timeout, this, &PageEnergyConsumption::finishRefresh);
    connect(&m_pollTimer, &QTimer::timeout, this, &PageEnergyConsumption::slotsGetStatus);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsStopRefresh, this, &PageEnergyConsumption::stopRefresh);
    connect(&g_broadcastSocket, &BroadcastSocket::dataIsComming, this, &PageEnergyConsumption::dataIsComming);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this, &PageEnergyConsumption::slotsPageEnter);
}

bool PageEnergyConsumption::isAnnual() const
{
    return m_annual->isChecked();
}

QString PageEnergyConsumption::seriesLabel() const
{
    return m_chartView->label();
}

QStringList PageEnergyConsumption::categories() const
{
    return m_chartView->categories();
}

QList<double> PageEnergyConsumption::values() const
{
    QList<double> values;
    for (qreal value : m_chartView->values())
        values << value;
    return values;
}

double PageEnergyConsumption::axisMaximum() const
{
    return m_chartView->top();
}

void PageEnergyConsumption::slotsPageEnter(QString name, QString id)
{
    // The signal is broadcast, so a hidden page has to ignore it.
    if (!isVisible())
        return;
    loading = true;
    m_channelName = name;
    m_subnetId = m_deviceId = m_channel = 0;
    const QStringList parts = id.split(QLatin1Char('-'));
    // An id of "1-12-3" gives subnet 1, device 12, channel 3. With any other number of parts all
    // three stay 0, and a part that is not a number becomes 0.
    if (parts.size() == 3) {
        m_subnetId = parts.at(0).toInt();
        m_deviceId = parts.at(1).toInt();
        m_channel = parts.at(2).toInt();
    }
    m_priceView = false;
    m_monthly->setChecked(true);
    m_consumptionPrice->setText(tr("Consumption[KW/H]"));
    // An empty table makes stopRefresh clear m_tableReceived, so each entry reads the table anew,
    // while a refresh on the open page reuses it.
    m_table.clear();
    m_records.clear();
    clearChart();
    labelRefresh_pressed();
    loading = false;
}

void PageEnergyConsumption::labelRefresh_pressed()
{
    m_finishTimer.stop();
    m_refreshingCtrl->startRefresh(
        QString::asprintf("%d_%d_%d_energy_consumption", m_subnetId, m_deviceId, m_channel));
    // Has to come before slotsGetStatus: a leftover m_done or a used-up m_tries would make that
    // call return without sending anything.
    stopRefresh();
    slotsGetStatus();
    m_pollTimer.start(s_retryPeriod);
    m_finishTimer.start(kFinishWatchMs);
}

void PageEnergyConsumption::stopRefresh()
{
    m_tries = 0;
    m_done = false;
    m_lost = false;
    // With a table already held, the refresh skips the first phase and asks for the records
    // directly.
    m_tableReceived = !m_table.isEmpty();
    m_pollTimer.stop();
}

// Sends one request per call, or ends the polling. With a period of 1000 ms and no answer,
// requests go out at 0, 1, ... 9 seconds; the tick at 10 seconds finds m_tries at 10 and reports
// the channel as lost.
void PageEnergyConsumption::slotsGetStatus()
{
    if (m_done) {
        m_pollTimer.stop();
        return;
    }
    if (m_tries >= kMaxTries) {
        m_pollTimer.stop();
        m_lost = true;
        emit g_broadcastSocket.signalsInformation(tr("%1 lost connection").arg(m_channelName));
        return;
    }
    // The phase is chosen anew on each tick, so a table that arrived in between switches the
    // resends to the records.
    if (m_tableReceived)
        requestRecords();
    else
        readEnergyChannelTable(m_subnetId, m_deviceId);
    ++m_tries;
}

void PageEnergyConsumption::requestRecords()
{
    readEnergyConsumption(m_subnetId, m_deviceId, m_channel, isAnnual() ? 1 : 0);
}

void PageEnergyConsumption::finishRefresh()
{
    // Once the page is hidden nothing is left to show, so the watch ends without touching the
    // indicator.
    if (!isVisible()) {
        m_finishTimer.stop();
        return;
    }
    // Checked before m_lost, so records that arrive just after the last try still count as a
    // success.
    if (m_done) {
        m_finishTimer.stop();
        m_refreshingCtrl->stopRefresh(true);
    } else if (m_lost) {
        // A channel that never answered is not reported as refreshed.
        m_finishTimer.stop();
        m_refreshingCtrl->stopRefreshWith(RefreshWatcher::lostText(1, 1));
    }
}

void PageEnergyConsumption::dataIsComming(quint8 *recvBuff, qlonglong recvLength)
{
    if (!isVisible())
        return;
    // Caps the announced length at the buffer size, so parsing cannot run past the end of the
    // buffer.
    const qint64 length = std::min<qint64>(recvLength, BusFrame::kBufferSize);
    forEachPacketForMe(recvBuff, length, [this](const BusReply &reply) {
        // The bus carries replies of other devices too; only settings replies of the device on
        // show are looked at.
        if (!reply.isFrom(m_subnetId, m_deviceId) || reply.opcode != Opcode::SettingsReply)
            return;
        if (reply.contentByte(0) == kChannelTable) {
            const auto table = decodeEnergyChannelTable(reply);
            if (!table)
                return;
            m_table = *table;
            m_tableReceived = true;
            // The records phase gets a full set of tries of its own, however many the table
            // needed.
            m_tries = 0;
            // A table arriving after the records only needs a redraw. Otherwise the records are
            // asked for at once instead of at the next tick.
            if (m_done)
                fillChart();
            else
                requestRecords();
            return;
        }
        // Only the records of the view now shown: a late reply of the other view is not drawn.
        const auto records = decodeEnergyRecords(reply, m_channel, isAnnual());
        if (!records)
            return;
        m_records = *records;
        // The poll timer stops itself on its next tick, and finishRefresh closes the indicator
        // within about 100 ms.
        m_done = true;
        fillChart();
    });
}

void PageEnergyConsumption::radioButtonEnergyConsumptionType_clicked()
{
    if (loading)
        return;
    // The old bars belong to the other period, so they go before its records are requested.
    clearChart();
    labelRefresh_pressed();
}

void PageEnergyConsumption::pushButtonConsumptionPrice_clicked()
{
    // Switches the unit by redrawing from the table and records already held; nothing is sent to
    // the device.
    m_priceView = !m_priceView;
    m_consumptionPrice->setText(m_priceView ? tr("Price") : tr("Consumption[KW/H]"));
    fillChart();
}

void PageEnergyConsumption::clearChart()
{
    m_chartView->clearBars();
}

void PageEnergyConsumption::fillChart()
{
    // Read at each draw, so a changed project price shows up the next time the chart is filled.
    const double price = electricityPriceFrom(projectValue(currentProjectName(), QStringLiteral("electricity_price")));
    const auto chart =
        energyChart(m_table, m_records, m_channel, isAnnual(), m_priceView, price, QDate::currentDate());
    // Without a result the chart keeps what it shows.
    if (!chart)
        return;
    QList<qreal> values;
    for (double value : chart->values)
        values << value;
    m_chartView->setBars(m_channelName, chart->categories, values, chart->axisMaximum);
}

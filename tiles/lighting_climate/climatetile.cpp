/*
 * Builds the card that climate tiles share and moves device replies through m_record to the screen
 * and the event log. handleReply drops replies from other addresses and hands the rest to the
 * derived tile, which stores what it decodes in m_record. That tile then calls readAnswered to go
 * on with the chain of reads, or stateReported to end the refresh. updateStatus shows the card
 * from m_record alone, so the record must be up to date before it runs. The derived tile supplies
 * the setting display, the power action and the log wording.
 */
#include "tiles/lighting_climate/climatetile.h"

#include "core/busreply.h"
#include "core/conversions.h"
#include "core/fixedtext.h"
#include "core/lightcommands.h"
#include "frame/dialoglook.h"
#include "frame/sliderctrl.h"
#include "material/elidedcaption.h"
#include "material/embeddedpicture.h"
#include "material/handlerguard.h"
#include "material/pressevent.h"
#include "material/qtmateriallabel.h"
#include "storage/climaterows.h"
#include "storage/eventlog.h"
#include "storage/projectlist.h"

#include <QEvent>
#include <QGridLayout>
#include <QPainter>
#include <QPixmap>

ClimateTile::ClimateTile(AirConditionerRecord record, bool inOverlay, QWidget *parent)
    : PollingTile(inOverlay, parent)
    , m_record(record)
{
    setFixedSize(500, 320);

    // Made inside the tile, so each is styled once where it stays.
    m_name = new QtMaterialLabel(this);
    // Shortened for the label only; deviceName and the log use the whole remark.
    m_name->setText(elidedCaption(fieldText(m_record.remark), m_name->fontMetrics(), 200));
    m_temperatureIcon = new QtMaterialLabel(this);
    m_temperatureIcon->setFixedSize(24, 24);
    m_temperatureIcon->setScaledContents(true);
    setEmbeddedPicture(m_temperatureIcon, tr(":/myImages/png/airConditioner/icon-ac-temp.png"));
    m_roomTemperature = new QtMaterialLabel(tr("Room 0\u00B0C"), this);
    auto *room = new QGridLayout;
    room->addWidget(m_temperatureIcon, 0, 0);
    room->addWidget(m_roomTemperature, 0, 1);
    m_powerIcon = new QtMaterialLabel(this);
    m_powerIcon->setFixedSize(36, 36);
    m_powerIcon->setScaledContents(true);
    setEmbeddedPicture(m_powerIcon, tr(":/myImages/png/airConditioner/icon-ac-power-off.png"));
    // Presses on the icon reach powerPressed through eventFilter.
    m_powerIcon->installEventFilter(this);
    auto *header = new QGridLayout;
    header->setSpacing(20);
    header->addWidget(m_name, 0, 0);
    header->addLayout(room, 0, 1, Qt::AlignCenter);
    header->addWidget(m_powerIcon, 0, 2, Qt::AlignRight);
    header->setRowStretch(1, 1);

    m_setTemperature = new QtMaterialLabel(tr("0\u00B0C"), this);
    m_setTemperature->setFontStyle(2);
    m_slider = new SliderCtrl(this);
    auto *setting = new QGridLayout;
    setting->setSpacing(20);
    setting->addWidget(m_setTemperature, 0, 0, Qt::AlignCenter);
    setting->addWidget(m_slider, 1, 0);
    setting->setRowStretch(2, 1);

    m_grid = new QGridLayout;
    m_grid->setSpacing(20);
    m_grid->addLayout(header, 0, 0);
    m_grid->addLayout(setting, 1, 0);
    m_grid->setRowStretch(1, 1);
    setLayout(m_grid);

    // updateStatus calls the pure virtual showSetting, which must not happen while this
    // constructor runs. The timer puts the first display off until the event loop runs, when the
    // derived tile is complete.
    m_updateTimer.setSingleShot(true);
    connect(&m_updateTimer, &QTimer::timeout, this, &ClimateTile::updateStatus);
    m_updateTimer.start(100);
}

QString ClimateTile::deviceName() const
{
    return fieldText(m_record.remark);
}

QString ClimateTile::unitText() const
{
    return unitTextOf(m_record);
}

QString ClimateTile::unitTextOf(const AirConditionerRecord &record)
{
    return record.temperature_unit > 0 ? QStringLiteral("\u00B0F") : QStringLiteral("\u00B0C");
}

QString ClimateTile::powerIconPath() const
{
    return powerIconPathOf(m_record);
}

QString ClimateTile::powerIconPathOf(const AirConditionerRecord &record)
{
    return record.status > 0 ? tr(":/myImages/png/airConditioner/icon-ac-power-on.png")
                             : tr(":/myImages/png/airConditioner/icon-ac-power-off.png");
}

void ClimateTile::updateStatus()
{
    // A call from elsewhere replaces the first display still waiting on the timer.
    m_updateTimer.stop();
    // Setting the slider's range and value must not count as a user's move.
    m_ready = false;
    m_roomTemperature->setText(QStringLiteral("Room %1%2").arg(m_record.room_temperature).arg(unitText()));
    // A type above 0 hides both the icon and the text of the room temperature.
    const bool roomShown = m_record.room_temperature_type <= 0;
    m_temperatureIcon->setVisible(roomShown);
    m_roomTemperature->setVisible(roomShown);
    setEmbeddedPicture(m_powerIcon, powerIconPath());
    showSetting();
    m_ready = true;
}

// The derived tile must have put the reply into m_record before calling this, since both the
// display and the log sentence are made from it.
void ClimateTile::stateReported()
{
    setFinished();
    resetTries();
    updateStatus();
    writeStatusLog();
}

// The tries are reset so that those spent on one read do not count against the next. Once the
// refresh is finished, a late answer starts no further read.
void ClimateTile::readAnswered()
{
    resetTries();
    if (!finished())
        sendRead();
}

void ClimateTile::handleReply(const BusReply &reply)
{
    if (reply.isFrom(m_record.subnet_id, m_record.device_id))
        handleDeviceReply(reply);
}

// There is one source, with slot 0, which is why takeVersion can ignore its slot argument.
QList<PollingTile::VersionSource> ClimateTile::versionSources() const
{
    return {{0, m_record.subnet_id, m_record.device_id}};
}

// The record is changed before it is stored, because the row is written from it.
void ClimateTile::takeVersion(int, const DeviceVersion &version)
{
    m_record.original_type = version.type;
    copyToField(m_record.version, QString::fromLatin1(version.text));
    storeClimateVersion(m_record);
}

QString ClimateTile::roomTemperatureSentence() const
{
    return QStringLiteral("room temperature is %1%2").arg(m_record.room_temperature).arg(unitText());
}

// Compares strictly, so a temperature equal to a limit is still within the range. With a project
// range of 20 to 30, a Fahrenheit device is held against 68 to 86: 86 gives no alert, 87 gives the
// upper one.
QString ClimateTile::limitAlert(int temperature, int &logType) const
{
    const QString project = currentProjectName();
    // Text that is not a whole number reads as 0.
    int low = projectValue(project, QStringLiteral("indoor_temperature_low")).trimmed().toInt();
    int high = projectValue(project, QStringLiteral("indoor_temperature_high")).trimmed().toInt();
    // The project's range is kept in Celsius; a Fahrenheit device is held
    // against it, and told about it, in Fahrenheit.
    if (m_record.temperature_unit > 0) {
        low = celsiusToFahrenheit(low);
        high = celsiusToFahrenheit(high);
    }
    // Set ahead of both checks, so either alert returns with 1; it goes back to 0 only when
    // neither applies.
    logType = 1;
    if (temperature < low)
        return QStringLiteral(",the lower effective temperature limit(%1%2) has been exceeded").arg(low).arg(unitText());
    if (temperature > high)
        return QStringLiteral(",the upper effective temperature limit(%1%2) has been exceeded").arg(high).arg(unitText());
    logType = 0;
    return QString();
}

// statusSentence must run before the log call because it also sets logType. The text from logKey
// needs a place marker such as %1, which the device's name fills.
void ClimateTile::writeStatusLog()
{
    int logType = 0;
    const QString sentence = statusSentence(logType);
    writeEventLog(logKey().arg(fieldText(m_record.remark)), sentence, m_record.room_id, logType);
}

// powerPressed may lead to the tile being deleted. In that case true is returned at once, without
// touching a member or the base class, and the event goes no further. Otherwise the press
// continues to the base filter.
bool ClimateTile::eventFilter(QObject *watched, QEvent *event)
{
    // The icon is our child: gone with us.
    if (watched == m_powerIcon && isPress(event)
        && !outlivesHandlers(watched, event, [this] { powerPressed(); }))
        return true;
    return PollingTile::eventFilter(watched, event);
}

void ClimateTile::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before the base class paints, as a widget can have
        // only one active painter at a time.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintRoundedCard(painter, rect(), cardColor());
    }
    PollingTile::paintEvent(event);
}

/*
 * Shows one light as a card and keeps it in step with its device on the bus. A press, a slider or
 * the broadcast signal changes m_record, updateStatus() redraws from it, and a command is then
 * sent by the light's kind. Replies go the other way: handleReply() decodes them, the take
 * functions check kind and channel, and the record is stored, redrawn and logged. Multi-channel
 * lights need one exchange per channel, tracked in the bits of m_answered. While updateStatus()
 * moves the sliders, m_ready is false so that they do not send commands.
 */
#include "tiles/lighting_climate/lightitem.h"

#include "core/broadcastsocket.h"
#include "core/busreply.h"
#include "core/conversions.h"
#include "core/fixedtext.h"
#include "core/lightcommands.h"
#include "frame/dialoglook.h"
#include "material/elidedcaption.h"
#include "material/embeddedpicture.h"
#include "material/handlerguard.h"
#include "material/pressevent.h"
#include "material/qtmaterialiconbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmaterialtheme.h"
#include "storage/eventlog.h"
#include "storage/lightrows.h"
#include "storage/replytransaction.h"
#include "tiles/common/colorlabel.h"
#include "tiles/lighting_climate/colorselectdlg.h"
#include "tiles/lighting_climate/lightcolor.h"
#include "tiles/lighting_climate/lightsliderctrl.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include <algorithm>

namespace {

// A tunable white light takes its colour temperature on its channel + 100.
constexpr int kTemperatureChannelOffset = 100;

// Nothing is sent for these kinds: both a read and a command are finished at once.
bool isSilentKind(int type)
{
    return type == 3 || type == 4 || type == 5;
}

// The warm end of a tunable white light shows ever warmer swatches, one per
// 16 levels (100 divided by the six entries).
QColor whiteSwatch(int temperatureLevel)
{
    static const QColor entries[] = {Qt::white,           QColor(255, 250, 208), QColor(254, 239, 96),
                                     QColor(245, 190, 24), QColor(228, 138, 0),   QColor(218, 103, 19)};
    // Level 48 gives entry 3. The clamp is needed at the top, where 100 / 16 is 6, one past the
    // last entry.
    return entries[std::clamp(temperatureLevel / 16, 0, 5)];
}

} // namespace

LightItem::LightItem(LightRecord record, bool inOverlay, QWidget *parent)
    : PollingTile(inOverlay, parent)
    , m_record(record)
{
    setFixedSize(500, 320);

    // Made inside the tile, so each is styled once where it stays. The offline
    // marks wait for the first time the light goes offline.
    m_offlineRow = new QGridLayout;
    m_offlineRow->setSpacing(20);
    // The offline marks use columns 0 and 1, so the stretch in column 2 keeps them at the left.
    m_offlineRow->setColumnStretch(2, 1);
    m_offlineRow->setRowStretch(1, 1);

    m_name = new QtMaterialLabel(this);
    m_name->setText(elidedCaption(fieldText(m_record.light_remark), m_name->fontMetrics(), 200));
    m_icon = new QtMaterialLabel(this);
    m_icon->setFixedSize(192, 192);
    m_icon->setScaledContents(true);
    // Remembered so that updateStatus() loads a picture only when the path changes.
    m_shownIcon = iconPath();
    setEmbeddedPicture(m_icon, m_shownIcon);
    // Its first paint, whatever part of it shows, draws the card as it is now.
    m_cardOn = isOn();
    auto *nameRow = new QGridLayout;
    nameRow->setSpacing(20);
    nameRow->addWidget(m_name, 0, 0);
    nameRow->addWidget(m_icon, 0, 1, Qt::AlignRight);
    nameRow->setRowStretch(1, 1);

    buildControls();

    auto *grid = new QGridLayout;
    grid->setSpacing(20);
    grid->addLayout(m_offlineRow, 0, 0);
    grid->addLayout(nameRow, 1, 0);
    grid->addLayout(m_controls, 2, 0, Qt::AlignBottom);
    grid->setRowStretch(3, 1);
    setLayout(grid);
    // The tile filters its own events, so eventFilter() sees a press before the widget's handlers
    // do.
    installEventFilter(this);

    connect(&g_broadcastSocket, &BroadcastSocket::signalsLightStatus, this, &LightItem::slotsLightStatus);
    m_drawTimer.setSingleShot(true);
    connect(&m_drawTimer, &QTimer::timeout, this, &LightItem::updateStatus);
    // The sliders and the swatch get their values shortly after construction. An updateStatus()
    // that comes sooner stops this timer.
    m_drawTimer.start(100);
}

// Makes the controls for the light's kind: none for a plain on/off light, a slider for a dimmer, a
// swatch for the colour kinds, a swatch with two sliders for tunable white, and two step buttons
// for a scene light. Code that uses a control must check the kind or the pointer first.
void LightItem::buildControls()
{
    m_controls = new QGridLayout;
    m_controls->setSpacing(20);
    switch (m_record.light_type) {
    case LightTypeDimmer:
        m_brightnessSlider = new LightSliderCtrl(false, this);
        m_controls->addWidget(m_brightnessSlider, 0, 0);
        break;
    case LightTypeMultiChannel:
    case LightTypeColor:
        m_swatch = new ColorLabel(this);
        m_controls->addWidget(m_swatch, 0, 0);
        m_controls->setColumnStretch(1, 1);
        break;
    case LightTypeTunableWhite:
        m_swatch = new ColorLabel(this);
        m_brightnessSlider = new LightSliderCtrl(false, this);
        m_temperatureSlider = new LightSliderCtrl(true, this);
        // The swatch spans two rows, standing beside both sliders.
        m_controls->addWidget(m_swatch, 0, 0, 2, 1);
        m_controls->addWidget(m_brightnessSlider, 0, 1);
        m_controls->addWidget(m_temperatureSlider, 1, 1);
        m_controls->setRowStretch(2, 1);
        break;
    case LightTypeScene: {
        m_sceneDown =
            new QtMaterialIconButton(QtMaterialTheme::icon(QStringLiteral("content"), QStringLiteral("remove")), this);
        m_sceneDown->setColor(Qt::white);
        auto *picture = new QtMaterialLabel(this);
        picture->setFixedSize(20, 20);
        picture->setScaledContents(true);
        setEmbeddedPicture(picture, QStringLiteral(":/myImages/png/icon-lighting-brightness.png"));
        m_sceneUp = new QtMaterialIconButton(QtMaterialTheme::icon(QStringLiteral("content"), QStringLiteral("add")), this);
        m_sceneUp->setColor(Qt::white);
        m_controls->addWidget(m_sceneDown, 0, 0);
        m_controls->addWidget(picture, 0, 1);
        m_controls->addWidget(m_sceneUp, 0, 2);
        m_controls->setColumnStretch(3, 1);
        connect(m_sceneDown, &QtMaterialIconButton::clicked, this, &LightItem::pushButtonSceneReduce_clicked);
        connect(m_sceneUp, &QtMaterialIconButton::clicked, this, &LightItem::pushButtonSceneAdd_clicked);
        break;
    }
    default:
        break;
    }
    const int type = m_record.light_type;
    // These kinds fill row 0 alone, so row 1 takes the spare height. Tunable white uses two rows
    // and stretched row 2 above.
    if (type == LightTypeDimmer || type == LightTypeMultiChannel || type == LightTypeColor || type == LightTypeScene)
        m_controls->setRowStretch(1, 1);
    // Just the sliders made for this kind are connected. Both share one slot, which tells them
    // apart by the sender.
    for (LightSliderCtrl *slider : {m_brightnessSlider, m_temperatureSlider}) {
        if (slider)
            connect(slider, &LightSliderCtrl::valueChanged, this, &LightItem::valueChanged);
    }
}

QString LightItem::iconPath() const
{
    return iconPathOf(m_record);
}

// Static so that the 3D view can find the picture from a record without a tile. The suffix is
// added only when absent: both lamp and lamp.png end in lamp.png.
QString LightItem::iconPathOf(const LightRecord &light)
{
    const QString name = fieldText(isLightOn(light) ? light.icon_name_of_light_on : light.icon_name_of_light_off);
    QString path = QStringLiteral(":/myImages/png/light/%1").arg(name);
    if (!path.contains(QLatin1String(".png")))
        path += QLatin1String(".png");
    return path;
}

bool LightItem::isOn() const
{
    return isLightOn(m_record);
}

// Red, green and blue always count, while slot 3 counts only for a light with a white channel.
// Without this test a light lacking white would wait for an answer that cannot come.
bool LightItem::slotInUse(int slot) const
{
    return slot < 3 || hasWhiteChannel(m_record);
}

// Slots are compared one by one because the channels of a light may sit on different devices.
bool LightItem::slotFrom(int slot, const BusReply &reply) const
{
    return reply.isFrom(m_record.subnet_id[slot], m_record.device_id[slot]);
}

// Finds the lowest slot in use whose bit in m_answered is clear. With bits 0 and 1 set it returns
// 2; with bits 0 to 2 set it returns 3 for a light with white and -1 for one without, meaning the
// round is complete.
int LightItem::nextUnanswered() const
{
    for (int slot = 0; slot < 4; ++slot) {
        if (slotInUse(slot) && !(m_answered & (1 << slot)))
            return slot;
    }
    return -1;
}

// Sends for one channel at a time, a level when `command` is true and a status request otherwise.
// The slot advances only when an answer sets its bit, so calling this again without an answer
// repeats the same channel.
void LightItem::sendChannelStep(bool command)
{
    const int slot = nextUnanswered();
    if (slot < 0)
        return;
    if (command) {
        setChannelLevel(m_record.subnet_id[slot], m_record.device_id[slot], m_record.channel[slot],
                        m_record.brightness[slot]);
    } else {
        readChannelStatus(m_record.subnet_id[slot], m_record.device_id[slot], m_record.channel[slot]);
    }
}

QString LightItem::deviceName() const
{
    return fieldText(m_record.light_remark);
}

// The bits have two uses: for a multi-channel light one bit per answered slot, for tunable white
// bit 0 choosing the temperature command. Clearing them starts at the first channel, or with
// brightness.
void LightItem::clearProgress()
{
    m_answered = 0;
}

void LightItem::showOfflineMarks()
{
    // The marks are created once and afterwards only shown and hidden, so the icon pointer also
    // tells whether they exist.
    if (!m_offlineIcon) {
        m_offlineIcon = new QtMaterialLabel(this);
        m_offlineIcon->setFixedSize(36, 36);
        m_offlineIcon->setScaledContents(true);
        setEmbeddedPicture(m_offlineIcon, QStringLiteral(":/myImages/png/icon-light-disconnected.png"));
        m_offlineText = new QtMaterialLabel(tr("Not online"), this);
        // First among the tile's widgets, where they were when made with it.
        m_offlineIcon->stackUnder(m_name);
        m_offlineText->stackUnder(m_name);
        m_offlineRow->addWidget(m_offlineIcon, 0, 0);
        m_offlineRow->addWidget(m_offlineText, 0, 1);
    }
    m_offlineIcon->show();
    m_offlineText->show();
}

void LightItem::hideOfflineMarks()
{
    if (!m_offlineIcon)
        return;
    m_offlineIcon->hide();
    m_offlineText->hide();
}

// Lists the devices whose model and firmware are to be read. The first number of each entry is the
// slot, which takeVersion() needs to put the answer in the right place.
QList<PollingTile::VersionSource> LightItem::versionSources() const
{
    const LightRecord &r = m_record;
    switch (r.light_type) {
    case LightTypeOnOff:
    case LightTypeDimmer:
    case LightTypeColor:
    case LightTypeTunableWhite:
        return {{0, r.subnet_id[0], r.device_id[0]}};
    case LightTypeMultiChannel: {
        QList<VersionSource> sources;
        for (int slot = 0; slot < 4; ++slot) {
            // The white channel's device only with its full address.
            if (slot < 3 || (r.subnet_id[3] > 0 && r.device_id[3] > 0))
                sources.append({slot, r.subnet_id[slot], r.device_id[slot]});
        }
        return sources;
    }
    default:
        // Scene lights and lights without device traffic have no version to read.
        return {};
    }
}

// Keeps the answer in the slot it was asked for, both in the record and in the database.
void LightItem::takeVersion(int slot, const DeviceVersion &version)
{
    m_record.original_type[slot] = version.type;
    copyToField(m_record.version[slot], QString::fromLatin1(version.text));
    storeLightVersion(m_record, slot);
}

void LightItem::sendRead()
{
    const LightRecord &r = m_record;
    // Model and firmware come first; while such a request is being made, the state is not asked
    // for in the same step.
    if (sendVersionRead())
        return;
    switch (r.light_type) {
    case LightTypeOnOff:
    case LightTypeDimmer:
        readChannelStatus(r.subnet_id[0], r.device_id[0], r.channel[0]);
        break;
    case LightTypeMultiChannel:
        sendChannelStep(false);
        break;
    case LightTypeColor:
        readColorLight(r.subnet_id[0], r.device_id[0], r.channel[0]);
        break;
    case LightTypeScene:
        // A scene light has no state to read.
        setFinished();
        break;
    case LightTypeTunableWhite:
        // The model and firmware answer ends its poll.
        setFinished();
        break;
    default:
        // Lights without device traffic have nothing to wait for.
        if (isSilentKind(r.light_type))
            setFinished();
        break;
    }
}

// Sends what the record holds now, so the record must be changed before a command is started, and
// a repeat carries the latest levels.
void LightItem::sendCommand()
{
    const LightRecord &r = m_record;
    switch (r.light_type) {
    case LightTypeOnOff:
    case LightTypeDimmer:
        setChannelLevel(r.subnet_id[0], r.device_id[0], r.channel[0], r.brightness[0]);
        break;
    case LightTypeMultiChannel:
        sendChannelStep(true);
        break;
    case LightTypeColor:
        setColorLight(r.subnet_id[0], r.device_id[0], r.channel[0], r.brightness[0], r.brightness[1],
                      r.brightness[2]);
        break;
    case LightTypeScene:
        // Off is sent as scene 0, the number takeScene() also accepts as an answer.
        callScene(r.subnet_id[0], r.device_id[0], r.channel[0], r.brightness[0] > 0 ? r.us_id : 0);
        break;
    case LightTypeTunableWhite:
        // Brightness and colour temperature are separate commands. Bit 0, set by valueChanged()
        // when the temperature slider moves, selects the second: for a light on channel 3 it goes
        // to channel 103.
        if (m_answered & 1)
            setChannelLevel(r.subnet_id[0], r.device_id[0], r.channel[0] + kTemperatureChannelOffset,
                            r.brightness[1]);
        else
            setChannelLevel(r.subnet_id[0], r.device_id[0], r.channel[0], r.brightness[0]);
        break;
    default:
        if (isSilentKind(r.light_type))
            setFinished();
        break;
    }
}

QVector<quint16> LightItem::replySources() const
{
    // Every slot's device, in use or not, as slotFrom compares it: handleReply and
    // the version answers sort them out.
    QVector<quint16> sources;
    for (int slot = 0; slot < 4; ++slot)
        sources << quint16(quint8(m_record.subnet_id[slot]) << 8 | quint8(m_record.device_id[slot]));
    return sources;
}

void LightItem::handleReply(const BusReply &reply)
{
    // Taken aside before the address check below, which looks at slot 0 alone and would drop
    // replies from the devices of the other channels.
    if (isMultiChannel()) {
        takeMultiChannelReply(reply);
        return;
    }
    if (!slotFrom(0, reply))
        return;
    // The first decoder that accepts the reply decides which function gets it. Decoding says
    // nothing about the light's kind, so each take function checks that itself and ignores what
    // does not fit.
    if (const auto scene = decodeSceneReply(reply))
        takeScene(*scene);
    else if (const auto level = decodeLevelReply(reply))
        takeLevel(*level);
    else if (const auto level = decodeChannelStatusReply(reply, m_record.channel[0]))
        takeChannelStatus(*level);
    else if (const auto color = decodeColorLightReply(reply))
        takeColor(*color);
}

void LightItem::takeScene(const SceneState &scene)
{
    const LightRecord &r = m_record;
    // Switched off, the device reports scene 0.
    if (r.light_type == LightTypeScene && scene.area == quint8(r.channel[0])
        && (scene.scene == quint8(r.us_id) || scene.scene == 0)) {
        const ReplyTransaction reply;
        setFinished();
        // The reply confirms the scene but brings no level, so the level already in the record is
        // stored.
        storeLightLevel(r, 0);
        writeStatusLog();
    }
}

void LightItem::takeLevel(const LightLevelState &level)
{
    const int type = m_record.light_type;
    const int channel = m_record.channel[0];
    // The acknowledgement names its channel. On/off lights and dimmers accept just their own,
    // because other lights can share the device.
    if (type == LightTypeOnOff || type == LightTypeDimmer) {
        if (level.channel == quint8(channel)) {
            m_record.brightness[0] = level.level;
            levelReported();
        }
    } else if (type == LightTypeTunableWhite) {
        // Only this light's own two channels count; another channel of the
        // same device is another light.
        if (level.channel == quint8(channel))
            m_record.brightness[0] = level.level;
        else if (level.channel == quint8(channel + kTemperatureChannelOffset))
            m_record.brightness[1] = level.level;
        else
            return;
        levelReported();
    }
}

// No channel check is needed here, as the decoder was given this light's channel and returned that
// channel's level.
void LightItem::takeChannelStatus(int level)
{
    const int type = m_record.light_type;
    if (type == LightTypeOnOff || type == LightTypeDimmer) {
        m_record.brightness[0] = level;
        levelReported();
    }
}

void LightItem::takeColor(const ColorLightState &color)
{
    if (m_record.light_type != LightTypeColor || color.channel != quint8(m_record.channel[0]))
        return;
    // The levels arrive in the order of the record: brightness, hue, saturation.
    for (int i = 0; i < 3; ++i)
        m_record.brightness[i] = color.levels[i];
    levelReported();
}

// The common end of a single-device reply, called once the new levels are in the record. The
// transaction lives to the end of the method, so the stored level and the log entry belong
// together.
void LightItem::levelReported()
{
    const ReplyTransaction reply;
    setFinished();
    storeLightLevel(m_record, 0);
    updateStatus();
    writeStatusLog();
}

// Matches one reply against every slot in use. A level acknowledgement names one channel, whereas
// a status reply is decoded again for each slot, so a single packet can answer several channels of
// the same device. Each match updates the record, sets the slot's bit and stores the level.
void LightItem::takeMultiChannelReply(const BusReply &reply)
{
    const std::optional<LightLevelState> acknowledged = decodeLevelReply(reply);
    // The channels' rows and, once all have answered, the sentence: one commit.
    // Opened only for a reply of this light: every light sees every reply.
    std::optional<ReplyTransaction> transaction;
    bool matched = false;
    for (int slot = 0; slot < 4; ++slot) {
        if (!slotInUse(slot) || !slotFrom(slot, reply))
            continue;
        const int channel = m_record.channel[slot];
        std::optional<int> level;
        if (acknowledged) {
            if (acknowledged->channel == quint8(channel))
                level = acknowledged->level;
        } else {
            level = decodeChannelStatusReply(reply, channel);
        }
        if (!level)
            continue;
        m_record.brightness[slot] = *level;
        m_answered |= quint8(1 << slot);
        // Opened at the first match and reused for later ones. It is declared outside the loop so
        // that it still covers the log entry written by completeMultiChannel().
        if (!transaction)
            transaction.emplace();
        storeLightLevel(m_record, slot);
        matched = true;
    }
    // Packets of other devices and channels do not count as progress.
    if (matched)
        completeMultiChannel(acknowledged.has_value());
}

// Ends the round or moves it on after at least one channel has answered. `command` tells whether
// the answer acknowledged a level, so the next channel gets the same sort of request.
void LightItem::completeMultiChannel(bool command)
{
    const bool complete = nextUnanswered() < 0;
    if (complete) {
        setFinished();
        resetTries();
        // Logged once for the whole round, when the sentence can give every channel's answered
        // level.
        writeStatusLog();
    }
    if (m_answered == 0)
        return;
    updateStatus();
    if (!complete) {
        // Each channel starts with a fresh count of tries, so a slow earlier channel does not use
        // up those of the next.
        resetTries();
        sendChannelStep(command);
    }
}

// The text for the event log. Colours are written as bytes, not levels: a red level of 50 appears
// as red=127. A tunable white light at temperature level 50 is logged as 4600 kelvin. A dimmer
// below 1 reads as off, otherwise as its percentage.
QString LightItem::statusSentence() const
{
    const qint32 *b = m_record.brightness;
    switch (m_record.light_type) {
    case LightTypeDimmer:
        return QStringLiteral("status is %1").arg(b[0] < 1 ? QStringLiteral("off") : QStringLiteral("%1%").arg(b[0]));
    case LightTypeMultiChannel:
        return QStringLiteral("status is red=%1,green=%2,blue=%3")
            .arg(levelToColorByte(b[0]))
            .arg(levelToColorByte(b[1]))
            .arg(levelToColorByte(b[2]));
    case LightTypeColor: {
        const QColor color = hsbColor(b[1], b[2], b[0]);
        return QStringLiteral("status is red=%1,green=%2,blue=%3").arg(color.red()).arg(color.green()).arg(color.blue());
    }
    case LightTypeTunableWhite:
        return QStringLiteral("status is level %1%,temperature is %2(kelvin)")
            .arg(b[0])
            .arg(colorTemperatureKelvin(b[1]));
    default:
        return QStringLiteral("status is %1").arg(b[0] > 0 ? QStringLiteral("on") : QStringLiteral("off"));
    }
}

void LightItem::writeStatusLog()
{
    // The light's name is part of the log key, so each named light has its own entries.
    writeEventLog(QStringLiteral("light_%1").arg(fieldText(m_record.light_remark)), statusSentence(),
                  m_record.room_id, 0);
}

// Brings the whole card into line with the record, and sends nothing. It can be called at any time
// after construction, also before the first draw timer has fired, which it then makes needless.
void LightItem::updateStatus()
{
    m_drawTimer.stop();
    // Setting a slider below raises valueChanged(), which returns at once while this is false.
    // Without it, showing a reported level would send it back as a command.
    m_ready = false;
    const QString icon = iconPath();
    if (icon != m_shownIcon) {
        m_shownIcon = icon;
        setEmbeddedPicture(m_icon, icon);
    }
    // The background depends only on whether the light is on, so a level change such as 40 to 60
    // needs no repaint of the card.
    if (isOn() != m_cardOn) {
        m_cardOn = isOn();
        update();
    }
    const qint32 *b = m_record.brightness;
    switch (m_record.light_type) {
    case LightTypeDimmer:
        m_brightnessSlider->setValue(b[0]);
        break;
    case LightTypeMultiChannel:
        m_swatch->setColor(levelsColor(b[0], b[1], b[2]));
        break;
    case LightTypeColor:
        // The record holds brightness first, while hsbColor() takes hue, saturation and then
        // brightness.
        m_swatch->setColor(hsbColor(b[1], b[2], b[0]));
        break;
    case LightTypeTunableWhite:
        m_brightnessSlider->setValue(b[0]);
        m_temperatureSlider->setValue(b[1]);
        m_swatch->setColor(whiteSwatch(b[1]));
        break;
    default:
        break;
    }
    m_ready = true;
}

// Switches the light and remembers its levels across off and on. A dimmer at 40 switched off keeps
// 40 in lastLevel, and the next switch on brings 40 back, whatever positive level was passed; with
// nothing remembered it goes to 100. Kinds in the default branch take the given level as it is.
void LightItem::setLevel(int level)
{
    LightRecord &r = m_record;
    switch (r.light_type) {
    case LightTypeDimmer:
    case LightTypeColor:
    case LightTypeTunableWhite:
        if (level <= 0) {
            r.lastLevel[0] = r.brightness[0];
            r.brightness[0] = 0;
        } else {
            r.brightness[0] = r.lastLevel[0] > 0 ? r.lastLevel[0] : 100;
        }
        break;
    case LightTypeMultiChannel:
        if (level <= 0) {
            // The levels are copied before they are cleared, and all four together, so the colour
            // returns as it was.
            std::copy(std::begin(r.brightness), std::end(r.brightness), std::begin(r.lastLevel));
            std::fill(std::begin(r.brightness), std::end(r.brightness), 0);
        } else if (std::all_of(std::begin(r.lastLevel), std::end(r.lastLevel), [](int l) { return l <= 0; })) {
            std::fill(std::begin(r.brightness), std::end(r.brightness), 100);
        } else {
            std::copy(std::begin(r.lastLevel), std::end(r.lastLevel), std::begin(r.brightness));
        }
        break;
    default:
        r.brightness[0] = level;
        break;
    }
    updateStatus();
    // Comes after the record is final, as the command is built from it.
    startSetStatus();
}

void LightItem::slotsLightStatus(int brightness)
{
    // The signal carries no address, so every visible light tile follows it, while hidden ones
    // keep their state.
    if (isVisible())
        setLevel(brightness);
}

void LightItem::valueChanged(int value)
{
    // Filters out the changes updateStatus() makes itself, leaving those that come from the user.
    if (!m_ready)
        return;
    // sender() is null when the slot is not called through a signal, and would then equal the
    // pointer of a slider this kind lacks. The second test rules that out.
    if (sender() == m_brightnessSlider && m_brightnessSlider) {
        m_record.brightness[0] = value;
        updateStatus();
        stopRefresh();
    } else if (sender() == m_temperatureSlider && m_temperatureSlider) {
        m_record.brightness[1] = value;
        updateStatus();
        stopRefresh();
        // The command then goes to channel + 100.
        m_answered |= 1;
    } else {
        return;
    }
    // The timer is restarted with each change instead of sending directly, and the command reads
    // the level from the record when it goes out.
    restartCommandTimer();
}

// Dims one step, with 0 as the last argument for down and 1 for up in the other slot. The record
// is not touched, as the new level is not known here.
void LightItem::pushButtonSceneReduce_clicked()
{
    stepSceneLight(m_record.subnet_id[0], m_record.device_id[0], m_record.channel[0], 0);
}

void LightItem::pushButtonSceneAdd_clicked()
{
    stepSceneLight(m_record.subnet_id[0], m_record.device_id[0], m_record.channel[0], 1);
}

// Only colours can be edited, so the swatch of a tunable white light does not count and a press
// there switches the light like the rest of the card. The swatch's rectangle is mapped to the
// tile, since the press position is in tile coordinates.
bool LightItem::pressOnSwatch(const QPoint &tilePosition) const
{
    if (!m_swatch || !(isMultiChannel() || m_record.light_type == LightTypeColor))
        return false;
    return QRect(m_swatch->mapTo(this, QPoint(0, 0)), m_swatch->size()).contains(tilePosition);
}

// Runs the dialog on a copy of the record and takes the copy over on acceptance. On cancel nothing
// changes and nothing is sent.
void LightItem::openColorDialog()
{
    QPointer<LightItem> self(this);
    // Made without a parent, because a tile deleted during exec() would otherwise delete this
    // stack object as its child.
    ColorSelectDlg dialog(m_record);
    const int result = dialog.exec();
    // The page may have rebuilt its tiles while the dialog was open.
    if (!self || result != QDialog::Accepted)
        return;
    m_record = dialog.light;
    // The whole record was replaced, addresses included, so the list of devices whose replies are
    // wanted is renewed before the command starts.
    replySourcesChanged();
    updateStatus();
    startSetStatus();
}

// A press on the colour swatch opens the dialog, and any other press that reaches the visible tile
// switches between off and on. The event then goes on to the base class.
bool LightItem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && isPress(event)) {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (pressOnSwatch(press->pos())) {
            // The page may rebuild its tiles while the dialog is open.
            if (!outlivesHandlers(this, event, [this] { openColorDialog(); }))
                return true;
        } else if (isVisible()) {
            setLevel(isOn() ? 0 : 100);
        }
    }
    return PollingTile::eventFilter(watched, event);
}

void LightItem::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before the base class paints, as a widget can have
        // just one active painter at a time.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintRoundedCard(painter, rect(), isOn() ? dialogColor() : cardColor());
    }
    PollingTile::paintEvent(event);
}

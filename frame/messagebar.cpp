/*
 * Turns announcements from the broadcast socket into rows, alarm pop-ups and sounds. An
 * announcement is only a trigger: the record itself is read from the message log by its id, and
 * the row is built from that. Removal signals take rows out again, by log id or by another field
 * of the record. The answer about audio outputs is cached in the bar and dropped when the watched
 * sound folder changes, while the sound overrides are file-wide and shared between bars.
 */
#include "frame/messagebar.h"

#include "core/broadcastsocket.h"
#include "frame/alarmqueuedialog.h"
#include "frame/dialoglook.h"
#include "frame/messagedialogs.h"
#include "frame/messageitem.h"
#include "material/borderlessgroupboxstyle.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialgroupbox.h"
#include "storage/messagelog.h"

#include <QAudioDeviceInfo>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPainter>
#include <QPainterPath>
#include <QSoundEffect>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

MessageBar::AudioOutputProbe s_audioOutputProbe;
MessageBar::SoundPlayer s_soundPlayer;
QString s_soundDevices;

const char kAlarmSound[] = ":/myFiles/audio/alarm.wav";
const char kServiceSound[] = ":/myFiles/audio/service.wav";

// Suspended and user-cancelled messages still wait for someone; the others
// are taken up or done.
bool waitsForSomeone(int status)
{
    // The unsigned cast folds two tests into one: 0 and 1 pass, 2 fails, and -1 fails too because
    // it becomes 4294967295.
    return quint32(status) <= 1;
}

bool platformHasAudioOutput()
{
    return !QAudioDeviceInfo::availableDevices(QAudio::AudioOutput).isEmpty();
}

} // namespace

// The player counts from the next sound on, even for a living bar. The probe and the folder do
// not: a bar keeps an answer it has already cached, and picks its folder during construction, so
// set them before building the bar.
void MessageBar::setSoundOutput(AudioOutputProbe probe, SoundPlayer player, const QString &soundDevices)
{
    s_audioOutputProbe = std::move(probe);
    s_soundPlayer = std::move(player);
    s_soundDevices = soundDevices;
}

MessageBar::MessageBar(QWidget *parent)
    : QWidget(parent)
{
    if (const auto &create = messageDialogs().createAlarmDialog) {
        m_alarmDlg.reset(create());
        // A window of its own, but it must not keep the application running
        // once the main window has closed.
        if (m_alarmDlg)
            m_alarmDlg->setAttribute(Qt::WA_QuitOnClose, false);
    }

    m_contentBox = new QtMaterialGroupBox(QString(), nullptr);
    BorderlessGroupBoxStyle::apply(m_contentBox);
    auto *canvas = new QtMaterialCanvas(Qt::Vertical, this);
    canvas->setWidget(m_contentBox);
    canvas->setWidgetResizable(true);

    auto *layout = new QVBoxLayout;
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(canvas);
    setLayout(layout);
    setFixedHeight(200);

    m_soundDevices = new QFileSystemWatcher(this);
    connect(m_soundDevices, &QFileSystemWatcher::directoryChanged, this, [this] {
        // The next sound probes again. The watch is aimed anew because the change may be the
        // device folder appearing in its parent, or going away.
        m_audioOutput.reset();
        watchSoundDevices();
    });
    watchSoundDevices();

    connect(&g_broadcastSocket, &BroadcastSocket::signalsAppendMessage, this, &MessageBar::slotsAppendMessage);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsRemoveMessage, this, &MessageBar::slotsRemoveMessage);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsRemoveMessages, this, &MessageBar::slotsRemoveMessages);
}

MessageBar::~MessageBar() = default;

void MessageBar::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedCard(painter, rect(), cardColor());
    // Ended before the base handler runs, so that two painters are never active on this widget at
    // once.
    painter.end();
    QWidget::paintEvent(event);
}

void MessageBar::slotsAppendMessage(universalSwitchMessage msg)
{
    // Only what still waits for someone.
    if (!waitsForSomeone(msg.message_status))
        return;
    messageRecord record;
    if (!readMessageLog(msg.log_id, record))
        return;

    MessageItem *listed = nullptr;
    for (MessageItem *row : qAsConst(m_rows)) {
        if (row->record().id == record.id) {
            listed = row;
            break;
        }
    }
    // A message announced again refreshes its row instead of adding a second one. It does not
    // enter the alarm dialog again, but the sound still plays.
    if (listed) {
        listed->setRecord(record);
    } else {
        addRow(new MessageItem(record));
        if (msg.message_type == 1 && m_alarmDlg) {
            if (m_alarmDlg->isVisible()) {
                m_alarmDlg->appendMessage(record);
            } else {
                // A hidden dialog may still hold messages from its last showing; they are cleared
                // so that only the new alarm comes up.
                m_alarmDlg->clearMessages();
                m_alarmDlg->appendMessage(record);
                m_alarmDlg->show();
            }
        }
    }
    playSound(msg.message_type == 1);
}

void MessageBar::addRow(MessageItem *row)
{
    if (!m_rowLayout) {
        m_rowLayout = new QVBoxLayout;
        m_rowLayout->setSizeConstraint(QLayout::SetNoConstraint);
        m_rowLayout->setSpacing(20);
        // Rows stand at the top; the space below them stretches.
        m_rowLayout->addStretch(1);
        m_contentBox->setLayout(m_rowLayout);
    }
    // An alarm must stay in sight while it waits, however many rows came after it.
    for (int i = 0; m_rows.size() >= kMaxRows && i < m_rows.size();) {
        // The index moves on only past a kept row, since a removal shifts the next row into its
        // place. With 100 rows, one removal leaves 99 and ends the loop; if all 100 still wait,
        // the list grows to 101.
        if (waitsForSomeone(m_rows.at(i)->record().message_status))
            ++i;
        else
            removeRow(m_rows.at(i));
    }
    // The stretch must stay last: with two rows the count is 3, so the new row goes in at index 2,
    // just before it.
    m_rowLayout->insertWidget(m_rowLayout->count() - 1, row);
    m_rows.append(row);
}

void MessageBar::removeRow(MessageItem *row)
{
    m_rows.removeOne(row);
    m_rowLayout->removeWidget(row);
    row->hide();
    row->deleteLater();
}

void MessageBar::slotsRemoveMessages(QVector<int> logIds)
{
    // Walks a copy, because removeRow() changes m_rows during the loop.
    const QList<MessageItem *> rows = m_rows;
    for (MessageItem *row : rows) {
        // The ids must arrive in ascending order, or the binary search can miss some of them.
        if (std::binary_search(logIds.cbegin(), logIds.cend(), row->record().id))
            removeRow(row);
    }
}

void MessageBar::slotsRemoveMessage(int value, int type)
{
    const QList<MessageItem *> rows = m_rows;
    for (MessageItem *row : rows) {
        const messageRecord record = row->record();
        // The type picks the field that the value is compared with. Value 5 with type 2 removes
        // every row of panel 5; with type 0 it removes the row whose log id is 5, and the loop
        // stops there because a log id has one row at most.
        const int field = type == 1   ? record.room_id
                          : type == 2 ? record.panel_id
                          : type == 3 ? record.message_id
                                      : record.id;
        if (field != value)
            continue;
        removeRow(row);
        if (type < 1 || type > 3)
            break;
    }
}

void MessageBar::watchSoundDevices()
{
    const QString folder = s_soundDevices.isEmpty() ? QStringLiteral("/dev/snd") : s_soundDevices;
    // A machine without sound devices has no folder for them: its parent sees it come.
    const QString watched = QFileInfo::exists(folder) ? folder : QFileInfo(folder).path();
    // Qt drops a deleted directory from the watcher by itself, so a folder that went and came back
    // differs here and is added again.
    if (m_soundDevices->directories() == QStringList(watched))
        return;
    if (!m_soundDevices->directories().isEmpty())
        m_soundDevices->removePaths(m_soundDevices->directories());
    if (QFileInfo::exists(watched))
        m_soundDevices->addPath(watched);
}

bool MessageBar::hasAudioOutput()
{
    // The optional keeps "not asked yet" apart from a cached "no output", which is not probed
    // again.
    if (!m_audioOutput)
        m_audioOutput = s_audioOutputProbe ? s_audioOutputProbe() : platformHasAudioOutput();
    return *m_audioOutput;
}

void MessageBar::playSound(bool alarm)
{
    if (!hasAudioOutput())
        return;
    const QString path = QLatin1String(alarm ? kAlarmSound : kServiceSound);
    if (s_soundPlayer) {
        s_soundPlayer(path);
        return;
    }
    // A reference into the hash: a new path is inserted as null, and the assignment below stores
    // the effect for later plays.
    QSoundEffect *&sound = m_sounds[path];
    if (!sound) {
        sound = new QSoundEffect(this);
        // The resource path starts with a colon, so the prefix makes it a URL such as
        // qrc:/myFiles/audio/alarm.wav.
        sound->setSource(QUrl(QStringLiteral("qrc") + path));
    }
    sound->play();
}

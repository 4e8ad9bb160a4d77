#pragma once

#include "core/universalswitchmessage.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AlarmQueueDialog;
class MessageItem;
class QFileSystemWatcher;
class QSoundEffect;
class QVBoxLayout;
class QtMaterialGroupBox;

// The strip along the bottom of the main window that lists the panel messages
// announced while the application runs, one row each, the oldest at the top.
// Alarms come up in the bar's own alarm dialog, shown without blocking, and
// every accepted announcement sounds. It works while hidden, too.
class MessageBar : public QWidget
{
    Q_OBJECT

public:
    explicit MessageBar(QWidget *parent = nullptr);
    ~MessageBar() override;

    // Beyond this many rows the oldest rows already dealt with give way, so the
    // bar does not grow for ever; a row still waiting for someone never does.
    static constexpr int kMaxRows = 100;

    // The rows, oldest first.
    const QList<MessageItem *> &rows() const { return m_rows; }
    // Null when no alarm dialog is registered.
    AlarmQueueDialog *alarmDialog() const { return m_alarmDlg.get(); }

    // Test seam for the platform's sound: whether an audio output exists, and
    // what plays a sound file; the folder whose changes make the bar look for
    // outputs again. Empty values restore the platform's (/dev/snd).
    using AudioOutputProbe = std::function<bool()>;
    using SoundPlayer = std::function<void(const QString &path)>;
    static void setSoundOutput(AudioOutputProbe probe, SoundPlayer player,
                               const QString &soundDevices = QString());

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void slotsAppendMessage(universalSwitchMessage msg);
    void slotsRemoveMessage(int value, int type);
    void slotsRemoveMessages(QVector<int> logIds);

private:
    void addRow(MessageItem *row);
    void removeRow(MessageItem *row);
    void playSound(bool alarm);
    bool hasAudioOutput();
    void watchSoundDevices();

    QtMaterialGroupBox *m_contentBox = nullptr;
    QVBoxLayout *m_rowLayout = nullptr;
    QList<MessageItem *> m_rows;
    std::unique_ptr<AlarmQueueDialog> m_alarmDlg;
    QHash<QString, QSoundEffect *> m_sounds;
    // Looking for outputs loads the sound system's configuration: the answer is
    // kept until the sound devices change.
    std::optional<bool> m_audioOutput;
    QFileSystemWatcher *m_soundDevices = nullptr;
};

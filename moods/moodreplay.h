#pragma once

#include "core/moodrecord.h"
#include "moods/moodsteps.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

// The run of one mood: its lights, air conditioners, floor heatings and custom
// commands, each section read whole before its first command, then sent one
// step at a time with at least 50 ms between steps and after the last, paced
// by a timer so the window keeps working meanwhile. One replay runs at a time
// in the application; a press while one runs is ignored.
//
// A custom command for a security module runs only once the unlock password
// (or the security password) of the room of that panel's area has been typed;
// a cancelled unlock sends nothing of the mood. After the security password,
// each such command is followed by a silent panic on its area, which no tile
// and no log line gives away.
//
// The end is reported once: "Send successfully" when something went out,
// else why nothing did.
class MoodReplay : public QObject
{
    Q_OBJECT

public:
    static constexpr int kStepPeriodMs = 50;

    // Starts the mood's replay; false when one already runs or the unlock was
    // cancelled. May show the unlock dialog modally before anything is sent.
    static bool start(const MoodRecord &mood);
    static bool isRunning();

private:
    explicit MoodReplay(QList<MoodStep> steps, bool readFailed);
    ~MoodReplay() override;

    void playNext();
    void finish();

    QList<MoodStep> m_steps;
    bool m_readFailed;
    int m_next = 0;
    bool m_sentAny = false;
    QTimer m_timer;
    QElapsedTimer m_sinceStep;
};

/*
 * Turns a mood into a complete list of steps, then plays the list from a timer. start() plans
 * first, which may stop for unlock dialogs, and creates the replay object only when nothing was
 * cancelled. The object sends its first step at once, wakes itself for the others, reports the
 * result and deletes itself. Two file-level variables keep a second replay out during both phases.
 */
#include "moods/moodreplay.h"

#include "core/broadcastsocket.h"
#include "core/moodcommands.h"
#include "core/securitycommands.h"
#include "core/securityrecord.h"
#include "frame/securityunlockdlg.h"
#include "storage/moodrows.h"
#include "storage/roomdevicerows.h"
#include "tiles/metering_security/securityduress.h"

#include <QMap>

namespace {

// Set by start() and cleared by finish(), or by the destructor if the object goes earlier.
MoodReplay *s_running = nullptr;
// Set while the steps are read and the unlock asked, before a replay exists.
bool s_preparing = false;

// The outcome of planning. When cancelled is set, start() drops the steps collected so far.
struct Plan
{
    QList<MoodStep> steps;
    bool readFailed = false;
    bool cancelled = false;
};

// The room whose passwords guard a security command: that of the panel's
// area, else the mood's own.
int guardingRoom(const MoodCommand &c, int moodRoom)
{
    const int room = securityAreaRoom(c.subnet_id, c.device_id, c.prm1);
    return room > 0 ? room : moodRoom;
}

// Asks for each guarding room's password once; the rooms where the security
// password was typed, or nothing when an unlock was cancelled.
bool unlockRooms(const QList<int> &rooms, QMap<int, bool> &duress)
{
    // The map doubles as the list of rooms already asked, so two commands guarded by one room open
    // one dialog.
    for (int room : rooms) {
        if (duress.contains(room))
            continue;
        SecurityUnlockDlg dialog;
        dialog.roomId = room;
        // A room without a security row has only the default unlock password.
        dialog.allowSecurityPassword = roomHasSecurityModule(room);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        duress.insert(room, dialog.securityPasswordUsed);
    }
    return true;
}

// Nothing is sent here: the steps are closures that run later. The order of the sections is the
// order of sending.
Plan planOf(const MoodRecord &mood)
{
    Plan plan;
    const int moodId = mood.mood_id;
    const int roomId = mood.room_id;

    if (mood.light_bool > 0) {
        QList<LightRecord> lights;
        // A failed read is only noted; the sections after it are still planned, and finish()
        // reports it at the end.
        plan.readFailed |= !moodLights(moodId, roomId, lights);
        for (const LightRecord &light : qAsConst(lights))
            plan.steps << lightSteps(light);
    }
    if (mood.ac1_bool > 0 || mood.ac2_bool > 0) {
        QList<AirConditionerRecord> units;
        plan.readFailed |= !moodClimateDevices(moodId, roomId, false, units);
        for (const AirConditionerRecord &unit : qAsConst(units))
            plan.steps << airConditionerSteps(unit);
    }
    if (mood.floor_heat1_bool > 0 || mood.floor_heat2_bool > 0) {
        QList<AirConditionerRecord> heatings;
        plan.readFailed |= !moodClimateDevices(moodId, roomId, true, heatings);
        for (const AirConditionerRecord &heating : qAsConst(heatings))
            plan.steps << floorHeatSteps(heating);
    }
    if (mood.diy_bool > 0) {
        QList<MoodCommand> commands;
        plan.readFailed |= !moodCommands(moodId, roomId, commands);
        QList<int> rooms;
        for (const MoodCommand &c : qAsConst(commands)) {
            if (c.command_type == DiySecurityModule)
                rooms << guardingRoom(c, roomId);
        }
        // The passwords are asked before any custom step is added and before anything of the mood
        // is sent, so a cancel can still call off the lights too.
        QMap<int, bool> duress;
        if (!unlockRooms(rooms, duress)) {
            plan.cancelled = true;
            return plan;
        }
        for (const MoodCommand &c : qAsConst(commands)) {
            plan.steps << diyStep(c);
            if (c.command_type != DiySecurityModule)
                continue;
            const int room = guardingRoom(c, roomId);
            if (!duress.value(room))
                continue;
            const SecurityRecord area{c.subnet_id, c.device_id, c.prm1, room};
            const int asked = c.prm2;
            // Captured by value, since the step runs after planOf() and its locals are gone.
            plan.steps << MoodStep{[area, asked] {
                // The tiles of the area show the asked mode while the panic stands.
                rememberSilentPanic(area, asked);
                setSecurityMode(area.subnet_id, area.device_id, area.area_no, SecurityModeSilentPanic);
            }};
        }
    }
    return plan;
}

} // namespace

bool MoodReplay::isRunning()
{
    return s_running || s_preparing;
}

bool MoodReplay::start(const MoodRecord &mood)
{
    if (isRunning())
        return false;
    // The dialog's exec() runs its own event loop, so another press can call start() while this
    // one still waits. The flag turns that call away.
    s_preparing = true;
    const Plan plan = planOf(mood);
    s_preparing = false;
    if (plan.cancelled)
        return false;
    s_running = new MoodReplay(plan.steps, plan.readFailed);
    // An empty plan reaches finish() inside this call, which already sets s_running back to null.
    s_running->playNext();
    return true;
}

MoodReplay::MoodReplay(QList<MoodStep> steps, bool readFailed)
    : m_steps(std::move(steps))
    , m_readFailed(readFailed)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &MoodReplay::playNext);
}

MoodReplay::~MoodReplay()
{
    // Deletion is deferred, so a newer replay may be running by now and must keep its entry.
    if (s_running == this)
        s_running = nullptr;
}

void MoodReplay::playNext()
{
    // A timer may wake a little early; the pause is never cut short.
    if (m_sinceStep.isValid()) {
        // Counted in nanoseconds and rounded up to whole milliseconds: after 49.4 ms, 0.6 ms is
        // left and the timer gets 1 ms. Rounding down would give 0 and wake too early.
        const qint64 leftNs = qint64(kStepPeriodMs) * 1000000 - m_sinceStep.nsecsElapsed();
        if (leftNs > 0) {
            m_timer.start(int((leftNs + 999999) / 1000000));
            return;
        }
    }
    // Checked after the pause, so the end is reported only once the last step has had its full
    // period.
    if (m_next >= m_steps.size()) {
        finish();
        return;
    }
    const MoodStep &step = m_steps.at(m_next++);
    // An empty step still uses up its period but doesn't count as sent.
    if (step.send) {
        step.send();
        m_sentAny = true;
    }
    m_sinceStep.start();
    m_timer.start(kStepPeriodMs);
}

void MoodReplay::finish()
{
    QString text;
    // A failed read outranks success, even when other steps went out.
    if (m_readFailed)
        text = tr("Some of the mood's settings could not be read and were not sent");
    else if (!m_sentAny)
        text = tr("The mood has nothing to send");
    else
        text = tr("Send successfully");
    // Cleared before the signal, so that a receiver may start the next mood. deleteLater() is
    // needed because this can run inside the object's own timer slot.
    s_running = nullptr;
    deleteLater();
    emit g_broadcastSocket.signalsInformation(text);
}

// How the application holds up at the size of a real installation: builds a realistic
// project (50 rooms, 500 devices of every kind) and a large one (100 rooms x 10 lights,
// 100,000 event-log rows, 10,000 messages), runs each voq binary named on the command
// line on an X screen with the test driver, with fake lights answering on a virtual LAN,
// and prints one table with a column per binary:
//   page entry (first and again) for every page, idle wakeups per second after 5 s
//   without input, resident memory, a light's reply until written (with its fdatasync
//   count, from strace), and the Log page's export to a workbook; and, on a project of
//   100 rooms x 4 lights, bursts of 400 and 4,000 light replies at 2,000 a second and of
//   20,000 at 10,000 a second on a quiet and a busy disk, every socket of the application
//   at the system's default receive buffer: replies stored and lost, stored per second,
//   the last stored after the burst's end, and the window's longest and 90th-percentile answer;
//   after the bursts of 4,000 and 20,000, a panel's alarm pressed just after the last reply:
//   from the press until its row is stored and until the alarm dialog shows it.
// A plain program run by hand as root inside a private network (see README); not a test.
//   unshare --net -- sh -c 'ip link set lo up && bench_scale /old/voq /new/voq'

#include "storage/cppsqlite3db.h"
#include "tests/support/fakeinstallation.h"
#include "tests/support/fakelightdevice.h"
#include "tests/support/lanrun.h"
#include "tests/support/pacedsender.h"
#include "tests/support/sqlitetool.h"
#include "tests/support/fakecommand.h"
#include "tests/support/fakepanel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#ifndef VOQ_DEFAULT_LOCK_PASSWORD
#define VOQ_DEFAULT_LOCK_PASSWORD ""
#endif
#ifndef VOQ_DEFAULT_RECEIVE_BUFFER_LIBRARY
#define VOQ_DEFAULT_RECEIVE_BUFFER_LIBRARY ""
#endif

namespace {

// A page of the page table: its id, the class the driver finds it by, its two parameters.
struct PageRow
{
    const char *id;
    const char *className;
    const char *prm1;
    const char *prm2;
};

const PageRow kPages[] = {
    {"Home", "PageHome", "", ""},
    {"Rooms", "PageRooms", "", ""},
    {"Operate Room", "PageRoomOperate", "1", "1"},  // "1": tabs laid out anew, as a room tile asks
    {"3D View", "Page3DView", "", ""},
    {"Operate Room 3D View", "PageRoomOperate3DView", "1", ""},
    {"Lighting", "PageDeviceOperateLighting", "", ""},
    {"AC", "PageDeviceOperateAC", "", ""},
    {"Floor Heat", "PageDeviceOperateFloorHeat", "", ""},
    {"Security", "PageDeviceOperateSecurity", "", ""},
    {"Energy Meter", "PageDeviceOperateEnergyMeter", "", ""},
    {"Weather Station", "PageDeviceOperateWeatherStation", "", ""},
    {"Health Sensor", "PageDeviceOperateHealthSensor", "", ""},
    {"Water Manager", "PageDeviceOperateWaterManager", "", ""},
    {"VOQ", "PageDeviceOperateVOQ", "", ""},
    {"Moods", "PageDeviceOperateMoods", "", ""},
    {"AC Schedule", "PageScheduleAC", "", ""},
    {"Floor Heat Schedule", "PageScheduleFloorHeat", "", ""},
    {"Schedule Detail", "PageScheduleDetail", "1", "0"},
    {"Light Schedule", "PageScheduleLight", "1", ""},
    {"Security Zones", "PageSecurityZones", "1", ""},
    {"Security Logs", "PageSecurityLogs", "1", ""},
    {"Security Panic", "PageSecurityPanic", "1", ""},
    {"Energy Consumption", "PageEnergyConsumption", "", ""},
    {"Energy Detail", "PageEnergyDetail", "1", "0"},
    {"Log", "PageLog", "", ""},
    {"Message", "PageMessage", "", ""},
    {"Setting", "PageSetting", "", ""},
    {"Message Manager", "PageSettingMessageManager", "", ""},
    {"Message Information", "PageSettingMessageManagerMessageInformation", "1", ""},
    {"Rooms Manager", "PageSettingRoomManager", "", ""},
    {"Edit Room", "PageSettingRoomManagerEdit", "1", ""},
    {"Moods Information", "PageSettingRoomManagerMoodsInformation", "1", ""},
    {"Diy Command", "PageSettingRoomManagerMoodsDiyCommand", "1", "1"},
    {"3D View Manager", "PageSetting3DViewManager", "", ""},
    {"3D View Setting", "PageSetting3DViewManagerEdit", "1", ""},
    {"Project Setting", "PageSettingProject", "", ""},
    {"Project Information", "PageSettingProjectInformation", "Home", ""},
    {"About", "PageSettingAbout", "", ""},
    {"Network Setting", "PageSettingNetwork", "", ""},
    {"Change Device Address", "PageSettingChangeDeviceAddress", "", ""},
    {"Light Information", "PageSettingRoomManagerLightingInformation", "1", "1"},
    {"AC Information", "PageSettingRoomManagerACInformation", "0", "1"},
    {"Floor Heat Information", "PageSettingRoomManagerFloorHeatInformation", "2", "1"},
    {"Sensor Information", "PageSettingRoomManagerSensorInformation", "1", "1"},
    {"Health Sensor Information", "PageSettingRoomManagerHealthSensorInformation", "1", "1"},
    {"Water Manager Information", "PageSettingRoomManagerWaterManagerInformation", "1", "1"},
    {"VOQ Information", "PageSettingRoomManagerVOQInformation", "1", "1"},
    {"Panel Information", "PageSettingRoomManagerPanelInformation", "1", "1"},
};

// Pages whose idle wakeups are counted (5 s settle, 5 s counted each).
const char *const kIdlePages[] = {"Home", "Operate Room", "Lighting", "Rooms", "AC", "Security", "Moods", "Setting"};

constexpr int kPageLimitMs = 60000;
constexpr int kRoundTripsLimitMs = 180000;

void pump(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

QString fmtMs(qint64 ms)
{
    return ms < 0 ? QStringLiteral("-") : QString::number(ms);
}

// ---- projects ----

bool exec(const QString &sql, const QVariantList &values = {})
{
    if (g_cppSQLite3DB.execSql(sql, values))
        return true;
    std::fprintf(stderr, "failed: %s\n", qPrintable(sql));
    return false;
}

bool addPlaces(int rooms)
{
    bool ok = exec(QStringLiteral("insert into tbl_region(region_name,region_id) values('Villa',1)"));
    for (int floor = 1; floor <= 5; ++floor)
        ok = ok && exec(QStringLiteral("insert into tbl_floor(floor_name,floor_id,region_id) values(?,?,1)"),
                        {QStringLiteral("Floor %1").arg(floor), floor});
    for (int room = 1; room <= rooms; ++room)
        ok = ok && exec(QStringLiteral("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) "
                                       "values(?,?,?,?,1)"),
                        {QStringLiteral("Room %1").arg(room), QStringLiteral("room_%1").arg(room % 8 + 1), room,
                         (room - 1) % 5 + 1});
    return ok;
}

bool addLight(int room, int lightId, int device, int channel, int type, int subnet = 1)
{
    return exec(QStringLiteral("insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,"
                               "icon_name_of_light_on,icon_name_of_light_off,brightness,rgb,room_id) "
                               "values(?,?,?,?,?,?,'light_01_on','light_01_off',0,0,?)"),
                {lightId, type, QStringLiteral("Light %1-%2").arg(room).arg(lightId), subnet, device, channel, room});
}

// 50 rooms, ten devices each: four lights, an AC, a floor heating, a sensor, a health
// sensor, a water manager and a VOQ point; per room an energy meter, a mood and a panel,
// a security module in every fifth room and a weather station in every tenth.
bool fillRealistic()
{
    bool ok = addPlaces(50);
    for (int room = 1; room <= 50 && ok; ++room) {
        const int device = room;  // lights on device `room`, channels 1..4
        for (int light = 1; light <= 4; ++light)
            ok = ok && addLight(room, light, device, light, light == 1 ? 1 : 0);
        ok = ok && exec(QStringLiteral("insert into tbl_air_conditioner(air_conditioner_no,air_conditioner_type,remark,"
                                       "subnet_id,device_id,channel,room_id) values(0,0,?,2,?,1,?),(2,0,?,3,?,1,?)"),
                        {QStringLiteral("AC %1").arg(room), room, room, QStringLiteral("Floor %1").arg(room), room, room});
        ok = ok && exec(QStringLiteral("insert into tbl_sensor(sensor_id,sensor_type,sensor_remark,icon_name,subnet_id,"
                                       "device_id,channel,condition,room_id) values(1,0,?,'sensor_1',4,?,1,0,?)"),
                        {QStringLiteral("Sensor %1").arg(room), room, room});
        ok = ok && exec(QStringLiteral("insert into tbl_health_sensor(health_sensor_id,health_sensor_remark,subnet_id,"
                                       "device_id,room_id) values(1,?,5,?,?)"),
                        {QStringLiteral("Health %1").arg(room), room, room});
        ok = ok && exec(QStringLiteral("insert into tbl_water_manager(water_manager_id,water_manager_remark,"
                                       "water_meter_subnet_id,water_meter_device_id,water_meter_channel,room_id) "
                                       "values(1,?,6,?,1,?)"),
                        {QStringLiteral("Water %1").arg(room), room, room});
        ok = ok && exec(QStringLiteral("insert into tbl_voq(voq_id,voq_type,voq_remark,icon_name,subnet_id,device_id,"
                                       "channel,unit,measure_low,measure_high,min_value,max_value,open,close,room_id) "
                                       "values(1,0,?,'voq_1',7,?,1,'C',0,100,0,100,'Open','Close',?)"),
                        {QStringLiteral("Point %1").arg(room), room, room});
        ok = ok && exec(QStringLiteral("insert into tbl_power_meter(type,subnet_id,device_id,channel,degree,ladder,"
                                       "price_unit,room_id) values(0,'8',?,'1','0','0','0',?)"),
                        {QString::number(room), room});
        ok = ok && exec(QStringLiteral("insert into tbl_mood(mood_id,mood_name,mood_icon_name,light_bool,ac1_bool,"
                                       "ac2_bool,floor_heat1_bool,floor_heat2_bool,curtain_bool,audio_bool,diy_bool,"
                                       "room_id) values(1,?,'mood_1',1,0,0,0,0,0,0,0,?)"),
                        {QStringLiteral("Mood %1").arg(room), room});
        ok = ok && exec(QStringLiteral("insert into tbl_panel(panel_id,panel_remark,subnet_id,device_id,room_id) "
                                       "values(1,?,9,?,?)"),
                        {QStringLiteral("Panel %1").arg(room), room, room});
        if (room % 5 == 0)
            ok = ok && exec(QStringLiteral("insert into tbl_security(subnet_id,device_id,area_no,unlock_pwd,"
                                           "security_pwd,room_id) values(10,?,1,'1357','1357',?)"),
                            {room, room});
        if (room % 10 == 0)
            ok = ok && exec(QStringLiteral("insert into tbl_weather(type,subnet_id,device_id,server_subnet_id,"
                                           "server_device_id,ip_port_mac,password,server_ip,room_id) "
                                           "values(0,11,?,0,0,'','','',?)"),
                            {room, room});
        ok = ok && exec(QStringLiteral("insert into tbl_3d_view_manager(icon_name,room_id) values('view_1',?)"), {room});
    }
    return ok;
}

// 100 rooms of ten lights (device `room`, channels 1..10), 100,000 log rows over the last
// three hours and 10,000 messages received today.
bool fillLarge()
{
    bool ok = addPlaces(100);
    for (int room = 1; room <= 100 && ok; ++room) {
        for (int light = 1; light <= 10; ++light)
            ok = ok && addLight(room, light, room, light, 1);
    }
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < 100000 && ok; ++i) {
        const int room = i % 100 + 1;
        ok = exec(QStringLiteral("insert into tbl_log(log_type,log_address,log_device,log_event,log_time) "
                                 "values(?,?,?,?,?)"),
                  {i % 7 == 0 ? 1 : 0, QStringLiteral("Villa-Floor %1-Room %2").arg((room - 1) % 5 + 1).arg(room),
                   QStringLiteral("light_Light %1-%2").arg(room).arg(i % 10 + 1),
                   QStringLiteral("status is %1%").arg(i % 101),
                   now.addMSecs(-qint64(100000 - i) * 100).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    }
    ok = ok && exec(QStringLiteral("insert into tbl_message(message_id,message_type,message_remark,icon_name,"
                                   "universal_switch_no) values(1,0,'Water leak','message_1',7)"));
    ok = ok && exec(QStringLiteral("insert into tbl_panel(panel_id,panel_remark,subnet_id,device_id,room_id) "
                                   "values(1,'Panel',1,200,1)"));
    for (int i = 0; i < 10000 && ok; ++i) {
        const QString at = now.addSecs(-(10000 - i)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        ok = exec(QStringLiteral("insert into tbl_message_log(message_id,message_type,message_status,panel_id,room_id,"
                                 "message_log_remark,recv_time,deal_time) values(1,0,?,1,?,'Water leak',?,?)"),
                  {i % 2, i % 100 + 1, at, i % 2 ? at : QString()});
    }
    return ok;
}

// The burst project's panel (subnet 9, device 30, in room 1) and its alarm switch.
constexpr quint8 kBurstPanelSubnet = 9;
constexpr quint8 kBurstPanelDevice = 30;
constexpr int kAlarmSwitch = 5;

// 100 rooms of four lights, each light the one channel of a module of its own (subnet
// `light`, device `room`, channel 1), and a panel whose switch 5 raises an alarm.
bool fillBurst()
{
    bool ok = addPlaces(100);
    for (int room = 1; room <= 100 && ok; ++room) {
        for (int light = 1; light <= 4; ++light)
            ok = ok && addLight(room, light, room, 1, 1, light);
    }
    ok = ok && exec(QStringLiteral("insert into tbl_panel(panel_id,panel_remark,subnet_id,device_id,room_id) "
                                   "values(1,'Panel',?,?,1)"),
                    {kBurstPanelSubnet, kBurstPanelDevice});
    ok = ok && exec(QStringLiteral("insert into tbl_message(message_id,message_type,message_remark,icon_name,"
                                   "universal_switch_no) values(1,1,'Fire','message_11',?)"),
                    {kAlarmSwitch});
    return ok;
}

// Rows of the message log, read by a connection of its own that holds the file only while it reads.
class MessageRows
{
public:
    explicit MessageRows(const QString &path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            return;
        sqlite3_busy_timeout(m_db, 5000);
        sqlite3_prepare_v2(m_db, "select count(*) from tbl_message_log", -1, &m_count, nullptr);
    }
    ~MessageRows()
    {
        sqlite3_finalize(m_count);
        sqlite3_close(m_db);
    }
    MessageRows(const MessageRows &) = delete;
    MessageRows &operator=(const MessageRows &) = delete;

    int count()
    {
        if (!m_count)
            return -1;
        const int rows = sqlite3_step(m_count) == SQLITE_ROW ? sqlite3_column_int(m_count, 0) : -1;
        sqlite3_reset(m_count);
        return rows;
    }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_count = nullptr;
};

enum class Project { Realistic, Large, Burst };

bool fillProject(const QString &path, Project project)
{
    g_cppSQLite3DB.close();
    g_cppSQLite3DB.setDatabaseName(path);
    if (!g_cppSQLite3DB.beginTransaction())
        return false;
    const bool ok = project == Project::Large ? fillLarge() : project == Project::Burst ? fillBurst() : fillRealistic();
    if (!ok) {
        g_cppSQLite3DB.rollbackTransaction();
        return false;
    }
    const bool committed = g_cppSQLite3DB.commitTransaction();
    g_cppSQLite3DB.close();
    return committed;
}

// ---- the running application ----

// Resident memory of the process in MiB.
long rssMiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    }
    return -1;
}

// Voluntary context switches of each thread (tid -> name and count): a thread that
// sleeps and is woken counts one. Preemptions (involuntary switches) are left out:
// on a loaded machine they count the machine's load, not the application's wakeups.
struct ThreadCount
{
    QString name;
    qint64 wakeups = 0;
};

QMap<QString, ThreadCount> threadWakeups(qint64 pid)
{
    QMap<QString, ThreadCount> threads;
    const QStringList tasks = QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        QFile status(QStringLiteral("/proc/%1/task/%2/status").arg(pid).arg(task));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        ThreadCount count;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Name:"))
                count.name = QString::fromUtf8(line.mid(5).trimmed());
            else if (line.startsWith("voluntary_ctxt_switches:"))
                count.wakeups = line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
        threads.insert(task, count);
    }
    return threads;
}

// CPU time (user + system) of the whole process in clock ticks.
qint64 cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // Fields after the name in parentheses (which may hold spaces): state is field 3, utime 14, stime 15.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields.at(11).toLongLong() + fields.at(12).toLongLong() : -1;
}

class Session
{
public:
    explicit Session(const QString &binary)
        : m_binary(binary)
    {
    }

    ~Session()
    {
        if (m_burstSocket >= 0)
            ::close(m_burstSocket);
        m_run.tearDown();
    }

    QString setUp(Project project)
    {
        if (!m_run.app.prepare(m_binary))
            return QStringLiteral("cannot copy ") + m_binary;
        QString error;
        if (!m_run.lan.up(&error))
            return error;
        if (!m_run.app.createProjectDatabase())
            return QStringLiteral("no project database");
        if (!fillProject(m_run.app.databasePath(), project))
            return QStringLiteral("project not filled");
        if (!m_run.lan.enter(VirtualLan::Devices))
            return QStringLiteral("cannot enter the devices' side");
        m_devices = std::make_unique<FakeInstallation>();
        const bool listening =
            m_devices->listen(VirtualLan::address(VirtualLan::Devices), VirtualLan::broadcastAddress());
        // The burst leaves from a thread of its own, by a plain socket made on this side.
        if (project == Project::Burst) {
            m_burstSocket = ::socket(AF_INET, SOCK_DGRAM, 0);
            const int on = 1;
            if (m_burstSocket >= 0)
                ::setsockopt(m_burstSocket, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        }
        m_run.lan.leave();
        if (!listening)
            return QStringLiteral("the fake devices cannot listen");
        if (project == Project::Burst && m_burstSocket < 0)
            return QStringLiteral("no socket for the burst");
        if (project == Project::Burst) {
            for (int subnet = 1; subnet <= 4; ++subnet) {
                for (int device = 1; device <= 100; ++device)
                    m_devices->addDevice<FakeLightDevice>(quint8(subnet), quint8(device), 1);
            }
        } else {
            for (int device = 1; device <= (project == Project::Realistic ? 50 : 100); ++device)
                m_devices->addDevice<FakeLightDevice>(1, quint8(device));
        }
        m_display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        if (m_display.isEmpty())
            return QStringLiteral("no X screen");
        m_defaultReceiveBuffer = project == Project::Burst;
        return start();
    }

    QString start()
    {
        m_run.app.stop();
        // The bursts meet the system's default buffer, whatever this machine lets a socket ask for.
        if (m_defaultReceiveBuffer)
            qputenv("LD_PRELOAD", VOQ_DEFAULT_RECEIVE_BUFFER_LIBRARY);
        const bool started = m_run.app.start(&m_run.lan, VirtualLan::App, m_display, true);
        qunsetenv("LD_PRELOAD");
        if (!started)
            return QStringLiteral("the application did not start");
        if (!waitShown("PageHome", kPageLimitMs))
            return QStringLiteral("Home did not show");
        m_unlocked = false;
        pump(2000);
        return QString();
    }

    qint64 pid() { return m_run.app.process().processId(); }

    // The receive buffer of the application's bus socket (port 6000), as the system reports it.
    QString busReceiveBuffer()
    {
        QProcess ss;
        ss.start(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("exec"), m_run.lan.namespaceName(VirtualLan::App),
                                        QStringLiteral("ss"), QStringLiteral("-uamnp")});
        if (!ss.waitForFinished(10000))
            return QStringLiteral("-");
        const QList<QByteArray> lines = ss.readAllStandardOutput().split('\n');
        for (int i = 0; i + 1 < lines.size(); ++i) {
            if (!lines.at(i).contains(":6000 ") || !lines.at(i).contains(QByteArray("pid=") + QByteArray::number(pid())))
                continue;
            const QByteArray memory = lines.at(i + 1);
            const int at = memory.indexOf(",rb");
            if (at >= 0)
                return QString::fromLatin1(memory.mid(at + 3, memory.indexOf(',', at + 3) - at - 3));
        }
        return QStringLiteral("-");
    }
    bool running() { return m_run.app.process().state() == QProcess::Running; }

    QByteArray command(const QByteArray &line, int timeoutMs = kPageLimitMs)
    {
        QCoreApplication::processEvents();
        return m_run.app.command(line, timeoutMs);
    }

    bool waitShown(const QByteArray &className, int limitMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < limitMs && running()) {
            if (command("find " + className, limitMs).startsWith("ok"))
                return true;
            pump(5);
        }
        return false;
    }

    bool unlock()
    {
        if (m_unlocked)
            return true;
        command("go Setting|Setting||");
        if (!waitShown("UnlockDlg/QtMaterialLineEdit", 10000))
            return false;
        command("type UnlockDlg/QtMaterialLineEdit " VOQ_DEFAULT_LOCK_PASSWORD);
        command("click UnlockDlg/QtMaterialFlatButton:0");
        m_unlocked = waitShown("PageSetting", 10000);
        return m_unlocked;
    }

    // Milliseconds from asking for the page until it is shown and the events its entry
    // queued have run (a second command is answered only after them); -1 when it never showed.
    qint64 enter(const PageRow &page, int limitMs = kPageLimitMs)
    {
        const QByteArray go = QByteArray("go ") + page.id + '|' + page.id + '|' + page.prm1 + '|' + page.prm2;
        QElapsedTimer clock;
        clock.start();
        if (!command(go).startsWith("ok"))
            return -1;
        if (!waitShown(page.className, limitMs))
            return -1;
        command("find NoSuchWidget", limitMs);
        return clock.elapsed();
    }

    qint64 goHome()
    {
        return enter(kPages[0]);
    }

    // Wakeups per second over 5 s, after 5 s without input, with the threads that woke
    // most and the CPU used meanwhile. A thread that ended in the window is left out; one
    // that started counts from zero.
    QString idleWakeups()
    {
        pump(5000);
        const QMap<QString, ThreadCount> before = threadWakeups(pid());
        const qint64 ticksBefore = cpuTicks(pid());
        pump(5000);
        const QMap<QString, ThreadCount> after = threadWakeups(pid());
        const qint64 ticks = cpuTicks(pid()) - ticksBefore;
        QMap<QString, qint64> byName;
        qint64 total = 0;
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            const qint64 woke = qMax<qint64>(0, it->wakeups - before.value(it.key()).wakeups);
            total += woke;
            byName[it->name] += woke;
        }
        QStringList busiest;
        for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
            if (it.value() > 0)
                busiest << QStringLiteral("%1 %2").arg(it.key()).arg(it.value() / 5.0, 0, 'f', 1);
        }
        const double cpu = 100.0 * ticks / sysconf(_SC_CLK_TCK) / 5.0;
        return QStringLiteral("%1 (%2; CPU %3 %)")
            .arg(total / 5.0, 0, 'f', 1)
            .arg(busiest.isEmpty() ? QStringLiteral("none") : busiest.join(QStringLiteral(", ")))
            .arg(cpu, 0, 'f', 1);
    }

    // A light on the room page is switched; from the device's reply arriving (the first
    // datagram from the devices' address after the click) until the last fdatasync that
    // follows it: milliseconds, fdatasync calls and commits (the rollback journal is
    // deleted once per commit). Times are taken under strace, which slows every traced
    // call: they compare binaries, they are not the untraced latency.
    QString replyToWritten()
    {
        const PageRow room{"Operate Room", "PageRoomOperate", "1", "1"};
        if (enter(room) < 0 || !waitShown("PageRoomOperate/LightItem:0", 10000))
            return QStringLiteral("no room page");
        pump(5000);  // the tab's refresh answered and written
        const QString rowsBefore = sqliteRead(m_run.app.databasePath(), QStringLiteral("select count(*) from tbl_log"));
        const QString trace = QDir(m_run.app.rootPath()).filePath(QStringLiteral("reply.strace"));
        QProcess strace;
        strace.start(QStringLiteral("strace"),
                     {QStringLiteral("-f"), QStringLiteral("-ttt"), QStringLiteral("-e"),
                      QStringLiteral("trace=recvmsg,recvfrom,fdatasync,fsync,unlink,unlinkat"), QStringLiteral("-o"),
                      trace, QStringLiteral("-p"), QString::number(pid())});
        if (!strace.waitForStarted(5000))
            return QStringLiteral("no strace");
        pump(1500);
        const double clickAt = QDateTime::currentMSecsSinceEpoch() / 1000.0;
        command("click PageRoomOperate/LightItem:0/QtMaterialLabel");
        // No reading of the database meanwhile: a reader's lock would hold up the writes measured.
        pump(3000);
        strace.terminate();
        strace.waitForFinished(5000);
        const QString rowsAfter = sqliteRead(m_run.app.databasePath(), QStringLiteral("select count(*) from tbl_log"));
        QFile file(trace);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("no trace");
        const QByteArray devices = VirtualLan::address(VirtualLan::Devices).toString().toLatin1();
        double replyAt = -1;
        double lastSync = -1;
        int syncs = 0;
        int commits = 0;
        for (const QByteArray &line : file.readAll().split('\n')) {
            // "<tid> <seconds.micro> <call>(...": a call split by another thread resumes as "<... call resumed>".
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() < 3)
                continue;
            const double at = fields.at(1).toDouble();
            if (at < clickAt)
                continue;
            const QByteArray call = fields.at(2) == "<..." ? fields.value(3) + '(' : fields.at(2);
            if (replyAt < 0) {
                if ((call.startsWith("recvmsg(") || call.startsWith("recvfrom(")) && line.contains(devices))
                    replyAt = at;
            } else if (call.startsWith("fdatasync(") || call.startsWith("fsync(")) {
                if (line.contains("unfinished"))
                    continue;  // counted when it resumes
                ++syncs;
                lastSync = at;
            } else if (call.startsWith("unlink") && line.contains("-journal")) {
                ++commits;
            }
        }
        if (replyAt < 0)
            return QStringLiteral("no reply from the devices");
        if (lastSync < 0)
            return QStringLiteral("nothing written (log rows %1 -> %2)").arg(rowsBefore, rowsAfter);
        return QStringLiteral("%1 ms, %2 fdatasync, %3 commits (log rows %4 -> %5)")
            .arg((lastSync - replyAt) * 1000, 0, 'f', 1)
            .arg(syncs)
            .arg(commits)
            .arg(rowsBefore, rowsAfter);
    }

    // The Log page's export of every row in range, through the save dialog.
    QString exportLog()
    {
        const QString folder = QDir(m_run.app.rootPath()).filePath(QStringLiteral("exports"));
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/events.xlsx");
        QFile::remove(path);
        QElapsedTimer clock;
        if (!command("click PageLog/QtMaterialLabel:2").startsWith("ok")
            || !waitShown("QFileDialog/QLineEdit", 20000))
            return QStringLiteral("no save dialog");
        command("type QFileDialog/QLineEdit " + path.toUtf8());
        clock.start();
        command("key QFileDialog/QLineEdit Return");
        // Written once the page answers again and the file is there.
        while (clock.elapsed() < kPageLimitMs && !QFileInfo::exists(path))
            pump(20);
        command("find NoSuchWidget");
        if (!QFileInfo::exists(path))
            return QStringLiteral("not written in %1 s").arg(kPageLimitMs / 1000);
        return QStringLiteral("%1 ms, %2 KiB").arg(clock.elapsed()).arg(QFileInfo(path).size() / 1024);
    }

    // The Lighting page of the burst project, once every light has been read and
    // the answers are in: the levels change by the burst alone.
    bool lightingAtRest()
    {
        const PageRow lighting{"Lighting", "PageDeviceOperateLighting", "", ""};
        if (enter(lighting) < 0)
            return false;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kPageLimitMs * 2) {
            QSet<QString> read;
            for (const FakeCommand &command : m_devices->commands()) {
                const QString text = command.toString();
                if (text.startsWith(QLatin1String("readChannelStatus ")))
                    read << text;
            }
            if (read.size() >= 400) {
                pump(3000);
                return true;
            }
            pump(100);
        }
        return false;
    }

    // `replies` level reports of the 400 lights (a round of 400 each), `rate` a second
    // as a scene switching a large building sends them, each level new to its light.
    // From the first report until the last commit that follows (the file's change
    // time) and the screen at rest: replies stored (log sentences added) and lost,
    // stored per second, the lights left at their last reported level, and the
    // longest answer of the window to the test driver meanwhile. With `busyDisk`
    // another program writes to the same disk, a megabyte and a sync at a time,
    // from a second before. With `alarm` the panel presses its alarm switch just after
    // the last reply: from the press until its row is stored and until the alarm
    // dialog shows it (the dialog is closed again afterwards).
    QString burst(int replies, int rate, bool busyDisk, bool alarm)
    {
        const QString database = m_run.app.databasePath();
        const int sentencesBefore = sqliteRead(database, QStringLiteral("select count(*) from tbl_log")).toInt();
        QList<QByteArray> packets;
        QStringList lastLevels;
        const int rounds = replies / 400;
        for (int round = 0; round < rounds; ++round, ++m_round) {
            lastLevels.clear();
            for (int i = 0; i < 400; ++i) {
                const int room = i / 4 + 1;
                const int light = i % 4 + 1;
                const int level = (room * 7 + light * 13 + m_round * 29) % 100 + 1;
                lastLevels << QString::number(level);
                const QByteArray content = QByteArray::fromHex("01F8") + QByteArray(1, char(level));
                packets << m_devices->packetFrom(*m_devices->device(quint8(light), quint8(room)), 0x0032, 255, 255, content);
            }
        }

        std::atomic<bool> writing{busyDisk};
        std::thread writer;
        if (busyDisk) {
            const QByteArray path = QDir(m_run.app.rootPath()).filePath(QStringLiteral("other-program.bin")).toLocal8Bit();
            writer = std::thread([&writing, path] {
                const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                const QByteArray megabyte(1024 * 1024, 'x');
                for (int i = 0; fd >= 0 && writing; ++i) {
                    if (i % 256 == 0)
                        ::lseek(fd, 0, SEEK_SET);
                    if (::write(fd, megabyte.constData(), size_t(megabyte.size())) < 0)
                        break;
                    ::fdatasync(fd);
                }
                if (fd >= 0)
                    ::close(fd);
            });
            pump(1000);
        }

        const sockaddr_in to = busPortOf(VirtualLan::broadcastAddress());
        std::atomic<bool> sent{false};
        std::atomic<qint64> pressedAt{-1};
        const QByteArray press = FakePanel(kBurstPanelSubnet, kBurstPanelDevice).press(kAlarmSwitch, true);
        MessageRows messageRows(database);
        const int messagesBefore = messageRows.count();
        std::atomic<qint64> endedAt{0};
        const qint64 startedAt = QDateTime::currentMSecsSinceEpoch();
        std::thread sender([&] {
            PacedSender paced(m_burstSocket, to, rate);
            for (const QByteArray &packet : packets)
                paced.send(packet);
            endedAt = QDateTime::currentMSecsSinceEpoch();
            // In the moment after the last reply's.
            if (alarm) {
                paced.send(press);
                pressedAt = QDateTime::currentMSecsSinceEpoch();
            }
            sent = true;
        });

        // The window is asked the whole time, by a command that costs it nothing to answer
        // (a path to find would walk every widget); the change time of the file or of its
        // write-ahead log, whichever is later, tells the last commit.
        // Each answer with the time it was asked.
        std::vector<std::pair<qint64, qint64>> answers;
        qint64 lastChange = -1;
        const auto lastWritten = [&database] {
            const QDateTime file = QFileInfo(database).lastModified();
            const QFileInfo log(database + QStringLiteral("-wal"));
            return log.exists() && log.lastModified() > file ? log.lastModified() : file;
        };
        QDateTime seen = lastWritten();
        QElapsedTimer quiet;
        quiet.start();
        qint64 storedAt = -1;
        qint64 shownAt = -1;
        qint64 lookedAt = 0;
        const auto alarmWaits = [&] {
            return alarm && (storedAt < 0 || shownAt < 0)
                && (pressedAt < 0 || QDateTime::currentMSecsSinceEpoch() - pressedAt < 2 * kPageLimitMs);
        };
        while (!sent || quiet.elapsed() < 3000 || alarmWaits()) {
            QElapsedTimer asked;
            asked.start();
            const qint64 askedAt = QDateTime::currentMSecsSinceEpoch();
            command("export-held");
            answers.emplace_back(askedAt, asked.elapsed());
            const QDateTime modified = lastWritten();
            if (modified != seen) {
                seen = modified;
                lastChange = modified.toMSecsSinceEpoch();
                quiet.restart();
            }
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            if (pressedAt >= 0 && storedAt < 0 && messageRows.count() > messagesBefore)
                storedAt = now;
            // Finding the dialog walks the window's widgets: asked every 20 ms, not every turn.
            if (pressedAt >= 0 && shownAt < 0 && now - lookedAt >= 20) {
                lookedAt = now;
                if (command("find AlarmDlg").startsWith("ok"))
                    shownAt = QDateTime::currentMSecsSinceEpoch();
            }
            pump(5);
        }
        sender.join();
        const qint64 restStarted = QDateTime::currentMSecsSinceEpoch();
        while (!command("drawn").startsWith("ok") && QDateTime::currentMSecsSinceEpoch() - restStarted < kPageLimitMs)
            pump(20);
        writing = false;
        if (writer.joinable())
            writer.join();

        const int stored = sqliteRead(database, QStringLiteral("select count(*) from tbl_log")).toInt() - sentencesBefore;
        const QStringList levels =
            sqliteRead(database, QStringLiteral("select group_concat(brightness) from (select brightness from tbl_light "
                                                "order by room_id, light_id)"))
                .split(QLatin1Char(','));
        int atLast = 0;
        for (int i = 0; i < lastLevels.size() && i < levels.size(); ++i)
            atLast += levels.at(i) == lastLevels.at(i) ? 1 : 0;
        const qint64 spanMs = lastChange > startedAt ? lastChange - startedAt : -1;
        // The longest of every answer; the 90th percentile of those asked until the last commit,
        // not of the 3 s at rest that end the wait.
        qint64 longest = -1;
        std::vector<qint64> storing;
        for (const auto &answer : answers) {
            longest = qMax(longest, answer.second);
            if (answer.first <= lastChange)
                storing.push_back(answer.second);
        }
        std::sort(storing.begin(), storing.end());
        const qint64 ninetieth = storing.empty() ? -1 : storing.at((storing.size() - 1) * 9 / 10);
        QString pressed;
        if (alarm) {
            pressed = QStringLiteral("; alarm pressed after it: stored %1 ms, shown %2 ms after the press")
                          .arg(storedAt < 0 ? QStringLiteral("never") : QString::number(storedAt - pressedAt))
                          .arg(shownAt < 0 ? QStringLiteral("never") : QString::number(shownAt - pressedAt));
            // Closed for the next burst's alarm.
            if (shownAt >= 0) {
                command("click AlarmDlg/QtMaterialIconButton");
                const qint64 closing = QDateTime::currentMSecsSinceEpoch();
                while (command("find AlarmDlg").startsWith("ok")
                       && QDateTime::currentMSecsSinceEpoch() - closing < kPageLimitMs)
                    pump(20);
            }
        }
        return QStringLiteral("%1 of %2 stored, %7 lost, in %3 ms (%4/s), the last %8 ms after the burst's end, "
                              "%5 of 400 lights at their last level, longest answer %6 ms, 90th percentile %9 ms%10")
            .arg(stored)
            .arg(packets.size())
            .arg(spanMs)
            .arg(spanMs > 0 ? QString::number(stored * 1000.0 / spanMs, 'f', 0) : QStringLiteral("-"))
            .arg(atLast)
            .arg(longest)
            .arg(packets.size() - stored)
            // A file's time comes from the kernel's coarse clock: a commit in the burst's
            // last moment may read a few milliseconds before its end.
            .arg(lastChange > 0 ? qMax<qint64>(0, lastChange - endedAt) : -1)
            .arg(ninetieth)
            .arg(pressed);
    }

private:
    QString m_binary;
    LanRun m_run;
    std::unique_ptr<FakeInstallation> m_devices;
    int m_burstSocket = -1;
    int m_round = 0;
    QString m_display;
    bool m_defaultReceiveBuffer = false;
    bool m_unlocked = false;
};

using Column = QMap<QString, QString>;

void note(const QString &row, const QString &value, Column &column, QStringList &rows)
{
    if (!rows.contains(row))
        rows << row;
    column[row] = value;
    std::fprintf(stderr, "  %s: %s\n", qPrintable(row), qPrintable(value));
}

bool isLocked(const PageRow &page)
{
    const QString className = QString::fromLatin1(page.className);
    return className.startsWith(QLatin1String("PageSetting"));
}

void measureRealistic(const QString &binary, Column &column, QStringList &rows)
{
    Session session(binary);
    const QString error = session.setUp(Project::Realistic);
    if (!error.isEmpty()) {
        note(QStringLiteral("realistic project"), error, column, rows);
        return;
    }
    note(QStringLiteral("realistic: RSS at Home (MiB)"), QString::number(rssMiB(session.pid())), column, rows);
    session.unlock();
    for (const PageRow &page : kPages) {
        if (!session.running() && !session.start().isEmpty())
            break;
        if (isLocked(page))
            session.unlock();
        const qint64 first = session.enter(page);
        session.goHome();
        const qint64 again = first < 0 ? -1 : session.enter(page);
        note(QStringLiteral("realistic: %1 entry first / again (ms)").arg(QLatin1String(page.id)),
             fmtMs(first) + QStringLiteral(" / ") + fmtMs(again), column, rows);
        session.goHome();
    }
    note(QStringLiteral("realistic: RSS after all pages (MiB)"), QString::number(rssMiB(session.pid())), column, rows);
    for (const char *id : kIdlePages) {
        for (const PageRow &page : kPages) {
            if (qstrcmp(page.id, id) != 0)
                continue;
            if (isLocked(page) || qstrcmp(id, "Setting") == 0)
                session.unlock();
            const bool shown = session.enter(page) >= 0;
            note(QStringLiteral("realistic: idle wakeups/s on %1").arg(QLatin1String(id)),
                 shown ? session.idleWakeups() : QStringLiteral("-"), column, rows);
        }
    }
}

void measureLarge(const QString &binary, Column &column, QStringList &rows)
{
    Session session(binary);
    const QString error = session.setUp(Project::Large);
    if (!error.isEmpty()) {
        note(QStringLiteral("large project"), error, column, rows);
        return;
    }
    const PageRow home = kPages[0];
    const PageRow lighting{"Lighting", "PageDeviceOperateLighting", "", ""};
    note(QStringLiteral("large: RSS at Home (MiB)"), QString::number(rssMiB(session.pid())), column, rows);
    const qint64 first = session.enter(lighting);
    note(QStringLiteral("large: RSS on Lighting, 1,000 lights (MiB)"), QString::number(rssMiB(session.pid())),
         column, rows);
    const qint64 homeAgain = session.enter(home);
    const qint64 again = session.enter(lighting);
    note(QStringLiteral("large: Lighting entry first / again (ms)"), fmtMs(first) + QStringLiteral(" / ") + fmtMs(again),
         column, rows);
    note(QStringLiteral("large: Home entry again (ms)"), fmtMs(homeAgain), column, rows);
    note(QStringLiteral("large: idle wakeups/s on Lighting"), session.idleWakeups(), column,
         rows);
    session.enter(home);
    pump(2000);
    const long before = rssMiB(session.pid());
    // 50 round trips, or as many as fit in three minutes where a round trip takes seconds.
    QElapsedTimer trips;
    trips.start();
    int done = 0;
    while (done < 50 && trips.elapsed() < kRoundTripsLimitMs) {
        if (session.enter(lighting) < 0 || session.enter(home) < 0)
            break;
        ++done;
    }
    pump(2000);
    note(QStringLiteral("large: RSS before / after 50 Home<->Lighting (MiB)"),
         QStringLiteral("%1 / %2%3").arg(before).arg(rssMiB(session.pid()))
             .arg(done < 50 ? QStringLiteral(" (after %1 round trips)").arg(done) : QString()),
         column, rows);
    note(QStringLiteral("large: light reply -> written (100,000 log rows)"), session.replyToWritten(), column, rows);

    const PageRow message{"Message", "PageMessage", "", ""};
    const qint64 messageEntry = session.enter(message);
    note(QStringLiteral("large: Message entry, 10,000 messages (ms)"),
         messageEntry < 0 ? QStringLiteral("not shown in %1 s").arg(kPageLimitMs / 1000) : fmtMs(messageEntry),
         column, rows);
}

// The Log page with 100,000 rows and its export, in an application of its own: one that
// hung on the Message page is not restarted on the same files.
void measureLog(const QString &binary, Column &column, QStringList &rows)
{
    Session session(binary);
    const QString error = session.setUp(Project::Large);
    if (!error.isEmpty()) {
        note(QStringLiteral("large project (Log)"), error, column, rows);
        return;
    }
    const PageRow log{"Log", "PageLog", "", ""};
    const qint64 logEntry = session.enter(log);
    note(QStringLiteral("large: Log entry, 100,000 rows (ms)"),
         logEntry < 0 ? QStringLiteral("not shown in %1 s").arg(kPageLimitMs / 1000) : fmtMs(logEntry), column, rows);
    note(QStringLiteral("large: Log export to xlsx"),
         logEntry < 0 ? QStringLiteral("-") : session.exportLog(), column, rows);
    if (session.running())
        note(QStringLiteral("large: RSS after Log (MiB)"), QString::number(rssMiB(session.pid())), column, rows);
}

// Bursts of light replies on the Lighting page of 400 lights, on a quiet disk and
// on one another program writes to, in an application of its own.
void measureBursts(const QString &binary, Column &column, QStringList &rows)
{
    Session session(binary);
    const QString error = session.setUp(Project::Burst);
    if (!error.isEmpty()) {
        note(QStringLiteral("burst project"), error, column, rows);
        return;
    }
    if (!session.lightingAtRest()) {
        note(QStringLiteral("burst project"), QStringLiteral("the lights were not all read"), column, rows);
        return;
    }
    note(QStringLiteral("burst: receive buffer of the bus socket (bytes)"), session.busReceiveBuffer(), column, rows);
    struct Burst
    {
        int replies;
        int rate;
    };
    for (const bool busyDisk : {false, true}) {
        for (const Burst burst : {Burst{400, 2000}, Burst{4000, 2000}, Burst{20000, 10000}}) {
            note(QStringLiteral("burst: %L1 light replies, %L2/s%3")
                     .arg(burst.replies)
                     .arg(burst.rate)
                     .arg(busyDisk ? QStringLiteral(", disk busy") : QString()),
                 session.burst(burst.replies, burst.rate, busyDisk, burst.replies >= 4000), column, rows);
            if (!session.running())
                return;
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList binaries = app.arguments().mid(1);
    // --only=realistic, --only=large (with the Log page), --only=log or --only=burst measures a part.
    QString only;
    if (!binaries.isEmpty() && binaries.first().startsWith(QLatin1String("--only=")))
        only = binaries.takeFirst().mid(7);
    if (binaries.isEmpty() || (!only.isEmpty() && only != QLatin1String("realistic") && only != QLatin1String("large")
                                 && only != QLatin1String("log") && only != QLatin1String("burst"))) {
        std::fprintf(stderr,
                     "usage: %s [--only=realistic|large|log|burst] <voq binary>... (as root, in a private network namespace)\n",
                     argv[0]);
        return 2;
    }
    QStringList rows;
    QList<Column> columns;
    for (const QString &binary : binaries) {
        std::fprintf(stderr, "%s\n", qPrintable(binary));
        Column column;
        if (only.isEmpty() || only == QLatin1String("realistic"))
            measureRealistic(QFileInfo(binary).absoluteFilePath(), column, rows);
        if (only.isEmpty() || only == QLatin1String("large"))
            measureLarge(QFileInfo(binary).absoluteFilePath(), column, rows);
        if (only.isEmpty() || only == QLatin1String("log") || only == QLatin1String("large"))
            measureLog(QFileInfo(binary).absoluteFilePath(), column, rows);
        if (only.isEmpty() || only == QLatin1String("burst"))
            measureBursts(QFileInfo(binary).absoluteFilePath(), column, rows);
        columns << column;
    }
    QString header = QStringLiteral("| What |");
    QString rule = QStringLiteral("|---|");
    for (const QString &binary : binaries) {
        header += QStringLiteral(" %1 |").arg(binary);
        rule += QStringLiteral("---|");
    }
    std::printf("%s\n%s\n", qPrintable(header), qPrintable(rule));
    for (const QString &row : rows) {
        QString line = QStringLiteral("| %1 |").arg(row);
        for (const Column &column : columns)
            line += QStringLiteral(" %1 |").arg(column.value(row, QStringLiteral("-")));
        std::printf("%s\n", qPrintable(line));
    }
    return 0;
}

// What the GUI thread spends on each light reply of a burst: 400 light tiles on one
// page (100 rooms of four, each light the one channel of a module of its own, as
// bench_scale's burst project), fed level reports, each new to its light, in read
// batches of 64 as the bus link delivers them, the window painted between batches.
// A plain program run by hand, not a test. Prints the time per reply; for the
// instructions per reply, which a loaded machine does not change, run it twice
// under callgrind with two counts and take the difference:
//   QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --toggle-collect='*feedBurst*' bench_lightreplies [replies]

#include "core/busframe.h"
#include "core/crc16.h"
#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "storage/lightrows.h"
#include "storage/replybatch.h"
#include "tests/support/projectdatabase.h"
#include "tiles/common/pollingtile.h"
#include "tiles/lighting_climate/lightitem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QScrollArea>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kRooms = 100;
constexpr int kLightsPerRoom = 4;
constexpr int kBatch = 64;

bool exec(const QString &sql, const QVariantList &values = {})
{
    return g_cppSQLite3DB.execSql(sql, values);
}

// The rooms and lights, with the indexes the application gives every project.
bool fillProject()
{
    bool ok = g_cppSQLite3DB.beginTransaction();
    for (const QString &table : projectTables()) {
        const QString index = createIndexSql(table);
        ok = ok && (index.isEmpty() || exec(index));
    }
    ok = ok
        && exec(QStringLiteral("insert into tbl_region(region_name,region_id) values('Villa',1)"));
    for (int floor = 1; floor <= 5; ++floor)
        ok = ok && exec(QStringLiteral("insert into tbl_floor(floor_name,floor_id,region_id) values(?,?,1)"),
                        {QStringLiteral("Floor %1").arg(floor), floor});
    for (int room = 1; room <= kRooms; ++room) {
        ok = ok && exec(QStringLiteral("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) "
                                       "values(?,?,?,?,1)"),
                        {QStringLiteral("Room %1").arg(room), QStringLiteral("room_%1").arg(room % 8 + 1), room,
                         (room - 1) % 5 + 1});
        for (int light = 1; light <= kLightsPerRoom; ++light)
            ok = ok && exec(QStringLiteral("insert into tbl_light(light_id,light_type,light_remark,subnet_id,"
                                           "device_id,channel,icon_name_of_light_on,icon_name_of_light_off,"
                                           "brightness,rgb,room_id) values(?,1,?,?,?,1,'light_01_on',"
                                           "'light_01_off',0,0,?)"),
                            {light, QStringLiteral("Light %1-%2").arg(room).arg(light), light, room, room});
    }
    return ok && g_cppSQLite3DB.commitTransaction();
}

// A dimmer's level report (0x0032: channel 1, success, the level) from subnet
// `subnet`, device `device`, to every address.
QByteArray levelReport(int subnet, int device, int level)
{
    quint8 frame[30] = {};
    std::memcpy(frame + 4, BusFrame::kProtocolTag, sizeof BusFrame::kProtocolTag);
    frame[14] = 0xAA;
    frame[15] = 0xAA;
    frame[16] = 14;
    frame[17] = quint8(subnet);
    frame[18] = quint8(device);
    BusFrame::writeU16(frame + 19, 0x0001);
    BusFrame::writeU16(frame + 21, 0x0032);
    frame[23] = 255;
    frame[24] = 255;
    frame[25] = 1;
    frame[26] = 0xF8;
    frame[27] = quint8(level);
    crc16Append(frame + 16, 12);
    return QByteArray(reinterpret_cast<const char *>(frame), sizeof frame);
}

int loggedRows()
{
    QSqlQuery query = g_cppSQLite3DB.querySql(QStringLiteral("select count(*) from tbl_log"));
    return query.next() ? query.value(0).toInt() : -1;
}

// The replies, delivered as the link delivers a read batch, and painted.
void feedBurst(const std::vector<QByteArray> &replies)
{
    quint8 buffer[BusFrame::kBufferSize];
    for (size_t first = 0; first < replies.size(); first += kBatch) {
        {
            ReplyBatch batch;
            for (size_t i = first; i < replies.size() && i < first + kBatch; ++i) {
                std::memset(buffer, 0, sizeof buffer);
                std::memcpy(buffer, replies[i].constData(), size_t(replies[i].size()));
                emit g_broadcastSocket.dataIsComming(buffer, replies[i].size());
            }
        }
        QCoreApplication::processEvents();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(400, QByteArray(argv[1]).toInt()) : 4000;
    QTemporaryDir dir;
    g_appDirPath = dir.path();
    qputenv("TMPDIR", dir.path().toLocal8Bit());
    // The file with its write-ahead log, as the application opens a project.
    if (!openFreshProjectDatabase(QStringLiteral("burst")) || !fillProject() || !g_cppSQLite3DB.useWriteAheadLog()) {
        std::fprintf(stderr, "no project database\n");
        return 1;
    }

    QScrollArea window;
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    int index = 0;
    for (int room = 1; room <= kRooms; ++room) {
        for (const LightRecord &light : roomLights(room)) {
            grid->addWidget(new LightItem(light, false, page), index / 3, index % 3);
            ++index;
        }
    }
    window.setWidget(page);
    window.resize(1920, 1080);
    window.show();
    // The tiles' first drawing (100 ms after they are made) is not the burst's.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    std::vector<QByteArray> replies;
    for (int i = 0; i < count; ++i) {
        const int room = (i % 400) / kLightsPerRoom + 1;
        const int light = i % kLightsPerRoom + 1;
        const int round = i / 400;
        replies.push_back(levelReport(light, room, (room * 7 + light * 13 + round * 29) % 100 + 1));
    }
    const int before = loggedRows();
    ReplyBatch::install();
    QElapsedTimer clock;
    clock.start();
    feedBurst(replies);
    const qint64 ns = clock.nsecsElapsed();
    const int logged = loggedRows() - before;
    std::printf("%d replies, %d sentences logged, %.1f ms, %.1f us a reply\n", count, logged, ns / 1e6,
                ns / 1e3 / count);
    return logged == count ? 0 : 1;
}

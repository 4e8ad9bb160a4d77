// Shows a room's security zone tile, sensor tiles in each state and a block of
// security log lines on a page, and saves a screenshot of the screen:
// security_gallery <output folder> (run under Xvfb at 1920x1080). The tiles'
// states come from replies handed to them as the link would.
#include "core/broadcastsocket.h"
#include "core/fixedtext.h"
#include "frame/dialoglook.h"
#include "frame/mydialog.h"
#include "tests/support/fakebusdevice.h"
#include "tests/support/screenshot.h"
#include "tiles/metering_security/securityitem.h"
#include "tiles/metering_security/securitylogitem.h"
#include "tiles/metering_security/securitysensoritem.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScreen>
#include <QTimer>

namespace {

// Subnet and channel are fixed at 1, so only the device number tells these records apart, and
// deliver() must use the same number to match one. The icon number is padded to two digits: 2
// gives "sensor_02".
SensorRecord sensor(int device, const QString &name, int icon)
{
    SensorRecord record;
    record.sensor_type = 2;
    record.subnet_id = 1;
    record.device_id = device;
    record.channel = 1;
    copyToField(record.sensor_remark, name);
    copyToField(record.icon_name, QStringLiteral("sensor_%1").arg(icon, 2, 10, QLatin1Char('0')));
    return record;
}

SecurityLogRecord line(quint32 color, const QString &text)
{
    SecurityLogRecord record;
    record.color = color;
    copyToField(record.line, text);
    return record;
}

// Emits the socket's own arrival signal, so listeners run as for a received packet without any
// network traffic. The bytes belong to a local array and are passed as a bare pointer, so they are
// valid only until this function returns; a listener must read or copy them during the call.
void deliver(int device, quint16 opcode, const QByteArray &content)
{
    const quint8 ip[4] = {192, 0, 2, 1};
    QByteArray packet = makeFakeBusPacket(ip, 1, quint8(device), 0x0258, opcode, 1, 254, content);
    emit g_broadcastSocket.dataIsComming(reinterpret_cast<quint8 *>(packet.data()), packet.size());
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    // The same 1 and 254 are written into each packet by deliver(), so keep the two places in
    // step.
    g_broadcastSocket.setLocalAddress(1, 254);

    MyDialog page;
    SecurityRecord module;
    module.subnet_id = 1;
    module.device_id = 50;
    module.area_no = 1;
    auto *zone = new SecurityItem(module, pageBackgroundColor());
    SecurityRecord none;
    auto *unknownZone = new SecurityItem(none, cardColor());

    // Secure, not secure, never answered, and a name longer than the card.
    const QList<SensorRecord> records{
        sensor(60, QStringLiteral("Front door"), 2),
        sensor(61, QStringLiteral("Living room window"), 3),
        sensor(62, QStringLiteral("Hall motion"), 1),
        sensor(63, QStringLiteral("Kitchen smoke"), 4),
        sensor(64, QStringLiteral("Basement water leak detector by the boiler"), 5),
        sensor(65, QStringLiteral("Garage"), 9),
    };
    auto *sensors = new QHBoxLayout;
    sensors->setSpacing(20);
    QList<SecuritySensorItem *> sensorTiles;
    for (const SensorRecord &record : records) {
        // Created without a parent; the tiles become children of the page once their row layout is
        // added to the grid below.
        auto *tile = new SecuritySensorItem(record, true);
        sensors->addWidget(tile);
        sensorTiles << tile;
    }
    sensors->addStretch(1);

    auto *lines = new SecurityLogItem({
        line(0xFFE35151, QStringLiteral("2026-12-14 21:02:11  Zone 3 Living room window  Alarm")),
        line(0xFFABD265, QStringLiteral("2026-12-14 20:58:40  Area 1  Disarm by user 2")),
        line(0xFFFFA726, QStringLiteral("2026-12-14 20:31:05  Area 1  Away")),
        line(0xFFFFFFFF, QStringLiteral("2026-12-14 19:12:52  Power restored")),
        line(0xFF4FC3F7, QStringLiteral("2026-12-14 18:00:00  A line far longer than the width of the block, so "
                                        "that it has to end in an ellipsis where the band runs out of room, "
                                        "however wide the screen is, and on and on and on and on and on")),
    });

    auto *grid = new QGridLayout(&page);
    grid->setSpacing(20);
    grid->addWidget(zone, 0, 0);
    grid->addWidget(unknownZone, 1, 0);
    grid->addLayout(sensors, 2, 0);
    grid->addWidget(lines, 3, 0);
    // Row 4 holds nothing and takes all the spare height, which keeps the four filled rows
    // together at the top.
    grid->setRowStretch(4, 1);
    page.setGeometry(QApplication::primaryScreen()->geometry());
    page.show();

    // Fires only once app.exec() runs, so the page is already shown. Capturing by reference holds
    // because main's locals outlive the event loop.
    QTimer::singleShot(300, [&]() {
        deliver(50, 0x011F, QByteArray::fromHex("0102"));
        // The sensor replies differ only in their last byte: 00 for devices 60, 63 and 65, 01 for
        // 61 and 64. Device 62 is left out on purpose, as the tile that never gets an answer.
        deliver(60, 0xDC22, QByteArray::fromHex("010000"));
        deliver(61, 0xDC22, QByteArray::fromHex("010001"));
        deliver(63, 0xDC22, QByteArray::fromHex("010000"));
        deliver(64, 0xDC22, QByteArray::fromHex("010001"));
        deliver(65, 0xDC22, QByteArray::fromHex("010000"));
    });
    // Counted from the same start as the timer above, so the tiles have about 500 ms to repaint
    // after the replies.
    QTimer::singleShot(800, [&]() {
        saveScreenshot(output, QStringLiteral("security_gallery"));
        // Without the second zone, so the log lines show whole.
        unknownZone->hide();
        // Returns to the event loop first, so the layout can close the gap left by the hidden zone
        // before the second picture.
        QTimer::singleShot(300, [&]() {
            saveScreenshot(output, QStringLiteral("security_gallery_lines"));
            // Closing the last visible window makes Qt leave app.exec(), which ends the program.
            page.close();
        });
    });
    return app.exec();
}

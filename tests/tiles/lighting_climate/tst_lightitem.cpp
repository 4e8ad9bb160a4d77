// The light tile against fake lights on the bus: what it reads and sends per
// kind, which replies it takes, what it stores and logs, and its presses.

#include "core/fixedtext.h"
#include "material/qtmaterialiconbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmaterialslider.h"
#include "tests/support/modaldialog.h"
#include "tests/support/fakelightdevice.h"
#include "tests/support/repeats.h"
#include "tests/support/tilebench.h"
#include "tiles/common/colorlabel.h"
#include "tiles/lighting_climate/colorselectdlg.h"
#include "tiles/lighting_climate/lightitem.h"
#include "tiles/lighting_climate/lightsliderctrl.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <memory>

using namespace TileBench;

using DeviceSetup = std::function<void(FakeInstallation &)>;
Q_DECLARE_METATYPE(LightRecord)
Q_DECLARE_METATYPE(DeviceSetup)

namespace {

struct Slot
{
    int subnet;
    int device;
    int channel;
};

LightRecord makeLight(int type, QList<Slot> addresses, QList<int> levels = {}, int usId = 0)
{
    LightRecord light;
    light.light_id = 1;
    light.light_type = type;
    light.us_id = usId;
    light.room_id = kRoom;
    for (int i = 0; i < addresses.size(); ++i) {
        light.subnet_id[i] = addresses[i].subnet;
        light.device_id[i] = addresses[i].device;
        light.channel[i] = addresses[i].channel;
        light.rgb[i] = type == LightTypeMultiChannel ? i + 1 : 0;
    }
    for (int i = 0; i < levels.size(); ++i)
        light.brightness[i] = levels[i];
    copyToField(light.light_remark, QStringLiteral("Ceiling"));
    copyToField(light.icon_name_of_light_on, QStringLiteral("light_01_on"));
    copyToField(light.icon_name_of_light_off, QStringLiteral("light_01_off"));
    return light;
}

// The light's rows in tbl_light, one per slot in use.
void insertRows(const LightRecord &light)
{
    const int rows = light.light_type == LightTypeMultiChannel ? (hasWhiteChannel(light) ? 4 : 3) : 1;
    for (int i = 0; i < rows; ++i) {
        g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,"
                           "brightness,us_id,rgb,original_type,version,room_id) values(?,?,?,?,?,?,?,?,?,0,'',?)"),
            {light.light_id, light.light_type, fieldText(light.light_remark), light.subnet_id[i], light.device_id[i],
             light.channel[i], i == 0 ? packedBrightness(light) : light.brightness[i], light.us_id, light.rgb[i],
             light.room_id});
    }
}

QList<int> storedBrightness()
{
    QList<int> values;
    QSqlQuery query = g_cppSQLite3DB.querySql(QStringLiteral("select brightness from tbl_light order by rgb"), {});
    while (query.next())
        values << query.value(0).toInt();
    return values;
}

QList<int> levelsOf(const LightRecord &light)
{
    return {light.brightness[0], light.brightness[1], light.brightness[2], light.brightness[3]};
}

DeviceSetup lights(QList<std::function<void(FakeInstallation &)>> steps)
{
    return [steps](FakeInstallation &bus) {
        for (const auto &step : steps)
            step(bus);
    };
}

std::function<void(FakeInstallation &)> device(int id, QMap<int, int> levels)
{
    return [id, levels](FakeInstallation &bus) {
        auto *light = bus.addDevice<FakeLightDevice>(1, id);
        for (auto it = levels.cbegin(); it != levels.cend(); ++it)
            light->setLevel(it.key(), it.value());
    };
}

std::function<void(FakeInstallation &)> colorDevice(int id, int channel, FakeLightDevice::Color color)
{
    return [=](FakeInstallation &bus) { bus.addDevice<FakeLightDevice>(1, id)->setColor(channel, color); };
}

bool offlineShown(const LightItem &tile)
{
    return tile.offlineIcon() && tile.offlineIcon()->isVisibleTo(&tile);
}

QStringList repeated(const QString &command, int times)
{
    QStringList list;
    for (int i = 0; i < times; ++i)
        list << command;
    return list;
}

const QColor kCardOff(0x3D, 0x53, 0x66);
const QColor kCardOn(0x1F, 0x29, 0x33);

// The rectangle of the widget as its window shows it now: what the window's
// last paints left (a grab of the tile, or of the window, would paint it anew).
QImage shownPart(const QWidget *widget, const QRect &rect)
{
    const QWidget *window = widget->window();
    const QImage shown = window->windowHandle()->screen()->grabWindow(window->winId()).toImage();
    return shown.copy(QRect(widget->mapTo(window, rect.topLeft()), rect.size()));
}

QColor shownPixel(const QWidget *widget, const QPoint &at)
{
    return shownPart(widget, QRect(at, QSize(1, 1))).pixelColor(0, 0);
}

QString cardName(const QColor &color)
{
    return color == kCardOn ? QStringLiteral("on") : color == kCardOff ? QStringLiteral("off") : color.name();
}

// How a page can show a tile only in part.
enum class PartShown { CutAtBottom, CutAtTop, CoveredBelow, CoveredAtCorner };

// A window that shows the tile only in part: in a scrolled view that cuts its
// bottom or, scrolled down, its top; or with a sibling over its lower part, the
// whole width (as a bar over a page's bottom) or its left half.
struct PartWindow
{
    QWidget window;

    PartWindow(LightItem *tile, PartShown how)
    {
        if (how == PartShown::CoveredBelow || how == PartShown::CoveredAtCorner) {
            window.resize(540, 360);
            tile->setParent(&window);
            tile->move(10, 10);
            auto *cover = new QWidget(&window);
            cover->setAutoFillBackground(true);
            cover->setGeometry(how == PartShown::CoveredBelow ? QRect(0, 210, 540, 150) : QRect(10, 170, 260, 190));
            return;
        }
        window.resize(560, 200);
        auto *area = new QScrollArea(&window);
        area->setGeometry(window.rect());
        auto *content = new QWidget;
        content->setFixedSize(520, 340);
        tile->setParent(content);
        tile->move(10, 10);
        area->setWidget(content);
        m_area = area;
        m_scrollDown = how == PartShown::CutAtTop;
    }

    // Shown, and scrolled down as a user would once it is there.
    bool show()
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        if (m_scrollDown)
            m_area->verticalScrollBar()->setValue(m_area->verticalScrollBar()->maximum());
        return true;
    }

private:
    QScrollArea *m_area = nullptr;
    bool m_scrollDown = false;
};

// Every region a widget is asked to paint.
class PaintedRegions : public QObject
{
public:
    explicit PaintedRegions(QWidget *widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

QByteArray levelReport(int level)
{
    return devicePacket(1, 20, 0x0032, bytes({3, 0xF8, level}));
}

} // namespace

class TestLightItem : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeInstallation> m_bus;

private slots:
    void initTestCase()
    {
        QVERIFY(setUp());
    }

    void init()
    {
        m_bus = beginTest();
        QVERIFY(m_bus);
    }

    void cleanup()
    {
        m_bus.reset();
    }

    void pollSequence_data()
    {
        QTest::addColumn<LightRecord>("light");
        QTest::addColumn<DeviceSetup>("devices");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QList<int>>("stored");  // brightness of the light's rows by rgb
        QTest::addColumn<QString>("sentence");   // logged under "light_Ceiling"; empty: none

        // Model and firmware first, then the level.
        QTest::newRow("on/off") << makeLight(LightTypeOnOff, {{1, 20, 3}}) << lights({device(20, {{3, 100}})})
                                << QStringList{"readDeviceVersion 1/20", "readChannelStatus 1/20 3"} << QList<int>{100}
                                << "status is on";
        QTest::newRow("dimmer") << makeLight(LightTypeDimmer, {{1, 20, 2}}) << lights({device(20, {{2, 40}})})
                                << QStringList{"readDeviceVersion 1/20", "readChannelStatus 1/20 2"} << QList<int>{40}
                                << "status is 40%";
        // One version and one level read cover every channel of a device; no white channel needs no fourth.
        QTest::newRow("multi-channel on two devices")
            << makeLight(LightTypeMultiChannel, {{1, 20, 1}, {1, 20, 2}, {1, 21, 1}})
            << lights({device(20, {{1, 100}, {2, 0}}), device(21, {{1, 60}})})
            << QStringList{"readDeviceVersion 1/20", "readDeviceVersion 1/21", "readChannelStatus 1/20 1",
                           "readChannelStatus 1/21 1"}
            << QList<int>{100, 0, 60} << "status is red=255,green=0,blue=153";
        // Four channels on four devices need four answers; white is not in the sentence.
        QTest::newRow("multi-channel with white on four devices")
            << makeLight(LightTypeMultiChannel, {{1, 20, 1}, {1, 21, 1}, {1, 22, 1}, {1, 23, 1}})
            << lights({device(20, {{1, 20}}), device(21, {{1, 40}}), device(22, {{1, 60}}), device(23, {{1, 80}})})
            << QStringList{"readDeviceVersion 1/20", "readDeviceVersion 1/21", "readDeviceVersion 1/22",
                           "readDeviceVersion 1/23", "readChannelStatus 1/20 1", "readChannelStatus 1/21 1",
                           "readChannelStatus 1/22 1", "readChannelStatus 1/23 1"}
            << QList<int>{20, 40, 60, 80} << "status is red=51,green=102,blue=153";
        // Brightness, hue and saturation packed into one number.
        QTest::newRow("colour light") << makeLight(LightTypeColor, {{1, 20, 1}})
                                      << lights({colorDevice(20, 1, {50, 80, 240})})
                                      << QStringList{"readDeviceVersion 1/20", "readColorLight 1/20 1"}
                                      << QList<int>{(50 << 16) | (80 << 8) | 240} << "status is red=0,green=127,blue=0";
        QTest::newRow("scene light reads nothing")
            << makeLight(LightTypeScene, {{1, 20, 2}}, {}, 5) << lights({device(20, {})}) << QStringList{}
            << QList<int>{0} << QString();
        QTest::newRow("tunable white ends with its model and firmware")
            << makeLight(LightTypeTunableWhite, {{1, 20, 3}}) << lights({device(20, {{3, 70}})})
            << QStringList{"readDeviceVersion 1/20"} << QList<int>{0} << QString();
        for (int kind : {3, 4, 5}) {
            QTest::newRow(qPrintable(QStringLiteral("kind %1 has no device traffic").arg(kind)))
                << makeLight(kind, {{1, 20, 1}}) << lights({device(20, {{1, 100}})}) << QStringList{}
                << QList<int>{0} << QString();
        }
    }

    // A refresh reads what the kind needs, stores the levels in the light's
    // rows and logs the sentence; every kind ends finished, none offline.
    void pollSequence()
    {
        QFETCH(LightRecord, light);
        QFETCH(DeviceSetup, devices);
        QFETCH(QStringList, commands);
        QFETCH(QList<int>, stored);
        QFETCH(QString, sentence);
        // Replies drive the chain; a long period keeps resends out of the sequence.
        PollingTile::setTimerPeriod(1000);
        devices(*m_bus);
        insertRows(light);
        LightItem tile(light, false);
        showTile(tile);

        tile.startRefreshDelayed(0);
        QTRY_VERIFY(tile.isRefreshFinished());
        QVERIFY(!tile.isConnectionLost());
        QTest::qWait(50);
        QCOMPARE(TileBench::commands(*m_bus), commands);
        QCOMPARE(storedBrightness(), stored);
        QCOMPARE(logRows(), sentence.isEmpty() ? QStringList() : QStringList{"0|light_Ceiling|" + sentence});
        if (!commands.isEmpty()) {
            QString version;
            dbValueString(QStringLiteral("select version from tbl_light order by rgb"), {}, QStringLiteral("version"),
                          version);
            QCOMPARE(version, QStringLiteral("V1.00"));
            QCOMPARE(dbValueInt(QStringLiteral("select original_type from tbl_light order by rgb"), {},
                                QStringLiteral("original_type")),
                     0x0258);
        }
        QVERIFY(information().isEmpty());
        QVERIFY(!offlineShown(tile));
    }

    // Lights without device traffic are done at once, for a refresh and a
    // press alike: no offline marks, no "lost connection" after the try limit.
    void silentKindsNeverGoOffline_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("press");
        for (int kind : {3, 4, 5}) {
            QTest::newRow(qPrintable(QStringLiteral("kind %1 refresh").arg(kind))) << kind << false;
            QTest::newRow(qPrintable(QStringLiteral("kind %1 press").arg(kind))) << kind << true;
        }
    }
    void silentKindsNeverGoOffline()
    {
        QFETCH(int, kind);
        QFETCH(bool, press);
        LightItem tile(makeLight(kind, {{1, 20, 1}}), false);
        showTile(tile);
        if (press)
            QTest::mousePress(tile.nameLabel(), Qt::LeftButton);
        else
            tile.startRefreshDelayed(0);
        QVERIFY(tile.isRefreshFinished());
        QTest::qWait(14 * kPeriodMs);
        QVERIFY(information().isEmpty());
        QVERIFY(!offlineShown(tile));
        QVERIFY(!tile.isPolling() && !tile.isCommanding());
        QCOMPARE(TileBench::commands(*m_bus), QStringList());
        QCOMPARE(tile.record().brightness[0], press ? 100 : 0);
    }

    void replies_data()
    {
        QTest::addColumn<LightRecord>("light");
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<QList<int>>("levels");

        // The forms each reply is taken in are the decoders' (tst_replydecoders);
        // here, whose device, channel and kind a decoded reply must be.
        const LightRecord dimmer = makeLight(LightTypeDimmer, {{1, 20, 3}});
        const QList<int> none{0, 0, 0, 0};
        QTest::newRow("level answer") << dimmer << devicePacket(1, 20, 0x0032, bytes({3, 0xF8, 55})) << true
                                      << QList<int>{55, 0, 0, 0};
        QTest::newRow("level answer of another channel")
            << dimmer << devicePacket(1, 20, 0x0032, bytes({4, 0xF8, 55})) << false << none;
        QTest::newRow("level answer of another device")
            << dimmer << devicePacket(1, 21, 0x0032, bytes({3, 0xF8, 55})) << false << none;
        QTest::newRow("level answer for another PC")
            << dimmer << devicePacket(1, 20, 0x0032, bytes({3, 0xF8, 55}), 0x0258, 1, 253) << false << none;
        QTest::newRow("read answer") << dimmer << devicePacket(1, 20, 0x0034, bytes({3, 10, 20, 30})) << true
                                     << QList<int>{30, 0, 0, 0};
        QTest::newRow("colour answer is another kind's")
            << dimmer << devicePacket(1, 20, 0x2037, bytes({0xF8, 3, 0, 0, 0, 50, 60, 70})) << false << none;
        QTest::newRow("on/off level answer") << makeLight(LightTypeOnOff, {{1, 20, 3}})
                                             << devicePacket(1, 20, 0x0032, bytes({3, 0xF8, 100})) << true
                                             << QList<int>{100, 0, 0, 0};

        const LightRecord color = makeLight(LightTypeColor, {{1, 20, 1}});
        QTest::newRow("colour read answer") << color
                                            << devicePacket(1, 20, 0x2037, bytes({0xF8, 1, 9, 9, 9, 50, 80, 240}))
                                            << true << QList<int>{50, 80, 240, 0};
        QTest::newRow("colour command answer") << color
                                               << devicePacket(1, 20, 0x2035, bytes({0xF8, 1, 9, 9, 9, 50, 80, 240}))
                                               << true << QList<int>{50, 80, 240, 0};
        QTest::newRow("colour answer of another channel")
            << color << devicePacket(1, 20, 0x2037, bytes({0xF8, 2, 9, 9, 9, 50, 80, 240})) << false << none;

        const LightRecord scene = makeLight(LightTypeScene, {{1, 20, 2}}, {100}, 5);
        const QList<int> sceneOn{100, 0, 0, 0};
        QTest::newRow("scene answer") << scene << devicePacket(1, 20, 0x0003, bytes({2, 5})) << true << sceneOn;
        QTest::newRow("scene 0 answers a switch-off") << scene << devicePacket(1, 20, 0x0003, bytes({2, 0})) << true
                                                      << sceneOn;
        QTest::newRow("answer of another scene") << scene << devicePacket(1, 20, 0x0003, bytes({2, 6})) << false
                                                 << sceneOn;
        QTest::newRow("answer of another area") << scene << devicePacket(1, 20, 0x0003, bytes({3, 5})) << false
                                                << sceneOn;

        const LightRecord white = makeLight(LightTypeTunableWhite, {{1, 20, 3}});
        QTest::newRow("tunable white level") << white << devicePacket(1, 20, 0x0032, bytes({3, 0xF8, 70})) << true
                                             << QList<int>{70, 0, 0, 0};
        QTest::newRow("tunable white temperature on channel + 100")
            << white << devicePacket(1, 20, 0x0032, bytes({103, 0xF8, 40})) << true << QList<int>{0, 40, 0, 0};
        QTest::newRow("tunable white answer of another channel is another light's")
            << white << devicePacket(1, 20, 0x0032, bytes({4, 0xF8, 70})) << false << none;

        const LightRecord multi = makeLight(LightTypeMultiChannel, {{1, 20, 1}, {1, 20, 2}, {1, 21, 1}});
        QTest::newRow("multi-channel read answer fills the device's channels")
            << multi << devicePacket(1, 20, 0x0034, bytes({2, 100, 50})) << false << QList<int>{100, 50, 0, 0};
        QTest::newRow("multi-channel level answers one channel")
            << multi << devicePacket(1, 21, 0x0032, bytes({1, 0xF8, 30})) << false << QList<int>{0, 0, 30, 0};
    }

    // Only a good packet from the light's own device and channel, with the
    // success byte, is taken; a taken final answer finishes and is logged.
    void replies()
    {
        QFETCH(LightRecord, light);
        QFETCH(QByteArray, packet);
        QFETCH(bool, finished);
        QFETCH(QList<int>, levels);
        PollingTile::setTimerPeriod(1000);
        insertRows(light);
        LightItem tile(light, false);
        showTile(tile);
        if (light.light_type != LightTypeScene)
            tile.startRefreshDelayed(0);
        else
            tile.startSetStatus();
        deliver(packet);
        QCOMPARE(tile.isRefreshFinished(), finished);
        QCOMPARE(levelsOf(tile.record()), levels);
        QCOMPARE(logRows().size(), finished ? 1 : 0);
    }

    // The wrong CRC and the stray bytes of a packet are refused by the link's test.
    void damagedPacketIsRefused()
    {
        LightItem tile(makeLight(LightTypeDimmer, {{1, 20, 3}}), false);
        showTile(tile);
        tile.startRefreshDelayed(0);
        QByteArray packet = devicePacket(1, 20, 0x0032, bytes({3, 0xF8, 55}));
        packet[packet.size() - 1] = char(packet.at(packet.size() - 1) ^ 0x01);
        deliver(packet);
        QVERIFY(!tile.isRefreshFinished());
        QCOMPARE(tile.record().brightness[0], 0);
    }

    void giveUp_data()
    {
        QTest::addColumn<LightRecord>("light");
        QTest::addColumn<bool>("press");
        QTest::addColumn<QString>("command");
        QTest::newRow("dimmer refresh") << makeLight(LightTypeDimmer, {{1, 20, 3}}) << false
                                        << "readDeviceVersion 1/20";
        QTest::newRow("dimmer command") << makeLight(LightTypeDimmer, {{1, 20, 3}}) << true
                                        << "setChannelLevel 1/20 3,100";
        QTest::newRow("colour command") << makeLight(LightTypeColor, {{1, 20, 1}}, {0, 80, 240}) << true
                                        << "setColorLight 1/20 1,100,80,240";
        QTest::newRow("scene command") << makeLight(LightTypeScene, {{1, 20, 2}}, {}, 5) << true << "callScene 1/20 2,5";
        QTest::newRow("tunable white command") << makeLight(LightTypeTunableWhite, {{1, 20, 3}}) << true
                                               << "setChannelLevel 1/20 3,100";
        QTest::newRow("multi-channel command waits for its first channel")
            << makeLight(LightTypeMultiChannel, {{1, 20, 1}, {1, 20, 2}, {1, 21, 1}}) << true
            << "setChannelLevel 1/20 1,100";
    }

    // Unanswered, a read or command goes out ten times a period apart; the
    // next tick shows the offline marks, reports the loss once and stops.
    void giveUp()
    {
        QFETCH(LightRecord, light);
        QFETCH(bool, press);
        QFETCH(QString, command);
        LightItem tile(light, false);
        showTile(tile);
        if (press)
            QTest::mousePress(tile.lightIcon(), Qt::LeftButton);
        else
            tile.startRefreshDelayed(0);
        QTRY_COMPARE(information(), QStringList{"Ceiling lost connection"});
        QVERIFY(tile.isRefreshFinished());
        QVERIFY(tile.isConnectionLost());
        QVERIFY(tile.offlineIcon()->isVisibleTo(&tile));
        QVERIFY(tile.offlineText()->isVisibleTo(&tile));
        QCOMPARE(tile.offlineText()->text(), QStringLiteral("Not online"));
        // Made late, yet first among the tile's labels, as when made with the tile.
        const QObjectList &order = tile.children();
        QVERIFY(order.indexOf(tile.offlineIcon()) < order.indexOf(tile.offlineText()));
        QVERIFY(order.indexOf(tile.offlineText()) < order.indexOf(tile.nameLabel()));
        QTest::qWait(4 * kPeriodMs);
        QCOMPARE(TileBench::commands(*m_bus), repeated(command, 10));
        QCOMPARE(information().size(), 1);
        QVERIFY(!tile.isPolling() && !tile.isCommanding());

        // A new refresh takes the marks away and counts again.
        tile.startRefreshDelayed(0);
        QVERIFY(!offlineShown(tile));
        QVERIFY(!tile.isConnectionLost());
        // A scene light has nothing to read, so its refresh is done at once.
        QCOMPARE(tile.isRefreshFinished(), light.light_type == LightTypeScene);
    }

    // A late reply after the poll finished does not start another level read.
    void lateVersionAnswerAfterFinish()
    {
        PollingTile::setTimerPeriod(1000);
        m_bus->addDevice<FakeLightDevice>(1, 20)->setLevel(3, 30);
        LightItem tile(makeLight(LightTypeDimmer, {{1, 20, 3}}), false);
        showTile(tile);
        tile.startRefreshDelayed(0);
        QTRY_VERIFY(tile.isRefreshFinished());
        QTest::qWait(30);
        m_bus->clearReceived();
        deliver(devicePacket(1, 20, 0xEFFE, "V1.00"));
        QTest::qWait(50);
        QCOMPARE(TileBench::commands(*m_bus), QStringList());
    }

    // Off at 40 and on again restores 40; a dimmer never switched off in this
    // tile's life goes on at 100.
    void dimmerRestoresItsLevel()
    {
        PollingTile::setTimerPeriod(200);
        m_bus->addDevice<FakeLightDevice>(1, 20);
        LightItem tile(makeLight(LightTypeDimmer, {{1, 20, 3}}), false);
        showTile(tile);
        QTest::mousePress(tile.nameLabel(), Qt::LeftButton);
        QTRY_VERIFY(tile.isRefreshFinished());
        tile.brightnessSlider()->setValue(40);
        QTRY_COMPARE(static_cast<FakeLightDevice *>(m_bus->device(1, 20))->level(3), 40);
        QTRY_VERIFY(tile.isRefreshFinished());
        QTest::mousePress(tile.nameLabel(), Qt::LeftButton);
        QTRY_VERIFY(tile.isRefreshFinished());
        QTest::mousePress(tile.nameLabel(), Qt::LeftButton);
        QTRY_VERIFY(tile.isRefreshFinished());
        // A late acknowledgement brings a resend of the same command, nothing else.
        QCOMPARE(collapsedRepeats(TileBench::commands(*m_bus)),
                 (QStringList{"setChannelLevel 1/20 3,100", "setChannelLevel 1/20 3,40", "setChannelLevel 1/20 3,0",
                              "setChannelLevel 1/20 3,40"}));
        QCOMPARE(logRows().last(), QStringLiteral("0|light_Ceiling|status is 40%"));
    }

    // A multi-channel light whose saved levels are all 0 goes on at 100 on
    // every slot; a white slot not in use is set but not sent.
    void multiChannelSwitchesOnFull()
    {
        PollingTile::setTimerPeriod(1000);
        m_bus->addDevice<FakeLightDevice>(1, 20);
        m_bus->addDevice<FakeLightDevice>(1, 21);
        LightItem tile(makeLight(LightTypeMultiChannel, {{1, 20, 1}, {1, 20, 2}, {1, 21, 1}}), false);
        showTile(tile);
        QTest::mousePress(tile.nameLabel(), Qt::LeftButton);
        QTRY_VERIFY(tile.isRefreshFinished());
        QTest::qWait(30);
        QCOMPARE(TileBench::commands(*m_bus), (QStringList{"setChannelLevel 1/20 1,100", "setChannelLevel 1/20 2,100",
                                                           "setChannelLevel 1/21 1,100"}));
        QCOMPARE(levelsOf(tile.record()), (QList<int>{100, 100, 100, 100}));
    }

    void tunableWhiteSliders_data()
    {
        QTest::addColumn<bool>("temperature");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("coldest") << true << 0 << "setChannelLevel 1/20 103,0"
                                 << "status is level 80%,temperature is 6500(kelvin)";
        QTest::newRow("warmest") << true << 100 << "setChannelLevel 1/20 103,100"
                                 << "status is level 80%,temperature is 2700(kelvin)";
        QTest::newRow("brightness") << false << 30 << "setChannelLevel 1/20 3,30"
                                    << "status is level 30%,temperature is 4600(kelvin)";
    }

    // Each slider sends only its own channel, one period after its last
    // movement, however often it moved.
    void tunableWhiteSliders()
    {
        QFETCH(bool, temperature);
        QFETCH(int, value);
        QFETCH(QString, command);
        QFETCH(QString, sentence);
        PollingTile::setTimerPeriod(150);
        m_bus->addDevice<FakeLightDevice>(1, 20);
        const LightRecord light = makeLight(LightTypeTunableWhite, {{1, 20, 3}}, {80, 50});
        insertRows(light);
        LightItem tile(light, false);
        showTile(tile);
        LightSliderCtrl *slider = temperature ? tile.temperatureSlider() : tile.brightnessSlider();
        slider->setValue(60);
        slider->setValue(value);
        QTest::qWait(100);
        QCOMPARE(TileBench::commands(*m_bus), QStringList());
        QTRY_VERIFY(tile.isRefreshFinished());
        QTest::qWait(30);
        // A late acknowledgement on a loaded machine brings a resend of the same command, nothing else.
        QCOMPARE(collapsedRepeats(TileBench::commands(*m_bus)), QStringList{command});
        QCOMPARE(logRows(), QStringList{"0|light_Ceiling|" + sentence});
        QCOMPARE(dbValueInt(QStringLiteral("select brightness from tbl_light"), {}, QStringLiteral("brightness")),
                 packedBrightness(tile.record()));
    }

    void presses_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("name label switches") << int(LightTypeDimmer) << "name" << QStringList{"setChannelLevel 1/20 2,100"};
        QTest::newRow("light icon switches") << int(LightTypeOnOff) << "icon" << QStringList{"setChannelLevel 1/20 2,100"};
        QTest::newRow("slider takes its press") << int(LightTypeDimmer) << "slider" << QStringList{};
        QTest::newRow("scene step up") << int(LightTypeScene) << "up" << QStringList{"stepSceneLight 1/20 2,1"};
        QTest::newRow("scene step down") << int(LightTypeScene) << "down" << QStringList{"stepSceneLight 1/20 2,0"};
        QTest::newRow("scene light switches") << int(LightTypeScene) << "name" << QStringList{"callScene 1/20 2,7"};
    }

    // Presses on the labels and the picture switch the light; the slider and
    // the step buttons keep theirs, and a step is sent once, unanswered.
    void presses()
    {
        QFETCH(int, kind);
        QFETCH(QString, target);
        QFETCH(QStringList, commands);
        PollingTile::setTimerPeriod(1000);
        m_bus->addDevice<FakeLightDevice>(1, 20);
        LightItem tile(makeLight(kind, {{1, 20, 2}}, {}, 7), false);
        showTile(tile);
        QWidget *widget = target == "name"     ? static_cast<QWidget *>(tile.nameLabel())
                          : target == "icon"   ? tile.lightIcon()
                          : target == "slider" ? static_cast<QWidget *>(tile.brightnessSlider()->slider())
                          : target == "up"     ? tile.sceneUpButton()
                                               : tile.sceneDownButton();
        QTest::mouseClick(widget, Qt::LeftButton);
        QTest::qWait(100);
        QCOMPARE(TileBench::commands(*m_bus), commands);
    }

    // All On reaches only tiles on screen.
    void allOnReachesVisibleTilesOnly()
    {
        PollingTile::setTimerPeriod(1000);
        m_bus->addDevice<FakeLightDevice>(1, 20);
        m_bus->addDevice<FakeLightDevice>(1, 21);
        LightItem shown(makeLight(LightTypeDimmer, {{1, 20, 1}}), false);
        LightItem hidden(makeLight(LightTypeDimmer, {{1, 21, 1}}), true);
        showTile(shown);
        emit g_broadcastSocket.signalsLightStatus(100);
        QTRY_VERIFY(shown.isRefreshFinished());
        emit g_broadcastSocket.signalsLightStatus(0);
        QTRY_VERIFY(shown.isRefreshFinished());
        QCOMPARE(TileBench::commands(*m_bus), (QStringList{"setChannelLevel 1/20 1,100", "setChannelLevel 1/20 1,0"}));
        QCOMPARE(hidden.record().brightness[0], 0);
    }

    // Behind a 3D view a hidden tile still takes its replies; a hidden page's tile does not.
    void hiddenTilesAndReplies_data()
    {
        QTest::addColumn<bool>("overlay");
        QTest::newRow("overlay tile") << true;
        QTest::newRow("tile of a hidden page") << false;
    }
    void hiddenTilesAndReplies()
    {
        QFETCH(bool, overlay);
        PollingTile::setTimerPeriod(1000);
        m_bus->addDevice<FakeLightDevice>(1, 20)->setLevel(1, 70);
        LightItem tile(makeLight(LightTypeDimmer, {{1, 20, 1}}), overlay);
        tile.startRefreshDelayed(0);
        QTest::qWait(150);
        QCOMPARE(tile.isRefreshFinished(), overlay);
        QCOMPARE(tile.record().brightness[0], overlay ? 70 : 0);
    }

    // A press on the swatch of a colour light opens the colour dialog instead
    // of switching; its accepted levels (unchanged here) are sent channel by channel.
    void swatchOpensColourDialog()
    {
        PollingTile::setTimerPeriod(1000);
        m_bus->addDevice<FakeLightDevice>(1, 20);
        m_bus->addDevice<FakeLightDevice>(1, 21);
        LightItem tile(makeLight(LightTypeMultiChannel, {{1, 20, 1}, {1, 20, 2}, {1, 21, 1}}, {100, 0, 50}), false);
        showTile(tile);
        bool opened = false;
        whenModal<ColorSelectDlg>([&opened](ColorSelectDlg *dialog) {
            opened = true;
            QTimer::singleShot(150, dialog, &ColorSelectDlg::colorSelected);
        });
        QTest::mousePress(tile.swatch(), Qt::LeftButton);
        QVERIFY(opened);
        QTRY_VERIFY(tile.isRefreshFinished());
        QTest::qWait(30);
        QCOMPARE(TileBench::commands(*m_bus), (QStringList{"setChannelLevel 1/20 1,100", "setChannelLevel 1/20 2,0",
                                                           "setChannelLevel 1/21 1,50"}));
    }

    void firmwareText_data()
    {
        QTest::addColumn<QByteArray>("firmware");
        QTest::addColumn<QString>("version");
        QTest::newRow("plain") << QByteArray("V2.05") << "V2.05";
        QTest::newRow("a control character ends it") << QByteArray("V1.2\x01tail") << "V1.2";
        QTest::newRow("all 0xFF is no text") << QByteArray(8, char(0xFF)) << "";
        QTest::newRow("longer than the field is cut to it") << QByteArray(100, 'A') << QString(63, 'A');
    }

    // The firmware text fits its 64-byte field, in the record and the row.
    void firmwareText()
    {
        QFETCH(QByteArray, firmware);
        QFETCH(QString, version);
        PollingTile::setTimerPeriod(1000);
        auto *device = m_bus->addDevice<FakeLightDevice>(1, 20);
        device->setFirmware(firmware);
        const LightRecord light = makeLight(LightTypeDimmer, {{1, 20, 3}});
        insertRows(light);
        LightItem tile(light, false);
        showTile(tile);
        tile.startRefreshDelayed(0);
        QTRY_VERIFY(tile.isRefreshFinished());
        QCOMPARE(fieldText(tile.record().version[0]), version);
        QString stored;
        QVERIFY(dbValueString(QStringLiteral("select version from tbl_light"), {}, QStringLiteral("version"), stored));
        QCOMPARE(stored, version);
    }

    void look_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QColor>("card");
        QTest::addColumn<QString>("icon");
        QTest::newRow("off") << 0 << QColor(0x3D, 0x53, 0x66) << ":/myImages/png/light/light_01_off.png";
        QTest::newRow("on") << 30 << QColor(0x1F, 0x29, 0x33) << ":/myImages/png/light/light_01_on.png";
    }

    // The card and the picture follow the light's state.
    void look()
    {
        QFETCH(int, level);
        QFETCH(QColor, card);
        QFETCH(QString, icon);
        LightItem tile(makeLight(LightTypeDimmer, {{1, 20, 3}}, {level}), false);
        showTile(tile);
        QCOMPARE(tile.size(), QSize(500, 320));
        QCOMPARE(tile.grab().toImage().pixelColor(3, 300), card);
        QCOMPARE(tile.iconPath(), icon);
        QCOMPARE(tile.brightnessSlider()->value(), level);
    }

    void partShownFollowsEveryReport_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<QPoint>("cardPoint");  // of the card in view, clear of the tile's parts
        // The bottom row of a page, cut by the edge of its scrolled view: the case.
        QTest::newRow("bottom cut by the scrolled view") << int(PartShown::CutAtBottom) << QPoint(3, 100);
        // Scrolled down past its top: the picture shows only in part.
        QTest::newRow("top cut by the scrolled view") << int(PartShown::CutAtTop) << QPoint(3, 250);
        // Another widget over its lower part, from edge to edge: slider and caption hidden.
        QTest::newRow("covered below by a sibling") << int(PartShown::CoveredBelow) << QPoint(3, 100);
        // Over its lower left only: what is left to paint still spans the whole tile.
        QTest::newRow("covered at a corner by a sibling") << int(PartShown::CoveredAtCorner) << QPoint(3, 100);
    }

    // A tile never shown whole follows every report on screen: its card and its
    // picture change with the light's on and off as those of a tile shown whole.
    // The card kept the old colour (on for each of 0, 30, 0, 55, 0).
    void partShownFollowsEveryReport()
    {
        QFETCH(int, how);
        QFETCH(QPoint, cardPoint);
        PollingTile::setTimerPeriod(1000);
        const LightRecord light = makeLight(LightTypeDimmer, {{1, 20, 3}}, {100});
        // The same light on a tile shown whole: what the part in view must look like.
        LightItem whole(light, false);
        showTile(whole);
        auto *tile = new LightItem(light, false);
        PartWindow part(tile, PartShown(how));
        QVERIFY(part.show());
        QVERIFY(!QRegion(tile->rect()).subtracted(tile->visibleRegion()).isEmpty());
        QVERIFY(tile->visibleRegion().contains(cardPoint));
        const QRect iconPart = tile->lightIcon()->visibleRegion().boundingRect();
        QVERIFY(!iconPart.isEmpty());
        QTRY_COMPARE(shownPixel(tile, cardPoint), kCardOn);

        QStringList cards;
        for (int level : {0, 30, 0, 55, 0}) {
            deliver(levelReport(level));
            const QColor card = level > 0 ? kCardOn : kCardOff;
            QTRY_COMPARE(shownPixel(&whole, cardPoint), card);
            // However long the screen takes to follow; what it shows then is compared below.
            const bool followed = QTest::qWaitFor([&] { return shownPixel(tile, cardPoint) == card; });
            Q_UNUSED(followed);
            cards << cardName(shownPixel(tile, cardPoint));
            QTRY_COMPARE(shownPart(tile->lightIcon(), iconPart), shownPart(whole.lightIcon(), iconPart));
        }
        QCOMPARE(cards, (QStringList{"off", "on", "off", "on", "off"}));
    }

    // A level that keeps the light on redraws its slider and caption, not the
    // card: a burst of hundreds of reports a second must not repaint every card.
    void levelKeepingTheLightOnLeavesTheCard()
    {
        PollingTile::setTimerPeriod(1000);
        LightItem tile(makeLight(LightTypeDimmer, {{1, 20, 3}}, {30}), false);
        showTile(tile);
        PaintedRegions paints(&tile);
        deliver(levelReport(55));
        LightSliderCtrl *slider = tile.brightnessSlider();
        QTRY_VERIFY(paints.painted.intersects(QRect(slider->mapTo(&tile, QPoint(0, 0)), slider->size())));
        QVERIFY(!paints.painted.contains(QPoint(3, 100)));
        QCOMPARE(shownPixel(&tile, QPoint(3, 100)), kCardOn);
    }
};

QTEST_MAIN(TestLightItem)
#include "tst_lightitem.moc"

// Two quick taps on a control that acts on a tap act twice: Qt hands the second press, within
// the double-click interval and distance of the first, on as a double click, and a control
// that took presses alone lost it (a light tapped on and at once off stayed on). Each control
// of the application that acts on a press is tapped twice through the window, the way the
// window system hands a pointer's presses over, with the double-tap guard installed as the
// application has it; Qt makes the double click itself from the events' own timestamps.

#include "core/fixedtext.h"
#include "frame/doubletapguard.h"
#include "frame/dynamicwidget.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallabel.h"
#include "moods/mooditem.h"
#include "moods/moodreplay.h"
#include "moods/pagesettingroommanagermoodsinformation.h"
#include "pages/operate/allswitchctrl.h"
#include "pages/operate/pageroomoperatelighting.h"
#include "tests/support/fakeairconditioner.h"
#include "tests/support/fakefloorheat.h"
#include "tests/support/fakelightdevice.h"
#include "tests/support/tilebench.h"
#include "tests/support/windowtap.h"
#include "tiles/common/colorlabel.h"
#include "tiles/lighting_climate/acitem.h"
#include "tiles/lighting_climate/acscheduledlg.h"
#include "tiles/lighting_climate/floorheatitem.h"
#include "tiles/lighting_climate/light3dviewitem.h"
#include "tiles/lighting_climate/lightitem.h"
#include "tiles/lighting_climate/lightscheduledlg.h"
#include "tiles/lighting_climate/scheduletext.h"
#include "tiles/metering_security/securitymenubaritem.h"

#include <QSignalSpy>
#include <QStyleHints>
#include <QtTest>

#include <functional>
#include <memory>

using namespace TileBench;

namespace {

// Each case's taps lie far past the last case's on the events' clock.
int nextTime()
{
    static int clock = 1000000;
    clock += 100000;
    return clock;
}

// A control on screen: the window it lies in, the widget the finger lands on, and what it did
// so far, as text.
struct Control
{
    std::unique_ptr<QWidget> window;
    QWidget *target = nullptr;
    std::function<QString()> state;
    // Kept alive with the control: what counts its signals.
    std::shared_ptr<QObject> keep;
};

// Counts the emissions of a signal as the control's state.
template <class Sender, class Signal>
std::function<QString()> emissions(Sender *sender, Signal signal, std::shared_ptr<QObject> &keep)
{
    auto spy = std::make_shared<QSignalSpy>(sender, signal);
    keep = std::shared_ptr<QObject>(spy, spy.get());
    return [spy] { return QString::number(spy->count()); };
}

LightRecord dimmer(int device, int channel)
{
    LightRecord light;
    light.light_id = 1;
    light.light_type = LightTypeDimmer;
    light.room_id = kRoom;
    light.subnet_id[0] = 1;
    light.device_id[0] = device;
    light.channel[0] = channel;
    copyToField(light.light_remark, QStringLiteral("Desk"));
    copyToField(light.icon_name_of_light_on, QStringLiteral("light_01_on"));
    copyToField(light.icon_name_of_light_off, QStringLiteral("light_01_off"));
    return light;
}

AirConditionerRecord climate(int number, int device)
{
    AirConditionerRecord unit;
    unit.air_conditioner_no = number;
    unit.subnet_id = 1;
    unit.device_id = device;
    unit.channel = 1;
    unit.room_id = kRoom;
    copyToField(unit.remark, QStringLiteral("Unit"));
    return unit;
}

template <class Tile>
Control climateTile(int number, int device)
{
    auto *tile = new Tile(climate(number, device), false);
    return {std::unique_ptr<QWidget>(tile), tile->powerIcon(),
            [tile] { return QString::number(tile->record().status); }, nullptr};
}

// The controls, by the name of the table's rows.
Control makeControl(const QString &name, FakeInstallation &bus)
{
    Control made;
    if (name == QLatin1String("light tile")) {
        bus.addDevice<FakeLightDevice>(1, 20);
        auto *tile = new LightItem(dimmer(20, 1), false);
        made = {std::unique_ptr<QWidget>(tile), tile->nameLabel(),
                [tile] { return QString::number(tile->record().brightness[0]); }, nullptr};
    } else if (name == QLatin1String("All Off/All On switch")) {
        auto *all = new AllSwitchCtrl(100);
        made = {std::unique_ptr<QWidget>(all), all->labelCheckBox(), [all] { return QString::number(all->state()); },
                nullptr};
    } else if (name == QLatin1String("air conditioner's power icon")) {
        bus.addDevice<FakeAirConditioner>(1, 30);
        made = climateTile<ACItem>(0, 30);
    } else if (name == QLatin1String("floor heating's power icon")) {
        bus.addDevice<FakeFloorHeat>(1, 40, 0);
        made = climateTile<FloorHeatItem>(2, 40);
    } else if (name == QLatin1String("mood tile")) {
        MoodRecord mood;
        mood.mood_id = 1;
        mood.room_id = kRoom;
        copyToField(mood.mood_name, QStringLiteral("Evening"));
        copyToField(mood.mood_icon_name, QStringLiteral("moods_1"));
        auto *tile = new MoodItem(mood);
        // Each run of the mood ends by telling the user; a run is over before the next tap.
        made = {std::unique_ptr<QWidget>(tile), tile,
                [] { return MoodReplay::isRunning() ? QStringLiteral("running")
                                                    : QString::number(information().size()); },
                nullptr};
    } else if (name == QLatin1String("room page's energy icon")) {
        auto *page = new PageRoomOperateLighting;
        page->loadItems(kRoom);
        made.window.reset(page);
        made.target = page->labelEnergy();
        made.state = emissions(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged, made.keep);
    } else if (name == QLatin1String("security bar's zones icon")) {
        auto *bar = new SecurityMenuBarItem(kRoom);
        bar->resize(800, 60);
        made.window.reset(bar);
        made.target = bar->zonesLabel();
        made.state = emissions(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged, made.keep);
    } else if (name == QLatin1String("security bar's panic icon")) {
        g_cppSQLite3DB.execSql(QStringLiteral(
            "insert into tbl_security(subnet_id,device_id,area_no,room_id) values(1,50,1,1)"));
        auto *bar = new SecurityMenuBarItem(kRoom);
        bar->resize(800, 60);
        made = {std::unique_ptr<QWidget>(bar), bar->panicLabel(),
                [bar] { return bar->badge()->isVisible() ? QStringLiteral("held") : QStringLiteral("let go"); },
                nullptr};
    } else if (name == QLatin1String("3D view's light tile over its icon")) {
        bus.addDevice<FakeLightDevice>(1, 20);
        g_cppSQLite3DB.execSql(QStringLiteral(
            "insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,brightness,rgb,room_id,"
            "icon_name_of_light_on,icon_name_of_light_off) values(1,1,'Desk',1,20,1,0,0,1,'light_01_on','light_01_off')"));
        // The icon in the middle, where the light's tile shows.
        g_cppSQLite3DB.execSql(
            QStringLiteral("insert into tbl_3d_view_light(light_id,xp1,yp1,room_id) values(1,420,270,1)"));
        auto *overlay = new Light3DViewItem;
        overlay->loadRoomView(kRoom);
        overlay->resize(900, 600);
        // The icon's painted state, as the overlay copies it from the tile on each press.
        made = {std::unique_ptr<QWidget>(overlay), overlay,
                [overlay] { return QString::number(overlay->entry(0).record.brightness[0]); }, nullptr};
    } else if (name == QLatin1String("AC schedule's on/off")) {
        auto *dialog = new ACScheduleDlg;
        dialog->initDlgCtrl();
        const QImage on = QPixmap(scheduleSwitchPicture(true)).toImage();
        made = {std::unique_ptr<QWidget>(dialog), dialog->onOffPicture(),
                [dialog, on] {
                    return dialog->onOffPicture()->pixmap(Qt::ReturnByValue).toImage() == on ? QStringLiteral("on")
                                                                             : QStringLiteral("off");
                },
                nullptr};
    } else if (name == QLatin1String("light schedule's on/off")) {
        LightRecord light = dimmer(20, 1);
        light.light_type = LightTypeOnOff;
        auto *dialog = new LightScheduleDlg(light);
        dialog->scheduleList << schedule{};
        dialog->initDlgCtrl();
        made = {std::unique_ptr<QWidget>(dialog), dialog->onOffPicture(),
                [dialog] { return QString::number(dialog->scheduleList.at(0)[10]); }, nullptr};
    } else if (name == QLatin1String("mood form's light icon")) {
        auto *page = new PageSettingRoomManagerMoodsInformation(QStringLiteral("Moods Information"),
                                                                 QStringLiteral("Moods Information"));
        page->resize(1200, 900);
        // The room has no light: each tick is taken back with a word why.
        made = {std::unique_ptr<QWidget>(page), page->iconLabel(PageSettingRoomManagerMoodsInformation::Light),
                [] { return QString::number(information().size()); }, nullptr};
    } else if (name == QLatin1String("card")) {
        auto *card = new DynamicWidget(QColor(61, 83, 102));
        card->resize(300, 200);
        made.window.reset(card);
        made.target = card;
        made.state = emissions(card, &DynamicWidget::signalsPressed, made.keep);
    } else if (name == QLatin1String("label")) {
        auto *label = new QtMaterialLabel(QStringLiteral("Energy"));
        label->resize(200, 40);
        made.window.reset(label);
        made.target = label;
        made.state = emissions(label, &QtMaterialLabel::signalsPressed, made.keep);
    } else if (name == QLatin1String("flat button")) {
        auto *button = new QtMaterialFlatButton(QStringLiteral("Save"), 0);
        button->resize(200, 40);
        made.window.reset(button);
        made.target = button;
        made.state = emissions(button, &QtMaterialFlatButton::clicked, made.keep);
    }
    return made;
}

// Counts the double clicks that reach a window: the second press came as one.
class DoubleClicks : public QObject
{
public:
    DoubleClicks() { qApp->installEventFilter(this); }
    ~DoubleClicks() override { qApp->removeEventFilter(this); }
    int count = 0;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick && watched->isWindowType())
            ++count;
        return false;
    }
};

} // namespace

class TestEveryTap : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeInstallation> m_bus;

private slots:
    void initTestCase()
    {
        QVERIFY(setUp());
        DoubleTapGuard::install();
    }

    void init()
    {
        m_bus = beginTest();
        QVERIFY(m_bus);
        PollingTile::setTimerPeriod(1000);
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_security")));
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_3d_view_light")));
    }

    void cleanup() { m_bus.reset(); }

    void secondTap_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("gap");            // ms from the first press to the second
        QTest::addColumn<bool>("held");          // the second press is held down when looked at
        QTest::addColumn<QStringList>("states");  // after the first tap and after the second
        // The reporter's case: a light tapped on and at once off stayed on.
        QTest::newRow("light tile") << "light tile" << 200 << false << QStringList{"100", "0"};
        // The page-wide switch stayed on All On.
        QTest::newRow("All Off/All On switch") << "All Off/All On switch" << 150 << false << QStringList{"100", "0"};
        QTest::newRow("air conditioner's power icon")
            << "air conditioner's power icon" << 150 << false << QStringList{"1", "0"};
        QTest::newRow("floor heating's power icon")
            << "floor heating's power icon" << 150 << false << QStringList{"1", "0"};
        // Each tap runs the mood, the second once the first run is over.
        QTest::newRow("mood tile") << "mood tile" << 300 << false << QStringList{"1", "2"};
        // The page changes on the window's signal bus; the window's own change arms the double-tap
        // guard, which then eats the second press: the icon itself takes each.
        QTest::newRow("room page's energy icon") << "room page's energy icon" << 150 << false << QStringList{"1", "2"};
        QTest::newRow("security bar's zones icon")
            << "security bar's zones icon" << 150 << false << QStringList{"1", "2"};
        // A tap and at once a press held for the panic: the hold never started.
        QTest::newRow("security bar's panic icon")
            << "security bar's panic icon" << 150 << true << QStringList{"let go", "held"};
        // In a 3D view, the shown tile of a light switched on and off, over its icon: the light and
        // its icon stayed on.
        QTest::newRow("3D view's light tile over its icon")
            << "3D view's light tile over its icon" << 150 << false << QStringList{"100", "0"};
        QTest::newRow("AC schedule's on/off") << "AC schedule's on/off" << 150 << false << QStringList{"on", "off"};
        QTest::newRow("light schedule's on/off") << "light schedule's on/off" << 150 << false << QStringList{"100", "0"};
        QTest::newRow("mood form's light icon") << "mood form's light icon" << 150 << false << QStringList{"1", "2"};
        // The shared bases act on the release; Qt's own double-click handler gives them the second press.
        QTest::newRow("card") << "card" << 150 << false << QStringList{"1", "2"};
        QTest::newRow("label") << "label" << 150 << false << QStringList{"1", "2"};
        QTest::newRow("flat button") << "flat button" << 150 << false << QStringList{"1", "2"};
        // The last moment of the double-click interval.
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        QTest::newRow("light tile, just within the interval")
            << "light tile" << interval - 1 << false << QStringList{"100", "0"};
    }

    void secondTap()
    {
        QFETCH(QString, control);
        QFETCH(int, gap);
        QFETCH(bool, held);
        QFETCH(QStringList, states);
        Control made = makeControl(control, *m_bus);
        QVERIFY2(made.window, "no such control");
        made.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(made.window.get()));
        const int at = nextTime();
        const auto overlay = qobject_cast<View3DItem *>(made.window.get());
        if (overlay) {
            // An earlier tap on the icon showed the light's tile over it.
            tapAt(overlay->mapToGlobal(QPoint(440, 290)), at - 10000);
            made.target = overlay->entryTile(0);
            QVERIFY(made.target->isVisible());
            QVERIFY(made.target->geometry().contains(QPoint(440, 290)));
        }
        const QPoint point =
            overlay ? overlay->mapToGlobal(QPoint(440, 290)) : made.target->mapToGlobal(made.target->rect().center());
        // The finger lands on the control, not on a neighbour laid over it.
        QWidget *under = QApplication::widgetAt(point);
        QVERIFY(under == made.target || made.target->isAncestorOf(under));
        DoubleClicks doubleClicks;
        information().clear();

        tapAt(point, at);
        QTRY_COMPARE(made.state(), states.at(0));
        QWindow *window = pressAt(point, at + gap);
        QVERIFY(window);
        if (!held)
            releaseAt(window, point, at + gap + 40);
        QCOMPARE(doubleClicks.count, 1);
        QTRY_COMPARE(made.state(), states.at(1));
        if (held)
            releaseAt(window, point, at + gap + 40);
    }
};

QTEST_MAIN(TestEveryTap)
#include "tst_everytap.moc"

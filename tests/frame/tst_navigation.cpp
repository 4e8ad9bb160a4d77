#include "app/pagetable.h"
#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "core/lockpassword.h"
#include "frame/doubletapguard.h"
#include "frame/mainwindow.h"
#include "frame/menubar.h"
#include "frame/mydialog.h"
#include "frame/settingitem.h"
#include "frame/unlockdlg.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialsnackbar.h"
#include "tests/support/modaldialog.h"
#include "tests/support/windowtap.h"

#include <QSignalSpy>
#include <QStyleHints>
#include <QtTest>

namespace {

// Every event of a navigation, in the order the bus delivers them.
QStringList g_events;

// Stands in for the pages of later subsystems; notes what it hears while visible.
class StandInPage : public MyDialog
{
public:
    StandInPage(const QString &id, const QString &name, QWidget *parent)
        : MyDialog(id, name, parent)
    {
        connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this, [this](QString prm1, QString prm2) {
            if (isVisible())
                g_events << QStringLiteral("enter %1 %2 %3").arg(pageId(), prm1, prm2);
        });
    }
};

class OtherStandIn : public StandInPage
{
public:
    using StandInPage::StandInPage;
};

// Runs the event loop while it is built, as a page does that waits for a
// transfer or a message box on its way up.
class EventfulStandIn : public StandInPage
{
public:
    EventfulStandIn(const QString &id, const QString &name, QWidget *parent)
        : StandInPage(id, name, parent)
    {
        QCoreApplication::processEvents();
    }
};

PageTable standInTable(PageConstructor voq = &createPage<StandInPage>)
{
    return {
        {PageId::Home, &createPage<StandInPage>},
        {PageId::Message, &createPage<StandInPage>},
        {PageId::Rooms, &createPage<StandInPage>},
        {PageId::OperateRoom, &createPage<OtherStandIn>},
        {PageId::Setting, &createPage<StandInPage>},
        {PageId::RoomsManager, &createPage<StandInPage>},
        {PageId::LightInformation, &createPage<StandInPage>},
        {PageId::ProjectInformation, &createPage<StandInPage>},
        {PageId::About, &createPage<StandInPage>},
        {PageId::VOQ, voq},
    };
}

// A card that the keyboard opens the VOQ page by, as a focused tile's Enter does.
class KeyOpener : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void keyPressEvent(QKeyEvent *) override
    {
        emit g_broadcastSocket.signalsPageIdChanged(QStringLiteral("VOQ"), QStringLiteral("VOQ"), QString(), QString());
    }
};

// What the widgets get while it lives: the first that takes a press (a page by its id, else
// by its name), and each dialog shown, closed again at once.
class PressAndDialogLog : public QObject
{
public:
    PressAndDialogLog() { qApp->installEventFilter(this); }
    ~PressAndDialogLog() override { qApp->removeEventFilter(this); }

    QString pressed;
    QStringList opened;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() && pressed.isEmpty()) {
            auto *page = qobject_cast<MyDialog *>(watched);
            pressed = page ? page->pageId() : watched->objectName();
        } else if (event->type() == QEvent::Show) {
            if (auto *dialog = qobject_cast<QDialog *>(watched); dialog && dialog->isWindow()) {
                opened << QString::fromLatin1(dialog->metaObject()->className());
                QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
            }
        }
        return false;
    }
};

QString visiblePages(const MainWindow *window)
{
    QStringList ids;
    for (MyDialog *page : window->pages()) {
        if (page->isVisible())
            ids << page->pageId();
    }
    return ids.join(QLatin1Char(','));
}

} // namespace

class TestNavigation : public QObject
{
    Q_OBJECT

private:
    MainWindow *m_window = nullptr;

    void go(const QString &id, const QString &name, const QString &prm1 = QString(), const QString &prm2 = QString())
    {
        emit g_broadcastSocket.signalsPageIdChanged(id, name, prm1, prm2);
    }

    // The next unlock dialog is answered with the password, or cancelled.
    static void answerUnlock(bool withPassword)
    {
        whenModal<UnlockDlg>([withPassword](UnlockDlg *dialog) {
            if (!withPassword) {
                QTest::mouseClick(dialog->findChild<QtMaterialFlatButton *>(QStringLiteral("cancel")), Qt::LeftButton);
                return;
            }
            QTest::keyClicks(dialog->findChild<QtMaterialLineEdit *>(), QStringLiteral("kwn350"));
            QTest::mouseClick(dialog->findChild<QtMaterialFlatButton *>(QStringLiteral("confirm")), Qt::LeftButton);
        });
    }

    // Opens the settings the way the user does.
    void unlockSettings()
    {
        answerUnlock(true);
        QTest::mouseClick(m_window->navigationBar()->findChild<QtMaterialLabel *>(QStringLiteral("setting")),
                          Qt::LeftButton);
        QVERIFY(m_window->navigationBar()->settingsUnlocked());
    }

private slots:
    void initTestCase()
    {
        g_lockPassword = hashLockPassword(QStringLiteral("kwn350"));
        // As in the application: the second press of a double tap that changed the page goes nowhere.
        DoubleTapGuard::install();
    }

    void init()
    {
        MainWindow::setPageTable(standInTable());
        g_events.clear();
        m_window = new MainWindow;
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanup()
    {
        delete m_window;
        m_window = nullptr;
    }

    void applicationTable_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("pageClass");
        // Rows arrive with the subsystems that build the pages; "" means not built yet.
        const QMap<PageId, QString> built = {
            {PageId::Home, QStringLiteral("PageHome")},
            {PageId::Rooms, QStringLiteral("PageRooms")},
            {PageId::OperateRoom, QStringLiteral("PageRoomOperate")},
            {PageId::View3D, QStringLiteral("Page3DView")},
            {PageId::OperateRoom3DView, QStringLiteral("PageRoomOperate3DView")},
            {PageId::Lighting, QStringLiteral("PageDeviceOperateLighting")},
            {PageId::AC, QStringLiteral("PageDeviceOperateAC")},
            {PageId::FloorHeat, QStringLiteral("PageDeviceOperateFloorHeat")},
            {PageId::Security, QStringLiteral("PageDeviceOperateSecurity")},
            {PageId::EnergyMeter, QStringLiteral("PageDeviceOperateEnergyMeter")},
            {PageId::WeatherStation, QStringLiteral("PageDeviceOperateWeatherStation")},
            {PageId::HealthSensor, QStringLiteral("PageDeviceOperateHealthSensor")},
            {PageId::WaterManager, QStringLiteral("PageDeviceOperateWaterManager")},
            {PageId::VOQ, QStringLiteral("PageDeviceOperateVOQ")},
            {PageId::Moods, QStringLiteral("PageDeviceOperateMoods")},
            {PageId::LightSchedule, QStringLiteral("PageScheduleLight")},
            {PageId::ACSchedule, QStringLiteral("PageScheduleAC")},
            {PageId::FloorHeatSchedule, QStringLiteral("PageScheduleFloorHeat")},
            {PageId::ScheduleDetail, QStringLiteral("PageScheduleDetail")},
            {PageId::MoodsInformation, QStringLiteral("PageSettingRoomManagerMoodsInformation")},
            {PageId::DiyCommand, QStringLiteral("PageSettingRoomManagerMoodsDiyCommand")},
            {PageId::SecurityZones, QStringLiteral("PageSecurityZones")},
            {PageId::SecurityLogs, QStringLiteral("PageSecurityLogs")},
            {PageId::SecurityPanic, QStringLiteral("PageSecurityPanic")},
            {PageId::EnergyConsumption, QStringLiteral("PageEnergyConsumption")},
            {PageId::EnergyDetail, QStringLiteral("PageEnergyDetail")},
            {PageId::Log, QStringLiteral("PageLog")},
            {PageId::Message, QStringLiteral("PageMessage")},
            {PageId::MessageManager, QStringLiteral("PageSettingMessageManager")},
            {PageId::MessageInformation, QStringLiteral("PageSettingMessageManagerMessageInformation")},
            {PageId::RoomsManager, QStringLiteral("PageSettingRoomManager")},
            {PageId::EditRoom, QStringLiteral("PageSettingRoomManagerEdit")},
            {PageId::View3DManager, QStringLiteral("PageSetting3DViewManager")},
            {PageId::View3DSetting, QStringLiteral("PageSetting3DViewManagerEdit")},
            {PageId::Setting, QStringLiteral("PageSetting")},
            {PageId::ProjectSetting, QStringLiteral("PageSettingProject")},
            {PageId::ProjectInformation, QStringLiteral("PageSettingProjectInformation")},
            {PageId::About, QStringLiteral("PageSettingAbout")},
            {PageId::NetworkSetting, QStringLiteral("PageSettingNetwork")},
            {PageId::ChangeDeviceAddress, QStringLiteral("PageSettingChangeDeviceAddress")},
            {PageId::FloorHeatInformation, QStringLiteral("PageSettingRoomManagerFloorHeatInformation")},
            {PageId::WaterManagerInformation, QStringLiteral("PageSettingRoomManagerWaterManagerInformation")},
            {PageId::HealthSensorInformation, QStringLiteral("PageSettingRoomManagerHealthSensorInformation")},
            {PageId::SensorInformation, QStringLiteral("PageSettingRoomManagerSensorInformation")},
            {PageId::VOQInformation, QStringLiteral("PageSettingRoomManagerVOQInformation")},
            {PageId::ACInformation, QStringLiteral("PageSettingRoomManagerACInformation")},
            {PageId::PanelInformation, QStringLiteral("PageSettingRoomManagerPanelInformation")},
            {PageId::LightInformation, QStringLiteral("PageSettingRoomManagerLightingInformation")},
        };
        for (int i = 0; i < kPageIdCount; ++i)
            QTest::newRow(pageIdLiteral(PageId(i))) << i << built.value(PageId(i));
    }

    // Every id of the application's table builds its own class, or nothing while the class is missing.
    void applicationTable()
    {
        QFETCH(int, id);
        QFETCH(QString, pageClass);
        delete m_window;
        MainWindow::setPageTable(applicationPageTable());
        m_window = new MainWindow;
        const QString text = pageIdText(PageId(id));
        MyDialog *page = m_window->findOrCreatePage(text, QStringLiteral("Shown name"));
        if (pageClass.isEmpty()) {
            QVERIFY(!page);
            return;
        }
        QVERIFY(page);
        QCOMPARE(QString::fromLatin1(page->metaObject()->className()), pageClass);
        QCOMPARE(page->pageId(), text);
        QCOMPARE(page->pageName(), QStringLiteral("Shown name"));
        QVERIFY(m_window->isAncestorOf(page));
    }

    // The window starts on Home, announced to the menu bar, with the project's state announced after it.
    void startsOnHome()
    {
        QVERIFY(m_window->isFullScreen());
        QCOMPARE(m_window->windowTitle(), QStringLiteral("VOQ"));
        QCOMPARE(m_window->pages().size(), 1);
        QCOMPARE(m_window->pages().at(0)->pageId(), QStringLiteral("Home"));
        // The container's layout shows the first page.
        QTRY_COMPARE(visiblePages(m_window), QStringLiteral("Home"));
        QCOMPARE(m_window->navigationBar()->currentEntry().id, QStringLiteral("Home"));
        QVERIFY(m_window->findChild<QtMaterialLabel *>(QStringLiteral("projectName"))->isVisible());
        // Home hears no enter at start-up.
        QVERIFY(g_events.isEmpty());
    }

    // leave (while still shown), the switch of pages, stop-refresh, enter: in this order.
    void signalOrder()
    {
        go(QStringLiteral("Rooms"), QStringLiteral("Rooms"));
        g_events.clear();
        auto log = [this](const QString &what) { g_events << what + QStringLiteral(" [") + visiblePages(m_window) + ']'; };
        QList<QMetaObject::Connection> spies;
        spies << connect(&g_broadcastSocket, &BroadcastSocket::signalsPageCurrent, this,
                         [&](QString id) { log(QStringLiteral("current ") + id); });
        spies << connect(&g_broadcastSocket, &BroadcastSocket::signalsPageLeave, this,
                         [&](QString id) { log(QStringLiteral("leave ") + id); });
        spies << connect(&g_broadcastSocket, &BroadcastSocket::signalsStopRefresh, this,
                         [&](bool delay) { log(QStringLiteral("stop ") + (delay ? "true" : "false")); });
        go(QStringLiteral("Operate Room"), QStringLiteral("Ground-First-Lounge"), QStringLiteral("4"), QStringLiteral("1"));
        for (const QMetaObject::Connection &c : spies)
            disconnect(c);
        QCOMPARE(g_events, (QStringList{
                               "current Operate Room [Rooms]",
                               "leave Rooms [Rooms]",
                               "stop false [Operate Room]",
                               "enter Operate Room 4 1",
                           }));
    }

    // A reused page is renamed and entered again with the new parameters; no second page is made.
    void reusedPageRenamed()
    {
        go(QStringLiteral("Operate Room"), QStringLiteral("A-1-Lounge"), QStringLiteral("4"), QStringLiteral("1"));
        go(QStringLiteral("Operate Room"), QStringLiteral("A-1-Kitchen"), QStringLiteral("5"), QStringLiteral("1"));
        QCOMPARE(m_window->pages().size(), 2);
        MyDialog *room = m_window->pages().at(1);
        QVERIFY(dynamic_cast<OtherStandIn *>(room));
        QCOMPARE(room->pageName(), QStringLiteral("A-1-Kitchen"));
        QCOMPARE(g_events.last(), QStringLiteral("enter Operate Room 5 1"));
        QCOMPARE(m_window->navigationBar()->findChild<QtMaterialLabel *>(QStringLiteral("title"))->text(),
                 QStringLiteral("A-1-Kitchen"));
    }

    // The shown page asked for again reloads without being left.
    void samePageReloads()
    {
        go(QStringLiteral("Rooms"), QStringLiteral("Rooms"));
        QSignalSpy leaves(&g_broadcastSocket, &BroadcastSocket::signalsPageLeave);
        go(QStringLiteral("Rooms"), QStringLiteral("Rooms"));
        QCOMPARE(leaves.count(), 0);
        QCOMPARE(g_events, (QStringList{"enter Rooms  ", "enter Rooms  "}));
        QCOMPARE(visiblePages(m_window), QStringLiteral("Rooms"));
    }

    void idsWithoutPage_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("unknown text") << "Kitchen";
        QTest::newRow("case differs") << "rooms";
        QTest::newRow("known id, page not built yet") << "Lighting";
        QTest::newRow("locked id, page not built yet") << "Edit Room";
    }

    // An id without a page blanked the screen under its title. The shown page,
    // the title and the history stay; a debug line says why.
    void idsWithoutPage()
    {
        QFETCH(QString, id);
        go(QStringLiteral("Rooms"), QStringLiteral("Rooms"));
        const int historySize = m_window->navigationBar()->history().size();
        QSignalSpy current(&g_broadcastSocket, &BroadcastSocket::signalsPageCurrent);
        QSignalSpy stop(&g_broadcastSocket, &BroadcastSocket::signalsStopRefresh);
        QSignalSpy enter(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter);
        QSignalSpy leave(&g_broadcastSocket, &BroadcastSocket::signalsPageLeave);
        // Nothing to unlock for a page that cannot be shown.
        bool askedForPassword = false;
        QTimer::singleShot(0, this, [&askedForPassword]() {
            if (auto *dialog = qobject_cast<UnlockDlg *>(QApplication::activeModalWidget())) {
                askedForPassword = true;
                dialog->reject();
            }
        });
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QRegularExpression::escape(id)));
        go(id, id, QStringLiteral("p"));
        QCoreApplication::processEvents();
        QVERIFY(!askedForPassword);
        QCOMPARE(m_window->pages().size(), 2);
        QCOMPARE(visiblePages(m_window), QStringLiteral("Rooms"));
        QCOMPARE(current.count() + leave.count() + stop.count() + enter.count(), 0);
        QCOMPARE(m_window->navigationBar()->currentEntry().id, QStringLiteral("Rooms"));
        QCOMPARE(m_window->navigationBar()->history().size(), historySize);
        QCOMPARE(m_window->navigationBar()->findChild<QtMaterialLabel *>(QStringLiteral("title"))->text(),
                 QStringLiteral("Rooms"));
    }

    void postedPressesBuildOnePage_data()
    {
        QTest::addColumn<bool>("runsEvents");
        QTest::newRow("page") << false;
        QTest::newRow("page that runs events while built") << true;
    }

    // A quick second press, handled while the first was still building its page,
    // built a second copy of it, and both stayed.
    void postedPressesBuildOnePage()
    {
        QFETCH(bool, runsEvents);
        MainWindow::setPageTable(standInTable(runsEvents ? &createPage<EventfulStandIn> : &createPage<StandInPage>));
        SettingItem tile(QStringLiteral("VOQ"), QString(), 10, 10, 100, 100);
        tile.show();
        QSignalSpy requests(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged);
        const QPointF centre(50, 50);
        for (int press = 0; press < 2; ++press) {
            QCoreApplication::postEvent(&tile, new QMouseEvent(QEvent::MouseButtonPress, centre, Qt::LeftButton,
                                                               Qt::LeftButton, Qt::NoModifier));
            QCoreApplication::postEvent(&tile, new QMouseEvent(QEvent::MouseButtonRelease, centre, Qt::LeftButton,
                                                               Qt::NoButton, Qt::NoModifier));
        }
        QTRY_COMPARE(requests.count(), 2);
        QCoreApplication::processEvents();
        int built = 0;
        for (MyDialog *page : m_window->pages())
            built += page->pageId() == QLatin1String("VOQ") ? 1 : 0;
        QCOMPARE(built, 1);
        QCOMPARE(visiblePages(m_window), QStringLiteral("VOQ"));
    }

    // The bar shows the project on Home and Back with the title elsewhere.
    void homeAndPageLayouts()
    {
        auto visible = [this](const char *name) {
            return m_window->navigationBar()->findChild<QtMaterialLabel *>(QLatin1String(name))->isVisible();
        };
        go(QStringLiteral("Rooms"), QStringLiteral("Rooms"));
        QVERIFY(visible("back") && visible("title") && visible("home") && visible("rooms"));
        QVERIFY(!visible("project") && !visible("projectName") && !visible("message") && !visible("log"));
        QVERIFY(visible("network") && visible("setting"));
        go(QStringLiteral("Home"), QStringLiteral("Home"));
        QVERIFY(!visible("back") && !visible("title") && !visible("home") && !visible("rooms"));
        QVERIFY(visible("project") && visible("projectName") && visible("message") && visible("log"));
    }

    void lockedIds_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("settings menu") << "Setting";
        QTest::newRow("settings page") << "Rooms Manager";
        QTest::newRow("deep form") << "Light Information";
        QTest::newRow("project properties") << "Project Information";
        QTest::newRow("about") << "About";
    }

    // A settings page asked for while locked was refused without a word. It asks
    // for the password: cancelled, nothing changes; given, the page opens.
    void lockedIds()
    {
        QFETCH(QString, id);
        go(QStringLiteral("Rooms"), QStringLiteral("Rooms"));
        QSignalSpy current(&g_broadcastSocket, &BroadcastSocket::signalsPageCurrent);
        QSignalSpy enter(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter);
        answerUnlock(false);
        go(id, id);
        QCOMPARE(current.count(), 0);
        QCOMPARE(enter.count(), 0);
        QCOMPARE(visiblePages(m_window), QStringLiteral("Rooms"));
        QCOMPARE(m_window->pages().size(), 2);
        QVERIFY(!m_window->navigationBar()->settingsUnlocked());

        answerUnlock(true);
        go(id, id);
        QVERIFY(m_window->navigationBar()->settingsUnlocked());
        QCOMPARE(visiblePages(m_window), id);
        QCOMPARE(m_window->navigationBar()->currentEntry().id, id);
    }

    // When the unlock runs out, the open settings page is left for Home and Back cannot return to it.
    void unlockExpiryLeavesSettings()
    {
        MenuBar::setUnlockPeriod(300);
        go(QStringLiteral("Rooms"), QStringLiteral("Rooms"));
        unlockSettings();
        QCOMPARE(visiblePages(m_window), QStringLiteral("Setting"));
        go(QStringLiteral("Rooms Manager"), QStringLiteral("Rooms Manager"));
        QCOMPARE(visiblePages(m_window), QStringLiteral("Rooms Manager"));
        QTRY_COMPARE(visiblePages(m_window), QStringLiteral("Home"));
        MenuBar::setUnlockPeriod(180000);
        QVERIFY(!m_window->navigationBar()->settingsUnlocked());
        QSignalSpy requests(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged);
        QTest::mouseClick(m_window->navigationBar()->findChild<QtMaterialLabel *>(QStringLiteral("back")),
                          Qt::LeftButton);
        emit g_broadcastSocket.signalsPageBack(0);
        QCOMPARE(requests.count(), 0);
        QCOMPARE(visiblePages(m_window), QStringLiteral("Home"));
    }

    // The expiry does not move a user who is on an ordinary page, but Back skips the locked pages.
    void unlockExpiryOnOrdinaryPage()
    {
        MenuBar::setUnlockPeriod(300);
        unlockSettings();
        go(QStringLiteral("Rooms Manager"), QStringLiteral("Rooms Manager"));
        go(QStringLiteral("VOQ"), QStringLiteral("VOQ"));
        QTRY_VERIFY(!m_window->navigationBar()->settingsUnlocked());
        MenuBar::setUnlockPeriod(180000);
        QCOMPARE(visiblePages(m_window), QStringLiteral("VOQ"));
        emit g_broadcastSocket.signalsPageBack(0);
        QCOMPARE(visiblePages(m_window), QStringLiteral("Home"));
    }

    void doubleTapAcrossPages_data()
    {
        QTest::addColumn<QString>("first");    // the first tap on Rooms: "back", "home" (the menu bar's), "tile" (VOQ's) or "ground" (of the page)
        QTest::addColumn<QString>("change");   // of the page after a tap on the ground: "program" (a timer's) or "key" (Enter on a card)
        QTest::addColumn<QPoint>("off");       // of the second press from the first
        QTest::addColumn<QString>("gap");      // ms from press to press: a number or "interval"
        QTest::addColumn<QString>("page");     // shown at the end
        QTest::addColumn<QString>("pressed");  // what took the second press: a page's id, a label's name, or nothing
        QTest::addColumn<QStringList>("opened");
        // One level from Home, a double tap on Back went Home and opened the project choice under the same corner (4 of 4).
        QTest::newRow("Back, at the first") << "back" << "" << QPoint(0, 0) << "120" << "Home" << "" << QStringList();
        // A finger lands its second tap a little off the first.
        QTest::newRow("Back, 6 px off") << "back" << "" << QPoint(6, 6) << "120" << "Home" << "" << QStringList();
        // Home's place shows Message on Home: the second tap opened the Message page.
        QTest::newRow("Home, 8 px off") << "home" << "" << QPoint(-8, 0) << "120" << "Home" << "" << QStringList();
        // A tile that opens a page: the second tap acted on that page.
        QTest::newRow("a tile, 20 px off") << "tile" << "" << QPoint(20, 0) << "120" << "VOQ" << "" << QStringList();
        // After the double-click interval the project choice is what the user asked for.
        QTest::newRow("Back, a tap of its own after the interval")
            << "back" << "" << QPoint(0, 0) << "interval" << "Home" << "project" << QStringList{"ProjectSelectDlg"};
        // Past a finger's reach, on the project's name beside where Back was, the tap is meant.
        QTest::newRow("Back, the project's name 60 px on")
            << "back" << "" << QPoint(60, 0) << "120" << "Home" << "projectName" << QStringList{"ProjectSelectDlg"};
        // A page that the program changed after a tap arms nothing: the next tap is the user's.
        QTest::newRow("a page the program changed") << "ground" << "program" << QPoint(6, 0) << "120" << "VOQ" << "VOQ"
                                                  << QStringList();
        // Nor does one that a key changed.
        QTest::newRow("a page a key changed") << "ground" << "key" << QPoint(6, 0) << "120" << "VOQ" << "VOQ"
                                             << QStringList();
    }

    // The second press of a double tap whose first changed the page goes nowhere, as after a
    // dialog's closing; a change that no tap made arms nothing.
    void doubleTapAcrossPages()
    {
        QFETCH(QString, first);
        QFETCH(QString, change);
        QFETCH(QPoint, off);
        QFETCH(QString, gap);
        QFETCH(QString, page);
        QFETCH(QString, pressed);
        QFETCH(QStringList, opened);
        // The project's name beside the corner, as Home's bar shows it.
        emit g_broadcastSocket.signalsProjectStateChanged(QStringLiteral("Harbour Office"));
        go(QStringLiteral("Rooms"), QStringLiteral("Rooms"));
        MyDialog *rooms = m_window->findOrCreatePage(QStringLiteral("Rooms"), QStringLiteral("Rooms"));
        auto *tile = new SettingItem(QStringLiteral("VOQ"), QString(), 10, 10, 200, 120, rooms);
        tile->move(20, 20);
        tile->show();
        auto *opener = new KeyOpener(rooms);
        opener->setGeometry(20, 160, 200, 60);
        opener->setFocusPolicy(Qt::StrongFocus);
        opener->show();
        QTRY_VERIFY(opener->isVisible());
        QPoint at;
        if (first == QLatin1String("tile")) {
            at = tile->mapToGlobal(tile->rect().center());
        } else if (first == QLatin1String("ground")) {
            at = rooms->mapToGlobal(QPoint(rooms->width() / 2, rooms->height() - 40));
        } else {
            QWidget *label = m_window->navigationBar()->findChild<QtMaterialLabel *>(first);
            at = label->mapToGlobal(label->rect().center());
        }
        static int clock = 1000000;
        clock += 100000;
        PressAndDialogLog log;
        tapAt(at, clock);
        if (change == QLatin1String("program")) {
            QTimer::singleShot(0, this, [this] { go(QStringLiteral("VOQ"), QStringLiteral("VOQ")); });
            QTRY_COMPARE(visiblePages(m_window), QStringLiteral("VOQ"));
        } else if (change == QLatin1String("key")) {
            opener->setFocus();
            QTest::keyClick(opener, Qt::Key_Return);
        }
        // Between the taps the event loop turns, as it does under a finger.
        QCoreApplication::processEvents();
        QVERIFY(visiblePages(m_window) != QLatin1String("Rooms"));
        log.pressed.clear();
        const int gapMs = gap == QLatin1String("interval") ? QGuiApplication::styleHints()->mouseDoubleClickInterval()
                                                           : gap.toInt();
        tapAt(at + off, clock + gapMs);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(visiblePages(m_window), page);
        QCOMPARE(log.pressed, pressed);
        QCOMPARE(log.opened, opened);
    }

    // User texts reach the window's snackbar while the window is shown.
    void informationWhileVisible()
    {
        emit g_broadcastSocket.signalsInformation(QStringLiteral("Password Error"));
        QCOMPARE(m_window->snackbar()->messages(), QStringList{QStringLiteral("Password Error")});
        m_window->hide();
        emit g_broadcastSocket.signalsInformation(QStringLiteral("dropped"));
        QCOMPARE(m_window->snackbar()->messages(), QStringList{QStringLiteral("Password Error")});
    }

    // Exit on the menu bar closes the window through the signal bus.
    void exitCloses()
    {
        QTest::mouseClick(m_window->navigationBar()->findChild<QWidget *>(QStringLiteral("exit")), Qt::LeftButton);
        // At the event loop's next turn, once every other listener of Exit (a running deletion) has ended.
        QTRY_VERIFY(!m_window->isVisible());
    }
};

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"

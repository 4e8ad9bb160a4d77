#include "core/broadcastsocket.h"
#include "core/globals.h"
#include "core/lockpassword.h"
#include "frame/menubar.h"
#include "frame/pageids.h"
#include "frame/unlockdlg.h"
#include "material/elidedcaption.h"
#include "material/elidinglabel.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "tests/support/modaldialog.h"
#include "tests/support/projectdatabase.h"

#include <QSignalSpy>
#include <QtTest>

// The menu bar on its own; a stand-in for the main window turns every request into the
// announcement of the page, as the window does, and notes the requests.
class TestMenuBar : public QObject
{
    Q_OBJECT

private:
    MenuBar *m_bar = nullptr;
    QStringList m_requests;
    QMetaObject::Connection m_router;

    QtMaterialLabel *label(const char *name) const
    {
        return m_bar->findChild<QtMaterialLabel *>(QLatin1String(name));
    }

    void press(const char *name) { QTest::mouseClick(label(name), Qt::LeftButton); }

    QStringList historyIds() const
    {
        QStringList ids;
        for (const PageEntry &entry : m_bar->history())
            ids << entry.id;
        return ids;
    }

    // "id|name|prm1|prm2"
    static void request(const QString &step)
    {
        const QStringList part = step.split(QLatin1Char('|'));
        emit g_broadcastSocket.signalsPageIdChanged(part.value(0), part.value(1, part.value(0)), part.value(2),
                                                    part.value(3));
    }

private slots:
    void initTestCase()
    {
        g_lockPassword = hashLockPassword(QStringLiteral("kwn350"));
        m_router = connect(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged, this,
                           [this](QString id, QString name, QString prm1, QString prm2) {
                               m_requests << QStringList{id, name, prm1, prm2}.join(QLatin1Char('|'));
                               emit g_broadcastSocket.signalsPageCurrent(id, name, prm1, prm2);
                           });
    }

    void init()
    {
        m_bar = new MenuBar;
        m_bar->resize(1920, 30);
        m_bar->show();
        emit g_broadcastSocket.signalsPageCurrent(QStringLiteral("Home"), QStringLiteral("Home"));
        m_requests.clear();
    }

    void cleanup()
    {
        delete m_bar;
        g_networkType = 0;
    }

    void historyAndBack_data()
    {
        QTest::addColumn<QStringList>("steps"); // a request, or "<" for Back
        QTest::addColumn<QStringList>("backRequests");
        QTest::addColumn<QStringList>("history");

        QTest::newRow("out of the room editor")
            << QStringList{"Setting", "Rooms Manager", "Edit Room|Edit Room|3|1", "Light Information|Light Information|2|3",
                           "<", "<", "<", "<", "<"}
            << QStringList{"Edit Room|Edit Room|3|0", "Rooms Manager|Rooms Manager||", "Setting|Setting||",
                           "Home|Home||"}
            << QStringList{"Home"};
        QTest::newRow("room page keeps its tabs")
            << QStringList{"Rooms", "Operate Room|A-1-Lounge|4|1", "Light Schedule|Light Schedule|4", "<"}
            << QStringList{"Operate Room|A-1-Lounge|4|0"} << QStringList{"Home", "Rooms", "Operate Room"};
        QTest::newRow("top-level page starts again from Home")
            << QStringList{"Setting", "Rooms Manager", "Edit Room|Edit Room|3|1", "Message", "<"}
            << QStringList{"Home|Home||"} << QStringList{"Home"};
        QTest::newRow("return cuts what lay beyond")
            << QStringList{"Lighting", "Light Schedule|Light Schedule|9", "Energy Detail", "Lighting|Lighting renamed|x"}
            << QStringList{} << QStringList{"Home", "Lighting"};
        QTest::newRow("Back on Home does nothing") << QStringList{"<"} << QStringList{} << QStringList{"Home"};
        QTest::newRow("unknown page is a step like any other")
            << QStringList{"Kitchen", "<"} << QStringList{"Home|Home||"} << QStringList{"Home"};
    }

    // Back asks for the previous page with its stored parameters; the history follows every announcement.
    void historyAndBack()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, backRequests);
        QFETCH(QStringList, history);
        QStringList madeByBack;
        for (const QString &step : steps) {
            if (step == QLatin1String("<")) {
                const int before = m_requests.size();
                press("back");
                madeByBack << m_requests.mid(before);
            } else {
                request(step);
            }
        }
        QCOMPARE(madeByBack, backRequests);
        QCOMPARE(historyIds(), history);
    }

    // A return overwrites the stored entry, so a later Back uses the newest parameters.
    void returnOverwritesEntry()
    {
        request(QStringLiteral("Rooms"));
        request(QStringLiteral("Operate Room|A-1-Lounge|4|1"));
        request(QStringLiteral("Operate Room|A-1-Kitchen|5|1"));
        request(QStringLiteral("AC Schedule|AC Schedule|5"));
        m_requests.clear();
        emit g_broadcastSocket.signalsPageBack(5);
        QCOMPARE(m_requests, QStringList{QStringLiteral("Operate Room|A-1-Kitchen|5|0")});
        QCOMPARE(m_bar->history().size(), 3);
        QCOMPARE(label("title")->text(), QStringLiteral("A-1-Kitchen"));
    }

    // The mood editor drops an unsaved mood's commands once it has left the history, and only then.
    void moodEditorLeavesHistory()
    {
        QSignalSpy removed(&g_broadcastSocket, &BroadcastSocket::signalsPageRemoveMoodsInformation);
        request(QStringLiteral("Edit Room|Edit Room|3|1"));
        QCOMPARE(removed.count(), 1);
        request(QStringLiteral("Moods Information|Moods Information|1-3|1"));
        request(QStringLiteral("Diy Command|Diy Command|1"));
        QCOMPARE(removed.count(), 1);
        press("back");
        QCOMPARE(removed.count(), 1);
        press("back");
        QCOMPARE(m_bar->currentEntry().id, QStringLiteral("Edit Room"));
        QCOMPARE(removed.count(), 2);
    }

    void networkIcon_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("toolTip");
        const QString base = QStringLiteral(":/myImages/png/network/icon-connection-");
        QTest::newRow("local") << 0 << false << base + "localnetwork.png" << "Local Network";
        QTest::newRow("local, connected") << 0 << true << base + "localnetwork-active.png" << "Local Network";
        QTest::newRow("cloud") << 1 << false << base + "cloudserver.png" << "Cloud Server";
        QTest::newRow("cloud, logged in") << 1 << true << base + "cloudserver-active.png" << "Cloud Server";
        QTest::newRow("DNS") << 2 << false << base + "dnsserver.png" << "DNS Server";
        QTest::newRow("DNS, logged in") << 2 << true << base + "dnsserver-active.png" << "DNS Server";
        QTest::newRow("unknown kind") << 5 << true << base + "localnetwork-active.png" << "Local Network";
    }

    // The icon follows the connection kind and the login state.
    void networkIcon()
    {
        QFETCH(int, kind);
        QFETCH(bool, loggedIn);
        QFETCH(QString, picture);
        QFETCH(QString, toolTip);
        g_networkType = kind;
        emit g_broadcastSocket.signalsNetworkStateChanged(loggedIn);
        QtMaterialLabel *network = label("network");
        QCOMPARE(network->property("picture").toString(), picture);
        QCOMPARE(network->toolTip(), toolTip);
        QVERIFY(!network->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(network->pixmap(Qt::ReturnByValue).toImage(), QPixmap(picture).toImage());
    }

    // The project label asks the window to switch, naming the current project; the network label likewise.
    void projectAndNetworkLabels()
    {
        QSignalSpy project(m_bar, &MenuBar::signalsProjectSetting);
        QSignalSpy network(m_bar, &MenuBar::signalsNetworkSetting);
        emit g_broadcastSocket.signalsProjectStateChanged(QStringLiteral("Villa"));
        QCOMPARE(label("projectName")->text(), QStringLiteral("Villa"));
        press("project");
        press("projectName");
        QCOMPARE(project.count(), 2);
        QCOMPARE(project.at(0).at(0).toString(), QStringLiteral("Villa"));
        press("network");
        QCOMPARE(network.count(), 1);
    }

    void plainButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("requestMade");
        QTest::newRow("message") << "message" << "Message|Message||";
        QTest::newRow("log") << "log" << "Log|Log||";
        QTest::newRow("home") << "home" << "Home|Home||";
        QTest::newRow("rooms") << "rooms" << "Rooms|Rooms||";
    }

    // The plain buttons ask for their page with no parameters.
    void plainButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, requestMade);
        m_bar->setHomeLayout(false);
        QTest::mouseClick(m_bar->findChild<QtMaterialLabel *>(button), Qt::LeftButton);
        QCOMPARE(m_requests, QStringList{requestMade});
    }

    // One password per 180 s, however often Setting is pressed; then it is asked again.
    void settingAsksOncePerUnlock()
    {
        MenuBar::setUnlockPeriod(400);
        int asked = 0;
        auto answer = [&asked](const QString &typed) {
            whenModal<UnlockDlg>([&asked, typed](UnlockDlg *dialog) {
                ++asked;
                QTest::keyClicks(dialog->findChild<QtMaterialLineEdit *>(), typed);
                QTest::mouseClick(dialog->findChild<QtMaterialFlatButton *>(QStringLiteral("confirm")),
                                  Qt::LeftButton);
                if (dialog->isVisible())
                    dialog->close();
            });
        };

        answer(QStringLiteral("wrong"));
        press("setting");
        QCOMPARE(asked, 1);
        QVERIFY(m_requests.isEmpty());
        QVERIFY(!m_bar->settingsUnlocked());

        answer(QStringLiteral("kwn350"));
        press("setting");
        QCOMPARE(asked, 2);
        press("setting");
        QCOMPARE(asked, 2);
        QCOMPARE(m_requests, (QStringList{"Setting|Setting||", "Setting|Setting||"}));

        QTRY_VERIFY(!m_bar->settingsUnlocked());
        MenuBar::setUnlockPeriod(180000);
        // The open settings page is left for Home.
        QCOMPARE(m_requests.last(), QStringLiteral("Home|Home||"));
        answer(QStringLiteral("kwn350"));
        press("setting");
        QCOMPARE(asked, 3);
    }

    void longNames_data()
    {
        QTest::addColumn<QString>("shows");  // "projectName" on Home, or "title" on a page
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");      // the screen's
        // A project named by 200 letters made the main window 2,465 px wide on a 1,844 px screen.
        QTest::newRow("a project of 200 letters") << "projectName" << QString(200, QLatin1Char('W')) << 1844;
        // A room named by 400 letters made it 4,770 px when its page opened.
        QTest::newRow("a room of 400 letters") << "title" << QString(400, QLatin1Char('a')) << 1920;
        QTest::newRow("a project on a small screen") << "projectName" << QString(140, QLatin1Char('M')) << 1280;
    }

    // However long the project's or the page's name, the bar asks for no more than the screen
    // and keeps every icon on it; the name ends in an ellipsis short of them, and the project
    // label still names the whole project.
    void longNames()
    {
        QFETCH(QString, shows);
        QFETCH(QString, name);
        QFETCH(int, width);
        const bool home = shows == QLatin1String("projectName");
        if (home) {
            emit g_broadcastSocket.signalsProjectStateChanged(name);
        } else {
            emit g_broadcastSocket.signalsPageCurrent(QStringLiteral("OperateRoom"), name);
            m_bar->setHomeLayout(false);
        }
        m_bar->resize(width, 30);
        QApplication::processEvents();
        QVERIFY2(m_bar->minimumSizeHint().width() <= width, qPrintable(QString::number(m_bar->minimumSizeHint().width())));
        QCOMPARE(m_bar->width(), width);
        auto *caption = m_bar->findChild<ElidingLabel *>(shows);
        QVERIFY(caption);
        QCOMPARE(caption->text(), name);
        QVERIFY(caption->shownText().endsWith(QChar(0x2026)));
        int iconsLeft = width;
        for (const char *icon : {"message", "log", "home", "rooms", "network", "setting", "exit"}) {
            auto *widget = m_bar->findChild<QWidget *>(QLatin1String(icon));
            if (!widget->isVisible())
                continue;
            QVERIFY2(widget->geometry().right() < width, icon);
            iconsLeft = qMin(iconsLeft, widget->geometry().left());
        }
        QVERIFY(caption->geometry().right() < iconsLeft);
        QVERIFY(caption->width() > width / 3);
        if (home) {
            QSignalSpy project(m_bar, &MenuBar::signalsProjectSetting);
            press("projectName");
            QCOMPARE(project.value(0).value(0).toString(), name);
        }
    }

    void rightToLeftCut_data()
    {
        QTest::addColumn<QString>("before");  // Latin text before the right-to-left name
        // A Hebrew name got its ellipsis at its right, beside its first word.
        QTest::newRow("a right-to-left name") << QString();
        // A room's Hebrew name after its region and floor: the ellipsis stood at the line's right end.
        QTest::newRow("after a left-to-right part") << QStringLiteral("Villa Ground ");
    }

    // A right-to-left name is cut at its end: the ellipsis stands at the name's left as drawn,
    // where it was cut, not beside its first word at the right.
    void rightToLeftCut()
    {
        QFETCH(QString, before);
        const QString word = QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d ");  // "shalom "
        emit g_broadcastSocket.signalsProjectStateChanged(before + word.repeated(60));
        m_bar->resize(1280, 30);
        QApplication::processEvents();
        auto *caption = m_bar->findChild<ElidingLabel *>(QStringLiteral("projectName"));
        const QImage image = caption->grab().toImage();
        const QColor background = image.pixelColor(0, 0);
        // Where the Latin part's ink ends, drawn alone in the same label.
        int from = 0;
        if (!before.isEmpty()) {
            emit g_broadcastSocket.signalsProjectStateChanged(before.trimmed());
            const QImage alone = caption->grab().toImage();
            for (int y = 0; y < alone.height(); ++y) {
                for (int x = 0; x < alone.width(); ++x) {
                    if (alone.pixelColor(x, y) != background)
                        from = qMax(from, x + 2);
                }
            }
        }
        int left = image.width();
        int right = -1;
        int top = image.height();
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = from; x < image.width(); ++x) {
                if (image.pixelColor(x, y) != background) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                    top = qMin(top, y);
                    bottom = qMax(bottom, y);
                }
            }
        }
        QVERIFY(right > left);
        // The dots are low on the line; a letter reaches its upper half.
        const auto inkHigh = [&](int x) {
            for (int y = top; y <= (top + bottom) / 2; ++y) {
                if (image.pixelColor(x, y) != background)
                    return true;
            }
            return false;
        };
        QVERIFY2(!inkHigh(left) && !inkHigh(left + 1), "the name's left end is no ellipsis");
        QVERIFY2(inkHigh(right) || inkHigh(right - 1) || inkHigh(right - 2), "the right end is an ellipsis");
    }

    // A room's page is titled by its place: with a long region, the room's own name is what
    // the cut leaves, as on the room tiles (the title was cut at its end, the room's name first).
    void roomPageTitleKeepsTheRoomsName()
    {
        QVERIFY(openFreshProjectDatabase());
        const QString region = QStringLiteral("Main building, north wing ").repeated(4);
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("insert into tbl_region(region_id,region_name) values(1,?)"), {region}));
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("insert into tbl_floor(floor_id,region_id,floor_name) "
                                                      "values(1,1,'First floor')")));
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("insert into tbl_room(room_id,floor_id,region_id,room_name,icon_name) "
                                                      "values(5,1,1,'Guest bedroom','room_1')")));
        const QString caption = placeCaption({region, QStringLiteral("First floor"), QStringLiteral("Guest bedroom")});
        for (const PageId page : {PageId::OperateRoom, PageId::OperateRoom3DView}) {
            emit g_broadcastSocket.signalsPageCurrent(pageIdText(page), caption, QStringLiteral("5"));
            m_bar->setHomeLayout(false);
            m_bar->resize(1280, 30);
            QApplication::processEvents();
            auto *title = m_bar->findChild<ElidingLabel *>(QStringLiteral("title"));
            QCOMPARE(title->text(), caption);
            QVERIFY2(title->shownText().endsWith(QStringLiteral("-Guest bedroom")), qPrintable(title->shownText()));
            QVERIFY(title->shownText().contains(QChar(0x2026)));
        }
    }

    // Exit only asks the window to close.
    void exitEmitsClosed()
    {
        QSignalSpy closed(&g_broadcastSocket, &BroadcastSocket::signalsClosed);
        QTest::mouseClick(m_bar->findChild<QWidget *>(QStringLiteral("exit")), Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
    }
};

QTEST_MAIN(TestMenuBar)
#include "tst_menubar.moc"

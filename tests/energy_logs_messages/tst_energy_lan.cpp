// Energy consumption with the real application on an X screen: the Lighting
// tab's energy icon, the room's Energy Detail, a light's chart read from its
// device (Monthly, Annualy, the price view); then the Energy Meter page's
// export of a meter's twelve months through Qt's own save dialog into a
// workbook that outside readers open.

#include "tests/support/fakeenergymeter.h"
#include "tests/support/fakeinstallation.h"
#include "tests/support/fakelightdevice.h"
#include "tests/support/lanrun.h"
#include "tests/support/sqlitetool.h"
#include "tests/xlsx/xlsxreader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QtTest>

namespace {

quint32 noonOf(const QDate &day)
{
    return quint32(QDateTime(day, QTime(12, 0)).toSecsSinceEpoch());
}

// The n-th visible picture label of that size below the path, as "path/QtMaterialLabel:n".
QByteArray pictureLabel(VoqProcess &app, const QByteArray &path, int width, int height)
{
    for (int i = 0; i < 20; ++i) {
        const QByteArray label = path + "/QtMaterialLabel:" + QByteArray::number(i);
        const QList<QByteArray> found = app.command("find " + label).split(' ');
        if (found.value(0) != "ok")
            return QByteArray();
        if (found.value(3).toInt() == width && found.value(4).toInt() == height)
            return label;
    }
    return QByteArray();
}

} // namespace

class TestEnergyLan : public QObject
{
    Q_OBJECT

private:
    LanRun m_run;

private slots:
    void initTestCase()
    {
        VOQ_START_LAN_RUN(m_run);
    }

    void cleanupTestCase() { m_run.tearDown(); }

    void chartAndExport()
    {
        QVERIFY(m_run.app.createProjectDatabase());
        const QString database = m_run.app.databasePath();
        QVERIFY(sqliteRun(database, QStringLiteral(
            "insert into tbl_region(region_id,region_name) values(1,'Villa');"
            "insert into tbl_floor(floor_id,region_id,floor_name) values(1,1,'Ground');"
            "insert into tbl_room(room_id,floor_id,region_id,room_name,icon_name) values(1,1,1,'Hall','room_1');"
            "insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,brightness,rgb,"
            "original_type,version,room_id,icon_name_of_light_on,icon_name_of_light_off) values"
            "(1,1,'Desk',1,20,1,0,0,178,'V1.00',1,'light_01_on','light_01_off'),"
            "(2,0,'Ceiling',1,21,1,0,0,999,'V9.00',1,'light_02_on','light_02_off');"
            "insert into tbl_power_meter(type,subnet_id,device_id,channel,degree,ladder,price_unit,room_id) "
            "values(0,'1','50','','','','USD',1);")));
        // The project's electricity price: 0.5 per kWh.
        const QString projectXml = m_run.app.applicationDirectory() + QStringLiteral("/database/project.xml");
        QFile xml(projectXml);
        QVERIFY(xml.open(QIODevice::ReadOnly));
        QByteArray text = xml.readAll();
        xml.close();
        QVERIFY(text.contains("<electricity_price>0.0</electricity_price>"));
        text.replace("<electricity_price>0.0</electricity_price>", "<electricity_price>0.5</electricity_price>");
        QVERIFY(xml.open(QIODevice::WriteOnly | QIODevice::Truncate));
        xml.write(text);
        xml.close();

        QVERIFY(m_run.lan.enter(VirtualLan::Devices));
        FakeInstallation devices;
        const bool listening = devices.listen(VirtualLan::address(VirtualLan::Devices), VirtualLan::broadcastAddress());
        QVERIFY(m_run.lan.leave());
        QVERIFY(listening);

        // A relay module that reports energy (type 178 from 1.00): channel 1 at a tenth of a kWh
        // per reading, 5.5 kWh so far today, a record per earlier day and per month.
        FakeLightDevice *desk = devices.addDevice<FakeLightDevice>(1, 20, 8, 178);
        devices.addDevice<FakeLightDevice>(1, 21);
        desk->energy().setTable({{6000, 55}, {6000, 0}});
        const QDate today = QDate::currentDate();
        QList<FakeEnergyStore::Record> days;
        for (int i = 29; i >= 1; --i)
            days << FakeEnergyStore::Record{noonOf(today.addDays(-i)), quint16(40 + (i * 37) % 90)};
        desk->energy().setRecords(1, false, days);
        QList<FakeEnergyStore::Record> months;
        for (int i = 11; i >= 0; --i)
            months << FakeEnergyStore::Record{noonOf(QDate(today.year(), today.month(), 1).addMonths(-i)),
                                              quint16(1500 + (i * 530) % 1700)};
        desk->energy().setRecords(1, true, months);

        // The room's meter, in January, with twelve months of use.
        FakeEnergyMeter::State meter;
        meter.phaseAddresses[0][0] = 1;
        meter.phaseAddresses[0][1] = 50;
        FakeEnergyMeter::setMonths(meter, {60, 150, 170, 160, 110, 90, 70, 65, 80, 100, 130, 140}, 4000);
        devices.addDevice<FakeEnergyMeter>(1, 50)->setState(meter);

        const QString display = m_run.screen.start(&m_run.lan, VirtualLan::App);
        QVERIFY(!display.isEmpty());
        QVERIFY(m_run.app.start(&m_run.lan, VirtualLan::App, display, true));
        const auto asked = [&devices] {
            QStringList commands;
            for (const FakeCommand &command : devices.commands())
                commands << command.toString();
            return commands;
        };

        QCOMPARE(m_run.app.waitFor("find PageHome/HomeManagerRoomsIconItem").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click PageHome/HomeManagerRoomsIconItem"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageRooms/ManagerItem").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("click PageRooms/ManagerItem"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageRoomOperate/LightItem:1").left(2), QByteArray("ok"));

        // The Lighting tab's energy icon: the room's lights that report energy.
        const QByteArray energyIcon = pictureLabel(m_run.app, "PageRoomOperate/PageRoomOperateLighting", 64, 36);
        QVERIFY(!energyIcon.isEmpty());
        QCOMPARE(m_run.app.command("click " + energyIcon), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageEnergyDetail/DetailItem").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("find PageEnergyDetail/DetailItem:1").left(2), QByteArray("mi"));
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("energy_detail"))), QByteArray("ok"));

        // The light's chart: the table, then the daily records.
        QCOMPARE(m_run.app.command("click PageEnergyDetail/DetailItem/QtMaterialFlatButton"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageEnergyConsumption").left(2), QByteArray("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(asked().contains(QStringLiteral("readEnergyConsumption 1/20 1,0")), 10000);
        QCOMPARE(asked().indexOf(QStringLiteral("readEnergyChannelTable 1/20"))
                     < asked().indexOf(QStringLiteral("readEnergyConsumption 1/20 1,0")),
                 true);
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("energy_chart_monthly"))),
                 QByteArray("ok"));

        // Annualy: only the records are asked for; the table is held.
        QCOMPARE(m_run.app.command("click PageEnergyConsumption/QtMaterialRadioButton:1"), QByteArray("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(asked().contains(QStringLiteral("readEnergyConsumption 1/20 1,1")), 10000);
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("energy_chart_annual"))),
                 QByteArray("ok"));
        QVERIFY(asked().lastIndexOf(QStringLiteral("readEnergyChannelTable 1/20"))
                < asked().indexOf(QStringLiteral("readEnergyConsumption 1/20 1,1")));

        // The price view redraws from what is held.
        const int sent = asked().size();
        QCOMPARE(m_run.app.command("click PageEnergyConsumption/QtMaterialFlatButton"), QByteArray("ok"));
        QTest::qWait(1500);  // a window for a request that must not come
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("energy_chart_price"))),
                 QByteArray("ok"));
        QStringList later = asked().mid(sent);
        QCOMPARE(later.filter(QStringLiteral("1/20")), QStringList());

        // The Energy Meter page: once its meter is read, the export icon opens the dialog.
        QCOMPARE(m_run.app.command("go Energy Meter|Energy Meter||"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find PageDeviceOperateEnergyMeter/EnergyMeterItem").left(2), QByteArray("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(asked().contains(QStringLiteral("readMeterV 1/50 15")), 20000);
        const QByteArray exportIcon = pictureLabel(m_run.app, "PageDeviceOperateEnergyMeter", 64, 36);
        QVERIFY(!exportIcon.isEmpty());
        bool opened = false;
        for (int i = 0; i < 50 && !opened; ++i) {
            QCOMPARE(m_run.app.command("click " + exportIcon), QByteArray("ok"));
            QTest::qWait(200);
            opened = m_run.app.command("find EnergyConsumptionExportDlg/QtMaterialCheckBox").startsWith("ok");
        }
        QVERIFY(opened);
        QCOMPARE(m_run.app.command("click EnergyConsumptionExportDlg/QtMaterialCheckBox"), QByteArray("ok"));
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("energy_export_dialog"))),
                 QByteArray("ok"));

        const QString folder = QDir(m_run.app.rootPath()).filePath(QStringLiteral("exports"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/energy.xlsx");
        QCOMPARE(m_run.app.command("click EnergyConsumptionExportDlg/QtMaterialFlatButton:0"), QByteArray("ok"));
        QCOMPARE(m_run.app.waitFor("find QFileDialog/QLineEdit").left(2), QByteArray("ok"));
        QCOMPARE(m_run.app.command("type QFileDialog/QLineEdit " + path.toUtf8()), QByteArray("ok"));
        QCOMPARE(m_run.app.command("key QFileDialog/QLineEdit Return"), QByteArray("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(path), 10000);
        m_run.app.waitFor("drawn");  // at rest: slides and fades done
        QTRY_COMPARE_WITH_TIMEOUT(m_run.app.command("find EnergyConsumptionExportDlg").left(2), QByteArray("mi"), 10000);
        QCOMPARE(m_run.app.command("grab " + m_run.app.screenshotPath(QStringLiteral("energy_exported"))),
                 QByteArray("ok"));

        QJsonObject seen;
        QTRY_VERIFY_WITH_TIMEOUT(readXlsx(path, seen), 5000);
        const QJsonObject book = seen.value(QStringLiteral("openpyxl")).toObject();
        QCOMPARE(book.value(QStringLiteral("sheets")).toArray(), QJsonArray{QStringLiteral("Villa-Ground-Hall")});
        const QJsonObject cells =
            book.value(QStringLiteral("cells")).toObject().value(QStringLiteral("Villa-Ground-Hall")).toObject();
        QCOMPARE(cells.value(QStringLiteral("A1")).toString(),
                 QStringLiteral("Energy Meter 1 Last 12 Months Energy Consumption"));
        QCOMPARE(cells.value(QStringLiteral("C2")).toString(), QStringLiteral("Energy Cost(USD)"));
        // The meter is in January: February of the year before is the oldest month.
        QCOMPARE(cells.value(QStringLiteral("A3")).toString(), QStringLiteral("Feb"));
        QCOMPARE(cells.value(QStringLiteral("A14")).toString(), QStringLiteral("Jan"));
        QCOMPARE(cells.value(QStringLiteral("A15")).toString(), QStringLiteral("Total"));
        // Every month's use adds up: 1325 kWh.
        QCOMPARE(cells.value(QStringLiteral("B15")).toString(), QStringLiteral("1325.00"));
        QCOMPARE(book.value(QStringLiteral("merges")).toObject().value(QStringLiteral("Villa-Ground-Hall")).toArray(),
                 QJsonArray{QStringLiteral("A1:C1")});
        m_run.app.stop();
    }
};

QTEST_GUILESS_MAIN(TestEnergyLan)
#include "tst_energy_lan.moc"

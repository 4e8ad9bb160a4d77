// The energy detail page: which of a room's channels are listed, each through
// the energy version gate of its own device, and the chart a row's button opens.

#include "core/broadcastsocket.h"
#include "core/conversions.h"
#include "energy_logs_messages/energysupport.h"
#include "energy_logs_messages/pageenergydetail.h"
#include "frame/detailitem.h"
#include "material/qtmaterialflatbutton.h"
#include "storage/cppsqlite3db.h"
#include "tests/support/projectdatabase.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Adds one channel row, always in room 1 on subnet 1. A colour light is several rows that share a
// light_id and differ in rgb, each with its own device, type and version. The result of the insert
// goes back to the caller, so init stops at a row that failed.
bool addLight(int id, int type, int rgb, const QString &remark, int device, int channel, int originalType,
              const QString &version)
{
    return g_cppSQLite3DB.execSql(
        QStringLiteral("insert into tbl_light(light_id,light_type,rgb,light_remark,subnet_id,device_id,channel,"
                       "original_type,version,brightness,room_id) values(?,?,?,?,1,?,?,?,?,0,1)"),
        {id, type, rgb, remark, device, channel, originalType, version});
}

// The unit number also sets the address: number 1 lands on device 31, channel 1, which the
// expected rows spell as 1-31-1.
bool addUnit(int number, const QString &remark, int originalType, const QString &version)
{
    return g_cppSQLite3DB.execSql(
        QStringLiteral("insert into tbl_air_conditioner(air_conditioner_no,air_conditioner_type,remark,subnet_id,"
                       "device_id,channel,original_type,version,room_id) values(?,0,?,1,?,1,?,?,1)"),
        {number, remark, 30 + number, originalType, version});
}

// Reads the rows through their buttons, so the name and address compared are those a click hands
// on. A row that emits nothing gives " 0-0-0" and fails the comparison, because value(0) of an
// empty spy is an empty list.
QStringList rowNames(const PageEnergyDetail &page)
{
    QStringList names;
    for (DetailItem *row : page.rows()) {
        QSignalSpy spy(row, &DetailItem::signalsItemChanged);
        row->button()->click();
        names << QStringLiteral("%1 %2-%3-%4")
                     .arg(spy.value(0).value(0).toString())
                     .arg(spy.value(0).value(1).toInt())
                     .arg(spy.value(0).value(2).toInt())
                     .arg(spy.value(0).value(3).toInt());
    }
    return names;
}

} // namespace

class TestPageEnergyDetail : public QObject
{
    Q_OBJECT

private:
    // Owned by the test: init makes it anew for each function and data row, and cleanup deletes
    // it.
    PageEnergyDetail *m_page = nullptr;

private slots:
    void init()
    {
        QVERIFY(openFreshProjectDatabase());
        // Only the four limits inserted next may decide the gate.
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_energy_version")));
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral(
            "insert into tbl_energy_version(type,model,version) values(600,'L','2.00'),(601,'W','1.00'),"
            "(700,'AC','4.03'),(701,'N','new')")));
        // Lights in light_id order; the colour light's red device is too old and its blue row is missing.
        QVERIFY(addLight(5, 0, 0, QStringLiteral("Unknown type"), 25, 1, 999, QStringLiteral("V9.00")));
        QVERIFY(addLight(1, 1, 0, QStringLiteral("Desk"), 20, 1, 600, QStringLiteral("V2.00")));
        // Same type and version as Desk, so only light_type 7 can keep it off the list.
        QVERIFY(addLight(2, 7, 0, QStringLiteral("Scene"), 20, 2, 600, QStringLiteral("V2.00")));
        QVERIFY(addLight(3, 2, 1, QStringLiteral("Strip"), 21, 1, 600, QStringLiteral("V1.99")));
        QVERIFY(addLight(3, 2, 2, QStringLiteral("Strip green"), 22, 2, 600, QStringLiteral("V2.10")));
        // V1.00 meets the 1.00 of type 601 but would fail the 2.00 of type 600, which shows that
        // the row is judged by its own type.
        QVERIFY(addLight(3, 2, 4, QStringLiteral("Strip white"), 23, 4, 601, QStringLiteral("V1.00")));
        QVERIFY(addLight(4, 1, 0, QStringLiteral("Old"), 24, 1, 600, QStringLiteral("V1.99")));
        // Air conditioners 1 and 0, floor heatings 3 and 2 (3 too old).
        QVERIFY(addUnit(1, QStringLiteral("Bed AC"), 700, QStringLiteral("V4.10")));
        // Inserted after unit 1 yet expected before it, so the list must follow the number and not
        // the order of insertion.
        QVERIFY(addUnit(0, QStringLiteral("Hall AC"), 700, QStringLiteral("V4.03")));
        QVERIFY(addUnit(3, QStringLiteral("Bath floor"), 700, QStringLiteral("V4.02")));
        // Passes at V0.01 because the limit listed for type 701 is no number.
        QVERIFY(addUnit(2, QStringLiteral("Hall floor"), 701, QStringLiteral("V0.01")));
        m_page = new PageEnergyDetail(QStringLiteral("Energy Detail"), QStringLiteral("Light Detail"));
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page));
    }

    void cleanup()
    {
        delete m_page;
        m_page = nullptr;
    }

    // The expected results rest on the limits that init puts in tbl_energy_version.
    void gate_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("deviceVersion");
        QTest::addColumn<bool>("supported");
        QTest::newRow("equal version") << 700 << "V4.03" << true;
        QTest::newRow("just below") << 700 << "V4.02" << false;
        QTest::newRow("type without a row") << 999 << "V9.00" << false;
        // A listed text that is no number reads as 0: every version passes.
        QTest::newRow("listed text no number") << 701 << "" << true;
        QTest::newRow("device text no number") << 601 << "none" << false;
    }
    void gate()
    {
        QFETCH(int, type);
        QFETCH(QString, deviceVersion);
        QFETCH(bool, supported);
        QCOMPARE(isEnergySupported(type, parseFirmwareVersion(deviceVersion)), supported);
    }

    // Each kind lists its capable channels in order; scene lights never; a colour light's
    // channels each by their own device.
    void rows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("rows");
        // The base name Strip is the remark of the red row, which is itself not listed; rgb 2 and
        // 4 appear as the suffixes G and W instead of the rows' own remarks.
        QTest::newRow("lights") << "0" << QStringList{"Desk 1-20-1", "Strip-G 1-22-2", "Strip-W 1-23-4"};
        QTest::newRow("air conditioners") << "1" << QStringList{"Hall AC 1-30-1", "Bed AC 1-31-1"};
        QTest::newRow("floor heatings") << "2" << QStringList{"Hall floor 1-32-1"};
        QTest::newRow("another kind") << "5" << QStringList{};
    }
    void rows()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, rows);
        // The signal carries the room id and the kind, both as text. The rows are read straight
        // after it, so the page has to rebuild them before emit returns.
        emit g_broadcastSocket.signalsPageEnter(QStringLiteral("1"), kind);
        QCOMPARE(rowNames(*m_page), rows);
        // Another room has none of them.
        emit g_broadcastSocket.signalsPageEnter(QStringLiteral("2"), kind);
        QCOMPARE(rowNames(*m_page), QStringList());
    }

    // A row's button opens the chart for its channel, named as the row.
    void buttonOpensTheChart()
    {
        emit g_broadcastSocket.signalsPageEnter(QStringLiteral("1"), QStringLiteral("0"));
        // Set up after the page is entered, so that only what the click causes is counted.
        QSignalSpy spy(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged);
        // Row 0 is Desk, so index 1 is the green channel on device 22.
        m_page->rows().at(1)->button()->click();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0), QVariantList({"Energy Consumption", "Energy Consumption", "Strip-G", "1-22-2"}));
    }
};

QTEST_MAIN(TestPageEnergyDetail)
#include "tst_pageenergydetail.moc"

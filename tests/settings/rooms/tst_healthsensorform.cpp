/*
 * Drives the health sensor form against a project database and checks what it shows, what it
 * stores and whether it leaves the page. Each test gets three seeded sensors in room 5, a new page
 * and a new watch on messages and navigation. A page-enter signal with a sensor id and a room id
 * makes the page load that sensor, or a blank form for an unknown id. The usual path is then to
 * set field texts, click save and compare table and watch. Entry has to come before typing,
 * because it overwrites the fields.
 */
#include "core/globals.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallineedit.h"
#include "settings/rooms/pagesettingroommanagerhealthsensorinformation.h"
#include "storage/projectlist.h"
#include "tests/settings/rooms/formfixture.h"
#include "tests/support/projectdatabase.h"

#include <QSignalSpy>

#include <memory>
#include <QtTest>

namespace {

// Room 5: sensor 1 complete, 2 with subnet 0, 3 with a negative subnet.
const char kProject[] =
    "insert into tbl_health_sensor(health_sensor_id, health_sensor_remark, subnet_id, device_id, room_id) values"
    " (1, 'Air', 1, 40, 5), (2, 'Zero', 0, 41, 5), (3, 'Minus', -3, 42, 5)";

// Gives one line per sensor, such as "1 Air 1 40 5". Rows are sorted by the table's id column, not
// by health_sensor_id.
QString storedRows()
{
    return FormFixture::rows(QStringLiteral("select health_sensor_id, health_sensor_remark, subnet_id, device_id, room_id"
                                 " from tbl_health_sensor order by id"), QLatin1Char(' '));
}

} // namespace

class TestHealthSensorForm : public QObject
{
    Q_OBJECT

private:
    PageSettingRoomManagerHealthSensorInformation *m_page = nullptr;
    // Recreated for each test, so a count of 0 or 1 messages speaks of the current test alone.
    std::unique_ptr<FormFixture::SaveWatch> m_watch;

    QtMaterialLineEdit *field(const char *name) { return m_page->findChild<QtMaterialLineEdit *>(name); }
    // Packs the whole form into one comparable string. The bool becomes 0 or 1: sensor 1 gives
    // "Air|1|40|1", an unknown id "|||0".
    QString shown()
    {
        return QStringList{field("name")->text(), field("subnetId")->text(), field("deviceId")->text(),
                           QString::number(m_page->isExisting())}
            .join(QLatin1Char('|'));
    }
    // Finds the button by type alone, so it relies on save being the first flat button findChild
    // meets in the page.
    void save() { m_page->findChild<QtMaterialFlatButton *>()->click(); }

private slots:
    void initTestCase()
    {
        QVERIFY(FormFixture::setUpProject());
    }

    void init()
    {
        QVERIFY(openFreshProjectDatabase());
        QVERIFY(FormFixture::run(QLatin1String(kProject)));
        m_page = new PageSettingRoomManagerHealthSensorInformation(QStringLiteral("Health Sensor Information"),
                                                                   QStringLiteral("Health Sensor Information"));
        m_watch = std::make_unique<FormFixture::SaveWatch>();
    }

    void cleanup()
    {
        m_watch.reset();
        delete m_page;
    }

    // Device 300 is expected back as 255: a value above the range is limited, not wrapped, which
    // would give 300 - 256 = 44. A name with empty addresses is refused and leaves the table as it
    // was.
    void entryAndSave_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("shownOnEntry");  // name|subnet|device|existing
        QTest::addColumn<QStringList>("typed");     // name, subnet, device; "=" keeps the shown text
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("rows");  // the table afterwards
        const QString incomplete = QStringLiteral("Please input the complete content!");
        const QString stored = QStringLiteral("1 Air 1 40 5\n2 Zero 0 41 5\n3 Minus -3 42 5");
        QTest::newRow("new, name only") << "9" << "|||0" << QStringList{"Hall", "", ""} << incomplete << stored;
        QTest::newRow("new") << "9" << "|||0" << QStringList{"Hall", "1", "300"} << QString()
                             << stored + QStringLiteral("\n9 Hall 1 255 5");
        QTest::newRow("renamed") << "1" << "Air|1|40|1" << QStringList{"Air 2", "=", "="} << QString()
                                 << "1 Air 2 1 40 5\n2 Zero 0 41 5\n3 Minus -3 42 5";
        // A stored 0 is shown as it is and refused unchanged.
        QTest::newRow("stored 0") << "2" << "Zero|0|41|1" << QStringList{"=", "=", "="} << incomplete << stored;
        // A negative stored address is shown but is no address: refused, never saved as 253.
        QTest::newRow("stored negative") << "3" << "Minus|-3|42|1" << QStringList{"=", "=", "="} << incomplete
                                         << stored;
    }

    void entryAndSave()
    {
        QFETCH(QString, id);
        QFETCH(QString, shownOnEntry);
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(QString, rows);
        // A previous entry's texts must not survive.
        FormFixture::enterShown(*m_page, QStringLiteral("1"), QStringLiteral("5"));
        // The form still shows sensor 1 here, so unknown id 9 has to clear Air, 1, 40 and the
        // existing flag. The check follows with no event loop between, so the page must react to
        // the signal at once.
        emit g_broadcastSocket.signalsPageEnter(id, QStringLiteral("5"));
        QCOMPARE(shown(), shownOnEntry);
        const char *names[] = {"name", "subnetId", "deviceId"};
        for (int i = 0; i < 3; ++i) {
            // Skipping "=" sends the loaded text into the save exactly as shown, which is how the
            // stored 0 and -3 are tested.
            if (typed.at(i) != QLatin1String("="))
                field(names[i])->setText(typed.at(i));
        }
        save();
        QCOMPARE(storedRows(), rows);
        if (message.isEmpty()) {
            QCOMPARE(m_watch->information.size(), 0);
            QCOMPARE(m_watch->wentTo(), QStringLiteral("Edit Room|Edit Room|5|0"));
        } else {
            QCOMPARE(m_watch->information.size(), 1);
            QCOMPARE(m_watch->information.at(0).at(0).toString(), message);
            QCOMPARE(m_watch->navigation.size(), 0);
        }
    }

    // A new sensor saved in two entries is inserted once, then updated.
    void secondEntryUpdates()
    {
        FormFixture::enterShown(*m_page, QStringLiteral("9"), QStringLiteral("5"));
        field("name")->setText(QStringLiteral("Hall"));
        field("subnetId")->setText(QStringLiteral("1"));
        field("deviceId")->setText(QStringLiteral("50"));
        save();
        emit g_broadcastSocket.signalsPageEnter(QStringLiteral("9"), QStringLiteral("5"));
        QVERIFY(m_page->isExisting());
        field("deviceId")->setText(QStringLiteral("51"));
        save();
        // A second insert would give two lines, one ending in 50 and one in 51; a single line
        // shows that no duplicate was added.
        QCOMPARE(FormFixture::rows(QStringLiteral("select health_sensor_remark, device_id from tbl_health_sensor"
                                       " where health_sensor_id = 9"), QLatin1Char(' ')),
                 QStringLiteral("Hall 51"));
    }

    // A save the database refuses keeps the old rows, says so and stays on the form with its texts.
    void refusedSave_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("trigger");
        QTest::newRow("update") << "1" << "update";
        QTest::newRow("insert") << "9" << "insert";
    }

    void refusedSave()
    {
        QFETCH(QString, id);
        QFETCH(QString, trigger);
        // Created after init has seeded the table, so the form's own write is what meets it. Both
        // data rows reuse the trigger name, which works because init opens a fresh database for
        // each.
        QVERIFY(g_cppSQLite3DB.execSql(QStringLiteral("create trigger refuse before %1 on tbl_health_sensor"
                                      " begin select raise(abort, 'full'); end")
                           .arg(trigger)));
        const QString before = storedRows();
        FormFixture::enterShown(*m_page, id, QStringLiteral("5"));
        field("name")->setText(QStringLiteral("Moved"));
        field("subnetId")->setText(QStringLiteral("2"));
        field("deviceId")->setText(QStringLiteral("9"));
        save();
        QCOMPARE(storedRows(), before);
        QCOMPARE(m_watch->information.size(), 1);
        QCOMPARE(m_watch->information.at(0).at(0).toString(),
                 QStringLiteral("The health sensor could not be saved; nothing was changed"));
        QCOMPARE(m_watch->navigation.size(), 0);
        QCOMPARE(field("name")->text(), QStringLiteral("Moved"));
    }

    // A sensor deleted while its form was open is not reported as saved.
    void rowGoneMeanwhile()
    {
        FormFixture::enterShown(*m_page, QStringLiteral("1"), QStringLiteral("5"));
        QVERIFY(FormFixture::run(QStringLiteral("delete from tbl_health_sensor where health_sensor_id = 1")));
        // The update now matches no row, which SQL does not count as an error, so success of the
        // statement alone cannot tell the page that the sensor was saved.
        save();
        QCOMPARE(m_watch->information.size(), 1);
        QCOMPARE(m_watch->navigation.size(), 0);
    }

    // Both address fields take digits only: a typed "-1" must not reach the bus as 255.
    void addressFieldsDigitsOnly()
    {
        FormFixture::enterShown(*m_page, QStringLiteral("9"), QStringLiteral("5"));
        for (const char *name : {"subnetId", "deviceId"}) {
            // Typed keys pass through the field's input check, while setText bypasses a validator.
            // The minus is dropped and the 1 stays.
            QTest::keyClicks(field(name), QStringLiteral("-1"));
            QCOMPARE(field(name)->text(), QStringLiteral("1"));
        }
    }
};

QTEST_MAIN(TestHealthSensorForm)
#include "tst_healthsensorform.moc"

// The project information page: its fields on entry, which saves it refuses,
// what it stores, and that a save project.xml did not take is said.

#include "core/broadcastsocket.h"
#include "material/qtmateriallineedit.h"
#include "settings/system/pagesettingprojectinformation.h"
#include "tests/settings/system/projectsfixture.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QStringList kKeys{"electricity_price", "electricity_rental", "indoor_temperature_low",
                        "indoor_temperature_high"};

QStringList storedValues(const QString &project)
{
    QStringList values;
    for (const QString &key : kKeys)
        values << projectValue(project, key);
    return values;
}

} // namespace

class TestProjectInformation : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PageSettingProjectInformation> m_page;

    void fill(const QStringList &values)
    {
        QtMaterialLineEdit *fields[] = {m_page->priceEdit(), m_page->rentalEdit(), m_page->lowEdit(),
                                        m_page->highEdit()};
        for (int i = 0; i < 4; ++i) {
            fields[i]->clear();
            // Typed, so the temperature fields' validator has its say.
            QTest::keyClicks(fields[i], values.at(i));
        }
    }

private slots:
    void init()
    {
        QVERIFY(freshInstallation());
        QVERIFY(addProject(QStringLiteral("Office")));
        QVERIFY(setProjectValues(QStringLiteral("Office"), {{"electricity_price", "0.3"},
                                                            {"electricity_rental", "12"},
                                                            {"indoor_temperature_low", "18"},
                                                            {"indoor_temperature_high", "30"}}));
        m_page = std::make_unique<PageSettingProjectInformation>(QStringLiteral("Project Information"),
                                                                 QStringLiteral("Project Information"));
        m_page->show();
        emit g_broadcastSocket.signalsPageEnter(QStringLiteral("Office"), QString());
    }

    void cleanup() { m_page.reset(); }

    // Entry shows the named project's values in a locked name field.
    void entryFillsFields()
    {
        QCOMPARE(m_page->projectNameEdit()->text(), QStringLiteral("Office"));
        QVERIFY(!m_page->projectNameEdit()->isEnabled());
        QCOMPARE((QStringList{m_page->priceEdit()->text(), m_page->rentalEdit()->text(), m_page->lowEdit()->text(),
                              m_page->highEdit()->text()}),
                 (QStringList{"0.3", "12", "18", "30"}));
    }

    void save_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("notice");
        QTest::newRow("equal bounds pass") << QStringList{"0.25", "10", "20", "20"} << "";
        QTest::newRow("low above high") << QStringList{"0.25", "10", "36", "35"}
                                        << "Invalid indoor temperature range!";
        QTest::newRow("negative low passes") << QStringList{"0.25", "10", "-5", "35"} << "";
        // Compared as numbers, not as texts ("9" > "10" as text).
        QTest::newRow("compared as numbers") << QStringList{"0.25", "10", "9", "10"} << "";
        QTest::newRow("rental missing") << QStringList{"0.25", "", "20", "35"} << "Please input the complete content!";
        QTest::newRow("high missing") << QStringList{"0.25", "10", "20", ""} << "Please input the complete content!";
        // Price and rental are stored as typed; no number test applies to them.
        QTest::newRow("letters as price") << QStringList{"abc", "1,5 EUR", "20", "35"} << "";
    }

    // A refused save stores nothing and stays; a good one stores the texts and goes back to the list.
    void save()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, notice);
        QSignalSpy info(&g_broadcastSocket, &BroadcastSocket::signalsInformation);
        QSignalSpy go(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged);
        fill(typed);
        m_page->pushButtonSave_clicked();
        if (notice.isEmpty()) {
            QCOMPARE(info.count(), 0);
            QCOMPARE(storedValues(QStringLiteral("Office")), typed);
            QCOMPARE(go.count(), 1);
            QCOMPARE(go.first(), (QVariantList{"Project Setting", "Project Setting", QString(), QString()}));
        } else {
            QCOMPARE(info.count(), 1);
            QCOMPARE(info.first().first().toString(), notice);
            QCOMPARE(storedValues(QStringLiteral("Office")), (QStringList{"0.3", "12", "18", "30"}));
            QCOMPARE(go.count(), 0);
        }
        // Home is never touched.
        QCOMPARE(storedValues(QStringLiteral("Home")), (QStringList{"0.0", "0.0", "20", "35"}));
    }

    // The temperature fields take integers only, a minus sign included.
    void temperatureFieldsTakeIntegers()
    {
        m_page->lowEdit()->clear();
        QTest::keyClicks(m_page->lowEdit(), QStringLiteral("-1x2.5"));
        QCOMPARE(m_page->lowEdit()->text(), QStringLiteral("-125"));
    }

    void refusedWrites_data()
    {
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("property element missing") << false;
        QTest::newRow("file not writable") << true;
    }

    // A save project.xml did not take went back to the list as if done; now it
    // is said, nothing is half written, and the page stays with the input.
    void refusedWrites()
    {
        QFETCH(bool, diskFull);
        const QString xml = databaseFolderPath() + QStringLiteral("/project.xml");
        if (!diskFull) {
            // An older list without the rental of this project.
            QByteArray content = projectXml();
            const int office = content.indexOf("<name>Office</name>");
            const int start = content.indexOf("<electricity_rental>", office);
            const int end = content.indexOf("</electricity_rental>", start) + int(strlen("</electricity_rental>"));
            content.remove(start, end - start);
            QFile file(xml);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content);
        }
        const QByteArray before = projectXml();
        QSignalSpy info(&g_broadcastSocket, &BroadcastSocket::signalsInformation);
        QSignalSpy go(&g_broadcastSocket, &BroadcastSocket::signalsPageIdChanged);
        fill({"0.25", "10", "20", "30"});
        if (diskFull) {
            const NoFileGrowth full;
            m_page->pushButtonSave_clicked();
        } else {
            m_page->pushButtonSave_clicked();
        }
        QCOMPARE(info.count(), 1);
        QCOMPARE(info.first().first().toString(), QStringLiteral("The project information could not be saved!"));
        QCOMPARE(go.count(), 0);
        QCOMPARE(projectXml(), before);
        QCOMPARE(m_page->priceEdit()->text(), QStringLiteral("0.25"));
    }
};

QTEST_MAIN(TestProjectInformation)
#include "tst_projectinformation.moc"

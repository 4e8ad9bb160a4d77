// The About page: the contact kept in the settings, and the two versions.

#include "core/appsettings.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "settings/system/pagesettingabout.h"
#include "tests/settings/system/projectsfixture.h"
#include "tests/support/testenvironment.h"

#include <QSettings>
#include <QtTest>

namespace {

// Reads about/<key> straight from the ini file through its own QSettings, so the tests see what
// was written and not what the page holds. A key that was never written gives "<missing>", which
// keeps it apart from one written empty: after the "name on a first start" row, about_phone must
// give "", not "<missing>".
QString stored(const char *key)
{
    QString value = QStringLiteral("<missing>");
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ZEL"), QStringLiteral("VOQ"));
    if (settings.contains(QStringLiteral("about/") + QLatin1String(key)))
        value = settings.value(QStringLiteral("about/") + QLatin1String(key)).toString();
    return value;
}

} // namespace

class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useApplicationNames(); }

    void init()
    {
        QVERIFY(freshInstallation());
        // Without this the contact kept by one row would fill the next row's page, and its checks
        // for empty fields would fail. The temporary writes the cleared state out when it is
        // destroyed at the end of the statement.
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ZEL"), QStringLiteral("VOQ")).clear();
    }

    void edits_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        // First start: finishing the name writes the phone too, empty.
        QTest::newRow("name on a first start") << "name" << "Acme" << "Acme" << "";
        QTest::newRow("phone on a first start") << "phone" << "555 0100" << "" << "555 0100";
    }

    // Each finished edit of either field writes both keys.
    void edits()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(QString, phone);
        PageSettingAbout page(QStringLiteral("About"), QStringLiteral("About"));
        QCOMPARE(page.nameEdit()->text(), QString());
        QCOMPARE(page.phoneEdit()->text(), QString());
        // Building the page alone must not write the name.
        QCOMPARE(stored("about_name"), QStringLiteral("<missing>"));
        QtMaterialLineEdit *edit = field == QLatin1String("name") ? page.nameEdit() : page.phoneEdit();
        edit->setText(typed);
        // setText() does not emit editingFinished, so the signal is emitted by hand in place of
        // Enter or a loss of focus.
        emit edit->editingFinished();
        QCOMPARE(stored("about_name"), name);
        QCOMPARE(stored("about_phone"), phone);

        // A page built later shows what was kept.
        PageSettingAbout again(QStringLiteral("About"), QStringLiteral("About"));
        QCOMPARE(again.nameEdit()->text(), name);
        QCOMPARE(again.phoneEdit()->text(), phone);
    }

    void versions_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("database");
        QTest::newRow("version row") << "update tbl_version set version = '3.11'" << "V3.11";
        QTest::newRow("older file") << "update tbl_version set version = '3.07'" << "V3.07";
        // With no row to read, the label keeps its bare prefix.
        QTest::newRow("no version row") << "delete from tbl_version" << "V";
    }

    // The software version is fixed; the database's is read once when the page is built.
    void versions()
    {
        QFETCH(QString, sql);
        QFETCH(QString, database);
        // Has to run before the page is built; a later change would not reach the label.
        QVERIFY(g_cppSQLite3DB.execSql(sql));
        PageSettingAbout page(QStringLiteral("About"), QStringLiteral("About"));
        // Stays the same in each row, also where the database says 3.07 or nothing.
        QCOMPARE(page.softwareVersionLabel()->text(), QStringLiteral("V3.11"));
        QCOMPARE(page.databaseVersionLabel()->text(), database);
    }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"

// Random names and property texts through project.xml and back. Built with
// AddressSanitizer and UBSan. Whatever a caller hands in, the list stays
// readable: a name isValidProjectName accepts is written and read back exactly,
// and anything else (a refused name, a text XML cannot hold) leaves the file as
// it was. Every name, refused or not, has a usable name to be renamed to.

#include "core/globals.h"
#include "storage/projectlist.h"
#include "storage/projectname.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <random>

QString g_appDirPath;

namespace {

// Code units that meet the edges: XML's forbidden ones, halves of pairs, blanks
// of every kind, invisible ones, markup, and the characters paths refuse.
const ushort kEdges[] = {0x0,    0x1,    0x9,    0xA,    0xD,    0x1F,   0x20,   0x7F,   0x85,   0xA0,
                         0x2028, 0x3000, 0xFEFF, 0xFFFD, 0xFFFE, 0xFFFF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF,
                         0x200B, 0x2060, 0x3164, 0xFE0F,
                         '<',    '>',    '&',    '"',    '\'',   ']',    '.',    '/',    ':',    '%'};

QString randomText(std::mt19937 &random)
{
    const int length = int(random() % 12);
    QString text;
    for (int i = 0; i < length; ++i) {
        switch (random() % 4) {
        case 0:
            text += QChar(kEdges[random() % (sizeof kEdges / sizeof kEdges[0])]);
            break;
        case 1:
            text += QChar(ushort(random() % 0x10000));
            break;
        case 2: {
            const char32_t code = char32_t(0x10000 + random() % 0x100000);
            text += QString::fromUcs4(&code, 1);
            break;
        }
        default:
            text += QChar(ushort('a' + random() % 26));
            break;
        }
    }
    return text;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class FuzzProjectNames : public QObject
{
    Q_OBJECT

private slots:
    // No name or text a caller passes can make project.xml unreadable or change a name on its way back.
    void roundTrip()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        g_appDirPath = root.path();
        QVERIFY(QDir().mkpath(g_appDirPath + QStringLiteral("/database")));
        const QString xml = g_appDirPath + QStringLiteral("/database/project.xml");
        std::mt19937 random(20240611);
        int accepted = 0;
        for (int round = 0; round < 2000; ++round) {
            if (round % 100 == 0) {
                QFile::remove(xml);
                QVERIFY(createProjectXml());
            }
            const QString name = randomText(random);
            // Whatever a stored name holds, renaming it at start needs a usable name to go to.
            const QString usable = usableProjectName(name);
            QVERIFY2(isValidProjectName(usable) && isSafePathComponent(usable), qPrintable(name.toUtf8().toHex()));
            QVERIFY(!isValidProjectName(name) || usable == name);
            const QByteArray before = fileBytes(xml);
            const bool added = addProject(name);
            QStringList names;
            QVERIFY2(projectNames(names), qPrintable(name.toUtf8().toHex()));
            if (!added) {
                QCOMPARE(fileBytes(xml), before);
                continue;
            }
            QVERIFY2(isValidProjectName(name), qPrintable(name.toUtf8().toHex()));
            QCOMPARE(names.last(), name);
            QVERIFY(setCurrentProject(name));
            QCOMPARE(currentProjectName(), name);
            ++accepted;

            // Property texts are not names: they may be refused, but never break the file.
            const QString value = randomText(random);
            const QByteArray withName = fileBytes(xml);
            if (setProjectValue(name, QStringLiteral("electricity_price"), value)) {
                const QString back = projectValue(name, QStringLiteral("electricity_price"));
                QVERIFY2(back == value || (value.trimmed().isEmpty() && back.isEmpty()),
                         qPrintable(value.toUtf8().toHex()));
            } else {
                QCOMPARE(fileBytes(xml), withName);
            }
            QVERIFY(projectNames(names));
        }
        // The generator must reach the accepting side often, or the run proves little.
        QVERIFY2(accepted > 200, qPrintable(QString::number(accepted)));
    }
};

QTEST_GUILESS_MAIN(FuzzProjectNames)
#include "fuzz_projectnames.moc"

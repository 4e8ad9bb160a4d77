#include "core/globals.h"
#include "storage/projectfiles.h"
#include "storage/projectlist.h"
#include "storage/transferlimits.h"
#include "tests/support/externaltool.h"
#include "tests/support/rawzip.h"
#include "tests/support/unusablenames.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTime>
#include <QtTest>

Q_DECLARE_METATYPE(RawZipEntry)

namespace {

// Writes a zip from a file holding a JSON list of entries: name, data, and optionally link
// (a symbolic link whose target is data), declared (an uncompressed size written into the
// central directory in place of the true one), announced (a size written into both headers
// in place of the true one), fields (that many empty 4-byte fields as the extra field) and
// comment (a comment of that many bytes). The options in the third argument: zip64 (the end
// records in their zip64 form) and stub (that many bytes before the archive).
const char *const kMakeZip = R"(
import json, struct, sys, warnings, zipfile
warnings.simplefilter('ignore')
out, entries = sys.argv[1], json.load(open(sys.argv[2]))
options = json.loads(sys.argv[3])
with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
    for e in entries:
        info = zipfile.ZipInfo(e['name'])
        info.compress_type = zipfile.ZIP_DEFLATED
        if e.get('link'):
            info.create_system = 3
            info.external_attr = 0o120777 << 16
        if 'fields' in e:
            info.extra = b'\xfe\xca\x00\x00' * e['fields']
        if 'comment' in e:
            info.comment = b'c' * e['comment']
        z.writestr(info, e.get('data', ''))
data = bytearray(open(out, 'rb').read())
def records(signature, length_at, name_at):
    pos = data.find(signature)
    while pos >= 0:
        n = struct.unpack_from('<H', data, pos + length_at)[0]
        yield pos, bytes(data[pos + name_at:pos + name_at + n])
        pos = data.find(signature, pos + 4)
for e in [e for e in entries if 'declared' in e or 'announced' in e]:
    name = e['name'].encode()
    for pos, found in records(b'PK\x01\x02', 28, 46):
        if found == name:
            if 'declared' in e:
                struct.pack_into('<I', data, pos + 24, e['declared'])
            if 'announced' in e:
                struct.pack_into('<I', data, pos + 24, e['announced'])
    for pos, found in records(b'PK\x03\x04', 26, 30):
        if found == name and 'announced' in e:
            struct.pack_into('<I', data, pos + 22, e['announced'])
if options.get('zip64'):
    end = data.rfind(b'PK\x05\x06')
    _, _, _, here, total, size, offset, _ = struct.unpack_from('<IHHHHIIH', data, end)
    data = data[:end] + struct.pack('<IQHHIIQQQQ', 0x06064b50, 44, 45, 45, 0, 0, here, total, size, offset) \
        + struct.pack('<IIQI', 0x07064b50, 0, end, 1) \
        + struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 0xffff, 0xffff, 0xffffffff, 0xffffffff, 0)
data = b'MZ' * options.get('stub', 0) + data
open(out, 'wb').write(data)
)";

const char *const kListZip = R"(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
print('\n'.join(sorted(z.namelist())))
)";

QJsonObject entry(const QString &name, const QString &data = QStringLiteral("x"))
{
    return QJsonObject{{"name", name}, {"data", data}};
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below the folder as relative path -> content.
QMap<QString, QByteArray> contents(const QString &folder)
{
    QMap<QString, QByteArray> result;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        result.insert(QDir(folder).relativeFilePath(path), readFile(path));
    }
    return result;
}

} // namespace

class TestProjectFiles : public QObject
{
    Q_OBJECT

private:
    QString m_database;
    QString m_outside;  // a folder beside the database that no archive may reach

    QStringList zipEntries(const QString &archive)
    {
        QByteArray out;
        if (!runPython(kListZip, {archive}, &out))
            return {QStringLiteral("<unreadable>")};
        return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    bool makeZip(const QString &archive, const QJsonArray &entries, const QJsonObject &options = {})
    {
        const QString list = archive + QStringLiteral(".json");
        writeFile(list, QJsonDocument(entries).toJson(QJsonDocument::Compact));
        const bool made = runPython(kMakeZip, {archive, list, QJsonDocument(options).toJson(QJsonDocument::Compact)});
        QFile::remove(list);
        return made;
    }

private slots:
    void initTestCase()
    {
        g_appDirPath = QCoreApplication::applicationDirPath();
        m_database = g_appDirPath + QStringLiteral("/database");
        m_outside = g_appDirPath + QStringLiteral("/outside");
    }

    void init()
    {
        QDir(m_database).removeRecursively();
        QDir(m_outside).removeRecursively();
        QVERIFY(QDir().mkpath(m_database));
        QVERIFY(QDir().mkpath(m_outside));
        QVERIFY(createProjectXml());
        writeFile(m_database + "/Home/Home.db3", "sqlite");
        writeFile(m_database + "/Home/photo_Room_3.png", "png");
        writeFile(m_database + "/Home/sub/nested.txt", "nested");
    }

    void removePicture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("removed");
        QTest::newRow("png appended") << "photo_Room_3" << "Home/photo_Room_3.png";
        QTest::newRow("png present") << "photo_Room_3.png" << "Home/photo_Room_3.png";
        QTest::newRow("missing file") << "photo_Room_9" << "";
        QTest::newRow("outside the folder") << "../Home/photo_Room_3" << "";
    }

    // Pictures go from the current project's folder only; nothing else is touched.
    void removePicture()
    {
        QFETCH(QString, name);
        QFETCH(QString, removed);
        auto before = contents(m_database);
        removeProjectPicture(name);
        before.remove(removed);
        QCOMPARE(contents(m_database), before);
    }

    // A missing project folder is no error.
    void removePictureWithoutFolder()
    {
        QVERIFY(QDir(m_database + "/Home").removeRecursively());
        removeProjectPicture("photo_Room_3");
        QVERIFY(QDir(m_database).exists());
    }

    // A tree is copied whole; without overwrite an existing name stops it, with overwrite it is replaced.
    void copyTree()
    {
        const QString target = m_outside + "/copy";
        QVERIFY(copyFolder(m_database + "/Home", target, false));
        QCOMPARE(contents(target), contents(m_database + "/Home"));

        writeFile(target + "/Home.db3", "changed");
        QVERIFY(!copyFolder(m_database + "/Home", target, false));
        QCOMPARE(readFile(target + "/Home.db3"), QByteArray("changed"));
        QVERIFY(copyFolder(m_database + "/Home", target, true));
        QCOMPARE(readFile(target + "/Home.db3"), QByteArray("sqlite"));

        QVERIFY(!copyFolder(m_database + "/Missing", m_outside + "/none", false));
        QVERIFY(!copyFolder(m_database + "/Home", m_outside + "/no/parent", false));
    }

    // A link in a project folder is neither followed nor copied (a loop would never end).
    void copySkipsLinks()
    {
        writeFile(m_outside + "/secret.txt", "secret");
        QVERIFY(QFile::link(m_outside, m_database + "/Home/elsewhere"));
        QVERIFY(QFile::link(m_database + "/Home", m_database + "/Home/sub/loop"));
        const QString target = m_outside + "/copy";
        QVERIFY(copyFolder(m_database + "/Home", target, false));
        QCOMPARE(contents(target).keys(), (QStringList{"Home.db3", "photo_Room_3.png", "sub/nested.txt"}));
    }

    // Only existing project folders are packed, each at the top level; the pack folder is gone after.
    void packListing()
    {
        const QStringList before = QDir(m_database).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const QString archive = m_outside + "/a.zip";
        QVERIFY(packProjects({"Home", "Missing"}, archive));
        QCOMPARE(zipEntries(archive),
                 (QStringList{"Home/", "Home/Home.db3", "Home/photo_Room_3.png", "Home/sub/", "Home/sub/nested.txt"}));
        QCOMPARE(QDir(m_database).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);

        QVERIFY(packProjects({}, archive));
        QCOMPARE(zipEntries(archive), QStringList());
    }

    // Project folders named like the time of day survive packing.
    void packKeepsSixDigitProjects()
    {
        const QTime now = QTime::currentTime();
        QStringList names;
        for (int s = 0; s < 5; ++s) {
            const QString name = now.addSecs(s).toString("hhmmss");
            writeFile(m_database + "/" + name + "/" + name + ".db3", name.toUtf8());
            names << name;
        }
        QVERIFY(packProjects({"Home"}, m_outside + "/a.zip"));
        for (const QString &name : names)
            QCOMPARE(readFile(m_database + "/" + name + "/" + name + ".db3"), name.toUtf8());
    }

    // A refused name packs nothing and leaves no archive.
    void packRefusesBadNames()
    {
        const QString archive = m_outside + "/a.zip";
        QVERIFY(!packProjects({"Home", "../outside"}, archive));
        QVERIFY(!QFile::exists(archive));
    }

    // What is packed unpacks to the same files, as an outside reader also sees it.
    void roundTrip()
    {
        writeFile(m_database + "/Lab/Lab.db3", QByteArray(100000, 'L'));
        const QString archive = temporaryPath(".zip");
        QVERIFY(QFileInfo(archive).fileName().startsWith('.'));
        QVERIFY(packProjects({"Home", "Lab"}, archive));

        QByteArray listing;
        QVERIFY(runTool("unzip", {"-l", archive}, &listing));
        QVERIFY(listing.contains("Lab/Lab.db3"));
        QVERIFY(listing.contains("Home/sub/nested.txt"));

        const QString folder = temporaryPath(QString());
        QVERIFY(unpackProjects(archive, folder));
        QCOMPARE(contents(folder + "/Home"), contents(m_database + "/Home"));
        QCOMPARE(contents(folder + "/Lab"), contents(m_database + "/Lab"));
    }

    // Unpacking first empties the folder; a missing archive leaves it alone.
    void unpackReplacesContent()
    {
        const QString archive = m_outside + "/a.zip";
        QVERIFY(makeZip(archive, {entry("P/P.db3", "new")}));
        const QString folder = m_outside + "/unpack";
        writeFile(folder + "/stale/old.txt", "old");
        QVERIFY(unpackProjects(archive, folder));
        QCOMPARE(contents(folder).keys(), QStringList{"P/P.db3"});

        QVERIFY(!unpackProjects(m_outside + "/missing.zip", folder));
        QCOMPARE(contents(folder).keys(), QStringList{"P/P.db3"});
    }

    void unpackRefusesProjectFolders_data()
    {
        QTest::addColumn<QString>("target"); // below the application directory; "-" for none
        QTest::newRow("none") << "-";
        QTest::newRow("database folder") << "database";
        QTest::newRow("project folder") << "database/Home";
        QTest::newRow("project folder by a detour") << "database/sub/../Home/";
        QTest::newRow("inside a project folder") << "database/Home/sub";
        QTest::newRow("folder of an unlisted project") << "database/Orphan";
        QTest::newRow("holds the database folder") << "";
        QTest::newRow("link to the database folder") << "outside/link";
        QTest::newRow("inside a link to a project folder") << "outside/homelink/sub";
    }

    // The unpack folder is emptied first, so it may neither be, hold nor lie in the database folder
    // or a project's folder, whatever way the path takes there.
    void unpackRefusesProjectFolders()
    {
        QFETCH(QString, target);
        const QString archive = m_outside + "/a.zip";
        QVERIFY(makeZip(archive, {entry("P/P.db3")}));
        writeFile(m_database + "/Orphan/Orphan.db3", "orphan");
        QVERIFY(QFile::link(m_database, m_outside + "/link"));
        QVERIFY(QFile::link(m_database + "/Home", m_outside + "/homelink"));
        const auto before = contents(m_database);
        const auto outside = contents(m_outside);
        QVERIFY(!unpackProjects(archive, target == "-" ? QString() : g_appDirPath + "/" + target));
        QCOMPARE(contents(m_database), before);
        QCOMPARE(contents(m_outside), outside);
    }

    void failedUnpackRemovesItsFolder_data()
    {
        QTest::addColumn<QJsonArray>("entries");
        // "P" lands as a file, so "P/x" has no folder to go to.
        QTest::newRow("file where a folder must go") << QJsonArray{entry("P", "file"), entry("P/x")};
        // The zip library stops at the end of the stream and checks nothing when it came early.
        QJsonObject cut = entry("P/photo_Room_1.png", QString(3000, QLatin1Char('p')));
        cut["announced"] = 50 * 1024 * 1024;
        QTest::newRow("stream ends before its announced size") << QJsonArray{entry("P/P.db3"), cut};
    }

    // An archive that passes the checks but cannot be extracted as announced leaves no half
    // folder behind.
    void failedUnpackRemovesItsFolder()
    {
        QFETCH(QJsonArray, entries);
        const QString archive = m_outside + "/a.zip";
        QVERIFY(makeZip(archive, entries));
        const QString folder = m_outside + "/unpack";
        writeFile(folder + "/stale.txt", "old");
        QVERIFY(!unpackProjects(archive, folder));
        QVERIFY(!QFileInfo::exists(folder));
    }

    void hostileArchive_data()
    {
        QTest::addColumn<QJsonArray>("entries");
        // Each hostile entry comes after a harmless one: all must be checked before any is written.
        const QJsonObject good = entry("P/P.db3", "good");
        QTest::newRow("parent") << QJsonArray{good, entry("../outside/x.txt")};
        QTest::newRow("nested parent") << QJsonArray{good, entry("P/../../outside/x.txt")};
        QTest::newRow("absolute")
            << QJsonArray{good, entry(QCoreApplication::applicationDirPath() + "/outside/x.txt")};
        QTest::newRow("backslash") << QJsonArray{good, entry("P\\..\\..\\outside\\x.txt")};
        QTest::newRow("drive") << QJsonArray{good, entry("C:/outside/x.txt")};
        // Windows trims trailing dots and blanks, leaving "..".
        QTest::newRow("only dots") << QJsonArray{good, entry("P/.../x.txt")};
        QTest::newRow("dots and blank") << QJsonArray{good, entry(".. /outside/x.txt")};
        QJsonObject link = entry("P/lnk", QCoreApplication::applicationDirPath() + "/outside");
        link["link"] = true;
        QTest::newRow("link") << QJsonArray{good, link, entry("P/lnk/x.txt")};
        QJsonObject big = entry("P/big.bin", "tiny");
        big["declared"] = double(kMaxUnpackedBytes + 1);
        QTest::newRow("oversized entry") << QJsonArray{good, big};
        QJsonArray many{good};
        for (int i = 0; i < kMaxArchiveEntries; ++i)
            many.append(entry(QStringLiteral("P/f%1").arg(i), ""));
        QTest::newRow("too many entries") << many;
        // The second would silently replace the first, as it would where case is ignored.
        QTest::newRow("same path twice") << QJsonArray{good, entry("P/P.db3", "evil")};
        QTest::newRow("same path in another case") << QJsonArray{good, entry("p/p.DB3", "evil")};
        // The zip library reads such a field with a seek for each 4 bytes, every time it reads the entry.
        QJsonObject bloated = entry("P/photo_Room_1.png");
        bloated["fields"] = 16383;
        QTest::newRow("extra field of 16,383 fields") << QJsonArray{good, bloated};
        QJsonObject commented = entry("P/photo_Room_1.png");
        commented["comment"] = 60000;
        QTest::newRow("comment of 60,000 bytes") << QJsonArray{good, commented};
    }

    void archiveFormsThatUnpack_data()
    {
        QTest::addColumn<QJsonObject>("options");
        QTest::addColumn<int>("fields");   // empty extra fields of every entry
        QTest::newRow("plain") << QJsonObject() << 0;
        QTest::newRow("zip64 end records") << QJsonObject{{"zip64", true}} << 0;
        QTest::newRow("stub before the archive") << QJsonObject{{"stub", 600}} << 0;
        // As many fields as zip writers put there (zip64 sizes, time stamps, Unix ids, NTFS times).
        QTest::newRow("a writer's extra fields") << QJsonObject() << 4;
    }

    // The directory is found where the zip library finds it, in every form a writer leaves:
    // reading another would refuse sound archives.
    void archiveFormsThatUnpack()
    {
        QFETCH(QJsonObject, options);
        QFETCH(int, fields);
        QJsonArray entries{entry("P/", ""), entry("P/P.db3", QString(5000, QLatin1Char('d'))), entry("P/photo_Room_1.png")};
        for (int i = 0; i < entries.size(); ++i) {
            QJsonObject e = entries.at(i).toObject();
            e["fields"] = fields;
            entries[i] = e;
        }
        const QString archive = m_outside + "/a.zip";
        QVERIFY(makeZip(archive, entries, options));
        const QString folder = m_outside + "/unpack";
        QVERIFY(unpackProjects(archive, folder));
        QCOMPARE(contents(folder), (QMap<QString, QByteArray>{{"P/P.db3", QByteArray(5000, 'd')},
                                                               {"P/photo_Room_1.png", "x"}}));
    }

    void entriesInProportion_data()
    {
        QTest::addColumn<QList<RawZipEntry>>("entries");
        QTest::addColumn<bool>("unpacks");
        QTest::addColumn<QStringList>("leftOut");   // top-level folders of `entries` not unpacked
        const QByteArray folder(255, 'f');
        const QByteArray file(255, 'n');
        const RawZipEntry beside{"Q/Q.db3", "database"};
        // The longest path of a project: a folder name and a file name of 255 bytes each.
        QTest::newRow("name of 511 bytes") << QList<RawZipEntry>{{folder + '/' + file, "db"}} << true << QStringList();
        // Longer than any path this system writes, though each folder on it could be made:
        // its folder is left out, the project beside it still comes.
        QTest::newRow("name of 512 bytes")
            << QList<RawZipEntry>{{"P/" + QByteArray("d/").repeated(254) + "xx", "db"}, beside} << true
            << QStringList{"P"};
        // A folder from a file system that counts 255 UTF-16 units a name: 100 CJK characters
        // make 300 bytes, and the entry of its database 605.
        const QString cjk(100, QChar(0x4E2D));
        QTest::newRow("entry of 605 bytes in a folder of 300")
            << QList<RawZipEntry>{{(cjk + '/' + cjk + ".db3").toUtf8(), "db"}, beside} << true << QStringList{cjk};
        // Within the entry bound, but no file system here makes a folder of that name.
        QTest::newRow("folder name of 256 bytes")
            << QList<RawZipEntry>{{QByteArray(256, 'g') + "/x.db3", "db"}, beside} << true
            << QStringList{QString(256, 'g')};
        // The longest name a record can hold: only its folder's name is read, and it costs that
        // folder where the directory holds it in proportion to its entries ...
        const RawZipEntry longest{"L/" + QByteArray(65533, 'l'), "db"};
        QList<RawZipEntry> amongOthers{beside, longest};
        for (int i = 1; i <= 6; ++i)
            amongOthers.append({"Q/photo_Room_" + QByteArray::number(i) + ".png", "png"});
        QTest::newRow("name of 65,535 bytes among 8 entries") << amongOthers << true << QStringList{"L"};
        // ... but a directory of two entries has no room for it.
        QTest::newRow("name of 65,535 bytes beside one entry") << QList<RawZipEntry>{beside, longest} << false
                                                               << QStringList();
        QTest::newRow("entries apart") << QList<RawZipEntry>{{"A/A.db3", "database"}, {"B/B.db3", "database"}}
                                       << true << QStringList();
        // Two projects from one stored copy.
        RawZipEntry shared{"B/B.db3", {}};
        shared.sharesLocalOf = 0;
        QTest::newRow("two records, one local record")
            << QList<RawZipEntry>{{"A/A.db3", "database"}, shared} << false << QStringList();
        // A 7-byte entry read out of the start of another's data.
        RawZipEntry hidden{"P/photo_Room_1.png", "picture"};
        hidden.hiddenIn = 0;
        QTest::newRow("entry inside another's data")
            << QList<RawZipEntry>{{"P/P.db3", "database"}, hidden} << false << QStringList();
    }

    // Only what this system could have written unpacks: names in proportion to a project's
    // paths (a longer one costs its folder, not the archive), and every entry's local record
    // and data apart from every other's.
    void entriesInProportion()
    {
        QFETCH(QList<RawZipEntry>, entries);
        QFETCH(bool, unpacks);
        QFETCH(QStringList, leftOut);
        const QString archive = m_outside + "/a.zip";
        const QByteArray bytes = rawZip(entries);
        QFile zip(archive);
        QVERIFY(zip.open(QIODevice::WriteOnly) && zip.write(bytes) == bytes.size());
        zip.close();
        const QString folder = m_outside + "/unpack";
        QStringList named;
        QCOMPARE(unpackProjects(archive, folder, &named), unpacks);
        QCOMPARE(named, leftOut);
        QMap<QString, QByteArray> expected;
        if (unpacks) {
            for (const RawZipEntry &entry : entries) {
                const QString name = QString::fromUtf8(entry.name);
                if (!leftOut.contains(name.section(QLatin1Char('/'), 0, 0)))
                    expected.insert(name, entry.data);
            }
        }
        QCOMPARE(contents(folder), expected);
    }

    // A hostile archive is refused whole: the folder keeps its content and nothing lands outside.
    void hostileArchive()
    {
        QFETCH(QJsonArray, entries);
        const QString archive = m_database + "/.hostile.zip";
        QVERIFY(makeZip(archive, entries));
        const QString folder = m_outside + "/unpack";
        writeFile(folder + "/marker", "kept");
        QVERIFY(!unpackProjects(archive, folder));
        QCOMPARE(contents(m_outside), (QMap<QString, QByteArray>{{"unpack/marker", "kept"}}));
        QVERIFY(!QFile::exists(g_appDirPath + "/x.txt"));
    }

    void refusedNameCostsOnlyItsFolder_data()
    {
        QTest::addColumn<QJsonArray>("entries");
        QTest::addColumn<QStringList>("leftOut");
        const QJsonObject good = entry("P/P.db3", "good");
        QList<UnusableName> names = unusableNames();
        names << UnusableName{"leading dot", ".git", {}, {}} << UnusableName{"device name", "CON", {}, {}};
        for (const UnusableName &bad : names) {
            QTest::newRow(bad.tag) << QJsonArray{entry(bad.name + "/"), entry(bad.name + "/" + bad.name + ".db3"), good,
                                                 entry(bad.name + "/photo_Room_1.png")}
                                   << QStringList{bad.name};
        }
        // One file of a project with a name the rule refuses costs that project, not the archive.
        QTest::newRow("file inside") << QJsonArray{entry("Q/Q.db3"), entry("Q/photo" + QString(QChar(0x85)) + ".png"), good}
                                     << QStringList{"Q"};
        // A loose file is no project: it is left out without a word.
        QTest::newRow("file at the top") << QJsonArray{entry(QString(QChar(0x3000))), good} << QStringList();
    }

    // A folder whose name is safe as a path but refused as a name is left out, and named so the
    // person can be told; the projects beside it still come out whole.
    void refusedNameCostsOnlyItsFolder()
    {
        QFETCH(QJsonArray, entries);
        QFETCH(QStringList, leftOut);
        const QString archive = m_outside + "/a.zip";
        QVERIFY(makeZip(archive, entries));
        const QString folder = m_outside + "/unpack";
        QStringList named{"stale"};
        QVERIFY(unpackProjects(archive, folder, &named));
        QCOMPARE(named, leftOut);
        QCOMPARE(contents(folder), (QMap<QString, QByteArray>{{"P/P.db3", "good"}}));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{"P"});
    }

    // A folder is emptied but stays; a link inside is removed, its target left alone.
    void clear()
    {
        writeFile(m_outside + "/keep/secret.txt", "secret");
        QVERIFY(QFile::link(m_outside + "/keep", m_database + "/Home/sub/link"));
        clearFolder(m_database + "/Home");
        QVERIFY(QDir(m_database + "/Home").exists());
        QCOMPARE(QDir(m_database + "/Home").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(readFile(m_outside + "/keep/secret.txt"), QByteArray("secret"));
    }
};

QTEST_GUILESS_MAIN(TestProjectFiles)
#include "tst_projectfiles.moc"

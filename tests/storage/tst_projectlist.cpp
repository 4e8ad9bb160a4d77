#include "core/globals.h"
#include "storage/projectlist.h"
#include "storage/projectname.h"
#include "tests/support/nofilegrowth.h"
#include "tests/support/unusablenames.h"

#include <QDir>
#include <QDomDocument>
#include <QTextCodec>
#include <QFile>
#include <QtTest>

class TestProjectList : public QObject
{
    Q_OBJECT

private:
    QString m_database;

    QString xmlPath() const { return m_database + QStringLiteral("/project.xml"); }

    void writeXml(const QByteArray &content)
    {
        QFile file(xmlPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    QByteArray xmlBytes() const
    {
        QFile file(xmlPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The element tree as compact text: tag[child,child] or tag=text.
    static QString render(const QDomElement &element)
    {
        const QDomElement first = element.firstChildElement();
        if (first.isNull())
            return element.tagName() + QLatin1Char('=') + element.text();
        QStringList children;
        for (QDomElement child = first; !child.isNull(); child = child.nextSiblingElement())
            children.append(render(child));
        return element.tagName() + QLatin1Char('[') + children.join(QLatin1Char(',')) + QLatin1Char(']');
    }

    QString tree() const
    {
        QDomDocument doc;
        if (!doc.setContent(xmlBytes()))
            return QStringLiteral("<unparsable>");
        return render(doc.documentElement());
    }

    static QString project(const QString &name)
    {
        return QStringLiteral("project[name=%1,electricity_price=0.0,electricity_rental=0.0,"
                              "indoor_temperature_low=20,indoor_temperature_high=35,network_type=0]")
            .arg(name);
    }

    // A project as the writer lays it out, with the indentation before it.
    static QByteArray projectBlock(const QString &name, const QString &networkType = QStringLiteral("0"))
    {
        return QStringLiteral("\n    <project>\n        <name>%1</name>\n"
                              "        <electricity_price>0.0</electricity_price>\n"
                              "        <electricity_rental>0.0</electricity_rental>\n"
                              "        <indoor_temperature_low>20</indoor_temperature_low>\n"
                              "        <indoor_temperature_high>35</indoor_temperature_high>\n"
                              "        <network_type>%2</network_type>\n    </project>")
            .arg(name, networkType)
            .toUtf8();
    }

    // A fresh list of Home and "Project 1" .. "Project 4999"; the names added.
    static QStringList listThousands()
    {
        QStringList names;
        for (int i = 1; i < 5000; ++i)
            names << QStringLiteral("Project %1").arg(i);
        return createProjectXml() && addProjects(names) ? names : QStringList();
    }

    // Makes one change written as "remove|name", "add|name", "current|name" or "value|name|key|text".
    static bool applyChange(const QString &change)
    {
        const QStringList part = change.split(QLatin1Char('|'));
        if (part.at(0) == QLatin1String("remove"))
            return removeProject(part.at(1));
        if (part.at(0) == QLatin1String("add"))
            return addProject(part.at(1));
        if (part.at(0) == QLatin1String("current"))
            return setCurrentProject(part.at(1));
        return setProjectValue(part.at(1), part.at(2), part.at(3));
    }

    // Makes the change on the list and expects the bytes `from`, found once, to have become `to`.
    void changeOnly(const QByteArray &list, const QString &change, const QByteArray &from, const QByteArray &to)
    {
        QCOMPARE(list.count(from), 1);
        writeXml(list);
        QVERIFY(applyChange(change));
        QCOMPARE(xmlBytes(), QByteArray(list).replace(from, to));
    }

private slots:
    void initTestCase()
    {
        g_appDirPath = QCoreApplication::applicationDirPath();
        m_database = g_appDirPath + QStringLiteral("/database");
        QVERIFY(QDir().mkpath(m_database));
    }

    void init()
    {
        QDir(m_database).removeRecursively();
        QVERIFY(QDir().mkpath(m_database));
    }

    // The default list: one project "Home" with its six children in order, current "Home".
    void freshFile()
    {
        QVERIFY(createProjectXml());
        QCOMPARE(tree(), QStringLiteral("general[%1,current[name=Home]]").arg(project("Home")));
        QCOMPARE(projectNames(), QStringList{"Home"});
        QCOMPARE(currentProjectName(), QStringLiteral("Home"));
        const QByteArray bytes = xmlBytes();
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        QVERIFY(bytes.contains("\n    <project>\n        <name>Home</name>\n"));
    }

    // Without a file readers report false and keep their output; writers create nothing.
    void missingFile()
    {
        QString name = QStringLiteral("kept");
        QVERIFY(!currentProjectName(name));
        QCOMPARE(name, QStringLiteral("kept"));
        QStringList names{"x"};
        QVERIFY(!projectNames(names));
        QCOMPARE(names, QStringList{"x"});
        QString value = QStringLiteral("v");
        QVERIFY(!projectValue("Home", "network_type", value));
        QCOMPARE(value, QStringLiteral("v"));
        QVERIFY(!projectExists("Home"));

        QVERIFY(!setCurrentProject("Home"));
        QVERIFY(!setProjectValue("Home", "network_type", "1"));
        QVERIFY(!addProject("B"));
        QVERIFY(!removeProject("Home"));
        upgradeProjectXml({"Home"});
        QVERIFY(!QFile::exists(xmlPath()));
    }

    // A write that failed on a full disk was reported as done and left project.xml
    // empty, every project gone from the list. Now it fails and the list stays.
    void fullDiskKeepsTheList()
    {
        QVERIFY(createProjectXml());
        QVERIFY(addProject("B"));
        const QByteArray before = xmlBytes();
        bool written[4] = {true, true, true, true};
        {
            const NoFileGrowth full;
            written[0] = setProjectValue("B", "network_type", "1");
            written[1] = addProject("C");
            written[2] = removeProject("B");
            written[3] = setCurrentProject("B");
        }
        QVERIFY(!written[0] && !written[1] && !written[2] && !written[3]);
        QCOMPARE(xmlBytes(), before);
        QCOMPARE(QDir(m_database).entryList(QDir::Files), QStringList{"project.xml"});
    }

    // Added projects go after current; names compare case-sensitively.
    void addAndRemove()
    {
        QVERIFY(createProjectXml());
        QVERIFY(addProject("B"));
        QCOMPARE(tree(), QStringLiteral("general[%1,current[name=Home],%2]").arg(project("Home"), project("B")));
        QCOMPARE(projectNames(), (QStringList{"Home", "B"}));
        QVERIFY(projectExists("B"));
        QVERIFY(!projectExists("home"));

        // Removing the current project leaves current naming it.
        QVERIFY(removeProject("Home"));
        QCOMPARE(tree(), QStringLiteral("general[current[name=Home],%1]").arg(project("B")));
        QCOMPARE(currentProjectName(), QStringLiteral("Home"));
        QVERIFY(removeProject("nobody"));
        QCOMPARE(projectNames(), QStringList{"B"});
    }

    // Properties are read and set only after the project's name, the last duplicate wins.
    void properties()
    {
        writeXml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<general>"
                 "<project><electricity_price>9</electricity_price><name>A</name>"
                 "<electricity_price>1.5</electricity_price>"
                 "<electricity_rental>2</electricity_rental><electricity_rental>3</electricity_rental></project>"
                 "<current><name>A</name></current>"
                 "<project><name>B</name><electricity_price>7</electricity_price></project>"
                 "</general>");
        QString value;
        QVERIFY(projectValue("A", "electricity_price", value));
        QCOMPARE(value, QStringLiteral("1.5"));
        QCOMPARE(projectValue("A", "electricity_rental"), QStringLiteral("3"));
        value = QStringLiteral("unchanged");
        QVERIFY(projectValue("B", "network_type", value));
        QCOMPARE(value, QStringLiteral("unchanged"));
        QVERIFY(projectValue("C", "electricity_price", value));
        QCOMPARE(value, QStringLiteral("unchanged"));

        QVERIFY(setProjectValue("A", "electricity_rental", "4"));
        QVERIFY(setProjectValue("B", "network_type", "2"));
        QVERIFY(setProjectValue("A", "electricity_price", ""));
        QCOMPARE(tree(), QStringLiteral("general[project[electricity_price=9,name=A,electricity_price=,"
                                        "electricity_rental=4,electricity_rental=4],current[name=A],"
                                        "project[name=B,electricity_price=7]]"));
    }

    // The upgrade adds only what is missing and leaves a complete file unwritten.
    void upgrade()
    {
        const QByteArray complete =
            "<general>  <project><name>A</name><electricity_rental>5</electricity_rental></project>"
            "<current><name>A</name></current></general>";
        writeXml(complete);
        upgradeProjectXml({"A"});
        QCOMPARE(xmlBytes(), complete);

        writeXml("<general><project><name>A</name><electricity_rental>5</electricity_rental></project>"
                 "<project><name>B</name><network_type>1</network_type></project>"
                 "<current><name>A</name></current></general>");
        upgradeProjectXml({"A", "B", "C"});
        QCOMPARE(tree(), QStringLiteral("general[project[name=A,electricity_rental=5],"
                                        "project[name=B,network_type=1,electricity_rental=0.0],"
                                        "current[name=A]]"));

        // Of two projects with one name only the first is looked at.
        writeXml("<general><project><name>A</name><electricity_rental>5</electricity_rental></project>"
                 "<project><name>A</name></project><project><name>B</name></project>"
                 "<project><name>B</name></project></general>");
        upgradeProjectXml({"A", "B", "B"});
        QCOMPARE(tree(), QStringLiteral("general[project[name=A,electricity_rental=5],project[name=A],"
                                        "project[name=B,electricity_rental=0.0],project[name=B]]"));
    }

    // An empty current name gets the new text; other children of current stay.
    void setCurrent()
    {
        writeXml("<general><current><name/></current></general>");
        QString name = QStringLiteral("kept");
        QVERIFY(!currentProjectName(name));
        QCOMPARE(name, QStringLiteral("kept"));
        QVERIFY(setCurrentProject("Lab"));
        QCOMPARE(tree(), QStringLiteral("general[current[name=Lab]]"));
        QCOMPARE(currentProjectName(), QStringLiteral("Lab"));
    }

    void validator_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "Home" << true;
        QTest::newRow("six digits") << "142530" << true;
        QTest::newRow("blank and umlaut") << "Büro 2" << true;
        QTest::newRow("inner dot") << "a.b" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("leading dot") << ".pack-123" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "..\\evil" << false;
        QTest::newRow("drive") << "C:x" << false;
        QTest::newRow("control") << "a\tb" << false;
        QTest::newRow("wildcard") << "a*" << false;
        QTest::newRow("device") << "nul" << false;
        QTest::newRow("device with extension") << "COM1.db3" << false;
        QTest::newRow("trailing dot") << "name." << false;
        QTest::newRow("trailing blank") << "name " << false;
        // What XML 1.0 cannot hold would leave project.xml unparsable after addProject.
        QTest::newRow("U+FFFE") << QString(QChar(0xFFFE)) + "Villa" << false;
        QTest::newRow("U+FFFF") << "Villa" + QString(QChar(0xFFFF)) + "x" << false;
        QTest::newRow("lone high surrogate") << "a" + QString(QChar(0xD83D)) + "b" << false;
        QTest::newRow("lone low surrogate at the end") << "a" + QString(QChar(0xDE00)) << false;
        QTest::newRow("newline") << "a\nb" << false;
        QTest::newRow("carriage return") << "a\rb" << false;
        QTest::newRow("delete") << "a\x7f" "b" << false;
        QTest::newRow("C1 control") << "a" + QString(QChar(0x85)) + "b" << false;
        // Blank by Unicode's rules: the name would show as nothing.
        QTest::newRow("ideographic space") << QString(QChar(0x3000)) << false;
        QTest::newRow("no-break spaces") << QString(2, QChar(0xA0)) << false;
        QTest::newRow("em space then no-break space") << QString(QChar(0x2003)) + QChar(0xA0) << false;
        // Still fine: a whole pair, noncharacters XML allows, a blank between letters.
        QTest::newRow("emoji pair") << "Villa " + QString::fromUcs4(U"\U0001F3E0") << true;
        QTest::newRow("plane 1 noncharacter") << "a" + QString::fromUcs4(U"\U0001FFFE") << true;
        QTest::newRow("U+FDD0") << "a" + QString(QChar(0xFDD0)) << true;
        // Nothing visible either: the list would show an empty entry.
        QTest::newRow("zero width space") << QString(QChar(0x200B)) << false;
        QTest::newRow("byte order mark") << QString(QChar(0xFEFF)) << false;
        QTest::newRow("word joiner") << QString(QChar(0x2060)) << false;
        QTest::newRow("soft hyphen and joiners") << QString(QChar(0xAD)) + QChar(0x200D) + QChar(0x2060) << false;
        QTest::newRow("Hangul filler") << QString(QChar(0x3164)) << false;
        QTest::newRow("variation selector") << QString(QChar(0xFE0F)) << false;
        QTest::newRow("tag character") << QString::fromUcs4(U"\U000E0041") << false;
        QTest::newRow("invisible and blank") << QString(QChar(0x3000)) + QChar(0x200B) + QChar(0xA0) << false;
        QTest::newRow("ideographic space inside") << "A" + QString(QChar(0x3000)) + "B" << true;
        QTest::newRow("zero width space beside a letter") << "A" + QString(QChar(0x200B)) << true;
        QTest::newRow("heart with variation selector") << QString(QChar(0x2764)) + QChar(0xFE0F) << true;
        QTest::newRow("Myanmar") << QString::fromUtf8("\xe1\x80\x99\xe1\x80\xbc\xe1\x80\x94\xe1\x80\xba") << true;
    }

    // Names become folder and file names: anything that is not one plain component is refused.
    void validator()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(isValidProjectName(name), valid);
    }

    void usableName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("usable");
        QTest::addColumn<QString>("shown");
        for (const UnusableName &bad : unusableNames())
            QTest::newRow(bad.tag) << bad.name << bad.renamed << bad.shown;
        QTest::newRow("valid") << "Villa 2" << "Villa 2" << "Villa 2";
        QTest::newRow("controls between words") << "A" + QString(QChar(0x85)) + "B\tC" << "A B C"
                                                << "A[U+0085]B[U+0009]C";
        QTest::newRow("blank kept between letters") << "A" + QString(QChar(0xA0)) + "B" + QChar(0x85)
                                                    << "A" + QString(QChar(0xA0)) + "B"
                                                    << "A[U+00A0]B[U+0085]";
        QTest::newRow("dots at the ends") << ".Villa." << "Villa" << ".Villa.";
        QTest::newRow("wildcards") << "Vi*lla?" << "Villa" << "Vi*lla?";
        QTest::newRow("lone surrogate") << "a" + QString(QChar(0xD800)) + "b" << "ab" << "a[U+D800]b";
        QTest::newRow("device name") << "CON" << "Project" << "CON";
        QTest::newRow("pair kept") << QString::fromUcs4(U"\U0001F3E0") + QChar(0x85)
                                   << QString::fromUcs4(U"\U0001F3E0") << QString::fromUcs4(U"\U0001F3E0") + "[U+0085]";
    }

    // A project whose name the rule refuses gets a usable one that still reads like it, and the
    // person is shown the old name with what cannot be seen written out.
    void usableName()
    {
        QFETCH(QString, name);
        QFETCH(QString, usable);
        QFETCH(QString, shown);
        QCOMPARE(usableProjectName(name), usable);
        QVERIFY(isValidProjectName(usableProjectName(name)));
        QCOMPARE(shownProjectName(name), shown);
    }

    // A stored name the rule refuses is renamed in place: properties and current follow it,
    // a name another project holds in any case is refused, and nothing is written then.
    void renameStoredProject()
    {
        const QString bad = "Villa" + QString(QChar(0x85));
        writeXml(QStringLiteral("<general><project><name>Home</name></project>"
                                "<project><name>%1</name><electricity_price>0.42</electricity_price></project>"
                                "<current><name>%1</name></current><project><name>Office</name></project></general>")
                     .arg(bad)
                     .toUtf8());
        QStringList stored;
        QVERIFY(storedProjectNames(stored));
        QCOMPARE(stored, (QStringList{"Home", bad, "Office"}));
        QCOMPARE(projectNames(), (QStringList{"Home", "Office"}));

        const QByteArray before = xmlBytes();
        QVERIFY(!renameProject(bad, "office"));
        QVERIFY(!renameProject(bad, "."));
        QVERIFY(!renameProject("Missing", "Villa"));
        QCOMPARE(xmlBytes(), before);

        QVERIFY(renameProject(bad, "Villa"));
        QCOMPARE(tree(), QStringLiteral("general[project[name=Home],project[name=Villa,electricity_price=0.42],"
                                        "current[name=Villa],project[name=Office]]"));
    }

    // A name of blanks alone is read as written, and another project's change keeps it: read as
    // no name, it could be neither renamed nor kept, and the next write wiped it from the file.
    void blankNameReadAsWritten()
    {
        const QString blank(QChar(0x3000));
        writeXml(QStringLiteral("<general>\n    <project>\n        <name>%1</name>\n    </project>\n"
                                "    <project><name>Home</name><network_type>0</network_type></project>\n"
                                "    <current><name>%1</name></current>\n</general>\n")
                     .arg(blank)
                     .toUtf8());
        QVERIFY(setProjectValue("Home", "network_type", "1"));
        QStringList stored;
        QVERIFY(storedProjectNames(stored));
        QCOMPARE(stored, (QStringList{blank, "Home"}));
        QCOMPARE(projectValue("Home", "network_type"), QStringLiteral("1"));
        // QDomDocument, as tree() reads, would drop the blank: the bytes tell.
        QCOMPARE(xmlBytes().count(("<name>" + blank + "</name>").toUtf8()), 2);
    }

    void listingAsTheTreeReadsIt_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("current");  // empty: none
        QTest::newRow("as written")
            << QByteArray("<general>\n  <project>\n    <name>A</name>\n  </project>\n  <project><name>B</name></project>\n"
                          "  <current>\n    <name>B</name>\n  </current>\n</general>\n")
            << QStringList{"A", "B"} << "B";
        QTest::newRow("name after a property, second name ignored")
            << QByteArray("<general><project><electricity_price>1</electricity_price><name>A</name><name>B</name>"
                          "</project></general>")
            << QStringList{"A"} << "";
        QTest::newRow("no name child, name deeper down")
            << QByteArray("<general><project><price/></project><project><group><name>X</name></group></project>"
                          "</general>")
            << QStringList{} << "";
        QTest::newRow("project below another element")
            << QByteArray("<general><group><project><name>A</name></project></group><project><name>B</name>"
                          "</project></general>")
            << QStringList{"A", "B"} << "";
        QTest::newRow("root named project is no project")
            << QByteArray("<project><name>R</name><project><name>A</name></project></project>")
            << QStringList{"A"} << "";
        QTest::newRow("text split by a comment and an element, entities, CDATA")
            << QByteArray("<general><project><name>A<!-- c -->b<i>C</i>d</name></project>"
                          "<project><name>x&amp;y<![CDATA[<z>]]></name></project></general>")
            << QStringList{"AbCd", "x&y<z>"} << "";
        QTest::newRow("a project inside a name")
            << QByteArray("<general><project><name>A<project><name>B</name></project></name></project></general>")
            << QStringList{"AB", "B"} << "";
        QTest::newRow("first current, its first child of any tag")
            << QByteArray("<general><project><name>A</name></project><project><name>B</name></project>"
                          "<current><Name>B</Name><name>A</name></current><current><name>A</name></current></general>")
            << QStringList{"A", "B"} << "B";
        QTest::newRow("current as the root")
            << QByteArray("<current><name>A</name><project><name>A</name></project></current>")
            << QStringList{"A"} << "A";
        QTest::newRow("current without a child")
            << QByteArray("<general><current>A</current><current><name>A</name></current></general>")
            << QStringList{} << "";
    }

    // The names and the current project are read without building the tree; they are what the tree gives.
    void listingAsTheTreeReadsIt()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QStringList, stored);
        QFETCH(QString, current);
        writeXml(xml);
        QStringList names;
        QVERIFY(storedProjectNames(names));
        QCOMPARE(names, stored);
        QString name;
        QCOMPARE(currentProjectName(name), !current.isEmpty());
        QCOMPARE(name, current);
        names.clear();
        QString both;
        QVERIFY(projectNamesAndCurrent(names, both));
        QCOMPARE(names, projectNames());
        QCOMPARE(both, current);
        QCOMPARE(projectNamesIn(xml), projectNames());
    }

    // A refused name is never written to the list, nor is one that differs only in case.
    void refusedNamesWriteNothing()
    {
        QVERIFY(createProjectXml());
        const QByteArray before = xmlBytes();
        for (const QString &name : {QStringLiteral("../outside"), QStringLiteral(""), QStringLiteral("a/b")}) {
            QVERIFY(!addProject(name));
            QVERIFY(!setCurrentProject(name));
        }
        QVERIFY(!addProject("HOME"));
        QVERIFY(!addProject("Home"));
        QCOMPARE(xmlBytes(), before);
    }

    // A tampered list never hands out a name that would lead out of the database folder.
    void unusableStoredNamesNotHandedOut()
    {
        writeXml("<general><project><name>../outside</name></project><project><name>Ok</name></project>"
                 "<current><name>../outside</name></current></general>");
        QString name;
        QVERIFY(!currentProjectName(name));
        QVERIFY(name.isEmpty());
        QCOMPARE(projectNames(), QStringList{"Ok"});
    }

    // A truncated list is reported, never rewritten by a writer, and kept when a fresh one is made.
    void truncatedFileKept()
    {
        QVERIFY(createProjectXml());
        QVERIFY(addProject("Office"));
        const QByteArray truncated = xmlBytes().left(120);
        writeXml(truncated);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("project.xml is malformed"));
        QStringList names;
        QVERIFY(!projectNames(names));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("project.xml is malformed"));
        QVERIFY(!addProject("Lab"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("project.xml is malformed"));
        QVERIFY(!setCurrentProject("Lab"));
        QCOMPARE(xmlBytes(), truncated);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("project.xml is malformed"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("project.xml was unreadable; it is kept as"));
        QVERIFY(createProjectXml());
        QCOMPARE(projectNames(), QStringList{"Home"});
        const QStringList kept = QDir(m_database).entryList({"project.xml.broken-*"}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QFile old(m_database + QLatin1Char('/') + kept.first());
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), truncated);
        // Writes leave no temporary files behind.
        QCOMPARE(QDir(m_database).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void listWithoutUsableNameKept_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::newRow("name tag in another case")
            << QByteArray("<general><project><Name>Villa</Name><electricity_price>0.42</electricity_price></project>"
                          "<current><Name>Villa</Name></current></general>");
        QTest::newRow("only names that are no folder name")
            << QByteArray("<general><project><name>../evil</name><electricity_price>0.42</electricity_price></project>"
                          "<project><name>a/b</name></project><current><name>a/b</name></current></general>");
    }

    // A well-formed list that yields no project is someone's data all the same: a fresh list keeps it.
    void listWithoutUsableNameKept()
    {
        QFETCH(QByteArray, xml);
        writeXml(xml);
        QVERIFY(projectNames().isEmpty());
        QVERIFY(createProjectXml());
        QCOMPARE(projectNames(), QStringList{"Home"});
        const QStringList kept = QDir(m_database).entryList({"project.xml.broken-*"}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QFile old(m_database + QLatin1Char('/') + kept.first());
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), xml);
    }

    void valueThatWouldNotReadBack_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("U+FFFF") << QString(QChar(0xFFFF));
        QTest::newRow("control character") << "0.5\x01";
        QTest::newRow("lone surrogate") << QString(QChar(0xD800));
    }

    // A text XML cannot hold is refused by the writer: the list stays as it was and readable.
    void valueThatWouldNotReadBack()
    {
        QFETCH(QString, value);
        QVERIFY(createProjectXml());
        const QByteArray before = xmlBytes();
        QVERIFY(!setProjectValue("Home", "electricity_price", value));
        QCOMPARE(xmlBytes(), before);
        QCOMPARE(projectNames(), QStringList{"Home"});
    }

    void whatIsReadCanBeWritten_data()
    {
        QTest::addColumn<QString>("price");   // the electricity_price element as the file holds it
        // A carriage return written raw reads back as a line feed: every write was refused.
        QTest::newRow("carriage return") << "<electricity_price>0.0&#13;</electricity_price>";
        QTest::newRow("carriage return and line feed") << "<electricity_price>0.0&#13;\n1</electricity_price>";
        QTest::newRow("carriage return in an attribute")
            << "<electricity_price unit=\"kWh&#13;\">0.0</electricity_price>";
        // Indentation inside an element that holds text would join its text.
        QTest::newRow("text beside an element") << "<electricity_price>0.<cents>5</cents>0</electricity_price>";
        QTest::newRow("tab, C1 and astral characters")
            << "<electricity_price>\t0.0&#x85;&#x1F600;</electricity_price>";
    }

    // Every document the reader takes can be written back: the project is switched to and its
    // settings change, and the odd text reads back as it was.
    void whatIsReadCanBeWritten()
    {
        QFETCH(QString, price);
        writeXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<general>\n    <project>\n"
                                "        <name>Home</name>\n        %1\n        <network_type>0</network_type>\n"
                                "    </project>\n    <current>\n        <name>Lab</name>\n    </current>\n</general>\n")
                     .arg(price)
                     .toUtf8());
        QDomDocument original;
        QVERIFY(original.setContent(xmlBytes()));
        const QString read = projectValue("Home", "electricity_price");

        QVERIFY(setCurrentProject("Home"));
        QVERIFY(setProjectValue("Home", "network_type", "1"));

        QCOMPARE(currentProjectName(), QStringLiteral("Home"));
        QCOMPARE(projectValue("Home", "network_type"), QStringLiteral("1"));
        QCOMPARE(projectValue("Home", "electricity_price"), read);
        QDomDocument written;
        QVERIFY(written.setContent(xmlBytes()));
        const QDomElement before = original.elementsByTagName("electricity_price").at(0).toElement();
        const QDomElement after = written.elementsByTagName("electricity_price").at(0).toElement();
        QCOMPARE(after.attribute("unit"), before.attribute("unit"));
        QCOMPARE(after.firstChildElement().text(), before.firstChildElement().text());
    }

    void oneChangeKeepsTheRest_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QByteArray>("from");  // the only bytes that change
        QTest::addColumn<QByteArray>("to");
        const QString villa = QString::fromUtf8("Villa \xF0\x9F\x8F\xA0");
        const QString buero = QString::fromUtf8("B\xC3\xBCro");
        QTest::newRow("first project removed, the comment before it kept")
            << "remove|" + villa
            << QByteArray("\r\n  <project>\r\n    <name>Villa \xF0\x9F\x8F\xA0</name>\r\n"
                          "    <electricity_price unit=\"kWh\">0.0</electricity_price>\r\n  </project>")
            << QByteArray();
        QTest::newRow("last project removed")
            << "remove|" + buero
            << QByteArray("\r\n  <project>\r\n    <name>B\xC3\xBCro</name>\r\n    <electricity_price/>\r\n"
                          "    <network_type>0</network_type>\r\n  </project>")
            << QByteArray();
        QTest::newRow("a value") << "value|" + villa + "|electricity_price|0.25"
                                 << QByteArray("\"kWh\">0.0<") << QByteArray("\"kWh\">0.25<");
        QTest::newRow("a value in an empty-element tag, escaped")
            << "value|" + buero + "|electricity_price|1<2 & 3" << QByteArray("<electricity_price/>")
            << QByteArray("<electricity_price>1&lt;2 &amp; 3</electricity_price>");
        QTest::newRow("the current project") << "current|" + buero
                                             << QByteArray("<name>Villa \xF0\x9F\x8F\xA0</name>\r\n  </current>")
                                             << QByteArray("<name>B\xC3\xBCro</name>\r\n  </current>");
        QTest::newRow("a project added") << QStringLiteral("add|Lab") << QByteArray("</current>")
                                         << "</current>" + projectBlock(QStringLiteral("Lab"));
    }

    // A change of one project built the whole list as a tree, wrote it out and read it back: at
    // 5,000 projects that held the window near a second. It now replaces its own bytes, and every
    // other byte of the file stays as it was, whatever its layout.
    void oneChangeKeepsTheRest()
    {
        QFETCH(QString, change);
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        const QByteArray list("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<general>\r\n"
                              "  <!-- kept as it is -->\r\n"
                              "  <project>\r\n    <name>Villa \xF0\x9F\x8F\xA0</name>\r\n"
                              "    <electricity_price unit=\"kWh\">0.0</electricity_price>\r\n  </project>\r\n"
                              "  <project>\r\n    <name>B\xC3\xBCro</name>\r\n    <electricity_price/>\r\n"
                              "    <network_type>0</network_type>\r\n  </project>\r\n"
                              "  <current>\r\n    <name>Villa \xF0\x9F\x8F\xA0</name>\r\n  </current>\r\n"
                              "</general>\r\n");
        changeOnly(list, change, from, to);
    }

    void changesAmongThousands_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        for (const char *name : {"Home", "Project 1", "Project 2500", "Project 4999"})
            QTest::newRow(qPrintable(QStringLiteral("%1 removed").arg(name)))
                << QStringLiteral("remove|%1").arg(name) << projectBlock(name) << QByteArray();
        QTest::newRow("one added") << QStringLiteral("add|Lab") << QByteArray("\n</general>")
                                   << projectBlock(QStringLiteral("Lab")) + "\n</general>";
        QTest::newRow("current switched") << QStringLiteral("current|Project 2500")
                                          << QByteArray("<current>\n        <name>Home</name>")
                                          << QByteArray("<current>\n        <name>Project 2500</name>");
        QTest::newRow("a value of the last") << QStringLiteral("value|Project 4999|network_type|2")
                                             << projectBlock(QStringLiteral("Project 4999"))
                                             << projectBlock(QStringLiteral("Project 4999"), QStringLiteral("2"));
    }

    // Among 5,000 projects each change lands on its own project and leaves the file as a list
    // written whole with that change would be.
    void changesAmongThousands()
    {
        QFETCH(QString, change);
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        const QStringList names = listThousands();
        QVERIFY(!names.isEmpty());
        QByteArray fresh = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<general>" + projectBlock(QStringLiteral("Home"))
            + "\n    <current>\n        <name>Home</name>\n    </current>";
        for (const QString &name : names)
            fresh += projectBlock(name);
        fresh += "\n</general>\n";
        QCOMPARE(xmlBytes(), fresh);
        QCOMPARE(fresh.count(from), 1);

        QVERIFY(applyChange(change));
        QCOMPARE(xmlBytes(), fresh.replace(from, to));
    }

    void diskFullPartWay_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("remove") << "remove|Project 2500";
        QTest::newRow("add") << "add|Lab";
        QTest::newRow("value") << "value|Project 4999|network_type|2";
        QTest::newRow("current") << "current|Project 2500";
    }

    // The disk fills up part way through a list of 5,000 projects, which a change writes in
    // pieces: the change fails and the list stays as it was, with no piece of it left behind.
    void diskFullPartWay()
    {
        QFETCH(QString, change);
        QVERIFY(!listThousands().isEmpty());
        const QByteArray before = xmlBytes();
        bool written = true;
        {
            const NoFileGrowth full(64 * 1024);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("project.xml cannot be written"));
            written = applyChange(change);
        }
        QVERIFY(!written);
        QCOMPARE(xmlBytes(), before);
        QCOMPARE(QDir(m_database).entryList(QDir::Files | QDir::Hidden), QStringList{"project.xml"});
    }

    void changesOfOddShapes_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("tree");
        QTest::newRow("root of an empty-element tag")
            << QByteArray("<general/>") << "add|A" << "general[" + project("A") + "]";
        QTest::newRow("root holding text")
            << QByteArray("<general>note<current><name>A</name></current></general>") << "add|B"
            << "general[current[name=A]," + project("B") + "]";
        QTest::newRow("project between texts")
            << QByteArray("<general>a <project><name>A</name></project> b</general>") << "remove|A" << "general=a  b";
        // The indentation after it would join the text before it.
        QTest::newRow("text before, indentation after")
            << QByteArray("<general>a<project><name>A</name></project>\n  </general>") << "remove|A" << "general=a";
        QTest::newRow("project below another element")
            << QByteArray("<general><group><project><name>A</name></project></group><project><name>B</name></project>"
                          "</general>")
            << "remove|A" << "general[group=,project[name=B]]";
        QTest::newRow("property of an empty-element tag")
            << QByteArray("<general><project><name>A</name><network_type/></project></general>")
            << "value|A|network_type|2" << "general[project[name=A,network_type=2]]";
        QTest::newRow("current name holding an element")
            << QByteArray("<general><current><name>A<b>x</b></name></current></general>") << "current|B"
            << "general[current[name=B]]";
    }

    // A change finds its place in lists the writer would not write, and leaves what the readers take.
    void changesOfOddShapes()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, change);
        QFETCH(QString, tree);
        writeXml(xml);
        QVERIFY(applyChange(change));
        QCOMPARE(this->tree(), tree);
    }

    void removalLeavesTheTextAsTheTreeDoes_data()
    {
        QTest::addColumn<QByteArray>("name");  // the outer project's name, which holds project B
        QTest::addColumn<QByteArray>("kept");
        QTest::newRow("a comment between the indentation before and the project, text after")
            << QByteArray("\n        <!-- c -->\n        <project><name>B</name></project>A") << QByteArray("<!-- c -->");
        QTest::newRow("a processing instruction between the project and the indentation after, text before")
            << QByteArray("A<project><name>B</name></project><?note x?>\n    ") << QByteArray("<?note x?>");
        QTest::newRow("a blank CDATA section before, text after")
            << QByteArray("\n        <![CDATA[ ]]>\n        <project><name>B</name></project>A") << QByteArray();
    }

    // Indentation left beside a removed project joined the text on its other side, where the tree
    // drops it: the name that holds the project read as "\n        A" instead of "A".
    void removalLeavesTheTextAsTheTreeDoes()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, kept);
        writeXml("<general>\n    <project><name>" + name + "</name></project>\n</general>\n");
        QVERIFY(removeProject("B"));
        QStringList stored;
        QVERIFY(storedProjectNames(stored));
        QCOMPARE(stored, QStringList{"A"});
        QVERIFY(xmlBytes().contains(kept));
    }

    void changesBesideEntityMarkup_data()
    {
        QTest::addColumn<QByteArray>("entities");  // the declarations of the DOCTYPE
        QTest::addColumn<QByteArray>("body");      // the projects and the current project
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("tree");
        const QByteArray holdsProject("<!ENTITY p \"<project><name>P</name><network_type>0</network_type></project>\">");
        const QByteArray body("\n    <project><name>A</name><network_type>0</network_type></project>\n    &p;\n"
                              "    <project><name>B</name><network_type>0</network_type></project>\n"
                              "    <current><name>A</name></current>");
        const QString a("project[name=A,network_type=0]");
        const QString b("project[name=B,network_type=0]");
        QTest::newRow("a value of the project the entity holds")
            << holdsProject << body << "value|P|network_type|7"
            << "general[" + a + ",project[name=P,network_type=7]," + b + ",current[name=A]]";
        QTest::newRow("the project the entity holds removed")
            << holdsProject << body << "remove|P" << "general[" + a + "," + b + ",current[name=A]]";
        QTest::newRow("the project before it removed")
            << holdsProject << body << "remove|A" << "general[project[name=P,network_type=0]," + b + ",current[name=A]]";
        QTest::newRow("a value of the project after it")
            << holdsProject << body << "value|B|network_type|7"
            << "general[" + a + ",project[name=P,network_type=0],project[name=B,network_type=7],current[name=A]]";
        QTest::newRow("a project added")
            << holdsProject << body << "add|Lab"
            << "general[" + a + ",project[name=P,network_type=0]," + b + ",current[name=A]," + project("Lab") + "]";
        QTest::newRow("the current project the entity holds switched")
            << QByteArray("<!ENTITY home \"<current><name>Home</name></current>\">")
            << QByteArray("\n    <project><name>Home</name></project>\n    &home;") << "current|Lab"
            << "general[project[name=Home],current[name=Lab]]";
        QTest::newRow("a property the entity holds")
            << QByteArray("<!ENTITY v \"<network_type>0</network_type>\">")
            << QByteArray("\n    <project><name>P</name>&v;</project>") << "value|P|network_type|7"
            << "general[project[name=P,network_type=7]]";
        QTest::newRow("an entity within the entity")
            << QByteArray("<!ENTITY n \"<name>P</name>\"><!ENTITY p \"<project>&n;<network_type>0</network_type>"
                          "</project>\">")
            << body << "remove|P" << "general[" + a + "," + b + ",current[name=A]]";
        QTest::newRow("markup written as character references")
            << QByteArray("<!ENTITY v \"&#60;network_type>0&#60;/network_type>\">")
            << QByteArray("\n    <project><name>P</name>&v;</project>") << "value|P|network_type|7"
            << "general[project[name=P,network_type=7]]";
    }

    // An element read from an entity of the DOCTYPE has no bytes of its own in the file: a change
    // there wrote over other markup ("&>7</network_type>"), reported success and left a list no
    // reader takes, so the next start lost every project's values. The change is made, and the
    // rest of the list reads as before.
    void changesBesideEntityMarkup()
    {
        QFETCH(QByteArray, entities);
        QFETCH(QByteArray, body);
        QFETCH(QString, change);
        QFETCH(QString, tree);
        writeXml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE general [" + entities + "]>\n<general>" + body
                 + "\n</general>\n");
        QVERIFY(applyChange(change));
        QCOMPARE(this->tree(), tree);
    }

    void textEntitiesStayInPlace_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QByteArray>("from");  // the only bytes that change
        QTest::addColumn<QByteArray>("to");
        QTest::newRow("a value beside one") << "value|Villa|network_type|1"
                                            << QByteArray("<network_type>0</network_type>\n    </project>\n    <current>")
                                            << QByteArray("<network_type>1</network_type>\n    </project>\n    <current>");
        QTest::newRow("the value of one") << "value|Home|electricity_price|0.5" << QByteArray(">&price;<")
                                          << QByteArray(">0.5<");
        QTest::newRow("the project whose name is one removed")
            << "remove|Villa"
            << QByteArray("\n    <project>\n        <name>&villa;</name>\n"
                          "        <network_type>0</network_type>\n    </project>")
            << QByteArray();
    }

    // Entities that hold only text give every element bytes of its own: a change still replaces
    // its own bytes alone, and the DOCTYPE stays.
    void textEntitiesStayInPlace()
    {
        QFETCH(QString, change);
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        const QByteArray list("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<!DOCTYPE general [<!ENTITY price \"0.25\"><!ENTITY villa \"Villa\">]>\n<general>\n"
                              "    <project>\n        <name>Home</name>\n"
                              "        <electricity_price>&price;</electricity_price>\n    </project>\n"
                              "    <project>\n        <name>&villa;</name>\n"
                              "        <network_type>0</network_type>\n    </project>\n"
                              "    <current>\n        <name>Home</name>\n    </current>\n</general>\n");
        changeOnly(list, change, from, to);
    }

    void otherEncodings_data()
    {
        QTest::addColumn<QByteArray>("xml");
        const QString list = QString::fromUtf8("<?xml version=\"1.0\" encoding=\"%1\"?>\n<general><project>"
                                               "<name>B\xC3\xBCro</name><network_type>0</network_type></project>"
                                               "<current><name>B\xC3\xBCro</name></current></general>\n");
        QTest::newRow("ISO-8859-1") << list.arg(QStringLiteral("ISO-8859-1")).toLatin1();
        QTest::newRow("UTF-8 with a byte order mark") << "\xEF\xBB\xBF" + list.arg(QStringLiteral("UTF-8")).toUtf8();
        QTest::newRow("UTF-16") << QTextCodec::codecForName("UTF-16")->fromUnicode(list.arg(QStringLiteral("UTF-16")));
    }

    // The file in another encoding than the writer's: a change counted in its bytes as UTF-8
    // would land in the wrong place. It is changed as the readers read it.
    void otherEncodings()
    {
        QFETCH(QByteArray, xml);
        const QString buero = QString::fromUtf8("B\xC3\xBCro");
        writeXml(xml);
        QCOMPARE(projectNames(), QStringList{buero});
        QVERIFY(setProjectValue(buero, "network_type", "1"));
        QCOMPARE(projectNames(), QStringList{buero});
        QCOMPARE(currentProjectName(), buero);
        QCOMPARE(projectValue(buero, "network_type"), QStringLiteral("1"));
    }

    // Bytes that are no UTF-8 make the list unreadable: a change must not write them back as
    // replacement characters, which would make it readable with other names.
    void undecodableListIsNotWritten()
    {
        const QByteArray xml("<general><project><name>Caf\xE9</name><network_type>0</network_type></project>"
                             "<current><name>Home</name></current></general>");
        writeXml(xml);
        const QRegularExpression malformed("project.xml is malformed");
        QStringList names;
        QTest::ignoreMessage(QtWarningMsg, malformed);
        QVERIFY(!projectNames(names));
        for (const QString &change : {QStringLiteral("remove|Home"), QStringLiteral("add|Lab"),
                                      QStringLiteral("current|Lab"), QStringLiteral("value|Home|network_type|1")}) {
            QTest::ignoreMessage(QtWarningMsg, malformed);
            QVERIFY2(!applyChange(change), qPrintable(change));
        }
        QCOMPARE(xmlBytes(), xml);
    }

    void valueAsTheTreeReadsIt_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("value");  // of A's "k"; "-" when untouched
        QTest::newRow("the last after the name")
            << QByteArray("<general><project><k>0</k><name>A</name><k>1</k><k>2</k></project></general>") << "2";
        QTest::newRow("first project of the name, though without it")
            << QByteArray("<general><project><name>A</name></project><project><name>A</name><k>2</k></project></general>")
            << "-";
        QTest::newRow("a later name child of that text")
            << QByteArray("<general><project><name>B</name><name>A</name><k>1</k></project></general>") << "1";
        QTest::newRow("only children count")
            << QByteArray("<general><project><name>A</name><g><k>1</k></g></project></general>") << "-";
        QTest::newRow("name and value texts of their descendants")
            << QByteArray("<general><project><name>A<b/></name><k>1<i>2</i>3</k></project></general>") << "123";
        // The outer name's text holds the inner project's.
        QTest::newRow("a project inside a name")
            << QByteArray("<general><project><name>A<project><name>A</name><k>inner</k></project></name><k>outer</k>"
                          "</project></general>")
            << "inner";
        QTest::newRow("a project inside a property of another")
            << QByteArray("<general><project><name>B</name><k><project><name>A</name><k>1</k></project></k></project>"
                          "</general>")
            << "1";
        QTest::newRow("a project inside a property of its own name: the outer one comes first")
            << QByteArray("<general><project><name>A</name><k><project><name>A</name><k>inner</k></project></k></project>"
                          "</general>")
            << "Ainner";
    }

    // A property is read as the file streams, keeping nothing else; it is the one the tree gives,
    // and the one a switch reads from the list it makes the project current in.
    void valueAsTheTreeReadsIt()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, value);
        writeXml(xml);
        QString read = QStringLiteral("-");
        QVERIFY(projectValue("A", "k", read));
        QCOMPARE(read, value);
        QString readBySwitch = QStringLiteral("-");
        QVERIFY(setCurrentProject("A", "k", readBySwitch));
        QCOMPARE(readBySwitch, value);
    }

    void deeplyNestedFileIsBroken_data()
    {
        QTest::addColumn<int>("levels");   // elements nested inside the property, below project
        QTest::addColumn<bool>("broken");
        // The file's own form is three levels deep; a few more are still read.
        QTest::newRow("eight levels in all") << 5 << false;
        QTest::newRow("nine levels in all") << 6 << true;
        // 28 KB that became 64 MB after one write, and took seconds to read.
        QTest::newRow("4,000 levels") << 4000 << true;
        // Deep enough to overflow the stack of a writer that recurses once per level.
        QTest::newRow("20,000 levels") << 20000 << true;
    }

    // A list nested deeper than its form is broken: no writer touches it, and a new list is
    // made from the project folders with the old file kept aside.
    void deeplyNestedFileIsBroken()
    {
        QFETCH(int, levels);
        QFETCH(bool, broken);
        QByteArray nested;
        for (int i = 0; i < levels; ++i)
            nested += "<n>";
        nested += "x";
        for (int i = 0; i < levels; ++i)
            nested += "</n>";
        const QByteArray xml = "<general><project><name>Home</name><electricity_price>" + nested
            + "</electricity_price></project><current><name>Home</name></current></general>";
        writeXml(xml);
        if (broken)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("project.xml is malformed: .elements nested deeper"));

        QStringList names;
        QCOMPARE(projectNames(names), !broken);
        if (!broken)
            return;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("project.xml is malformed: .elements nested deeper"));
        QVERIFY(!setCurrentProject("Home"));
        QCOMPARE(xmlBytes(), xml);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("project.xml is malformed: .elements nested deeper"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("project.xml was unreadable; it is kept as"));
        QVERIFY(createProjectXml());
        QCOMPARE(projectNames(), QStringList{"Home"});
        const QStringList kept = QDir(m_database).entryList({"project.xml.broken-*"}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QVERIFY(QFileInfo(xmlPath()).size() < 1000);
    }
};

QTEST_GUILESS_MAIN(TestProjectList)
#include "tst_projectlist.moc"

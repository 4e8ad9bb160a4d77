#include "storage/projectlist.h"

#include "core/globals.h"
#include "storage/projectname.h"

#include <QBuffer>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cerrno>
#include <cstdio>

namespace {

const QString kName = QStringLiteral("name");
const QString kProject = QStringLiteral("project");
const QString kCurrent = QStringLiteral("current");
const QString kRental = QStringLiteral("electricity_rental");

QString projectXmlPath()
{
    return g_appDirPath + QStringLiteral("/database/project.xml");
}

// The list is three levels deep (general, project, property). A deeper file is
// broken: its indentation grew with every level at each write, the writer
// recursed once per level, and reading took the square of the depth.
constexpr int kMaxDepth = 8;

// Only what XML itself counts as white space: the indentation between elements.
bool isXmlBlank(const QString &text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            return false;
    }
    return true;
}

// Reads the file as every reader here sees it: elements in document order, and
// the text between two tags handed over once, unless it is only indentation.
// QDomDocument's own parser drops every text that Unicode calls blank, so a name
// of U+3000 or U+00A0 alone would read as no name. Comments and processing
// instructions are skipped (no writer writes them).
template<typename Start, typename End, typename Text>
bool walkDocument(QIODevice *device, Start start, End end, Text text, QString &error, qint64 &line,
                  qint64 &column)
{
    QXmlStreamReader reader(device);
    reader.setNamespaceProcessing(false);
    int depth = 0;
    bool rooted = false;
    QString run;
    const auto flushText = [&] {
        if (depth > 0 && !isXmlBlank(run))
            text(run);
        run.clear();
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (depth + 1 > kMaxDepth) {
                reader.raiseError(QStringLiteral("elements nested deeper than %1 levels").arg(kMaxDepth));
                break;
            }
            flushText();
            ++depth;
            rooted = true;
            start(reader);
            break;
        case QXmlStreamReader::EndElement:
            flushText();
            end();
            --depth;
            break;
        case QXmlStreamReader::Characters:
            run += reader.text();
            break;
        default:
            break;
        }
    }
    if (reader.hasError() || !rooted) {
        error = reader.hasError() ? reader.errorString() : QStringLiteral("no root element");
        line = reader.lineNumber();
        column = reader.columnNumber();
        return false;
    }
    return true;
}

// Builds the tree of elements, attributes and texts.
bool parseDocument(QIODevice *device, QDomDocument &doc, QString &error, qint64 &line, qint64 &column)
{
    QDomElement parent;  // none outside the root
    const auto start = [&](const QXmlStreamReader &reader) {
        QDomElement element = doc.createElement(reader.qualifiedName().toString());
        for (const QXmlStreamAttribute &attribute : reader.attributes())
            element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
        if (parent.isNull())
            doc.appendChild(element);
        else
            parent.appendChild(element);
        parent = element;
    };
    const auto end = [&] { parent = parent.parentNode().toElement(); };
    const auto text = [&](const QString &run) { parent.appendChild(doc.createTextNode(run)); };
    return walkDocument(device, start, end, text, error, line, column);
}

// What projectNames and currentProjectName take from the file, read without
// building the tree: with thousands of projects the tree costs the window a
// tenth of a second at each look at the list. Gives what the tree's queries
// give: every "project" below the root in document order with the text of its
// first "name" child, and the text of the first child of the first "current".
struct ProjectListing
{
    QStringList names;  // as stored; a project without a name element has none
    bool hasCurrent = false;
    QString current;
};

bool readProjectListing(QIODevice *device, ProjectListing &listing)
{
    struct Open
    {
        int project = -1;  // its place among the projects, when it is one
        bool named = false;
    };
    struct Capture
    {
        int depth;
        int project;  // -1: the current project's element
    };
    QVector<Open> open;
    QVector<Capture> captures;
    QVector<QString> texts;
    QVector<bool> named;
    int currentDepth = -1;  // the first "current" while it is open
    bool currentChildSeen = false;

    const auto start = [&](const QXmlStreamReader &reader) {
        const QStringRef tag = reader.qualifiedName();
        const int depth = open.size() + 1;
        if (!open.isEmpty() && open.last().project >= 0 && !open.last().named && tag == kName) {
            open.last().named = true;
            named[open.last().project] = true;
            captures.append({depth, open.last().project});
        }
        if (currentDepth == depth - 1 && !currentChildSeen) {
            currentChildSeen = true;
            captures.append({depth, -1});
        }
        Open element;
        if (!open.isEmpty() && tag == kProject) {
            element.project = texts.size();
            texts.append(QString());
            named.append(false);
        }
        if (!listing.hasCurrent && tag == kCurrent) {
            listing.hasCurrent = true;
            currentDepth = depth;
        }
        open.append(element);
    };
    const auto end = [&] {
        const int depth = open.size();
        while (!captures.isEmpty() && captures.last().depth == depth)
            captures.removeLast();
        if (depth == currentDepth)
            currentDepth = -1;
        open.removeLast();
    };
    const auto text = [&](const QString &run) {
        for (const Capture &capture : qAsConst(captures)) {
            if (capture.project < 0)
                listing.current += run;
            else
                texts[capture.project] += run;
        }
    };
    QString error;
    qint64 line = 0;
    qint64 column = 0;
    if (!walkDocument(device, start, end, text, error, line, column)) {
        qWarning() << "project.xml is malformed:" << error << "at line" << line << "column" << column;
        return false;
    }
    for (int i = 0; i < texts.size(); ++i) {
        if (named.at(i))
            listing.names.append(texts.at(i));
    }
    return true;
}

// project.xml opened for reading; a file that is there and cannot be opened is told.
bool openProjectXml(QFile &file)
{
    if (file.open(QIODevice::ReadOnly))
        return true;
    if (file.exists())
        qWarning() << "project.xml cannot be opened:" << file.errorString();
    return false;
}

bool readProjectListing(ProjectListing &listing)
{
    QFile file(projectXmlPath());
    return openProjectXml(file) && readProjectListing(&file, listing);
}

bool readDocument(QIODevice *device, QDomDocument &doc)
{
    QString error;
    qint64 line = 0;
    qint64 column = 0;
    if (!parseDocument(device, doc, error, line, column)) {
        qWarning() << "project.xml is malformed:" << error << "at line" << line << "column" << column;
        return false;
    }
    return true;
}

bool readDocument(QDomDocument &doc)
{
    QFile file(projectXmlPath());
    return openProjectXml(file) && readDocument(&file, doc);
}

bool readDocument(const QByteArray &bytes, QDomDocument &doc)
{
    QBuffer buffer;
    buffer.setData(bytes);
    return buffer.open(QIODevice::ReadOnly) && readDocument(&buffer, doc);
}

// Element names, attributes and texts in document order; indentation, comments
// and processing instructions left out, as parseDocument drops them.
void describe(const QDomElement &element, QString &out)
{
    out += QLatin1Char('<') + element.tagName();
    const QDomNamedNodeMap attributes = element.attributes();
    QStringList pairs;
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        pairs << attribute.name() + QLatin1Char('=') + attribute.value();
    }
    pairs.sort();
    out += QLatin1Char(' ') + pairs.join(QLatin1Char(' ')) + QLatin1Char('>');
    QString text;
    const auto flushText = [&] {
        if (!isXmlBlank(text))
            out += QStringLiteral("\"") + text + QLatin1Char('"');
        text.clear();
    };
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isText() || child.isCDATASection()) {
            text += child.toCharacterData().data();
        } else if (child.isElement()) {
            flushText();
            describe(child.toElement(), out);
        }
    }
    flushText();
    out += QStringLiteral("</>");
}

// A carriage return reads back as a line feed unless it is written as a
// reference; every other character the reader lets in is written so that it
// reads back as it was, or makes the writer fail.
void writeText(QXmlStreamWriter &writer, const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('\r'));
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0)
            writer.writeEntityReference(QStringLiteral("#13"));
        writer.writeCharacters(parts.at(i));
    }
}

// Indented by 4 blanks a level, but only between the children of an element
// that holds no text of its own: in one that does, the indentation would be
// read back as part of its text.
void writeElement(QXmlStreamWriter &writer, const QDomElement &element, int depth)
{
    writer.writeStartElement(element.tagName());
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        writer.writeAttribute(attribute.name(), attribute.value());
    }
    bool holdsText = false;
    bool holdsElements = false;
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isText() || child.isCDATASection())
            holdsText = holdsText || !isXmlBlank(child.toCharacterData().data());
        else
            holdsElements = holdsElements || child.isElement();
    }
    const bool indented = holdsElements && !holdsText;
    const auto newLine = [&writer](int level) {
        writer.writeCharacters(QLatin1Char('\n') + QString(level * 4, QLatin1Char(' ')));
    };
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if ((child.isText() || child.isCDATASection()) && !indented) {
            writeText(writer, child.toCharacterData().data());
        } else if (child.isElement()) {
            if (indented)
                newLine(depth + 1);
            writeElement(writer, child.toElement(), depth + 1);
        }
    }
    if (indented)
        newLine(depth);
    writer.writeEndElement();
}

// The file's bytes, or empty when they would not read back as the same tree:
// a text that XML cannot hold (U+FFFF, a control character) must never reach
// the disk, where it would make the whole list unreadable.
QByteArray serialise(const QDomDocument &doc)
{
    QByteArray bytes;
    {
        QXmlStreamWriter writer(&bytes);
        writer.setCodec("UTF-8");
        writer.writeStartDocument();
        writer.writeCharacters(QStringLiteral("\n"));
        writeElement(writer, doc.documentElement(), 0);
        writer.writeEndDocument();
        if (writer.hasError())
            return QByteArray();
    }
    QDomDocument back;
    QString error;
    qint64 line = 0;
    qint64 column = 0;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly) || !parseDocument(&buffer, back, error, line, column)) {
        qWarning() << "project.xml not written, it would not read back:" << error;
        return QByteArray();
    }
    QString wanted;
    QString got;
    describe(doc.documentElement(), wanted);
    describe(back.documentElement(), got);
    if (wanted != got) {
        qWarning() << "project.xml not written, a text would not read back as it was";
        return QByteArray();
    }
    return bytes;
}

// Whole or not at all, and on the disk when it returns.
bool writeListFile(const QString &path, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning() << "project.xml cannot be written:" << file.errorString();
        return false;
    }
    // commit() alone reports success when its own final flush fails (a full
    // disk): the list would be replaced by an empty file.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        qWarning() << "project.xml cannot be written:" << file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qWarning() << "project.xml cannot be written:" << file.errorString();
        return false;
    }
    return true;
}

bool writeBytes(const QByteArray &bytes)
{
    return writeListFile(projectXmlPath(), bytes);
}

bool writeDocument(const QDomDocument &doc)
{
    return writeBytes(serialise(doc));
}

QList<QDomElement> projectElements(const QDomDocument &doc)
{
    QList<QDomElement> result;
    const QDomNodeList nodes = doc.documentElement().elementsByTagName(kProject);
    for (int i = 0; i < nodes.count(); ++i)
        result.append(nodes.at(i).toElement());
    return result;
}

QDomElement firstElement(const QDomDocument &doc, const QString &tag)
{
    return doc.elementsByTagName(tag).at(0).toElement();
}

// Replaces whatever the element holds by one text node.
void setElementText(QDomElement element, const QString &text)
{
    while (element.hasChildNodes())
        element.removeChild(element.firstChild());
    element.appendChild(element.ownerDocument().createTextNode(text));
}

void appendTextElement(QDomDocument &doc, QDomElement &parent, const QString &tag, const QString &text)
{
    QDomElement element = doc.createElement(tag);
    element.appendChild(doc.createTextNode(text));
    parent.appendChild(element);
}

QDomElement newProjectElement(QDomDocument &doc, const QString &name)
{
    QDomElement project = doc.createElement(kProject);
    appendTextElement(doc, project, kName, name);
    appendTextElement(doc, project, QStringLiteral("electricity_price"), QStringLiteral("0.0"));
    appendTextElement(doc, project, kRental, QStringLiteral("0.0"));
    appendTextElement(doc, project, QStringLiteral("indoor_temperature_low"), QStringLiteral("20"));
    appendTextElement(doc, project, QStringLiteral("indoor_temperature_high"), QStringLiteral("35"));
    appendTextElement(doc, project, QStringLiteral("network_type"), QStringLiteral("0"));
    return project;
}

// Calls visit for every child of the named project that follows a matching
// name element; stops after the first project that matched.
template<typename Visit>
void forEachPropertyOf(const QDomDocument &doc, const QString &project, Visit visit)
{
    for (const QDomElement &element : projectElements(doc)) {
        bool matched = false;
        for (QDomElement child = element.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            if (matched)
                visit(child);
            else if (child.tagName() == kName && child.text() == project)
                matched = true;
        }
        if (matched)
            return;
    }
}

// A listed project whose name can be a folder's name; without one the file is
// of no use to the application, though it may still be someone's data.
bool hasUsableProject(const QDomDocument &doc)
{
    for (const QDomElement &project : projectElements(doc)) {
        if (isValidProjectName(project.firstChildElement(kName).text()))
            return true;
    }
    return false;
}

// Keeps a file that cannot be read, or that names no usable project, under a
// new name, so that a fresh list does not silently replace it.
bool setAsideUnusableFile()
{
    const QString path = projectXmlPath();
    if (!QFile::exists(path))
        return true;
    QDomDocument doc;
    const bool readable = readDocument(doc);
    if (readable && hasUsableProject(doc))
        return true;
    const QString stem = path + QStringLiteral(".broken-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    QString kept = stem;
    for (int n = 1; QFile::exists(kept); ++n)
        kept = stem + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(path, kept)) {
        qWarning() << "project.xml is unusable and cannot be set aside; it is left as it is";
        return false;
    }
    if (readable)
        qWarning() << "project.xml named no usable project; it is kept as" << kept;
    else
        qWarning() << "project.xml was unreadable; it is kept as" << kept;
    return true;
}

// The folders of the database folder that hold their own database, by name
// ignoring case.
QStringList projectsOnDisk()
{
    QStringList names;
    for (const QString &name : QDir(g_appDirPath + QStringLiteral("/database"))
                                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                              QDir::Name | QDir::IgnoreCase)) {
        if (isValidProjectName(name) && holdsOwnDatabase(name))
            names << name;
    }
    return names;
}

} // namespace

bool holdsOwnDatabase(const QString &name)
{
    // The file is not read: a damaged database is still its owner's project,
    // and opening it says what is wrong.
    const QFileInfo database(g_appDirPath + QStringLiteral("/database/") + name + QLatin1Char('/') + name
                             + QStringLiteral(".db3"));
    return database.isFile() && !database.isSymLink() && database.size() > 0;
}

bool createProjectXml()
{
    if (!setAsideUnusableFile())
        return false;
    // Without a usable list, the projects are the folders that hold their own
    // database: a lost list must not hide them. A fresh installation has none.
    QStringList names = projectsOnDisk();
    const QString home = QStringLiteral("Home");
    if (names.isEmpty())
        names << home;
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = doc.createElement(QStringLiteral("general"));
    doc.appendChild(root);
    for (const QString &name : names)
        root.appendChild(newProjectElement(doc, name));
    QDomElement current = doc.createElement(kCurrent);
    appendTextElement(doc, current, kName, names.contains(home) ? home : names.first());
    root.appendChild(current);
    if (names.size() > 1 || names.first() != home)
        qWarning() << "project.xml rebuilt from the project folders:" << names;
    return writeDocument(doc);
}

void upgradeProjectXml(const QStringList &names)
{
    QDomDocument doc;
    if (!readDocument(doc))
        return;
    // The first project of each name, found in one pass: a search per name
    // would make start-up quadratic in the number of projects.
    QHash<QString, QDomElement> firstByName;
    for (const QDomElement &project : projectElements(doc)) {
        const QString name = project.firstChildElement(kName).text();
        if (!firstByName.contains(name))
            firstByName.insert(name, project);
    }
    bool changed = false;
    for (const QString &name : names) {
        QDomElement project = firstByName.value(name);
        if (!project.isNull() && project.firstChildElement(kRental).isNull()) {
            appendTextElement(doc, project, kRental, QStringLiteral("0.0"));
            changed = true;
        }
    }
    if (changed)
        writeDocument(doc);
}

namespace {

void appendProjectNames(const ProjectListing &listing, QStringList &names)
{
    for (const QString &name : listing.names) {
        if (!isValidProjectName(name)) {
            qWarning() << "project.xml lists an unusable project name, skipped:" << name;
            continue;
        }
        names.append(name);
    }
}

// The document with the projects appended, written out; empty when a name is
// refused or taken.
QByteArray withProjectsAdded(QDomDocument &doc, const QStringList &names)
{
    for (const QString &name : names) {
        if (!isValidProjectName(name)) {
            qWarning() << "refused project name:" << name;
            return QByteArray();
        }
    }
    // Names that differ only in case would share one folder where case is ignored.
    QSet<QString> taken;
    for (const QDomElement &project : projectElements(doc))
        taken.insert(project.firstChildElement(kName).text().toCaseFolded());
    for (const QString &name : names) {
        if (taken.contains(name.toCaseFolded())) {
            qWarning() << "refused project name, already taken:" << name;
            return QByteArray();
        }
        taken.insert(name.toCaseFolded());
    }
    for (const QString &name : names)
        doc.documentElement().appendChild(newProjectElement(doc, name));
    return serialise(doc);
}

} // namespace

bool projectNames(QStringList &names)
{
    ProjectListing listing;
    if (!readProjectListing(listing))
        return false;
    appendProjectNames(listing, names);
    return true;
}

bool storedProjectNames(QStringList &names)
{
    ProjectListing listing;
    if (!readProjectListing(listing))
        return false;
    names.append(listing.names);
    return true;
}

bool renameProject(const QString &from, const QString &to)
{
    if (!isValidProjectName(to)) {
        qWarning() << "refused project name:" << to;
        return false;
    }
    QDomDocument doc;
    if (!readDocument(doc))
        return false;
    QList<QDomElement> renamed;
    for (const QDomElement &project : projectElements(doc)) {
        const QDomElement name = project.firstChildElement(kName);
        if (name.isNull())
            continue;
        if (name.text() == from) {
            renamed.append(name);
        } else if (name.text().toCaseFolded() == to.toCaseFolded()) {
            // Names that differ only in case would share one folder where case is ignored.
            qWarning() << "refused project name, already taken:" << to;
            return false;
        }
    }
    if (renamed.isEmpty())
        return false;
    for (const QDomElement &name : renamed)
        setElementText(name, to);
    const QDomElement current = firstElement(doc, kCurrent).firstChildElement();
    if (current.tagName() == kName && current.text() == from)
        setElementText(current, to);
    return writeDocument(doc);
}

QStringList projectNames()
{
    QStringList names;
    projectNames(names);
    return names;
}

bool projectExists(const QString &name)
{
    return projectNames().contains(name);
}

namespace {

bool currentProjectNameIn(const ProjectListing &listing, QString &name)
{
    if (!listing.hasCurrent)
        return false;
    const QString &text = listing.current;
    if (!isValidProjectName(text)) {
        qWarning() << "project.xml names an unusable current project:" << text;
        return false;
    }
    name = text;
    return true;
}

} // namespace

bool currentProjectName(QString &name)
{
    ProjectListing listing;
    return readProjectListing(listing) && currentProjectNameIn(listing, name);
}

bool projectNamesAndCurrent(QStringList &names, QString &current)
{
    ProjectListing listing;
    if (!readProjectListing(listing))
        return false;
    appendProjectNames(listing, names);
    currentProjectNameIn(listing, current);
    return true;
}

QString currentProjectName()
{
    QString name;
    currentProjectName(name);
    return name;
}

bool setCurrentProject(const QString &name)
{
    if (!isValidProjectName(name)) {
        qWarning() << "refused project name:" << name;
        return false;
    }
    QDomDocument doc;
    if (!readDocument(doc))
        return false;
    const QDomElement child = firstElement(doc, kCurrent).firstChildElement();
    if (child.tagName() == kName)
        setElementText(child, name);
    return writeDocument(doc);
}

bool projectValue(const QString &project, const QString &key, QString &value)
{
    QDomDocument doc;
    if (!readDocument(doc))
        return false;
    forEachPropertyOf(doc, project, [&](const QDomElement &child) {
        if (child.tagName() == key)
            value = child.text();
    });
    return true;
}

QString projectValue(const QString &project, const QString &key)
{
    QString value;
    projectValue(project, key, value);
    return value;
}

bool setProjectValue(const QString &project, const QString &key, const QString &value)
{
    QDomDocument doc;
    if (!readDocument(doc))
        return false;
    forEachPropertyOf(doc, project, [&](const QDomElement &child) {
        if (child.tagName() == key)
            setElementText(child, value);
    });
    return writeDocument(doc);
}

bool setProjectValues(const QString &project, const QList<QPair<QString, QString>> &values)
{
    QDomDocument doc;
    if (!readDocument(doc))
        return false;
    QList<QDomElement> properties;
    forEachPropertyOf(doc, project, [&](const QDomElement &child) { properties.append(child); });
    for (const auto &value : values) {
        bool found = false;
        for (const QDomElement &child : properties) {
            if (child.tagName() == value.first) {
                setElementText(child, value.second);
                found = true;
            }
        }
        if (!found) {
            qWarning() << "project.xml has no property" << value.first << "for project" << project;
            return false;
        }
    }
    return writeDocument(doc);
}

bool addProject(const QString &name)
{
    return addProjects({name});
}

bool addProjects(const QStringList &names)
{
    QDomDocument doc;
    return readDocument(doc) && writeBytes(withProjectsAdded(doc, names));
}

QByteArray projectListSnapshot()
{
    QFile file(projectXmlPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList projectNamesIn(const QByteArray &list)
{
    QBuffer buffer;
    buffer.setData(list);
    ProjectListing listing;
    QStringList names;
    if (buffer.open(QIODevice::ReadOnly) && readProjectListing(&buffer, listing))
        appendProjectNames(listing, names);
    return names;
}

QByteArray projectListWithAdded(const QByteArray &list, const QStringList &names)
{
    QDomDocument doc;
    return readDocument(list, doc) ? withProjectsAdded(doc, names) : QByteArray();
}

bool replaceProjectList(const QByteArray &expected, const QByteArray &replacement)
{
    if (expected.isEmpty() || projectListSnapshot() != expected)
        return false;
    return writeBytes(replacement);
}

bool writePreparedProjectList(const QString &path, const QByteArray &bytes)
{
    return writeListFile(path, bytes);
}

bool replaceProjectListWithFile(const QByteArray &expected, const QString &prepared)
{
    if (expected.isEmpty() || prepared.isEmpty() || projectListSnapshot() != expected)
        return false;
    // POSIX rename replaces the list in one step; Qt's refuses an existing target.
    if (std::rename(QFile::encodeName(prepared).constData(), QFile::encodeName(projectXmlPath()).constData()) != 0) {
        qWarning() << "project.xml cannot be replaced:" << qt_error_string(errno);
        return false;
    }
    return true;
}

bool removeProject(const QString &name)
{
    QDomDocument doc;
    if (!readDocument(doc))
        return false;
    for (QDomElement project : projectElements(doc)) {
        if (project.firstChildElement(kName).text() == name) {
            project.parentNode().removeChild(project);
            break;
        }
    }
    return writeDocument(doc);
}

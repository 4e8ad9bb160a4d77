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
#include <QVector>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <numeric>
#include <cerrno>
#include <cstdio>
#include <vector>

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
bool isXmlBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

bool isXmlBlank(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return isXmlBlank(c); });
}

// Reads the file as every reader here sees it: elements in document order, and
// the text between two tags handed over once, unless it is only indentation.
// QDomDocument's own parser drops every text that Unicode calls blank, so a name
// of U+3000 or U+00A0 alone would read as no name. Comments and processing
// instructions are skipped (no writer writes them; a change keeps those there).
// Start and end are given the reader just past the tag.
template<typename Start, typename End, typename Text>
bool walkDocument(QXmlStreamReader &reader, Start start, End end, Text text, QString &error, qint64 &line,
                  qint64 &column)
{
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
            end(reader);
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

// walkDocument over a whole list, one that is malformed told to the debug log.
template<typename Start, typename End, typename Text>
bool walkList(QIODevice *device, Start start, End end, Text text)
{
    QXmlStreamReader reader(device);
    QString error;
    qint64 line = 0;
    qint64 column = 0;
    if (walkDocument(reader, start, end, text, error, line, column))
        return true;
    qWarning() << "project.xml is malformed:" << error << "at line" << line << "column" << column;
    return false;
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
    const auto end = [&](const QXmlStreamReader &) { parent = parent.parentNode().toElement(); };
    const auto text = [&](const QString &run) { parent.appendChild(doc.createTextNode(run)); };
    QXmlStreamReader reader(device);
    return walkDocument(reader, start, end, text, error, line, column);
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
    const auto end = [&](const QXmlStreamReader &) {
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
    if (!walkList(device, start, end, text))
        return false;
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

// One property read as the file streams, as the tree gives it: of the first
// project in document order with a "name" child of that text, the text of the
// last child of that tag after it. Nothing else is kept: a property is read at
// every look at a tile, and the list holds thousands of projects.
bool readProjectValue(QIODevice *device, const QString &project, const QString &key, QString &value)
{
    struct Candidate
    {
        bool matched = false;
        bool found = false;
        QString value;
    };
    struct Capture
    {
        int depth;
        int candidate;
        bool name;  // else a value
        QString text;
    };
    std::vector<Candidate> candidates;  // the projects, in document order
    std::vector<int> open;              // per open element: its project's place, or -1
    std::vector<Capture> captures;

    const auto start = [&](const QXmlStreamReader &reader) {
        const QStringRef tag = reader.qualifiedName();
        const int depth = int(open.size()) + 1;
        const int parent = open.empty() ? -1 : open.back();
        if (parent >= 0) {
            if (candidates[size_t(parent)].matched) {
                if (tag == key)
                    captures.push_back({depth, parent, false, QString()});
            } else if (tag == kName) {
                captures.push_back({depth, parent, true, QString()});
            }
        }
        if (!open.empty() && tag == kProject) {
            open.push_back(int(candidates.size()));
            candidates.emplace_back();
        } else {
            open.push_back(-1);
        }
    };
    const auto end = [&](const QXmlStreamReader &) {
        const int depth = int(open.size());
        while (!captures.empty() && captures.back().depth == depth) {
            Candidate &candidate = candidates[size_t(captures.back().candidate)];
            if (!captures.back().name) {
                candidate.value = captures.back().text;
                candidate.found = true;
            } else if (captures.back().text == project) {
                candidate.matched = true;
            }
            captures.pop_back();
        }
        open.pop_back();
    };
    const auto text = [&](const QString &run) {
        for (Capture &capture : captures)
            capture.text += run;
    };
    if (!walkList(device, start, end, text))
        return false;
    for (const Candidate &candidate : candidates) {
        if (candidate.matched) {
            if (candidate.found)
                value = candidate.value;
            break;
        }
    }
    return true;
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
bool writeListFile(const QString &path, const QVector<QByteArray> &pieces)
{
    if (std::all_of(pieces.cbegin(), pieces.cend(), [](const QByteArray &piece) { return piece.isEmpty(); }))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning() << "project.xml cannot be written:" << file.errorString();
        return false;
    }
    // commit() alone reports success when its own final flush fails (a full
    // disk): the list would be replaced by an empty file.
    const bool written = std::all_of(pieces.cbegin(), pieces.cend(),
                                     [&file](const QByteArray &piece) { return file.write(piece) == piece.size(); });
    if (!written || !file.flush()) {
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
    return writeListFile(projectXmlPath(), {bytes});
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

// The text as an element's content, as the writer writes it; false when it
// would not read back as it was (a character XML cannot hold): such a text must
// never reach the disk, where it would make the whole list unreadable.
bool contentFor(const QString &text, QString &content)
{
    content.clear();
    {
        QXmlStreamWriter writer(&content);
        writeText(writer, text);
    }
    QXmlStreamReader reader(QByteArrayLiteral("<t>") + content.toUtf8() + QByteArrayLiteral("</t>"));
    QString back;
    QString error;
    qint64 line = 0;
    qint64 column = 0;
    const auto tag = [](const QXmlStreamReader &) {};
    const bool read = walkDocument(reader, tag, tag, [&back](const QString &run) { back += run; }, error, line, column);
    if (!read || back != (isXmlBlank(text) ? QString() : text)) {
        qWarning() << "project.xml not written, a text would not read back as it was";
        return false;
    }
    return true;
}

// Plain UTF-8 text: no byte order mark, no NUL (UTF-16 or UTF-32 without one)
// and no other encoding named in the declaration.
bool isPlainUtf8(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.contains('\0'))
        return false;
    // The declaration alone: a reader given the whole text decodes all of it at once.
    const int declared = bytes.startsWith("<?xml") ? bytes.indexOf("?>") : -1;
    if (declared < 0)
        return true;
    QXmlStreamReader reader(bytes.left(declared + 2));
    reader.readNext();
    const QStringRef encoding = reader.documentEncoding();
    return encoding.isEmpty() || encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0;
}

// project.xml as text, with the place of every element in it. A change of one
// project replaces the bytes it concerns and leaves the rest of the file as it
// was read: no tree is built, and only the texts the change brings are read
// back, since every other text is already one the reader took. Building the
// tree, writing it out whole and reading that back and comparing held the
// window for most of a second at 5,000 projects. A list in another encoding,
// or one with an element that an entity holds, is first written out whole.
class ListText
{
public:
    // False, with the file reported as malformed, when the readers would not take it.
    bool read(const QByteArray &bytes);

    // Elements by their place in document order; the root is 0.
    int count() const { return int(m_elements.size()); }
    const QString &tag(int element) const { return m_tags.at(m_elements.at(element).tag); }
    // The texts of the element and its descendants, as the tree's text() joins them; empty for -1.
    QString text(int element) const;
    // The first child of that tag (of any tag when empty), or -1.
    int firstChild(int element, const QString &tag = QString()) const;
    int nextSibling(int element) const;
    // The first element of that tag in document order (the root too), or -1.
    int first(const QString &tag) const;
    // Every "project" below the root, in document order.
    QVector<int> projects() const;

    // Changes of distinct elements, applied by bytes(). An element goes with the
    // indentation before it; a text replaces all the element holds; projects
    // are appended to the root as the writer indents them. The two setters fail
    // on a text that would not read back.
    void remove(int element);
    bool setText(int element, const QString &text);
    bool appendProjects(const QStringList &names);
    // The text with the changes: the pieces in order, the unchanged ones read
    // in place (valid while the list lives), or joined.
    QVector<QByteArray> pieces() const;
    QByteArray bytes() const;

private:
    // Places are byte offsets into m_bytes.
    struct Element
    {
        int tag = 0;                // in m_tags
        int parent = -1;
        int subtreeEnd = 0;         // the element after its last descendant
        int open = 0;               // its '<'
        int inner = 0;              // after its start tag
        int close = -1;             // the '<' of its end tag; -1 for an empty-element tag
        int after = 0;              // after its end tag
        int textFrom = 0;           // its texts and its descendants': m_texts[textFrom, textTo)
        int textTo = 0;
        int boundary = 0;           // after the tag before it, where the text before it begins
        int nextOpen = -1;          // the '<' of the tag after it
        int closeBoundary = 0;      // after the tag before its end tag
        bool blankBefore = true;    // the text from boundary is only indentation, or nothing
        bool blankAfter = true;     // the text up to nextOpen is
        bool blankBeforeClose = true;
        bool ownText = false;       // holds text of its own besides indentation
    };
    struct Edit
    {
        int from;
        int to;
        QByteArray bytes;
    };

    // Its place in m_tags, added when new: a list has a handful of tags.
    int tagIndex(const QStringRef &tag);
    // Finds the place of every element in m_bytes; `placed` is false when an
    // element has no bytes of its own there.
    bool place(bool &placed);
    // m_bytes as the writer writes the tree the readers take from `bytes`.
    bool writeOutWhole(const QByteArray &bytes);
    // Where the indentation that ends at `at` begins, `limit` at the earliest.
    int blankStart(int at, int limit) const;
    // The comments and processing instructions among the text of [from, to),
    // which holds no tag.
    QByteArray markupIn(int from, int to) const;

    QByteArray m_bytes;
    std::vector<Element> m_elements;
    QStringList m_tags;
    int m_lastTag = -1;
    // The texts one after the other: thousands of strings of their own cost
    // more to make and free than the reading.
    QString m_texts;
    QVector<Edit> m_edits;
};

int ListText::tagIndex(const QStringRef &tag)
{
    // A project's properties come in the same order in each: most often the
    // tag is the one found after the tag before.
    const int next = m_lastTag + 1;
    if (next < m_tags.size() && m_tags.at(next) == tag)
        return m_lastTag = next;
    for (int i = 0; i < m_tags.size(); ++i) {
        if (m_tags.at(i) == tag)
            return m_lastTag = i;
    }
    m_tags.append(tag.toString());
    return m_lastTag = m_tags.size() - 1;
}

bool ListText::read(const QByteArray &bytes)
{
    m_edits.clear();
    // Another encoding is first turned into the writer's own.
    m_bytes = bytes;
    if (!isPlainUtf8(bytes) && !writeOutWhole(bytes))
        return false;
    bool placed = true;
    if (!place(placed))
        return false;
    if (placed)
        return true;
    // An element that an entity of the DOCTYPE holds is read where the
    // reference stands and has no bytes of its own: a change there would write
    // over other markup and leave a list no reader takes. Such a list is first
    // written out whole, the entities' markup in place.
    bool normalised = true;
    return writeOutWhole(bytes) && place(normalised) && normalised;
}

bool ListText::writeOutWhole(const QByteArray &bytes)
{
    QDomDocument doc;
    if (!readDocument(bytes, doc))
        return false;
    m_bytes = serialise(doc);
    return !m_bytes.isEmpty();
}

bool ListText::place(bool &placed)
{
    m_elements.clear();
    m_tags.clear();
    m_lastTag = -1;
    m_texts.clear();
    // About one start tag for each end tag.
    m_elements.reserve(size_t(m_bytes.count('<') / 2 + 1));

    // The reader counts characters; a pair of UTF-16 halves is four bytes.
    const bool ascii = std::all_of(m_bytes.cbegin(), m_bytes.cend(), [](char c) { return uchar(c) < 0x80; });
    qint64 characters = 0;
    int byte = 0;
    const auto byteAt = [&](qint64 character) {
        if (ascii)
            return int(character);
        while (characters < character && byte < m_bytes.size()) {
            const uchar lead = uchar(m_bytes.at(byte));
            const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            byte += length;
            characters += length == 4 ? 2 : 1;
        }
        return byte;
    };
    // A tag ends where the reader stands; no '<' can stand inside one.
    const auto tagOpen = [this](int end) { return m_bytes.lastIndexOf('<', end - 1); };

    std::vector<int> open;
    int boundary = 0;
    bool textSince = false;
    int lastEnded = -1;
    const auto reachTag = [&](int at) {
        if (lastEnded >= 0) {
            m_elements[size_t(lastEnded)].nextOpen = at;
            m_elements[size_t(lastEnded)].blankAfter = !textSince;
            lastEnded = -1;
        }
    };
    const auto start = [&](const QXmlStreamReader &reader) {
        Element element;
        element.inner = byteAt(reader.characterOffset());
        element.open = tagOpen(element.inner);
        element.tag = tagIndex(reader.qualifiedName());
        element.parent = open.empty() ? -1 : open.back();
        element.textFrom = m_texts.size();
        element.boundary = boundary;
        element.blankBefore = !textSince;
        // A tag of the file ends in '>' after the tag before; what an entity
        // holds is read just after the ';' of its reference.
        if (element.inner < 1 || m_bytes.at(element.inner - 1) != '>' || element.open < boundary)
            placed = false;
        reachTag(element.open);
        boundary = element.inner;
        textSince = false;
        open.push_back(int(m_elements.size()));
        m_elements.push_back(element);
    };
    const auto end = [&](const QXmlStreamReader &reader) {
        const int index = open.back();
        open.pop_back();
        Element &element = m_elements[size_t(index)];
        element.after = byteAt(reader.characterOffset());
        if (element.after != element.inner) {
            element.close = tagOpen(element.after);
            reachTag(element.close);
            if (element.close < boundary)
                placed = false;
        }
        if (element.after < 1 || m_bytes.at(element.after - 1) != '>')
            placed = false;
        element.closeBoundary = boundary;
        element.blankBeforeClose = !textSince;
        element.textTo = m_texts.size();
        element.subtreeEnd = int(m_elements.size());
        boundary = element.after;
        textSince = false;
        lastEnded = index;
    };
    const auto text = [&](const QString &run) {
        m_texts += run;
        m_elements[size_t(open.back())].ownText = true;
        textSince = true;
    };
    // Read in pieces: a reader given the whole text decodes all of it at once.
    QBuffer buffer(&m_bytes);
    return buffer.open(QIODevice::ReadOnly) && walkList(&buffer, start, end, text);
}

QString ListText::text(int element) const
{
    if (element < 0)
        return QString();
    const Element &e = m_elements.at(size_t(element));
    return m_texts.mid(e.textFrom, e.textTo - e.textFrom);
}

int ListText::firstChild(int element, const QString &tag) const
{
    if (element < 0)
        return -1;
    const int end = m_elements.at(size_t(element)).subtreeEnd;
    for (int child = element + 1; child < end; child = m_elements.at(size_t(child)).subtreeEnd) {
        if (tag.isEmpty() || this->tag(child) == tag)
            return child;
    }
    return -1;
}

int ListText::nextSibling(int element) const
{
    const Element &e = m_elements.at(size_t(element));
    return e.parent >= 0 && e.subtreeEnd < m_elements.at(size_t(e.parent)).subtreeEnd ? e.subtreeEnd : -1;
}

int ListText::first(const QString &tag) const
{
    const int index = m_tags.indexOf(tag);
    for (int element = 0; index >= 0 && element < count(); ++element) {
        if (m_elements.at(size_t(element)).tag == index)
            return element;
    }
    return -1;
}

QVector<int> ListText::projects() const
{
    QVector<int> projects;
    const int index = m_tags.indexOf(kProject);
    for (int element = 1; index >= 0 && element < count(); ++element) {
        if (m_elements.at(size_t(element)).tag == index)
            projects.append(element);
    }
    return projects;
}

int ListText::blankStart(int at, int limit) const
{
    while (at > limit && isXmlBlank(QLatin1Char(m_bytes.at(at - 1))))
        --at;
    return at;
}

QByteArray ListText::markupIn(int from, int to) const
{
    QByteArray kept;
    int at = from;
    while ((at = m_bytes.indexOf('<', at)) >= 0 && at < to) {
        // Else a CDATA section, which is text.
        const bool comment = qstrncmp(m_bytes.constData() + at, "<!--", 4) == 0;
        const bool instruction = qstrncmp(m_bytes.constData() + at, "<?", 2) == 0;
        const QByteArray close = comment ? "-->" : instruction ? "?>" : "]]>";
        const int end = m_bytes.indexOf(close, at + 2);
        if (end < 0 || end >= to)
            break;
        if (comment || instruction)
            kept += m_bytes.mid(at, end + close.size() - at);
        at = end + close.size();
    }
    return kept;
}

void ListText::remove(int element)
{
    // The texts on either side are joined. The tree drops a side that is only
    // indentation; beside text on the other side it would become part of that
    // text, so it goes whole but for its comments and processing instructions.
    const Element &e = m_elements.at(size_t(element));
    const bool textAfter = !e.blankAfter && e.nextOpen >= 0;
    if (e.blankBefore && !textAfter)
        m_edits.append({blankStart(e.open, e.boundary), e.after, QByteArray()});
    else if (e.blankBefore)
        m_edits.append({e.boundary, e.after, markupIn(e.boundary, e.open)});
    else if (e.blankAfter && e.nextOpen >= 0)
        m_edits.append({e.open, e.nextOpen, markupIn(e.after, e.nextOpen)});
    else
        m_edits.append({e.open, e.after, QByteArray()});
}

bool ListText::setText(int element, const QString &text)
{
    QString content;
    if (!contentFor(text, content))
        return false;
    const Element &e = m_elements.at(size_t(element));
    Edit edit{e.inner, e.close, content.toUtf8()};
    if (e.close < 0)
        edit = {e.after - 2, e.after, (QLatin1Char('>') + content + QStringLiteral("</") + tag(element) + QLatin1Char('>')).toUtf8()};
    for (Edit &made : m_edits) {
        if (made.from == edit.from) {
            made = edit;
            return true;
        }
    }
    m_edits.append(edit);
    return true;
}

bool ListText::appendProjects(const QStringList &names)
{
    const Element &root = m_elements.front();
    // As the writer indents the children of an element without text of its own.
    const QString indent = root.ownText ? QString() : QStringLiteral("\n    ");
    QString added;
    QDomDocument doc;
    for (const QString &name : names) {
        QString content;
        if (!contentFor(name, content))
            return false;
        added += indent;
        QXmlStreamWriter writer(&added);
        writeElement(writer, newProjectElement(doc, name), 1);
    }
    if (root.close < 0) {
        const QString closed = QLatin1Char('>') + added + (root.ownText ? QString() : QStringLiteral("\n"))
            + QStringLiteral("</") + tag(0) + QLatin1Char('>');
        m_edits.append({root.after - 2, root.after, closed.toUtf8()});
    } else {
        const int at = root.blankBeforeClose ? blankStart(root.close, root.closeBoundary) : root.close;
        m_edits.append({at, at, added.toUtf8()});
    }
    return true;
}

QVector<QByteArray> ListText::pieces() const
{
    QVector<Edit> edits = m_edits;
    std::sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.from < b.from; });
    QVector<QByteArray> pieces;
    int at = 0;
    for (const Edit &edit : qAsConst(edits)) {
        pieces << QByteArray::fromRawData(m_bytes.constData() + at, edit.from - at) << edit.bytes;
        at = edit.to;
    }
    pieces << QByteArray::fromRawData(m_bytes.constData() + at, m_bytes.size() - at);
    return pieces;
}

QByteArray ListText::bytes() const
{
    const QVector<QByteArray> parts = pieces();
    QByteArray bytes;
    bytes.reserve(std::accumulate(parts.cbegin(), parts.cend(), 0,
                                  [](int size, const QByteArray &piece) { return size + piece.size(); }));
    for (const QByteArray &piece : parts)
        bytes += piece;
    return bytes;
}

bool readListText(ListText &list)
{
    QFile file(projectXmlPath());
    return openProjectXml(file) && list.read(file.readAll());
}

bool writeListText(const ListText &list)
{
    return writeListFile(projectXmlPath(), list.pieces());
}

// The children of the named project that follow its name element, of the first
// project that has a name child of that text.
QVector<int> propertiesOf(const ListText &list, const QString &project)
{
    for (const int element : list.projects()) {
        QVector<int> properties;
        bool matched = false;
        for (int child = list.firstChild(element); child >= 0; child = list.nextSibling(child)) {
            if (matched)
                properties.append(child);
            else if (list.tag(child) == kName && list.text(child) == project)
                matched = true;
        }
        if (matched)
            return properties;
    }
    return {};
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

// Appends the projects to the list; false when a name is refused or taken.
bool appendProjects(ListText &list, const QStringList &names)
{
    for (const QString &name : names) {
        if (!isValidProjectName(name)) {
            qWarning() << "refused project name:" << name;
            return false;
        }
    }
    // Names that differ only in case would share one folder where case is ignored.
    QSet<QString> taken;
    for (const int project : list.projects())
        taken.insert(list.text(list.firstChild(project, kName)).toCaseFolded());
    for (const QString &name : names) {
        if (taken.contains(name.toCaseFolded())) {
            qWarning() << "refused project name, already taken:" << name;
            return false;
        }
        taken.insert(name.toCaseFolded());
    }
    return list.appendProjects(names);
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
    QString unused;
    return setCurrentProject(name, QString(), unused);
}

bool setCurrentProject(const QString &name, const QString &key, QString &value)
{
    if (!isValidProjectName(name)) {
        qWarning() << "refused project name:" << name;
        return false;
    }
    ListText list;
    if (!readListText(list))
        return false;
    if (!key.isEmpty()) {
        // The last of that tag, as the tree's reader leaves it.
        for (const int property : propertiesOf(list, name)) {
            if (list.tag(property) == key)
                value = list.text(property);
        }
    }
    const int child = list.firstChild(list.first(kCurrent));
    if (child >= 0 && list.tag(child) == kName && !list.setText(child, name))
        return false;
    return writeListText(list);
}

bool projectValue(const QString &project, const QString &key, QString &value)
{
    QFile file(projectXmlPath());
    return openProjectXml(file) && readProjectValue(&file, project, key, value);
}

QString projectValue(const QString &project, const QString &key)
{
    QString value;
    projectValue(project, key, value);
    return value;
}

bool setProjectValue(const QString &project, const QString &key, const QString &value)
{
    ListText list;
    if (!readListText(list))
        return false;
    for (const int property : propertiesOf(list, project)) {
        if (list.tag(property) == key && !list.setText(property, value))
            return false;
    }
    return writeListText(list);
}

bool setProjectValues(const QString &project, const QList<QPair<QString, QString>> &values)
{
    ListText list;
    if (!readListText(list))
        return false;
    const QVector<int> properties = propertiesOf(list, project);
    for (const auto &value : values) {
        bool found = false;
        for (const int property : properties) {
            if (list.tag(property) == value.first) {
                if (!list.setText(property, value.second))
                    return false;
                found = true;
            }
        }
        if (!found) {
            qWarning() << "project.xml has no property" << value.first << "for project" << project;
            return false;
        }
    }
    return writeListText(list);
}

bool addProject(const QString &name)
{
    return addProjects({name});
}

bool addProjects(const QStringList &names)
{
    ListText list;
    return readListText(list) && appendProjects(list, names) && writeListText(list);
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
    ListText text;
    return text.read(list) && appendProjects(text, names) ? text.bytes() : QByteArray();
}

bool replaceProjectList(const QByteArray &expected, const QByteArray &replacement)
{
    if (expected.isEmpty() || projectListSnapshot() != expected)
        return false;
    return writeBytes(replacement);
}

bool writePreparedProjectList(const QString &path, const QByteArray &bytes)
{
    return writeListFile(path, {bytes});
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
    return removeProject(name, nullptr);
}

bool removeProject(const QString &name, const std::function<bool(const QStringList &, const QString &)> &ready)
{
    ListText list;
    if (!readListText(list))
        return false;
    if (ready) {
        ProjectListing listing;
        for (const int project : list.projects()) {
            const int named = list.firstChild(project, kName);
            if (named >= 0)
                listing.names.append(list.text(named));
        }
        const int current = list.first(kCurrent);
        listing.hasCurrent = current >= 0;
        listing.current = list.text(list.firstChild(current));
        QStringList names;
        QString currentName;
        appendProjectNames(listing, names);
        currentProjectNameIn(listing, currentName);
        if (!ready(names, currentName))
            return false;
    }
    for (const int project : list.projects()) {
        if (list.text(list.firstChild(project, kName)) == name) {
            list.remove(project);
            break;
        }
    }
    return writeListText(list);
}

#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <QVector>

// One line of the resource manifest: where the application looks for a file and how
// the build makes it.
struct ResourceEntry
{
    QString path;    // resource path as the application names it, ":/myImages/..."
    QString style;   // how the file is made (painted picture, copied icon, tone ...)
    QSize size;      // picture size in pixels; empty for icons and sounds
    QString glyph;   // material icon name drawn on the picture or copied as it is
    QColor colour;   // main colour of the picture; invalid when the line leaves it out
    QString caption; // a logo's word mark, or the level of a fan-speed picture
    int line = 0;    // line number in the manifest, for messages

    // The path inside the resource tree, without the leading ":/".
    QString relativePath() const { return path.mid(2); }
};

// The list of every embedded resource, read from the tab-separated manifest.
class ResourceManifest
{
public:
    // Reads the manifest; on failure returns false and errorString() tells which line.
    bool load(const QString &fileName);
    // Reads manifest text (the file's content), for callers that already hold it.
    bool parse(const QByteArray &text);

    const QVector<ResourceEntry> &entries() const { return m_entries; }
    QString errorString() const { return m_error; }

private:
    bool fail(int line, const QString &why);

    QVector<ResourceEntry> m_entries;
    QString m_error;
};

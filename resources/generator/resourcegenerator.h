#pragma once

#include <QString>

// Makes every file of the resource manifest in an output folder and writes the
// resource collection (voq_resources.qrc) that lists them for rcc.
class ResourceGenerator
{
public:
    ResourceGenerator(const QString &manifestFile, const QString &glyphFolder, const QString &outputFolder);

    // False with errorString() set when an entry cannot be made or written.
    bool run();
    QString errorString() const { return m_error; }
    int fileCount() const { return m_files; }

    static QString collectionName() { return QStringLiteral("voq_resources.qrc"); }

private:
    bool write(const QString &relativePath, const QByteArray &data);

    QString m_manifestFile;
    QString m_glyphFolder;
    QString m_outputFolder;
    QString m_error;
    int m_files = 0;
};

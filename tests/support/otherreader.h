#pragma once

// The sqlite3 tool as another program that reads a project file, in a read
// transaction when asked, held until it lets go.

#include <QProcess>
#include <QString>

class OtherReader
{
public:
    OtherReader(const QString &path, bool inTransaction)
    {
        m_tool.start(QStringLiteral("sqlite3"), {path});
        m_tool.write(".timeout 10000\n");
        m_tool.write(inTransaction ? "begin; select count(*) from sqlite_master;\n" : "select count(*) from sqlite_master;\n");
        m_reading = m_tool.waitForReadyRead(60000) && !m_tool.readLine().trimmed().isEmpty();
    }
    ~OtherReader() { letGo(); }
    OtherReader(const OtherReader &) = delete;
    OtherReader &operator=(const OtherReader &) = delete;

    bool isReading() const { return m_reading; }
    // Ends its read and closes the file.
    void letGo()
    {
        if (m_tool.state() == QProcess::NotRunning)
            return;
        m_tool.write("rollback;\n");
        m_tool.closeWriteChannel();
        m_tool.waitForFinished(60000);
    }

private:
    QProcess m_tool;
    bool m_reading = false;
};


// Export cost of a long event log: writes a title row and rows of five texts (100,000
// unless the first argument says otherwise) the way the log export does, saves the
// workbook, and prints the time taken and the process's peak resident memory. A plain
// program, run by hand once per row count (the peak is the process's); not a test.

#include "xlsx/xlsxdocument.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// A field of /proc/self/status in KiB ("VmHWM" is the peak, "VmRSS" the present).
long statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    if (!dir.isValid() || rows < 1)
        return 1;
    const QString path = dir.filePath(QStringLiteral("log.xlsx"));
    const QStringList rooms{QStringLiteral("Ground floor-Living room"), QStringLiteral("Ground floor-Kitchen"),
                            QStringLiteral("First floor-Bedroom 2"), QStringLiteral("Garden-Pool house")};
    const long startKiB = statusKiB("VmRSS");

    QElapsedTimer clock;
    clock.start();
    QXlsx::Document xlsx;
    xlsx.addSheet(QStringLiteral("log"), QXlsx::AbstractSheet::ST_WorkSheet);
    const QStringList titles{QStringLiteral("Time"), QStringLiteral("Room"), QStringLiteral("Device"),
                             QStringLiteral("Kind"), QStringLiteral("Event")};
    for (int column = 0; column < titles.size(); ++column)
        xlsx.write(1, column + 1, titles.at(column), QXlsx::Format());
    // UTC: local time would look up the time zone file for every row.
    const QDateTime first(QDate(2024, 3, 2), QTime(8, 5, 9), Qt::UTC);
    for (int i = 0; i < rows; ++i) {
        const QStringList cells{first.addSecs(i * 7).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                                rooms.at(i % rooms.size()), QStringLiteral("Light %1").arg(i % 97 + 1),
                                QStringLiteral("Lighting"),
                                QStringLiteral("Light %1 status is level %2%")
                                    .arg(QString::number(i % 97 + 1), QString::number(i % 101))};
        for (int column = 0; column < cells.size(); ++column)
            xlsx.write(i + 2, column + 1, cells.at(column), QXlsx::Format());
    }
    const qint64 writeMs = clock.elapsed();
    const bool saved = xlsx.saveAs(path);
    const qint64 totalMs = clock.elapsed();
    if (!saved) {
        std::fprintf(stderr, "save failed: %s\n", qPrintable(xlsx.errorString()));
        return 1;
    }
    std::printf("%8s %9s %9s %9s %10s %10s %10s\n", "rows", "write ms", "save ms", "total ms", "file KiB",
                "start MiB", "peak MiB");
    std::printf("%8d %9lld %9lld %9lld %10lld %10.1f %10.1f\n", rows, static_cast<long long>(writeMs),
                static_cast<long long>(totalMs - writeMs), static_cast<long long>(totalMs),
                static_cast<long long>(QFileInfo(path).size() / 1024), startKiB / 1024.0,
                statusKiB("VmHWM") / 1024.0);
    return 0;
}

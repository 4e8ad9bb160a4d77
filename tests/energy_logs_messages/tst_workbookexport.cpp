// An export that cannot be saved: what the user reads, and the file already
// at the chosen path, which stays as it was.

#include "core/broadcastsocket.h"
#include "energy_logs_messages/listexport.h"
#include "frame/mydialog.h"

#include "tests/support/filedialoganswer.h"
#include "tests/support/smalldisk.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int modeOf(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

} // namespace

class TestWorkbookExport : public QObject
{
    Q_OBJECT

private slots:
    void fullDisk_data()
    {
        QTest::addColumn<int>("mode");
        // The fault: the owner's write bit, given to replace the file, stayed after the failure.
        QTest::newRow("read-only file") << 0444;
        QTest::newRow("file only its owner reads") << 0400;
        // A writable file keeps its mode too, no wider than it was.
        QTest::newRow("writable file") << 0640;
    }
    // The disk fills while the export writes over an earlier file: the user reads
    // that the disk is full, and the earlier file keeps its bytes and its mode.
    void fullDisk()
    {
        QFETCH(int, mode);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        SmallDisk disk(dir.path(), 256 * 1024);
        if (!disk.isMounted())
            QSKIP("mounting a small disk needs root");
        const QString path = dir.filePath(QStringLiteral("log.xlsx"));
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        QVERIFY(earlier.write("earlier export") == 14);
        earlier.close();
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
        QVERIFY(disk.leaveFree(4096));

        // Texts that hardly compress, so the workbook needs far more than is free.
        QList<QStringList> rows;
        for (int row = 0; row < 3000; ++row)
            rows << QStringList{QString::fromLatin1(QCryptographicHash::hash(QByteArray::number(row),
                                                                              QCryptographicHash::Sha256)
                                                        .toHex())};
        MyDialog page(QStringLiteral("Log"), QStringLiteral("Log"));
        auto *exporter = new ListExport(&page);
        QSignalSpy information(&g_broadcastSocket, &BroadcastSocket::signalsInformation);
        QSignalSpy finished(exporter, &ListExport::finished);
        answerFileDialog(path);
        exporter->start(QStringLiteral("%s_log.xlsx"), QStringLiteral("log"), {QStringLiteral("Time")}, rows.size(),
                        [rows](CppSQLite3DB &, int first, int count) { return rows.mid(first, count); });
        // The limit only catches a hung export.
        QVERIFY(finished.wait(120000));

        QCOMPARE(information.size(), 1);
        QCOMPARE(information.at(0).at(0).toString(),
                 QStringLiteral("Export failed: %1: the disk is full").arg(QDir::toNativeSeparators(path)));
        QCOMPARE(fileBytes(path), QByteArray("earlier export"));
        QCOMPARE(modeOf(path), mode);
    }
};

QTEST_MAIN(TestWorkbookExport)
#include "tst_workbookexport.moc"

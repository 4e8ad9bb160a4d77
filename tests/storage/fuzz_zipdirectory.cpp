// Received archives with their end records and directory damaged at random, read
// by readZipDirectory under AddressSanitizer and UBSan. Whatever the bytes say,
// the reader stays within the file, and a directory it takes is in proportion:
// records in order, within the directory, no more than the archive may hold.

#include "storage/transferlimits.h"
#include "storage/zipdirectory.h"
#include "tests/support/rawzip.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <random>

class FuzzZipDirectory : public QObject
{
    Q_OBJECT

private slots:
    void damagedDirectories()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString path = root.filePath(QStringLiteral("received.zip"));
        const QList<RawZipEntry> files{{"P/", ""}, {"P/P.db3", "database"}, {"P/photo_Room_1.png", "picture"}};
        std::mt19937 random(20241216);
        int taken = 0;
        for (int round = 0; round < 4000; ++round) {
            QByteArray bytes = rawZip(files, int(random() % 3), random() % 2 == 0);
            // Most changes fall on the directory and end records, where the reader looks.
            const int changes = 1 + int(random() % 4);
            for (int i = 0; i < changes; ++i) {
                const int tail = qMin(bytes.size(), 260);
                const int at = random() % 4 == 0 ? int(random() % bytes.size())
                                                 : bytes.size() - 1 - int(random() % tail);
                switch (random() % 4) {
                case 0:
                    bytes[at] = char(random());
                    break;
                case 1:  // a length or count at its edge
                    if (at + 2 <= bytes.size())
                        qToLittleEndian<quint16>(random() % 2 ? 0xffff : 0, bytes.data() + at);
                    break;
                case 2:
                    if (at + 4 <= bytes.size())
                        qToLittleEndian<quint32>(random() % 2 ? 0xffffffffu : quint32(random()), bytes.data() + at);
                    break;
                default:
                    bytes.truncate(at);
                    break;
                }
                if (bytes.isEmpty())
                    break;
            }
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(bytes), qint64(bytes.size()));
            file.close();

            QList<ZipEntry> entries;
            if (!readZipDirectory(path, entries))
                continue;
            ++taken;
            QVERIFY(entries.size() <= kMaxArchiveEntries);
            for (int i = 1; i < entries.size(); ++i)
                QVERIFY(entries.at(i).offset > entries.at(i - 1).offset);
            for (const ZipEntry &entry : qAsConst(entries))
                QVERIFY(entry.name.size() < bytes.size());
        }
        // Some damage leaves a readable directory (a changed size or name): both sides are reached.
        QVERIFY2(taken > 100 && taken < 3900, qPrintable(QString::number(taken)));
    }
};

QTEST_GUILESS_MAIN(FuzzZipDirectory)
#include "fuzz_zipdirectory.moc"

// The workbook writer, checked by what outside readers find in its files.

#include "tests/support/externaltool.h"
#include "tests/support/nofilegrowth.h"
#include "tests/support/smalldisk.h"
#include "tests/xlsx/xlsxreader.h"
#include "xlsx/xlsxdocument.h"
#include "xlsx/xlsxtext.h"
#include "xlsx/xlsxworksheet.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QJsonArray cellSeen(const QJsonObject &seen, const QString &sheet, const QString &reference)
{
    return seen.value(QStringLiteral("cells")).toObject().value(sheet).toObject().value(reference).toArray();
}

QJsonValue openpyxlSeen(const QJsonObject &seen, const QString &sheet, const QString &reference)
{
    return seen.value(QStringLiteral("openpyxl")).toObject().value(QStringLiteral("cells")).toObject().value(sheet)
        .toObject().value(reference);
}

QStringList strings(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &item : value.toArray())
        list << item.toString();
    return list;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// A text that differs in every cell and needs escaping, so that a sheet compresses
// little and a misplaced cell shows.
QString cellText(int row, int column)
{
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::number(row * 100 + column), QCryptographicHash::Md5).toHex().left(12);
    return QStringLiteral("r%1 c%2 <&> \u00E9 %3").arg(QString::number(row), QString::number(column),
                                                      QString::fromLatin1(hash));
}

// Rows of five texts from `first` to `last` on the current sheet.
void writeRows(QXlsx::Document &document, int first, int last)
{
    for (int row = first; row <= last; ++row) {
        for (int column = 1; column <= 5; ++column)
            document.write(row, column, cellText(row, column));
    }
}

// True when both readers see exactly the cells writeRows wrote for rows 1 to `rows`.
bool holdsRows(const QJsonObject &seen, const QString &sheet, int rows, QString &why)
{
    const QJsonObject raw = seen.value(QStringLiteral("cells")).toObject().value(sheet).toObject();
    const QJsonObject opened =
        seen.value(QStringLiteral("openpyxl")).toObject().value(QStringLiteral("cells")).toObject().value(sheet).toObject();
    if (raw.size() != rows * 5 || opened.size() != rows * 5) {
        why = QStringLiteral("%1 and %2 cells").arg(QString::number(raw.size()), QString::number(opened.size()));
        return false;
    }
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= 5; ++column) {
            const QString reference = cellReference(row, column);
            const QString text = cellText(row, column);
            if (raw.value(reference).toArray() != QJsonArray{QStringLiteral("s"), text}
                || opened.value(reference).toString() != text) {
                why = reference;
                return false;
            }
        }
    }
    return true;
}

// A valid workbook at `path`, to be kept whole by a save that fails.
QByteArray writeEarlierWorkbook(const QString &path)
{
    QXlsx::Document earlier;
    earlier.write(1, 1, QStringLiteral("earlier"));
    return earlier.saveAs(path) ? fileBytes(path) : QByteArray();
}

} // namespace

class TestXlsxDocument : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void columnNames_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("name");
        QTest::newRow("first") << 1 << "A";
        QTest::newRow("last single letter") << 26 << "Z";
        // Past Z the letters carry with no zero digit.
        QTest::newRow("past Z") << 27 << "AA";
        QTest::newRow("end of two letters") << 702 << "ZZ";
        QTest::newRow("first of three") << 703 << "AAA";
        QTest::newRow("last column") << 16384 << "XFD";
        QTest::newRow("beyond the sheet") << 16385 << "";
        QTest::newRow("zero") << 0 << "";
    }
    void columnNames()
    {
        QFETCH(int, column);
        QFETCH(QString, name);
        QCOMPARE(columnName(column), name);
    }

    // Every text stays text in every reader, whatever it begins with or holds;
    // numbers and booleans keep their kind.
    void cellsAsReadersSeeThem()
    {
        QXlsx::Document document;
        QVERIFY(document.addSheet(QStringLiteral("cells")));
        const QString specials = QStringLiteral("a & b < c > d \"e\" 'f'");
        QVERIFY(document.write(1, 1, specials));
        QVERIFY(document.write(2, 1, QStringLiteral("=1+2")));
        QVERIFY(document.write(3, 1, QStringLiteral("=HYPERLINK(\"http://x.invalid\",\"y\")")));
        QVERIFY(document.write(4, 1, QStringLiteral("+1")));
        QVERIFY(document.write(5, 1, QStringLiteral("@SUM(A1)")));
        QVERIFY(document.write(6, 1, QString()));
        // A control character XML cannot hold is dropped, a tab, a line end and a
        // character outside the basic plane are kept.
        QVERIFY(document.write(7, 1, QStringLiteral("bell\x07 tab\t line\nend \U0001F600")));
        QVERIFY(document.write(8, 1, QStringLiteral("  padded  ")));
        QVERIFY(document.write(9, 1, QStringLiteral("cr\r\nlf")));
        QVERIFY(document.write(1, 2, 42));
        QVERIFY(document.write(2, 2, -7.25));
        QVERIFY(document.write(3, 2, qint64(1) << 40));
        QVERIFY(document.write(4, 2, 0.1));
        QVERIFY(document.write(5, 2, true));
        QVERIFY(document.write(6, 2, QStringLiteral("42")));
        QVERIFY(document.write(1, 27, QStringLiteral("column 27")));
        QVERIFY(document.write(1, 16384, QStringLiteral("last column")));
        // An invalid value clears what the cell held.
        QVERIFY(document.write(7, 2, QStringLiteral("gone")));
        QVERIFY(document.write(7, 2, QVariant()));
        const QString path = m_dir.filePath(QStringLiteral("cells.xlsx"));
        QVERIFY2(document.saveAs(path), qPrintable(document.errorString()));

        QJsonObject seen;
        QVERIFY(readXlsx(path, seen));
        const QString sheet = QStringLiteral("cells");
        const struct {
            const char *reference;
            QString kind;
            QJsonValue value;
        } expected[] = {
            {"A1", "s", specials},
            {"A2", "s", QStringLiteral("=1+2")},
            {"A3", "s", QStringLiteral("=HYPERLINK(\"http://x.invalid\",\"y\")")},
            {"A4", "s", QStringLiteral("+1")},
            {"A5", "s", QStringLiteral("@SUM(A1)")},
            {"A6", "s", QString()},
            {"A7", "s", QStringLiteral("bell tab\t line\nend \U0001F600")},
            {"A8", "s", QStringLiteral("  padded  ")},
            {"A9", "s", QStringLiteral("cr\r\nlf")},
            {"B1", "n", 42},
            {"B2", "n", -7.25},
            {"B3", "n", double(qint64(1) << 40)},
            {"B4", "n", 0.1},
            {"B5", "b", true},
            {"B6", "s", QStringLiteral("42")},
            {"AA1", "s", QStringLiteral("column 27")},
            {"XFD1", "s", QStringLiteral("last column")},
        };
        for (const auto &cell : expected) {
            const QString reference = QLatin1String(cell.reference);
            const QJsonArray raw = cellSeen(seen, sheet, reference);
            QVERIFY2(raw.size() == 2, cell.reference);
            QCOMPARE(raw.at(0).toString(), cell.kind);
            QCOMPARE(raw.at(1), cell.value);
            QCOMPARE(openpyxlSeen(seen, sheet, reference), cell.value);
        }
        QVERIFY(cellSeen(seen, sheet, QStringLiteral("B7")).isEmpty());
    }

    void cellsOutsideTheSheetAreRefused_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("row 0") << 0 << 1;
        QTest::newRow("column 0") << 1 << 0;
        QTest::newRow("row past the last") << kXlsxMaxRows + 1 << 1;
        QTest::newRow("column past XFD") << 1 << kXlsxMaxColumns + 1;
    }
    void cellsOutsideTheSheetAreRefused()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QXlsx::Document document;
        QVERIFY(!document.write(row, column, QStringLiteral("x")));
    }

    void sheetNames_data()
    {
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("written");
        const QString long40 = QStringLiteral("Villa-Ground floor-Living room west wing");
        QTest::newRow("kept as asked") << QStringList{QStringLiteral("log"), QStringLiteral("message")}
                                       << QStringList{QStringLiteral("log"), QStringLiteral("message")};
        QTest::newRow("forbidden characters")
            << QStringList{QStringLiteral("a[b]c:d*e?f/g\\h")} << QStringList{QStringLiteral("a_b_c_d_e_f_g_h")};
        QTest::newRow("cut to 31") << QStringList{long40} << QStringList{long40.left(31)};
        // Two names that differ only after the cut, or only in case, would clash.
        QTest::newRow("clash after the cut")
            << QStringList{long40, long40 + QStringLiteral("2")}
            << QStringList{long40.left(31), long40.left(27) + QStringLiteral(" (2)")};
        QTest::newRow("clash ignoring case")
            << QStringList{QStringLiteral("Hall"), QStringLiteral("HALL"), QStringLiteral("hall")}
            << QStringList{QStringLiteral("Hall"), QStringLiteral("HALL (2)"), QStringLiteral("hall (3)")};
        QTest::newRow("empty") << QStringList{QString(), QStringLiteral("x"), QString()}
                               << QStringList{QStringLiteral("Sheet1"), QStringLiteral("x"), QStringLiteral("Sheet3")};
        QTest::newRow("only forbidden apostrophes") << QStringList{QStringLiteral("''")} << QStringList{QStringLiteral("Sheet1")};
        QTest::newRow("apostrophes at the ends")
            << QStringList{QStringLiteral("'Bob's room'")} << QStringList{QStringLiteral("Bob's room")};
        // 30 letters and a character of two UTF-16 units: the pair is not split.
        QTest::newRow("whole character at the cut")
            << QStringList{QString(30, QLatin1Char('x')) + QStringLiteral("\U0001F600")}
            << QStringList{QString(30, QLatin1Char('x'))};
        // A tab or line end reads back as a space: replaced before the names are made
        // unique, they cannot clash unseen.
        QTest::newRow("control characters")
            << QStringList{QStringLiteral("a\x01" "b"), QStringLiteral("a\tb"), QStringLiteral("a b"), QStringLiteral("a\nb")}
            << QStringList{QStringLiteral("a_b"), QStringLiteral("a_b (2)"), QStringLiteral("a b"), QStringLiteral("a_b (3)")};
        // A name is never taken as a format: "%1" stays in the name and the sheet ids stay numbers.
        QTest::newRow("percent signs") << QStringList{QStringLiteral("Living %1"), QStringLiteral("%2 %1 %L1")}
                                       << QStringList{QStringLiteral("Living %1"), QStringLiteral("%2 %1 %L1")};
        // Myanmar letters before the pair once made the cut fall inside it.
        QTest::newRow("surrogate pair after Myanmar at the cut")
            << QStringList{QString(30, QChar(0x1000)) + QStringLiteral("\U0001F600")}
            << QStringList{QString(30, QChar(0x1000))};
    }
    // Every name a reader opens, unique ignoring case, in the order added.
    void sheetNames()
    {
        QFETCH(QStringList, asked);
        QFETCH(QStringList, written);
        QXlsx::Document document;
        for (const QString &name : asked)
            QVERIFY(document.addSheet(name));
        QCOMPARE(document.sheetNames(), written);
        const QString path = m_dir.filePath(QStringLiteral("names.xlsx"));
        QVERIFY2(document.saveAs(path), qPrintable(document.errorString()));
        QJsonObject seen;
        QVERIFY(readXlsx(path, seen));
        QCOMPARE(strings(seen.value(QStringLiteral("sheets"))), written);
        QCOMPARE(strings(seen.value(QStringLiteral("openpyxl")).toObject().value(QStringLiteral("sheets"))), written);
    }

    // Cells go to the sheet added last; the parts a reader needs are all there.
    void sheetsPartsAndMerges()
    {
        QXlsx::Document document;
        // A write before any sheet makes "Sheet1".
        QVERIFY(document.write(1, 1, QStringLiteral("first")));
        QVERIFY(document.addSheet(QStringLiteral("Hall")));
        QVERIFY(document.write(1, 1, QStringLiteral("Meter 1")));
        QVERIFY(document.mergeCells(QXlsx::CellRange(1, 1, 1, 3)));
        // Corners given the other way round make the same kind of range.
        QVERIFY(document.mergeCells(QXlsx::CellRange(5, 28, 3, 27)));
        QVERIFY(!document.mergeCells(QXlsx::CellRange(2, 2, 2, 2)));
        QVERIFY(!document.mergeCells(QXlsx::CellRange(1, 3, 2, 4)));
        QVERIFY(!document.mergeCells(QXlsx::CellRange(0, 1, 1, 2)));
        QVERIFY(document.addSheet(QStringLiteral("Kitchen")));
        QVERIFY(document.write(2, 1, 3.5));
        const QString path = m_dir.filePath(QStringLiteral("sheets.xlsx"));
        QVERIFY2(document.saveAs(path), qPrintable(document.errorString()));

        QJsonObject seen;
        QVERIFY(readXlsx(path, seen));
        const QStringList parts = strings(seen.value(QStringLiteral("parts")));
        QCOMPARE(parts.first(), QStringLiteral("[Content_Types].xml"));
        for (const char *part : {"_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/styles.xml",
                                 "xl/worksheets/sheet1.xml", "xl/worksheets/sheet3.xml"})
            QVERIFY2(parts.contains(QLatin1String(part)), part);
        const QStringList sheets{QStringLiteral("Sheet1"), QStringLiteral("Hall"), QStringLiteral("Kitchen")};
        QCOMPARE(strings(seen.value(QStringLiteral("sheets"))), sheets);
        QCOMPARE(cellSeen(seen, QStringLiteral("Sheet1"), QStringLiteral("A1")).at(1).toString(), QStringLiteral("first"));
        QCOMPARE(cellSeen(seen, QStringLiteral("Hall"), QStringLiteral("A1")).at(1).toString(), QStringLiteral("Meter 1"));
        QCOMPARE(cellSeen(seen, QStringLiteral("Kitchen"), QStringLiteral("A2")).at(1).toDouble(), 3.5);
        QVERIFY(cellSeen(seen, QStringLiteral("Kitchen"), QStringLiteral("A1")).isEmpty());
        const QStringList merges{QStringLiteral("A1:C1"), QStringLiteral("AA3:AB5")};
        QCOMPARE(strings(seen.value(QStringLiteral("merges")).toObject().value(QStringLiteral("Hall"))), merges);
        QCOMPARE(strings(seen.value(QStringLiteral("openpyxl")).toObject().value(QStringLiteral("merges")).toObject()
                             .value(QStringLiteral("Hall"))),
                 merges);
        QVERIFY(strings(seen.value(QStringLiteral("merges")).toObject().value(QStringLiteral("Kitchen"))).isEmpty());
    }

    // A workbook without sheets still opens: it gets one empty sheet.
    void emptyWorkbook()
    {
        QXlsx::Document document;
        const QString path = m_dir.filePath(QStringLiteral("empty.xlsx"));
        QVERIFY2(document.saveAs(path), qPrintable(document.errorString()));
        QJsonObject seen;
        QVERIFY(readXlsx(path, seen));
        QCOMPARE(strings(seen.value(QStringLiteral("sheets"))), QStringList{QStringLiteral("Sheet1")});
    }

    void failedSaves_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("missing folder") << "missing/out.xlsx";
        QTest::newRow("a folder in the way") << "folder";
        QTest::newRow("below a file") << "plain/out.xlsx";
    }
    // A save that cannot happen says so, names the file and leaves nothing behind.
    void failedSaves()
    {
        QFETCH(QString, relative);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        QFile plain(dir.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

        QXlsx::Document document;
        document.write(1, 1, QStringLiteral("x"));
        const QString path = dir.filePath(relative);
        QVERIFY(!document.saveAs(path));
        QVERIFY2(document.errorString().contains(QDir::toNativeSeparators(path)), qPrintable(document.errorString()));
        QVERIFY(!QFileInfo(path).isFile());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    }

    void fullDisk_data()
    {
        QTest::addColumn<qint64>("free");
        QTest::addColumn<int>("rows");
        // Small workbooks once sat in the file's buffer until commit() flushed them
        // and ignored the failure: the earlier file was replaced by an empty one.
        QTest::newRow("nothing free, one cell") << qint64(0) << 1;
        QTest::newRow("4 KiB free, a workbook of a few KiB") << qint64(4096) << 60;
        QTest::newRow("4 KiB free, a long sheet") << qint64(4096) << 20000;
    }
    // On a full disk the save says it failed and the earlier file stays whole.
    void fullDisk()
    {
        QFETCH(qint64, free);
        QFETCH(int, rows);
        QXlsx::Document document;
        writeRows(document, 1, rows);
        // The workbook must need more than is free for the case to mean anything.
        const QString elsewhere = m_dir.filePath(QStringLiteral("fits.xlsx"));
        QVERIFY(document.saveAs(elsewhere));
        QVERIFY(QFileInfo(elsewhere).size() > free);

        QTemporaryDir dir;
        SmallDisk disk(dir.path(), 512 * 1024);
        if (!disk.isMounted())
            QSKIP("mounting a small disk needs root");
        const QString path = dir.filePath(QStringLiteral("export.xlsx"));
        const QByteArray earlier = writeEarlierWorkbook(path);
        QVERIFY(!earlier.isEmpty());
        QVERIFY(disk.leaveFree(free));
        const QStringList before = entries(dir.path());

        QVERIFY(!document.saveAs(path));
        // A write cut short once left "Unknown error" here.
        QCOMPARE(document.errorString(), QDir::toNativeSeparators(path) + QStringLiteral(": the disk is full"));
        QCOMPARE(fileBytes(path), earlier);
        QCOMPARE(entries(dir.path()), before);
    }

    void filesCannotGrow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("one cell") << 1;
        // The rows written out to the temporary file fail there first.
        QTest::newRow("a long sheet") << 5000;
    }
    // Where no file can grow (the seam for a full disk without root), the same holds.
    void filesCannotGrow()
    {
        QFETCH(int, rows);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("export.xlsx"));
        const QByteArray earlier = writeEarlierWorkbook(path);
        QVERIFY(!earlier.isEmpty());
        const QStringList before = entries(dir.path());
        {
            const NoFileGrowth full;
            QXlsx::Document document;
            writeRows(document, 1, rows);
            QVERIFY(!document.saveAs(path));
            QVERIFY(!document.errorString().isEmpty());
        }
        QCOMPARE(fileBytes(path), earlier);
        QCOMPARE(entries(dir.path()), before);
    }

    void givenUpPartWay_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("before the first write") << "first";
        QTest::newRow("in the sheet's rows") << "half way";
        // Only the directory is left then: the file must still not be put in place.
        QTest::newRow("before the last write") << "last";
    }
    // A save told to stop (its export was cancelled) stops at once, leaves the
    // earlier file as it was and no temporary file beside it.
    void givenUpPartWay()
    {
        QFETCH(QString, when);
        QXlsx::Document document;
        writeRows(document, 1, 20000);
        int questions = 0;
        QVERIFY(document.saveAs(m_dir.filePath(QStringLiteral("whole.xlsx")), [&questions] {
            ++questions;
            return true;
        }));
        // Several pieces of the sheet's rows, or "half way" would not be in them.
        QVERIFY(questions > 10);
        const int stopAt = when == QLatin1String("first") ? 1 : when == QLatin1String("last") ? questions : questions / 2;

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("export.xlsx"));
        const QByteArray earlier = writeEarlierWorkbook(path);
        QVERIFY(!earlier.isEmpty());
        const QStringList before = entries(dir.path());
        int asked = 0;
        QVERIFY(!document.saveAs(path, [&asked, stopAt] { return ++asked < stopAt; }));
        QCOMPARE(asked, stopAt);
        QCOMPARE(document.errorString(), QDir::toNativeSeparators(path) + QStringLiteral(": the save was cancelled"));
        QCOMPARE(fileBytes(path), earlier);
        QCOMPARE(entries(dir.path()), before);
    }

    // A long sheet goes out as it is written and comes back whole, before and
    // after a second sheet with a merge.
    void longSheets()
    {
        QXlsx::Document document;
        QVERIFY(document.addSheet(QStringLiteral("first")));
        writeRows(document, 1, 3000);
        QVERIFY(document.addSheet(QStringLiteral("second")));
        writeRows(document, 1, 2000);
        QVERIFY(document.mergeCells(QXlsx::CellRange(2001, 1, 2001, 3)));
        const QString path = m_dir.filePath(QStringLiteral("long.xlsx"));
        QVERIFY2(document.saveAs(path), qPrintable(document.errorString()));

        // The zip container is ours too: Info-ZIP checks it besides Python.
        QVERIFY(runTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), path}));
        QJsonObject seen;
        QVERIFY(readXlsx(path, seen));
        QString why;
        QVERIFY2(holdsRows(seen, QStringLiteral("first"), 3000, why), qPrintable(why));
        QVERIFY2(holdsRows(seen, QStringLiteral("second"), 2000, why), qPrintable(why));
        QCOMPARE(strings(seen.value(QStringLiteral("merges")).toObject().value(QStringLiteral("second"))),
                 QStringList{QStringLiteral("A2001:C2001")});
    }

    // Among the rows still held, cells may be written in any order and cleared, and
    // merges may cover rows already written out: the workbook is the same as one
    // written cell by cell from top to bottom.
    void writesInAnyOrder()
    {
        QXlsx::Document inOrder;
        writeRows(inOrder, 1, 300);
        QVERIFY(inOrder.mergeCells(QXlsx::CellRange(1, 6, 2, 7)));

        // Blocks of 60 rows, fewer than the sheet holds, each filled column by column backwards.
        QXlsx::Document columns;
        for (int first = 1; first <= 300; first += 60) {
            for (int column = 5; column >= 1; --column) {
                for (int row = first; row < first + 60; ++row)
                    QVERIFY(columns.write(row, column, cellText(row, column)));
            }
        }
        QVERIFY(columns.write(400, 1, QStringLiteral("gone")));
        QVERIFY(columns.write(400, 1, QVariant()));
        QVERIFY(columns.mergeCells(QXlsx::CellRange(1, 6, 2, 7)));

        QJsonObject expected;
        QJsonObject seen;
        const QString first = m_dir.filePath(QStringLiteral("inorder.xlsx"));
        const QString second = m_dir.filePath(QStringLiteral("columns.xlsx"));
        QVERIFY(inOrder.saveAs(first) && readXlsx(first, expected));
        QVERIFY(columns.saveAs(second) && readXlsx(second, seen));
        QString why;
        QVERIFY2(holdsRows(seen, QStringLiteral("Sheet1"), 300, why), qPrintable(why));
        for (const char *key : {"cells", "merges", "openpyxl"})
            QCOMPARE(seen.value(QLatin1String(key)), expected.value(QLatin1String(key)));
    }

    void rowsWrittenOutAreFinal_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("the first cell written again") << 1 << 1 << QVariant(QStringLiteral("again"));
        QTest::newRow("a cell of the last row out cleared") << 300 - XlsxWorksheet::kHeldRows << 1 << QVariant();
        QTest::newRow("a new column in a row out") << 10 << 6 << QVariant(7);
    }
    // A write to a row already written out is refused and changes nothing: the
    // sheet goes on, and the saved workbook holds just what was accepted.
    void rowsWrittenOutAreFinal()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QVariant, value);
        QXlsx::Document document;
        writeRows(document, 1, 300);
        QVERIFY(!document.write(row, column, value));
        writeRows(document, 301, 310);
        QVERIFY(document.mergeCells(QXlsx::CellRange(1, 7, 2, 8)));
        const QString path = m_dir.filePath(QStringLiteral("final.xlsx"));
        QVERIFY2(document.saveAs(path), qPrintable(document.errorString()));

        QVERIFY(runTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), path}));
        QJsonObject seen;
        QVERIFY(readXlsx(path, seen));
        QString why;
        QVERIFY2(holdsRows(seen, QStringLiteral("Sheet1"), 310, why), qPrintable(why));
        QCOMPARE(strings(seen.value(QStringLiteral("merges")).toObject().value(QStringLiteral("Sheet1"))),
                 QStringList{QStringLiteral("G1:H2")});
    }

    // A save between writes takes a snapshot; the writes after it carry on.
    void savedBetweenWrites()
    {
        QXlsx::Document document;
        writeRows(document, 1, 500);
        const QString early = m_dir.filePath(QStringLiteral("early.xlsx"));
        QVERIFY(document.saveAs(early));
        writeRows(document, 501, 1000);
        const QString later = m_dir.filePath(QStringLiteral("later.xlsx"));
        QVERIFY(document.saveAs(later));
        // Row 10 went out long ago and stays as it was.
        QVERIFY(!document.write(10, 1, 7));
        const QString last = m_dir.filePath(QStringLiteral("last.xlsx"));
        QVERIFY(document.saveAs(last));

        QJsonObject seen;
        QString why;
        QVERIFY(readXlsx(early, seen));
        QVERIFY2(holdsRows(seen, QStringLiteral("Sheet1"), 500, why), qPrintable(why));
        QVERIFY(readXlsx(later, seen));
        QVERIFY2(holdsRows(seen, QStringLiteral("Sheet1"), 1000, why), qPrintable(why));
        QVERIFY(readXlsx(last, seen));
        QVERIFY2(holdsRows(seen, QStringLiteral("Sheet1"), 1000, why), qPrintable(why));
    }

    // Memory does not grow with a sheet written from top to bottom, nor with a
    // write to a row already out; a closed sheet takes no more cells or merges.
    void heldRowsStayFew()
    {
        XlsxWorksheet sheet(QStringLiteral("log"));
        int most = 0;
        for (int row = 1; row <= 10000; ++row) {
            for (int column = 1; column <= 5; ++column)
                QVERIFY(sheet.write(row, column, cellText(row, column)));
            most = qMax(most, sheet.heldRows());
        }
        QCOMPARE(most, XlsxWorksheet::kHeldRows);
        QVERIFY(!sheet.write(1, 1, QStringLiteral("again")));
        QCOMPARE(sheet.heldRows(), XlsxWorksheet::kHeldRows);
        QVERIFY(sheet.close());
        QVERIFY(!sheet.write(10001, 1, QStringLiteral("late")));
        QVERIFY(!sheet.merge(QXlsx::CellRange(10001, 1, 10001, 2)));
        QVERIFY(sheet.errorString().isEmpty());
    }

    // Over a read-only file the writer either fails and keeps the old bytes, or (for a
    // user the system lets write anyway) writes a whole workbook; never a half-written
    // file, and never a file others may write.
    void overAReadOnlyFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("readonly.xlsx"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents");
        old.close();
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

        QXlsx::Document document;
        document.write(1, 1, QStringLiteral("new"));
        if (document.saveAs(path)) {
            QJsonObject seen;
            QVERIFY(readXlsx(path, seen));
            QCOMPARE(cellSeen(seen, QStringLiteral("Sheet1"), QStringLiteral("A1")).at(1).toString(), QStringLiteral("new"));
        } else {
            QCOMPARE(fileBytes(path), QByteArray("old contents"));
            QVERIFY(!document.errorString().isEmpty());
        }
        QVERIFY(!(QFile::permissions(path) & (QFile::WriteGroup | QFile::WriteOther)));
    }
};

QTEST_GUILESS_MAIN(TestXlsxDocument)
#include "tst_xlsxdocument.moc"

#pragma once

// Texts of a SpreadsheetML package: cell references, XML escaping and sheet
// names that every spreadsheet program accepts.

#include <QString>
#include <QStringList>

// The sheet's limits: 1048576 rows and 16384 columns (A to XFD), from 1.
constexpr int kXlsxMaxRows = 1048576;
constexpr int kXlsxMaxColumns = 16384;
bool isCellInSheet(int row, int column);

// "A" for 1, "Z" for 26, "AA" for 27; empty outside the sheet.
QString columnName(int column);
// "B3" for row 3, column 2; empty outside the sheet.
QString cellReference(int row, int column);

// The text without the characters an XML 1.0 document cannot hold (controls
// other than tab, line feed and carriage return, lone surrogates, U+FFFE and
// U+FFFF); everything else is kept.
QString xmlStorableText(const QString &text);
// Storable text with &, <, >, " and carriage return written as references, fit
// for element content and attribute values alike.
QString xmlEscaped(const QString &text);

// Longest sheet name a spreadsheet program opens.
constexpr int kXlsxMaxSheetNameLength = 31;
// A name for a new sheet that spreadsheet programs accept: each control character
// and each of []:*?/\ replaced by '_', other characters XML cannot hold dropped,
// no apostrophe at either end, at most 31 UTF-16 units cut between two code points,
// "Sheet<number>" for an empty result, and " (2)", " (3)" ... added when it would
// repeat one of `taken` ignoring case.
QString validSheetName(const QString &wanted, const QStringList &taken, int number);

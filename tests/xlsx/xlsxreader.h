#pragma once

// What outside readers (Python's zipfile and xml.etree, and Debian's openpyxl)
// see in an xlsx file, through tests/xlsx/readxlsx.py.

#include <QJsonObject>
#include <QString>

// The reader's JSON; false when a reader refused the file.
bool readXlsx(const QString &path, QJsonObject &seen);

#pragma once

// The steps every xlsx export shares: a file name from the current time, the
// last export folder, the "Save As" question and the save itself.

#include <QDateTime>
#include <QString>

#include <functional>

class QWidget;

namespace QXlsx {
class Document;
}

// The name pattern ("%s_log.xlsx") filled with the time written "yyyyMMddhhmmss".
QString exportFileName(const QString &pattern, const QDateTime &time);

// Proposes the file name under the last export folder, asks where to save, and
// remembers the chosen folder. Empty when the user cancelled; the settings are
// then left as they were.
QString askExportPath(QWidget *parent, const QString &pattern);

// Saves the workbook at the chosen path. A file already there is replaced only
// once the new one is whole; if it is read-only its owner is given the write
// bit first (and nobody else any bit), and a failed save leaves it read-only.
// On failure `failure` is the user's text, naming the file and the reason.
// `keepGoing` may stop the save part way (see QXlsx::Document::saveAs): the
// file there stays as it was.
bool saveExportWorkbook(const QXlsx::Document &document, const QString &path, QString &failure,
                        const std::function<bool()> &keepGoing = {});

#include "energy_logs_messages/workbookexport.h"

#include "core/appsettings.h"
#include "xlsx/xlsxdocument.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

QString exportFileName(const QString &pattern, const QDateTime &time)
{
    QString name = pattern;
    const QString stamp = time.toString(QCoreApplication::translate("WorkbookExport", "yyyyMMddhhmmss"));
    return name.replace(QLatin1String("%s"), stamp);
}

QString askExportPath(QWidget *parent, const QString &pattern)
{
    const QString fileName = exportFileName(pattern, QDateTime::currentDateTime());
    QString folder;
    iniValue(QStringLiteral("exprotExcel"), QStringLiteral("getOpenFileName"), folder);
    const QString proposed = folder.isEmpty() ? fileName : QStringLiteral("%1/%2").arg(folder, fileName);
    const QString path =
        QFileDialog::getSaveFileName(parent, QCoreApplication::translate("WorkbookExport", "Save As"), proposed,
                                     QCoreApplication::translate("WorkbookExport", "Excel Files(*.xlsx *.xls)"));
    if (path.isEmpty())
        return QString();
    setIniValue(QStringLiteral("exprotExcel"), QStringLiteral("getOpenFileName"), QFileInfo(path).absolutePath());
    return path;
}

bool saveExportWorkbook(const QXlsx::Document &document, const QString &path, QString &failure,
                        const std::function<bool()> &keepGoing)
{
    // The user chose to replace a read-only file: the owner may write it, no one else gains a right.
    // The "user" bits say what this process may do (root may write anything) and would be
    // set as the owner's: only the file's own bits are kept.
    const QFileInfo existing(path);
    const QFile::Permissions permissions =
        existing.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    const bool madeWritable = existing.isFile() && !(permissions & QFile::WriteOwner)
                        && QFile::setPermissions(path, permissions | QFile::WriteOwner);
    if (document.saveAs(path, keepGoing))
        return true;
    // The old file stays, and as read-only as it was.
    if (madeWritable)
        QFile::setPermissions(path, permissions);
    failure = QCoreApplication::translate("WorkbookExport", "Export failed: %1").arg(document.errorString());
    return false;
}

#include "tests/xlsx/xlsxreader.h"

#include "tests/support/externaltool.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

bool readXlsx(const QString &path, QJsonObject &seen)
{
    const QString script = QDir(qEnvironmentVariable("VOQ_SOURCE_DIR")).filePath(QStringLiteral("tests/xlsx/readxlsx.py"));
    // openpyxl comes from Debian (scripts/setup.sh), so Debian's interpreter is asked,
    // not whichever python3 a version manager puts first.
    const QString python =
        QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
    QByteArray output;
    if (!runTool(python, {script, path}, &output))
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(output);
    seen = document.object();
    return document.isObject();
}

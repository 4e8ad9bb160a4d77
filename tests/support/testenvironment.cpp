/*
 * Sets Qt's process-wide application names and reads the build path from the environment, empty
 * when unset.
 */
#include "testenvironment.h"

#include <QCoreApplication>

void useApplicationNames()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZEL"));
    QCoreApplication::setApplicationName(QStringLiteral("VOQ"));
}

QString buildDirectory()
{
    return qEnvironmentVariable("VOQ_BUILD_DIR");
}

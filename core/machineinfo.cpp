/*
 * Asks QSysInfo afresh on each call for both texts and keeps nothing itself.
 */
#include "core/machineinfo.h"

#include <QSysInfo>

QString MachineInfo::machineId()
{
    QByteArray id = QSysInfo::machineUniqueId();
    const int zero = id.indexOf('\0');
    if (zero >= 0)
        id.truncate(zero);
    return QString::fromLatin1(id);
}

QString MachineInfo::productName()
{
    return QSysInfo::prettyProductName();
}

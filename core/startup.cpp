#include "core/startup.h"

#include "core/appsettings.h"
#include "core/broadcastsocket.h"
#include "core/filefunctions.h"
#include "core/globals.h"
#include "core/lockpassword.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSharedMemory>

namespace {

const QString kAddressGroup = QStringLiteral("address");

// Reads a key of group "address"; an empty value gets the default, written back.
QString addressSetting(const QString &key, const QString &fallback)
{
    QString value;
    iniValue(kAddressGroup, key, value);
    if (value.isEmpty()) {
        value = fallback;
        setIniValue(kAddressGroup, key, value);
    }
    return value;
}

quint8 lowByte(const QString &text)
{
    return static_cast<quint8>(text.toInt() & 0xFF);
}

} // namespace

bool isAlreadyRunning()
{
    // Kept for the whole run: the segment lives as long as this object is attached.
    static QSharedMemory *marker = nullptr;
    if (!marker)
        marker = new QSharedMemory(QStringLiteral("VOQ"));
    if (marker->isAttached())
        return false;

    // A segment left behind by a crashed run has nobody attached; attaching and
    // detaching again removes it, while a live instance keeps it alive.
    if (marker->attach(QSharedMemory::ReadWrite))
        marker->detach();
    if (marker->create(1, QSharedMemory::ReadWrite))
        return false;
    return marker->error() == QSharedMemory::AlreadyExists;
}

void initApplication()
{
    g_appDirPath = QCoreApplication::applicationDirPath();
    setRegistryValue(QStringLiteral("applicationFilePath"), QCoreApplication::applicationFilePath());

    const QString skin = g_appDirPath + QStringLiteral("/skin/");
    if (!QDir(skin).exists())
        QDir().mkpath(skin);
    const QString logo = skin + QStringLiteral("logo.ico");
    if (!QFile::exists(logo))
        copyFile(QStringLiteral(":/myImages/icons/logo.ico"), logo, true);

    g_subId = addressSetting(QStringLiteral("subId"), QStringLiteral("1"));
    g_devId = addressSetting(QStringLiteral("devId"), QStringLiteral("254"));
    g_broadcastSocket.setLocalAddress(lowByte(g_subId), lowByte(g_devId));

    // The password is kept hashed. A new installation, or a stored value that claims to
    // be a hash but is not one this code writes, gets the default's hash made at build
    // time; a value written in the clear by an older installation is hashed in place.
    QString lock;
    iniValue(kAddressGroup, QStringLiteral("lock_password"), lock);
    if (isLockPasswordHash(lock)) {
        g_lockPassword = lock;
    } else if (lock.isEmpty() || hasLockPasswordScheme(lock)) {
        g_lockPassword = defaultLockPasswordHash();
        setIniValue(kAddressGroup, QStringLiteral("lock_password"), g_lockPassword);
    } else {
        storeLockPassword(lock);
    }

    g_retainDays = addressSetting(QStringLiteral("retain_days"), QStringLiteral("30"));
}

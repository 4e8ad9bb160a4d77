#include "core/startup.h"

#include "core/appsettings.h"
#include "core/broadcastsocket.h"
#include "core/filefunctions.h"
#include "core/globals.h"
#include "core/lockpassword.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#ifdef Q_OS_LINUX
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#else
#include <QSharedMemory>
#endif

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

#ifdef Q_OS_LINUX
// A System V segment outlives a killed process, and its key comes from a file in the
// temporary folder, so a fresh folder can meet a stale segment and a live instance in
// another folder goes unseen. A lock file beside the settings has neither fault: the
// kernel drops its lock with the process, and a lock whose process is gone is stale.
using Marker = QLockFile;

QString markerName()
{
    const QFileInfo settings(QSettings(QSettings::IniFormat, QSettings::UserScope,
                                       QCoreApplication::organizationName(),
                                       QCoreApplication::applicationName())
                                 .fileName());
    QDir().mkpath(settings.absolutePath());
    return settings.absolutePath() + QLatin1Char('/') + settings.completeBaseName()
        + QStringLiteral(".lock");
}
#else
using Marker = QSharedMemory;

QString markerName()
{
    return QStringLiteral("VOQ");
}
#endif

Marker *s_marker = nullptr;

void releaseMarker()
{
    delete s_marker;
    s_marker = nullptr;
}

quint8 lowByte(const QString &text)
{
    return static_cast<quint8>(text.toInt() & 0xFF);
}

} // namespace

bool isAlreadyRunning()
{
    if (!s_marker) {
        s_marker = new Marker(markerName());
        // Given back when the application object goes, so a clean exit leaves nothing behind.
        qAddPostRoutine(releaseMarker);
    }
#ifdef Q_OS_LINUX
    if (s_marker->isLocked())
        return false;
    if (s_marker->tryLock(0))
        return false;
    // A lock that cannot be made at all (no writable settings folder) proves no other
    // instance; only a lock held by a live process does.
    return s_marker->error() == QLockFile::LockFailedError;
#else
    if (s_marker->isAttached())
        return false;

    // A segment left behind by a crashed run has nobody attached; attaching and
    // detaching again removes it, while a live instance keeps it alive.
    if (s_marker->attach(QSharedMemory::ReadWrite))
        s_marker->detach();
    if (s_marker->create(1, QSharedMemory::ReadWrite))
        return false;
    return s_marker->error() == QSharedMemory::AlreadyExists;
#endif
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

/*
 * Funnels string settings through one read and one write helper, which differ by caller only in
 * format and group. The two password getters sit on top of the INI pair and may write while
 * reading: whatever they find that is not a usable hash is replaced in the store before they
 * return.
 */
#include "core/appsettings.h"

#include "core/defaultsecuritypasswordhashes.h"
#include "core/lockpassword.h"

#include <QCoreApplication>
#include <QSettings>

namespace {

QString readSetting(QSettings::Format format, const QString &group, const QString &key)
{
    QSettings settings(format, QSettings::UserScope, QCoreApplication::organizationName(),
                       QCoreApplication::applicationName());
    if (!group.isEmpty())
        settings.beginGroup(group);
    // A missing key gives an empty string, so callers cannot tell it from a key stored empty.
    return settings.value(key).toString();
}

void writeSetting(QSettings::Format format, const QString &group, const QString &key,
                  const QString &value)
{
    QSettings settings(format, QSettings::UserScope, QCoreApplication::organizationName(),
                       QCoreApplication::applicationName());
    if (!group.isEmpty())
        settings.beginGroup(group);
    // The change reaches the store at the latest when the local object is destroyed on return.
    settings.setValue(key, value);
}

} // namespace

void iniValue(const QString &group, const QString &key, QString &out)
{
    out = readSetting(QSettings::IniFormat, group, key);
}

void setIniValue(const QString &group, const QString &key, const QString &value)
{
    writeSetting(QSettings::IniFormat, group, key, value);
}

void registryValue(const QString &key, QString &out)
{
    out = readSetting(QSettings::NativeFormat, QString(), key);
}

void setRegistryValue(const QString &key, const QString &value)
{
    writeSetting(QSettings::NativeFormat, QString(), key, value);
}

namespace {

QString securityPasswordHash(const QString &key, const QString &installationDefault)
{
    const QString group = QStringLiteral("security");
    QString stored;
    iniValue(group, key, stored);
    if (isLockPasswordHash(stored))
        return stored;
    // The scheme test keeps a damaged hash from being hashed again as if it were a password; a
    // stored "1234" has no scheme, so its own hash replaces it.
    const QString hash = stored.isEmpty() || hasLockPasswordScheme(stored) ? installationDefault
                                                                           : hashLockPassword(stored);
    // Once this is stored, later calls return at the check above.
    setIniValue(group, key, hash);
    return hash;
}

} // namespace

QString defaultSecurityUnlockPasswordHash()
{
    return securityPasswordHash(QStringLiteral("default_unlock_pwd"),
                                QStringLiteral(VOQ_DEFAULT_SECURITY_UNLOCK_HASH));
}

QString defaultSecurityPasswordHash()
{
    return securityPasswordHash(QStringLiteral("default_security_pwd"),
                                QStringLiteral(VOQ_DEFAULT_SECURITY_SECURITY_HASH));
}

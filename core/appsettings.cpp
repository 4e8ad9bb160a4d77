#include "core/appsettings.h"

#include <QCoreApplication>
#include <QSettings>

namespace {

QString readSetting(QSettings::Format format, const QString &group, const QString &key)
{
    QSettings settings(format, QSettings::UserScope, QCoreApplication::organizationName(),
                       QCoreApplication::applicationName());
    if (!group.isEmpty())
        settings.beginGroup(group);
    return settings.value(key).toString();
}

void writeSetting(QSettings::Format format, const QString &group, const QString &key,
                  const QString &value)
{
    QSettings settings(format, QSettings::UserScope, QCoreApplication::organizationName(),
                       QCoreApplication::applicationName());
    if (!group.isEmpty())
        settings.beginGroup(group);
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

#pragma once

// Settings access. Every call opens its own QSettings object under the
// application's organisation and application names; nothing is cached.

#include <QString>

// INI file, user scope.
void iniValue(const QString &group, const QString &key, QString &out);
void setIniValue(const QString &group, const QString &key, const QString &value);

// Native store (the registry on Windows, a config file elsewhere), no group.
void registryValue(const QString &key, QString &out);
void setRegistryValue(const QString &key, const QString &value);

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

// The passwords a room's security module has while the room has no
// tbl_security row, as the salted hashes of core/lockpassword.h, kept in the
// settings "security/default_unlock_pwd" and "security/default_security_pwd".
// An empty or damaged setting gets the installation's default (hashed when the
// build was configured); one written in the clear is hashed in place.
QString defaultSecurityUnlockPasswordHash();
QString defaultSecurityPasswordHash();

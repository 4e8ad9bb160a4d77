#pragma once

// The settings-lock password is kept only as a salted PBKDF2 hash, in the
// setting "address/lock_password" and in g_lockPassword.

#include <QString>

// The installation's default password, given to a new installation.
QString defaultLockPassword();

// "pbkdf2-sha256$<iterations>$<salt hex>$<key hex>" of a typed password, with a fresh salt.
QString hashLockPassword(const QString &password);

bool isLockPasswordHash(const QString &stored);

// True when the typed text matches the stored hash (g_lockPassword).
bool checkLockPassword(const QString &typed);
bool checkLockPassword(const QString &typed, const QString &storedHash);

// Stores a new password: hashes it, writes the setting and g_lockPassword.
void storeLockPassword(const QString &password);

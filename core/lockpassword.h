#pragma once

// The settings-lock password is kept only as a salted PBKDF2 hash, in the
// setting "address/lock_password" and in g_lockPassword.

#include <QString>

// The stored form of the installation's default password, hashed when the
// build was configured, so that no start pays for hashing it.
QString defaultLockPasswordHash();

// "pbkdf2-sha256$<iterations>$<salt hex>$<key hex>" of a typed password, with a fresh salt.
QString hashLockPassword(const QString &password);

// True only for the exact form hashLockPassword writes: its iteration count,
// salt and key sizes, hex digits only.
bool isLockPasswordHash(const QString &stored);

// True when the text claims to be a hash (it carries the scheme), valid or not.
bool hasLockPasswordScheme(const QString &stored);

// True when the typed text matches the stored hash (g_lockPassword).
bool checkLockPassword(const QString &typed);
bool checkLockPassword(const QString &typed, const QString &storedHash);

// Stores a new password: hashes it, writes the setting and g_lockPassword.
void storeLockPassword(const QString &password);

/*
 * Hashes, stores and checks the settings-lock password. storeLockPassword puts the text made by
 * hashLockPassword into g_lockPassword and the settings; checkLockPassword validates such a text,
 * derives a key from the typed password with the stored salt and compares the two keys. The writer
 * hashLockPassword and the validator isLockPasswordHash share the constants below and must change
 * together.
 */
#include "core/lockpassword.h"

#include "core/appsettings.h"
#include "core/defaultlockpasswordhash.h"
#include "core/globals.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {

const char kScheme[] = "pbkdf2-sha256";
// Changing this makes every hash stored so far invalid, because isLockPasswordHash accepts this
// count only.
const int kIterations = 100000;
// Must stay a multiple of 4, since the salt is filled in whole 32-bit words: 16 bytes are 4 words.
const int kSaltBytes = 16;
const int kKeyBytes = 32;

QByteArray deriveKey(const QString &password, const QByteArray &salt, int iterations)
{
    // The password is hashed as UTF-8, so characters outside Latin-1 count too and the result does
    // not depend on the locale.
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(),
                                              salt, iterations, kKeyBytes);
}

// Compares without stopping at the first difference.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    // The loop below indexes both arrays by the size of the first, so the sizes must agree.
    if (a.size() != b.size())
        return false;
    // Gathers the differing bits of all byte pairs; it stays 0 only when every pair is equal.
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

// Exactly `bytes` bytes in hex digits (fromHex would skip anything else).
bool isHex(const QString &text, int bytes)
{
    if (text.size() != 2 * bytes)
        return false;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
            return false;
    }
    return true;
}

} // namespace

QString defaultLockPasswordHash()
{
    // Has to be in the form isLockPasswordHash accepts, or no typed password would match it.
    return QStringLiteral(VOQ_DEFAULT_LOCK_PASSWORD_HASH);
}

QString hashLockPassword(const QString &password)
{
    QByteArray salt(kSaltBytes, '\0');
    // The system generator draws from the operating system's random source. A fresh salt makes two
    // hashes of the same password differ, so hashes cannot be compared as text.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()),
                                          kSaltBytes / int(sizeof(quint32)));
    const QByteArray key = deriveKey(password, salt, kIterations);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(kScheme))
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(key.toHex()));
}

bool isLockPasswordHash(const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != QLatin1String(kScheme))
        return false;
    // Any other count is not ours, and a huge one would stall every check.
    if (parts.at(1) != QString::number(kIterations))
        return false;
    return isHex(parts.at(2), kSaltBytes) && isHex(parts.at(3), kKeyBytes);
}

bool hasLockPasswordScheme(const QString &stored)
{
    // The "$" is part of the match, so a longer scheme name that merely starts the same way does
    // not count.
    return stored.startsWith(QLatin1String(kScheme) + QLatin1Char('$'));
}

bool checkLockPassword(const QString &typed, const QString &storedHash)
{
    // Makes the indexing and conversions below valid; an empty or malformed stored text matches no
    // password.
    if (!isLockPasswordHash(storedHash))
        return false;
    const QStringList parts = storedHash.split(QLatin1Char('$'));
    const int iterations = parts.at(1).toInt();
    const QByteArray salt = QByteArray::fromHex(parts.at(2).toLatin1());
    const QByteArray key = QByteArray::fromHex(parts.at(3).toLatin1());
    return sameBytes(deriveKey(typed, salt, iterations), key);
}

bool checkLockPassword(const QString &typed)
{
    return checkLockPassword(typed, g_lockPassword);
}

void storeLockPassword(const QString &password)
{
    // Hashed once and used for both places: a second call would give another salt and so another
    // text.
    g_lockPassword = hashLockPassword(password);
    setIniValue(QStringLiteral("address"), QStringLiteral("lock_password"), g_lockPassword);
}

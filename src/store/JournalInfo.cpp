/*
 * Builds a journal's self-description with a random 16-byte salt and a random UUID, and checks
 * passwords against it. create() and accepts() both go through checkFor(), which hashes the
 * decoded salt bytes followed by the UTF-8 password. The salt must therefore stay the hex text
 * that create() wrote. pairsWith() compares every field except changes.
 */
#include "store/JournalInfo.h"

#include "store/JournalSchema.h"

#include <QByteArray>
#include <QUuid>
#include <sodium.h>

namespace talvane {

namespace {

// The function-local static runs sodium_init() once per process; later calls only read the flag.
void initialiseSodium()
{
    // sodium_init() may be called any number of times; it only fails when no entropy source exists.
    static const bool ready = sodium_init() >= 0;
    Q_UNUSED(ready);
}

} // namespace

JournalInfo JournalInfo::create(const QString &password)
{
    initialiseSodium();
    // 16 random bytes become a 32-character hex text in the salt field.
    QByteArray salt(16, '\0');
    randombytes_buf(salt.data(), size_t(salt.size()));
    JournalInfo info;
    info.format = journal::FormatVersion;
    info.identity = QUuid::createUuid().toString(QUuid::WithoutBraces);
    info.salt = QString::fromLatin1(salt.toHex());
    info.passwordCheck = checkFor(info.salt, password);
    return info;
}

QString JournalInfo::checkFor(const QString &salt, const QString &password)
{
    initialiseSodium();
    const QByteArray input = QByteArray::fromHex(salt.toLatin1()) + password.toUtf8();
    // crypto_generichash_BYTES is 32, so the stored check is 64 hex characters.
    QByteArray hash(crypto_generichash_BYTES, '\0');
    crypto_generichash(reinterpret_cast<unsigned char *>(hash.data()), size_t(hash.size()),
                       reinterpret_cast<const unsigned char *>(input.constData()),
                       static_cast<unsigned long long>(input.size()), nullptr, 0);
    return QString::fromLatin1(hash.toHex());
}

bool JournalInfo::accepts(const QString &password) const
{
    const QByteArray expected = passwordCheck.toLatin1();
    const QByteArray actual = checkFor(salt, password).toLatin1();
    // The lengths are compared first because sodium_memcmp compares a fixed count of bytes. A
    // stored check of another length is refused without reading it.
    return expected.size() == actual.size() &&
           sodium_memcmp(expected.constData(), actual.constData(), size_t(expected.size())) == 0;
}

bool JournalInfo::pairsWith(const JournalInfo &other) const
{
    return format == other.format && identity == other.identity && salt == other.salt &&
           passwordCheck == other.passwordCheck;
}

} // namespace talvane

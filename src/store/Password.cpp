#include "store/Password.h"

#include "core/UserError.h"
#include "store/IniFile.h"
#include "store/Settings.h"

#include <QDir>
#include <algorithm>
#include <sodium.h>

namespace talvane {

namespace {

constexpr auto HashPrefix = "$argon2id$";

void startSodium()
{
    static const int status = sodium_init(); // 0 the first time, 1 afterwards; -1 when it cannot start
    if (status < 0)
        throw UserError(
            QStringLiteral("La bibliothèque de chiffrement des mots de passe n'a pas pu démarrer."));
}

QString hashPassword(const QString &password)
{
    startSodium();
    const QByteArray bytes = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, bytes.constData(), quint64(bytes.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw UserError(QStringLiteral("Le mot de passe n'a pas pu être chiffré (mémoire insuffisante)."));
    return QString::fromLatin1(hash);
}

bool isCapitalLetter(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

} // namespace

PasswordKeeper::PasswordKeeper(QString settingsPath) : m_path(std::move(settingsPath))
{
}

void PasswordKeeper::reload()
{
    m_stored.clear();
    m_expected.reset();
    m_hashed = false;
    m_settingsUnreadable = false;
    m_loadError.clear();
    QString defaultPassword;
    try {
        const IniFile ini(m_path);
        m_stored = settings::storedPassword(ini);
        defaultPassword = settings::defaultUserPassword(ini);
    } catch (const UserError &error) {
        // An unreadable file must not fall back to the default password: nothing matches.
        m_settingsUnreadable = true;
        m_loadError = error.message();
        return;
    }
    if (m_stored == QString::fromLatin1(IniFile::Missing)) {
        m_expected = defaultPassword;
        return;
    }
    const QString shownPath = QDir::toNativeSeparators(m_path);
    if (m_stored.startsWith(QString::fromLatin1(HashPrefix))) {
        try {
            startSodium();
        } catch (const UserError &error) {
            m_loadError = error.message();
            return;
        }
        const QByteArray hash = m_stored.toLatin1();
        // needs_rehash answers -1 for a text that is not a valid hash of this kind.
        if (crypto_pwhash_str_needs_rehash(hash.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                           crypto_pwhash_MEMLIMIT_INTERACTIVE) < 0)
            m_loadError =
                QStringLiteral("Le mot de passe enregistré dans le fichier « %1 » (section Code) est "
                               "endommagé : aucun mot de passe ne peut être accepté. Restaurez une "
                               "sauvegarde du fichier de paramètres.")
                    .arg(shownPath);
        else
            m_hashed = true;
        return;
    }
    // The old form is taken as the old program read it, even when it reads as the empty password (an
    // empty "Passe=") or as characters that cannot be typed; only a form it could not read at all is refused.
    m_expected = decodeLegacy(m_stored);
    if (!m_expected)
        m_loadError = QStringLiteral("Le mot de passe enregistré dans le fichier « %1 » (section Code) est "
                                     "illisible : aucun mot de passe ne peut être accepté. Restaurez une "
                                     "sauvegarde du fichier de paramètres.")
                          .arg(shownPath);
}

bool PasswordKeeper::matches(const QString &typed) const
{
    if (!m_loadError.isEmpty())
        return false;
    if (m_hashed) {
        startSodium();
        const QByteArray hash = m_stored.toLatin1();
        const QByteArray bytes = typed.toUtf8();
        return crypto_pwhash_str_verify(hash.constData(), bytes.constData(), quint64(bytes.size())) == 0;
    }
    return m_expected && typed == *m_expected;
}

const QString &PasswordKeeper::loadError() const
{
    return m_loadError;
}

void PasswordKeeper::upgradeStoredForm(const QString &typed)
{
    // Only a chosen password in the old form is replaced; the built-in default stays unstored.
    if (m_hashed || m_stored == QString::fromLatin1(IniFile::Missing) || !matches(typed))
        return;
    m_stored = storeHash(typed);
    m_hashed = true;
    m_expected.reset();
}

void PasswordKeeper::change(const QString &newPassword)
{
    if (!isAcceptableNewPassword(newPassword))
        throw UserError(QStringLiteral("Erreur de saisie ou mot de passe interdit; recommencez !"));
    // The expected password in memory stays as it is: the new one applies from the next reload().
    storeHash(newPassword);
}

QString PasswordKeeper::storeHash(const QString &password) const
{
    const QString hash = hashPassword(password);
    IniFile ini(m_path);
    settings::writePassword(ini, hash);
    ini.save();
    return hash;
}

bool PasswordKeeper::isAcceptableNewPassword(const QString &candidate)
{
    return !candidate.isEmpty() && candidate != QString::fromLatin1(IniFile::Missing) &&
           std::all_of(candidate.begin(), candidate.end(), isCapitalLetter);
}

QString PasswordKeeper::encodeLegacy(const QString &password)
{
    QString stored;
    for (const QChar c : password)
        stored += QString::number(c.unicode());
    return stored;
}

std::optional<QString> PasswordKeeper::decodeLegacy(const QString &stored)
{
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    QString password;
    // Two digits per character; a trailing single character is ignored.
    for (qsizetype position = 0; position + 1 < stored.size(); position += 2) {
        const QChar tens = stored.at(position);
        const QChar units = stored.at(position + 1);
        if (!isDigit(tens) || !isDigit(units))
            return std::nullopt;
        password += QChar(char16_t((tens.unicode() - u'0') * 10 + (units.unicode() - u'0')));
    }
    return password;
}

} // namespace talvane

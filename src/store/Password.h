#pragma once

#include <QString>

namespace talvane {

// The user's password, kept in "Code"/"Passe" of the settings file. The stored form is an Argon2id
// hash (libsodium); the old form, two decimal digits per letter, is still accepted and is replaced by
// a hash at the next successful entry.
class PasswordKeeper
{
public:
    explicit PasswordKeeper(QString settingsPath);

    // Reads the stored form again (each showing of the password screen). A stored form that does not
    // decode fails closed: nothing matches and loadError() says why in French.
    void reload();
    bool matches(const QString &typed) const;
    const QString &loadError() const;

    // After a successful entry: a stored old form is replaced by its hash (errors thrown as UserError,
    // the old form then stays). Nothing happens when the typed text does not match, when the stored form
    // is already a hash, or when no password is stored (the built-in default is never written).
    void upgradeStoredForm(const QString &typed);
    // Erases "Code", writes the hash of newPassword, saves at once; throws UserError when it cannot, or when
    // newPassword is not acceptable. The password expected by matches() changes only at the next reload().
    void change(const QString &newPassword);

    // At least one character, capital letters A to Z only, and not "ERROR".
    static bool isAcceptableNewPassword(const QString &candidate);
    static QString encodeLegacy(const QString &password);
    // Two decimal digits per letter; a trailing single character is ignored. A form with a pair that is
    // not two digits naming a letter A to Z gives the empty text, as does an empty form.
    static QString decodeLegacy(const QString &stored);

private:
    QString storeHash(const QString &password) const; // saves the file; returns the stored hash

    QString m_path;
    QString m_stored;   // as read from the file, "ERROR" when absent
    QString m_expected; // plain expected password (default or decoded old form); empty when hashed
    bool m_hashed = false;
    QString m_loadError;
};

} // namespace talvane

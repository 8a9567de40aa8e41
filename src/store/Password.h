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

    // After a successful entry: a stored old form is replaced by its hash (best effort, errors thrown).
    void upgradeStoredForm(const QString &typed);
    // Erases "Code", writes the hash of newPassword, saves at once; throws UserError when it cannot.
    void change(const QString &newPassword);

    // Capital letters A to Z only, and not "ERROR".
    static bool isAcceptableNewPassword(const QString &candidate);
    static QString encodeLegacy(const QString &password);
    static QString decodeLegacy(const QString &stored); // a trailing single digit is ignored

private:
    QString m_path;
    QString m_stored;   // as read from the file, "ERROR" when absent
    QString m_expected; // plain expected password (default or decoded old form); empty when hashed
    bool m_hashed = false;
    QString m_loadError;
};

} // namespace talvane

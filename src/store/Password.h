#pragma once

#include <QString>
#include <optional>

namespace talvane {

// The user's password, kept in "Code"/"Passe" of the settings file. The stored form is an Argon2id
// hash (libsodium); the old form, two decimal digits per character, is still accepted and is replaced by
// a hash at the next successful entry.
class PasswordKeeper
{
public:
    explicit PasswordKeeper(QString settingsPath);

    // Reads the stored form again (each showing of the password screen). A stored form that does not
    // decode, or a settings file that cannot be read, fails closed: nothing matches and loadError() says
    // why in French, naming the file.
    void reload();
    bool matches(const QString &typed) const;
    const QString &loadError() const;
    // The settings file itself could not be read at the last reload (a folder in its place, no access):
    // no attempt can succeed until the user repairs it.
    bool settingsUnreadable() const { return m_settingsUnreadable; }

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
    // Each pair of decimal digits is the code of one character ("6566" is "AB", "4849" is "01"); a trailing
    // single character is ignored, so an empty or one-character form is the empty password. nullopt when a
    // pair is not two decimal digits: such a form does not decode.
    static std::optional<QString> decodeLegacy(const QString &stored);

private:
    QString storeHash(const QString &password) const; // saves the file; returns the stored hash

    QString m_path;
    QString m_stored;                  // as read from the file, "ERROR" when absent
    std::optional<QString> m_expected; // plain expected password (default or decoded old form), maybe empty
    bool m_hashed = false;
    bool m_settingsUnreadable = false;
    QString m_loadError;
};

} // namespace talvane

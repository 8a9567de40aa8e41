#pragma once

#include <QString>

namespace talvane {

// What the journal says about itself: held in the table JOURNAL_INFO of BANQUE.DB and copied into
// BANQUE.PX, so that the two files of a pair can be recognised as such.
// The table password is never stored: only a salted hash of it (an access check, not encryption).
struct JournalInfo
{
    int format = 0;
    QString identity;      // random UUID given at creation
    QString salt;          // hexadecimal
    QString passwordCheck; // hexadecimal BLAKE2b of salt || password
    qint64 changes = 0;    // committed writes since creation (BANQUE.DB only)

    // A new journal protected by password.
    static JournalInfo create(const QString &password);
    static QString checkFor(const QString &salt, const QString &password);

    // Whether password opens this journal (compared in constant time).
    bool accepts(const QString &password) const;
    // Identity, format and password check agree (the change count is not part of the pairing).
    bool pairsWith(const JournalInfo &other) const;
};

} // namespace talvane

#pragma once

#include <QByteArray>
#include <QString>

namespace talvane::statements {

// The encodings a bank's file is read in.
enum class Encoding { Utf8WithMark, Utf8, Iso885915, Cp1252 };

// A file's text and the encoding it was read in.
struct DecodedText
{
    QString text;
    Encoding encoding = Encoding::Utf8;
};

// Decodes a bank's file: a UTF-8 byte order mark says UTF-8 (the mark is dropped); else text that is
// valid UTF-8 is UTF-8; else ISO-8859-15 when the byte A4 (its euro sign) occurs and no byte 80 to 9F
// does (those are control codes there, letters and signs in cp1252); else cp1252. The last two by Qt's
// decoders. Banks send all four: a fixed guess misreads most French exports.
DecodedText decode(const QByteArray &bytes);

// "UTF-8", "ISO-8859-15", "Windows-1252", as the preview tells it.
QString encodingName(Encoding encoding);

} // namespace talvane::statements

#pragma once

#include <QString>
#include <optional>

namespace talvane::cp1252 {

// Talvane.INI is written in Windows' western code page (cp1252), as the program has always written it.
// A text that the settings file will hold must be made of cp1252's characters only.

// The first character of text that cp1252 cannot hold (a pair of surrogates is one character); nullopt
// when it holds them all, or when this system has no cp1252 converter (the save says so itself).
std::optional<QString> firstForeignCharacter(const QString &text);

// What an editor says when it refuses such a text, naming the first character: "Le caractère « Ł »
// n'est pas autorisé"; nullopt when the text can be stored.
std::optional<QString> refusal(const QString &text);

} // namespace talvane::cp1252

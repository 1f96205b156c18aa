#pragma once
// The player-visible texts of the layers without Qt, in the interface language. They are written
// in Japanese; the program installs a translator at start (the windows' own language), and without
// one every text stays as written. lupdate finds the texts by their marks, as in Qt code: a call
// translate("Context", "text"), and QT_TRANSLATE_NOOP("Context", "text") for a text kept in a
// table and translated where it is shown. A text with values is one pattern with %1, %2, ...,
// filled in after translation, so that a translation may put the values where its language wants
// them.
//
// Words written into records, the engine protocol and the settings files never come through here.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

// Exactly as Qt defines it, so that the two definitions agree wherever both are seen.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace kesuramo {

// (context, text as written) → the text in the interface language.
using TextTranslator = std::function<std::string(const char* context, const char* text)>;

// Installed at start, before any other thread runs; an empty translator restores the written texts.
void setTextTranslator(TextTranslator translator);

std::string translate(const char* context, const char* text);

// `pattern` with each %1 … %9 replaced by the value of that number, in one pass: a value that itself
// holds "%2" stays as it is. A number without a value stays as written.
std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> values);

// The system's reason for a failed file operation (an errno value) in the interface language: the
// usual ones in the program's own words, any other as the C library says it.
std::string systemErrorText(int errorNumber);

} // namespace kesuramo

#pragma once
// The interface language. The texts are written in Japanese, which needs no translation; the
// program carries an English one, chosen when the system locale asks for English (LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG, as QLocale::system() reads them).

#include <string>

class QCoreApplication;

namespace kesuramo {

// Chooses the language and installs its translation into the application. The program and the
// tests that look at its texts both start this way.
void installInterfaceLanguage(QCoreApplication& application);

// Whether the texts are shown in English.
bool englishInterface();

// A sign picture ("DATA/Tumi.bmp") in the interface language: the English signs have the same
// names in the folder en beside the Japanese ones ("DATA/en/Tumi.bmp").
std::string signPictureFor(const std::string& picture);

} // namespace kesuramo

#pragma once
// Config/Engines.INI: what the program remembers of each engine, one section per engine path.
//
//   [/usr/games/fairy-stockfish]
//   name=Fairy-Stockfish 11.1 LB 64
//   author=Fabian Fichter
//   strength=2
//   setoption=Skill Level value 5
//   setoption=Clear Hash
//   declared=option name Skill Level type spin default 20 min -20 max 20
//
// A section header is "[" + the path exactly as the engine list holds it + "]"; the path ends at
// the last "]" of the line. Every other line is key=value, the key ending at the first "=".
// "setoption" holds a chosen value the way the handshake sends it ("<name> value <value>", or the
// name alone for a button); "declared" repeats the engine's option declarations from its last
// handshake, so the options window and the 棋力 choice work without starting the engine.
// Keys this program does not know are kept as they are and written back in their place.

#include "engine/EngineIdentity.h"
#include "engine/Strength.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kesuramo {

struct EngineProfile {
    std::string path;
    std::string name, author;
    int strength = STRENGTH_FULL;
    std::vector<OptionValue> chosen;    // in the order they are sent; a button's value is ""
    std::vector<std::string> declared;  // "option name ..." lines
    std::vector<OptionValue> otherKeys; // unknown keys, kept

    // The declared lines read as options; lines that no longer read are left out.
    std::vector<UsiOption> declaredOptions() const;
    // Keeps what the engine said about itself in its handshake.
    void remember(const EngineIdentity& identity);
    // The chosen value of an option, or nothing.
    const std::string* chosenValue(const std::string& optionName) const;
};

struct EngineProfiles {
    std::vector<EngineProfile> profiles;
    std::vector<std::string> problems; // lines that could not be read, by number

    // The profile of this path, made when it is missing.
    EngineProfile& of(const std::string& path);
    const EngineProfile* find(const std::string& path) const;
};

// Reading never fails: a missing file gives no profiles, an unreadable line is noted and skipped.
EngineProfiles parseEngineProfiles(const std::string& text, const std::string& fileName);
EngineProfiles readEngineProfiles(const std::filesystem::path& path);
// The file's lines (without line ends), profiles in their order.
std::vector<std::string> engineProfileLines(const EngineProfiles& profiles);

// The "setoption" lines the handshake sends for the chosen values and the 棋力 level, checked
// against what the engine declares now. A value for an option it no longer declares, or one its
// declaration does not admit, is dropped with a note and never sent; the level's values replace
// chosen values of the same options.
struct HandshakeOptions {
    std::vector<std::string> lines;
    std::vector<std::string> notes;
};
HandshakeOptions handshakeOptions(const std::vector<UsiOption>& declared,
                                  const std::vector<OptionValue>& chosen, int strength);

} // namespace kesuramo

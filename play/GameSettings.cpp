/*
 * Reads the user's login name from the password database, and gathers the engine fields of the
 * settings into an EngineSetup.
 */
#include "play/GameSettings.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace kesuramo {

std::string loginName() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r writes into caller storage; a failure or a missing entry gives the empty name.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
    return found->pw_name ? found->pw_name : "";
}

EngineSetup engineSetupOf(const GameSettings& settings) {
    return {settings.enginePath, settings.engineOptions, settings.strength, settings.timeFieldOrder};
}

} // namespace kesuramo

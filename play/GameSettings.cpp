#include "play/GameSettings.h"

namespace kesuramo {

EngineSetup engineSetupOf(const GameSettings& settings) {
    return {settings.enginePath, settings.engineOptions, settings.strength, settings.timeFieldOrder};
}

} // namespace kesuramo

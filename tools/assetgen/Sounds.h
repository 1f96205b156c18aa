#pragma once
// The wave files: effects and the byoyomi countdown under SOUND, ambience under SOUND/kankyou.

#include "tools/assetgen/Synth.h"

#include <string>
#include <vector>

namespace assetgen {

struct SoundRecipe {
    std::string file; // path under DATA
    Signal (*make)();
};

const std::vector<SoundRecipe>& soundSpecs();

} // namespace assetgen

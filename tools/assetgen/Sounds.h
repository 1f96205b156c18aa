#pragma once
// The twenty wave files: effects under SOUND, ambience under SOUND/kankyou.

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

#pragma once
// 棋力: a few levels a player picks instead of an engine's own strength options. Each level maps
// onto the first strength option the engine declares, in this order: "Skill Level", the pair
// "UCI_LimitStrength"/"UCI_Elo", "LimitDepth", "DepthLimit", "NodesLimit".

#include "engine/UsiOption.h"

#include <string>
#include <utility>
#include <vector>

namespace kesuramo {

// Level 0 leaves the engine at full strength (nothing is sent); 1 to 4 are ever weaker.
constexpr int STRENGTH_FULL = 0;
constexpr int STRENGTH_LEVELS = 5;
// "最強", "上級", "中級", "初級", "入門".
const char* strengthLabel(int level);

using OptionValue = std::pair<std::string, std::string>; // name, value

// The option values a level sets for an engine that declares these options; empty when the level is
// full strength or the engine declares no strength option.
std::vector<OptionValue> strengthValues(const std::vector<UsiOption>& declared, int level);

// Whether any strength option is declared, so that choosing a level means something.
bool offersStrength(const std::vector<UsiOption>& declared);

} // namespace kesuramo

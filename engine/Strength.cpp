/*
 * Maps a strength level onto the first strength-limiting option an engine declares. strengthValues
 * tries the option names in a fixed order and returns name/value pairs for the first usable one.
 * spread places levels proportionally across a spin's range, while step uses fixed per-level
 * values clamped to it. offersStrength probes level 1.
 */
#include "engine/Strength.h"

#include "game/Translation.h"

#include <algorithm>
#include <cmath>

namespace kesuramo {
namespace {

const UsiOption* spinNamed(const std::vector<UsiOption>& declared, std::string_view name) {
    const UsiOption* option = findOption(declared, name);
    // A name declared with another type counts as absent, so the next name in the order is tried.
    return option && option->type == OptionType::Spin ? option : nullptr;
}

// Levels 1..4 spread over the option's range from three quarters of it down to its minimum.
std::string spread(const UsiOption& spin, int level) {
    // Level 1 gives three quarters and level 4 gives zero. For Skill Level 0..20, levels 1 to 4
    // give 15, 10, 5 and 0.
    const double fraction = (STRENGTH_LEVELS - 1 - level) / double(STRENGTH_LEVELS - 1);
    const double value = double(spin.min) + fraction * double(spin.max - spin.min);
    // floor rounds down even for negative ranges, where a plain conversion would round toward
    // zero.
    return std::to_string(static_cast<long long>(std::floor(value)));
}

// Limits whose range runs far beyond a useful strength take fixed steps, kept inside the range.
std::string step(const UsiOption& spin, int level, const long long (&steps)[STRENGTH_LEVELS]) {
    // Clamping keeps the value in range: a DepthLimit of 0..5 gets 5 at level 1 instead of 8.
    // Entry 0 is never read, since level 0 returns earlier.
    return std::to_string(std::clamp(steps[level], spin.min, spin.max));
}

} // namespace

const char* strengthLabel(int level) {
    static const char* const labels[STRENGTH_LEVELS] = {
        QT_TRANSLATE_NOOP("Strength", "最強"), QT_TRANSLATE_NOOP("Strength", "上級"),
        QT_TRANSLATE_NOOP("Strength", "中級"), QT_TRANSLATE_NOOP("Strength", "初級"),
        QT_TRANSLATE_NOOP("Strength", "入門")};
    // An out-of-range level is clamped: -1 shows "最強" and 9 shows "入門".
    return labels[std::clamp(level, 0, STRENGTH_LEVELS - 1)];
}

std::vector<OptionValue> strengthValues(const std::vector<UsiOption>& declared, int level) {
    // Level 0, or any level past the last, sends nothing.
    if (level <= STRENGTH_FULL || level >= STRENGTH_LEVELS) return {};
    if (const UsiOption* skill = spinNamed(declared, "Skill Level"))
        return {{skill->name, spread(*skill, level)}};
    const UsiOption* limit = findOption(declared, "UCI_LimitStrength");
    const UsiOption* elo = spinNamed(declared, "UCI_Elo");
    // Both options must be present, the limit as a check and the Elo as a spin; otherwise the
    // search falls through to the depth and node limits.
    if (limit && limit->type == OptionType::Check && elo)
        return {{limit->name, "true"}, {elo->name, spread(*elo, level)}};
    if (const UsiOption* depth = spinNamed(declared, "LimitDepth"))
        return {{depth->name, spread(*depth, level)}};
    if (const UsiOption* depth = spinNamed(declared, "DepthLimit"))
        return {{depth->name, step(*depth, level, {0, 8, 4, 2, 1})}};
    if (const UsiOption* nodes = spinNamed(declared, "NodesLimit"))
        return {{nodes->name, step(*nodes, level, {0, 100000, 10000, 1000, 100})}};
    return {};
}

bool offersStrength(const std::vector<UsiOption>& declared) {
    // Every level from 1 to 4 gives values exactly when some option matches, so probing level 1
    // suffices.
    return !strengthValues(declared, 1).empty();
}

} // namespace kesuramo

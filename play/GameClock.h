#pragma once
// Both sides' main time and byoyomi. The clock runs on the side to move, one second per tick; the
// title shows hours, minutes and seconds of each side, or the byoyomi once the main time is gone.

#include "game/GameState.h"

#include <string>

namespace kesuramo {

// Main time = minutes × 60000 ms, byoyomi = seconds × 1000 ms, by side from the human's choice.
struct TimeControl {
    int humanMinutes = 60, humanSeconds = 10;
    int cpuMinutes = 60, cpuSeconds = 10;
};
void setClocks(Game& game, const TimeControl& time);
// Each side's byoyomi back to its full setting.
void resetByoyomi(Game& game, const TimeControl& time);

// SenteJi/Fun/Byou and GoteJi/Fun/Byou from the times left. With no main time left only the
// seconds change: they show the byoyomi, hours and minutes keep what they showed last.
void computeClockFields(Game& game);

// True when the next tick would leave the side to move without time.
bool lastSecond(const Game& game);

enum class ClockTick {
    Running,    // the human's clock ran a second
    PollEngine, // the engine's clock ran a second: read its answer shortly
    TimeOut,    // the side to move has lost on time
};
// Charges one second to the side to move and recomputes the clock fields. A side loses only when
// both its main time and its byoyomi are gone.
ClockTick chargeOneSecond(Game& game);

// The byoyomi countdown heard after a tick of the human's clock: a tone as 30, 20 and 10 seconds
// are left, a tick for each of the last nine, nothing while main time is left or before the last
// 30 seconds. Empty when the tick sounds nothing.
inline constexpr const char* BYOYOMI_TICK_WAV = "byoyomi_tick.wav";
inline constexpr const char* BYOYOMI_30_WAV = "byoyomi30.wav";
inline constexpr const char* BYOYOMI_20_WAV = "byoyomi20.wav";
inline constexpr const char* BYOYOMI_10_WAV = "byoyomi10.wav";
std::string countdownSample(const Game& game);

} // namespace kesuramo

#pragma once
// The game settings (対局設定) as the course of a game in the windows uses them: who plays, the
// time controls, the engine and its options, the handicap and the longest game. Taikyoku.INI keeps
// them (play/SettingsFiles.h).

#include "engine/UsiDialogue.h"
#include "game/GameEnd.h"
#include "game/GameState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kesuramo {

// Who plays a game: the human against the engine (the human on the side chosen), two people
// taking turns at one board, or the engine against a second engine, which takes the human's side.
// Numbered as Taikyoku.INI keeps them.
enum class Opponents : uint8_t { HumanAndEngine = 0, TwoHumans = 1, TwoEngines = 2 };

struct GameSettings {
    Opponents opponents = Opponents::HumanAndEngine;
    std::string playerName;        // the human's name in records; empty: the program's word for the player
    EngineSetup secondEngine;      // TwoEngines: the engine on the human's side
    std::string enginePath;        // the engine field's text
    uint8_t humanSide = SENTE;     // 先手 or 後手
    int humanMinutes = 60;         // the human's main time
    int humanByoyomiSeconds = 10;  // the human's byoyomi
    int humanIncrementSeconds = 0; // added to the human's main time after each move
    int cpuMinutes = 60;           // the engine's main time
    int cpuByoyomiSeconds = 10;    // the engine's byoyomi
    int cpuIncrementSeconds = 0;   // added to the engine's after each move
    TimeFieldOrder timeFieldOrder = TimeFieldOrder::Auto; // the engine's own setting
    std::vector<OptionValue> engineOptions;               // the player's option values for this engine
    int strength = STRENGTH_FULL;                         // 棋力
    std::string handicap = "平手"; // 手合割: 上手 (gote) gives up pieces and moves first

    // The game ends as 持将棋 when this move is made.
    int maxMoves = DEFAULT_MAX_MOVES;
};

// The name the system knows the user by, for the player's name until one is set; empty when it
// has none.
std::string loginName();

// The engine to start for a game by these settings.
EngineSetup engineSetupOf(const GameSettings& settings);

} // namespace kesuramo

#pragma once
// Which effect a game event sounds on the board's emitter. One effect at most per event; a move
// (from what the rules report of it) and the game's endings choose theirs here.

#include "game/GameState.h"

#include <string_view>

namespace kesuramo {

inline constexpr std::string_view KOMA1_WAV = "koma1.wav";           // put down: pawn, lance, knight
inline constexpr std::string_view KOMA2_WAV = "koma2.wav";           // put down: silver, gold
inline constexpr std::string_view KOMA3_WAV = "koma3.wav";           // put down: bishop, rook, king
inline constexpr std::string_view KOMAT_WAV = "komaT.wav";           // a move that captured
inline constexpr std::string_view KOMA_OUTE1_WAV = "koma_oute1.wav"; // 王手 by the human
inline constexpr std::string_view KOMA_OUTE2_WAV = "koma_oute2.wav"; // 王手 by the engine
inline constexpr std::string_view KOMA_TUMI_WAV = "koma_tumi.wav";   // 詰み
inline constexpr std::string_view KOMA_MAKE_WAV = "koma_make.wav"; // a foul: 王手放置, 二歩, 打ち歩詰め
inline constexpr std::string_view KACHI_WAV = "kachi.wav";         // 投了: the human wins
inline constexpr std::string_view MAKE_WAV = "make.wav";           // 投了: the human loses
inline constexpr std::string_view SENNICHITE_WAV = "sennichite.wav";         // 千日手
inline constexpr std::string_view JISHOGI_WAV = "jishogi.wav";               // 持将棋 at the longest game
inline constexpr std::string_view NYUGYOKU_KACHI_WAV = "nyugyoku_kachi.wav"; // 入玉勝ち
inline constexpr std::string_view HANSOKU_MAKE_WAV = "hansoku_make.wav";     // 反則負け by rule

enum class SoundEvent {
    HumanWins,        // the game is decided for the human: the engine resigns, forfeits or ends
    HumanLoses,       // the game is decided against the human: 投了
    Jikangire,        // 時間切れ: loss on time, which has no sound of its own
    Sennichite,       // 千日手
    PerpetualCheck,   // 連続王手の千日手: 反則負け of the side giving every check
    MaxMoves,         // 持将棋 at the game's longest length
    DeclarationWins,  // 入玉宣言 by the 27-point rule: 入玉勝ち
    DeclarationFails, // 入玉宣言 without its conditions: 反則負け
};

// The sample the event starts on the effects emitter, or an empty name when it starts none.
std::string_view effectSampleFor(SoundEvent event);

// The sample a move just made and judged starts: by its verdict, then whether it captured, then the
// kind put down. A check by the human (`byHuman`) sounds other than a check by the engine.
std::string_view moveEffect(const MoveReport& move, bool byHuman);

} // namespace kesuramo

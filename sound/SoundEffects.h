#pragma once
// Which effect a game event sounds on the board's emitter. One effect at most per event.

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

enum class SoundEvent {
    KomaIdou,  // a move completed and judged: Hantei, ToriFlag, SentakuKoma and Teban are the mover's
    Touryou,   // 投了 in the game operation window: Teban is the side that resigns
    Jikangire, // 時間切れ: loss on time, which has no sound of its own
};

// The sample the event starts on the effects emitter, or an empty name when it starts none.
std::string_view effectSampleFor(SoundEvent event, const Game& game);

} // namespace kesuramo

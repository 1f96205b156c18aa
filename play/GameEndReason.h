#pragma once
// Why a game ended, with the word files for programs (games.jsonl) give it.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace kesuramo {

enum class GameEndReason : uint8_t {
    Resign,         // 投了 by the engine
    Mate,           // 詰み
    Time,           // a side's time ran out, or it did not get ready in time
    Illegal,        // a move that cannot be played, a foul, a failed declaration, an answer that is no move
    Crash,          // the engine ended, hung, broke the protocol or could not be started
    Sennichite,     // 千日手, the fourth repetition
    PerpetualCheck, // 連続王手の千日手, the checking side loses
    MaxMoves,       // the move limit: 持将棋
    Declaration,    // 入玉宣言 by the 27-point rule
    Adjudication,   // both engines' evaluations held the loser lost for long enough: a resignation for it
};

inline constexpr std::array<std::pair<GameEndReason, const char*>, 10> REASON_WORDS{{
    {GameEndReason::Resign, "resign"},
    {GameEndReason::Mate, "mate"},
    {GameEndReason::Time, "time"},
    {GameEndReason::Illegal, "illegal"},
    {GameEndReason::Crash, "crash"},
    {GameEndReason::Sennichite, "sennichite"},
    {GameEndReason::PerpetualCheck, "perpetual-check"},
    {GameEndReason::MaxMoves, "max-moves"},
    {GameEndReason::Declaration, "declaration"},
    {GameEndReason::Adjudication, "adjudication"},
}};

inline std::string_view reasonName(GameEndReason reason) {
    for (const auto& [known, word] : REASON_WORDS)
        if (known == reason) return word;
    return {};
}

} // namespace kesuramo

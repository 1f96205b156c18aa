#pragma once
// The rule code: how the pieces move, the attack maps, the check and mate test, the fouls, and
// where a held piece may go. Everything works in place on one Game. The trials of the mate
// search change Ban and KomaIchi for a moment (TRIAL_MARK on an empty square, SUJI_LIFTED on a
// piece) and always put them back before they return.

#include "game/GameState.h"

#include <cstdint>
#include <span>

namespace kesuramo {

// One movement type (UgokiShu 1..20): a step to a neighbour, a slide, or a knight's jump.
// Slide n + 8 runs in the direction of step n.
enum class UgokiForm : uint8_t { STEP, SLIDE, JUMP };
struct Ugoki {
    int8_t dSuji;
    int8_t dDan;
    UgokiForm form;
};
constexpr int UGOKI_SHU_COUNT = 20;
const Ugoki& ugokiOf(int UgokiShu);

// The movement types of a piece, from its kind and KomaNari, in `side`'s pattern (its owner's, or
// the side to move for a held piece), in the order they are expanded. A king's eight steps are
// included; the callers decide when a king takes part.
std::span<const uint8_t> ugokiPattern(const Game& game, int koma, int side);

// Marks the squares one type of one piece attacks into Kouka[KoukaGawa] and counts a check when
// the piece reaches NeraiGyoku. Rays end on the first occupied square but pass through that king.
void KoukaUgoki(Game& game, int koma, int UgokiShu);
// Sets TodokuKoma to the piece when one type of it reaches the square holding Mejirushi.
void TodokuUgoki(Game& game, int koma, int UgokiShu);

// Rebuild one side's attack map from scratch and count its checks in OuteSuu. A king adds its
// squares only while its side is to move (Teban).
void SenteKouka(Game& game);
void GoteKouka(Game& game);

// Hantei 0, 1 (王手) or 2 (詰み) for Teban as the attacker. Leaves Kouka[Teban], OuteSuu and
// OuteKoma as built for the real position.
void OuteHantei(Game& game);
// Trial of king `gyoku` stepping to (suji, dan): Hantei 1 when it is safe there, else 0.
void GyokuNige(Game& game, int gyoku, int suji, int dan);
// Some piece of that side other than its king can go to (suji, dan) and leave its king safe.
bool SenteTodoku(Game& game, int suji, int dan);
bool GoteTodoku(Game& game, int suji, int dan);
// That side has a piece in hand that may be dropped on the empty square (suji, dan).
bool SenteUchiKanou(const Game& game, int suji, int dan);
bool GoteUchiKanou(const Game& game, int suji, int dan);
// That side can interpose against the single check OuteKoma gives its king (合駒).
bool SenteAigoma(Game& game);
bool GoteAigoma(Game& game);
// 二歩 test: file `suji` holds no unpromoted pawn of `side`.
bool NifuNashi(const Game& game, int side, int suji);

// Marks the squares the held piece SentakuKoma reaches into Kouka[Teban] (own pieces included;
// the caller refuses those).
void IdouSaki(Game& game);
// May SentakuKoma, lying on Teban's stand, be dropped on the empty square (suji, dan)? A pawn onto
// a file that already holds an own unpromoted pawn is allowed but sets Hantei to 4 (二歩).
bool UchiHantei(Game& game, int suji, int dan);

} // namespace kesuramo

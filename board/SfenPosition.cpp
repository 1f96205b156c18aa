/*
 * Sets a position out on the game's tables and the piece scene, so that a game can be played from
 * it. setOutPosition first empties the board and stands. It then numbers the board pieces and then
 * the pieces in hand through one Numbers object, which remembers each number given so that no two
 * pieces share one. Every number left over is parked off the board. Last it resets the move count,
 * judgement, history and records, and stores the position as both the current and the start
 * position. setUpSfen reads the text first, and it changes nothing when the reading fails.
 */
#include "board/SfenPosition.h"

#include "board/Invariants.h"
#include "board/KomaTori.h"
#include "board/Setup.h"

#include <cassert>

namespace kesuramo {
namespace {

// Hands out piece numbers by kind: a king its side's own number, others a free number of the
// kind, the side's own half first.
class Numbers {
  public:
    explicit Numbers(const Game& game) : game_(game) {}
    // A king always gets its side's own king number. Any other piece gets the first unused number
    // whose KomaShurui entry is of its kind. For Sente the search runs 1..20 and then 21..40; for
    // Gote it runs 21..40 and then 1..20. So a third Sente silver takes one of Gote's silver
    // numbers. The method returns 0 when no free number of the kind is left.
    int take(PieceKind kind, Side side) {
        const int code = tebanOf(side);
        if (kind == PieceKind::King) return takeIfFree(gyokuOf(code));
        for (const int first : {code == SENTE ? 1 : 21, code == SENTE ? 21 : 1})
            for (int koma = first; koma < first + 20; ++koma)
                if (!used_[koma] && game_.KomaShurui[koma] == static_cast<uint8_t>(kind))
                    return takeIfFree(koma);
        return 0;
    }
    bool used(int koma) const { return used_[koma]; }

  private:
    int takeIfFree(int koma) {
        assert(!used_[koma]); // the reader refuses more pieces than the set has
        used_[koma] = true;
        return koma;
    }
    const Game& game_;
    // Indexed by piece number 1..KOMA_COUNT; index 0 is never marked.
    bool used_[KOMA_COUNT + 1] = {};
};

void own(Game& game, int koma, Side side, bool promoted) {
    // The kind comes from the fixed KomaShurui table and not from the position; take chose the
    // number to match, so the two agree.
    const PieceKind kind = static_cast<PieceKind>(game.KomaShurui[koma]);
    game.KomaTeban[koma] = static_cast<uint8_t>(tebanOf(side));
    game.KomaMoji[koma] = pieceLetter(kind, side);
    // The tables mark a gold and a king as promoted: they have no face to turn to.
    game.KomaNari[koma] = promoted || !canPromote(kind) ? '+' : '-';
}

// In the order SFEN writes them (rank by rank, file 9 to 1), as the numbers were always given out.
void setOutBoard(Game& game, PieceScene& scene, Numbers& numbers, const Position& position) {
    for (uint8_t rank = 1; rank <= 9; ++rank)
        for (uint8_t file = 9; file >= 1; --file) {
            const Piece piece = position.at({file, rank});
            if (!piece) continue;
            const int koma = numbers.take(piece.kind(), piece.side());
            own(game, koma, piece.side(), piece.promoted());
            game.KomaIchi[koma] = {file, rank};
            game.Ban[file][rank] = koma;
            scene.poseUpright(koma, tebanOf(piece.side()));
            if (piece.promoted()) scene.posePromoted(koma);
            Vec3 at = squareCentre(file, rank);
            // A promoted piece is lifted 0.05 above the board, to go with the promoted pose set
            // just above.
            at.y = piece.promoted() ? 0.05 : 0.0;
            scene.setPosition(koma, at);
        }
}

void setOutHands(Game& game, PieceScene& scene, Numbers& numbers, const Position& position) {
    for (const Side side : {Side::Sente, Side::Gote})
        for (int kind = static_cast<int>(PieceKind::Rook); kind >= static_cast<int>(PieceKind::Pawn); --kind)
            for (int n = 0; n < position.hand(side).count(static_cast<PieceKind>(kind)); ++n) {
                const int koma = numbers.take(static_cast<PieceKind>(kind), side);
                // freeSlot gives the next empty slot of this side's cell for the kind. The slot
                // also serves as the rank in KomaIchi, with the stand's own file value beside it.
                const int slot = freeSlot(game, tebanOf(side), kind);
                // Pieces in hand are always set unpromoted.
                own(game, koma, side, false);
                game.Mochigoma[tebanOf(side)][kind][slot] = static_cast<uint8_t>(koma);
                game.KomaIchi[koma] = {side == Side::Sente ? SUJI_SENTE_DAI : SUJI_GOTE_DAI,
                                       static_cast<uint8_t>(slot)};
                scene.poseUpright(koma, tebanOf(side));
                scene.setPosition(koma, standSlotPosition(tebanOf(side), kind, slot));
            }
}

// A piece the position leaves out lies under the board, owned by nobody.
void parkRest(Game& game, PieceScene& scene, const Numbers& numbers) {
    // This has to run after both setting-out passes, because "unused" here means that neither of
    // them took the number.
    for (int koma = 1; koma <= KOMA_COUNT; ++koma) {
        if (numbers.used(koma)) continue;
        game.KomaTeban[koma] = 0;
        game.KomaIchi[koma] = {};
        game.KomaMoji[koma] = 0;
        game.KomaNari[koma] = '-';
        scene.poseUpright(koma, SENTE);
        scene.setPosition(koma, PiecePose{}.position);
    }
}

} // namespace

void setOutPosition(Game& game, PieceScene& scene, const Position& position) {
    assert(position.playable());
    // The order sets the numbering: board pieces take numbers before pieces in hand. So a gold on
    // the board gets a lower free gold number than a gold in hand of the same side.
    Shokika(game);
    Numbers numbers(game);
    setOutBoard(game, scene, numbers, position);
    setOutHands(game, scene, numbers, position);
    parkRest(game, scene, numbers);
    scene.hideLastMoveMarker();
    game.Teban = static_cast<uint8_t>(tebanOf(position.sideToMove()));
    game.Tesuu = 0;
    game.Hantei = HANTEI_NONE;
    game.position = position;
    game.start = position;
    game.history.clear();
    // The move record restarts with a lone "START" entry, while the capture log is emptied.
    game.records.moveRecord = {"START"};
    game.records.captureLog.clear();
    assert(gameInconsistency(game).empty());
}

std::optional<SfenProblem> setUpSfen(Game& game, PieceScene& scene, std::string_view sfen) {
    // The game and the scene are touched only after a successful reading.
    const SfenReading reading = readPlayableSfen(sfen);
    if (!reading.position) return reading.problem;
    setOutPosition(game, scene, *reading.position);
    return std::nullopt;
}

} // namespace kesuramo

#include "tests/support/TestPositions.h"

#include "game/Piece.h"
#include "game/PositionKey.h"
#include "game/Search.h"
#include "game/Setup.h"
#include "game/UsiMove.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>

namespace kesuramo::testing {
namespace {

int kindOfLetter(char letter) {
    const std::optional<PieceKind> kind = pieceKindOfLetter(letter);
    if (!kind) throw std::invalid_argument("no piece letter: " + std::string(1, letter));
    return static_cast<int>(*kind);
}

// A free number of that kind, preferring the owner's own half (1..20 sente, 21..40 gote).
int takeNumber(Game& game, bool used[], int kind, int side) {
    if (kind == GYOKU) {
        const int koma = gyokuOf(side);
        if (used[koma]) throw std::invalid_argument("two kings of one side");
        used[koma] = true;
        return koma;
    }
    for (const int first : {side == SENTE ? 1 : 21, side == SENTE ? 21 : 1})
        for (int koma = first; koma < first + 20; ++koma)
            if (!used[koma] && game.KomaShurui[koma] == kind) {
                used[koma] = true;
                return koma;
            }
    throw std::invalid_argument("too many pieces of one kind");
}

char letterFor(int kind, int side) {
    return pieceLetter(static_cast<PieceKind>(kind), side == SENTE ? Side::Sente : Side::Gote);
}

void putOnBoard(Game& game, int koma, int side, bool promoted, int suji, int dan) {
    if (game.Ban[suji][dan] != 0) throw std::invalid_argument("two pieces on one square");
    const int kind = game.KomaShurui[koma];
    game.KomaTeban[koma] = static_cast<uint8_t>(side);
    game.KomaMoji[koma] = letterFor(kind, side);
    game.KomaNari[koma] = promoted || kind == KIN || kind == GYOKU ? '+' : '-';
    game.KomaIchi[koma] = {static_cast<uint8_t>(suji), static_cast<uint8_t>(dan)};
    game.Ban[suji][dan] = koma;
}

void putInHand(Game& game, int koma, int side) {
    const int kind = game.KomaShurui[koma];
    int slot = 1;
    while (game.Mochigoma[side][kind][slot] != 0) ++slot;
    game.Mochigoma[side][kind][slot] = static_cast<uint8_t>(koma);
    game.KomaTeban[koma] = static_cast<uint8_t>(side);
    game.KomaMoji[koma] = letterFor(kind, side);
    game.KomaNari[koma] = kind == KIN ? '+' : '-';
    game.KomaIchi[koma] = {static_cast<uint8_t>(10 + side), static_cast<uint8_t>(slot)};
}

} // namespace

Game evenStart() {
    Game game;
    ScenePoses scene;
    HirateHaichi(game, scene);
    game.SfenTeban = "b";
    return game;
}

Game positionOf(const std::vector<Placed>& pieces, int teban, std::string_view hands, int restTo) {
    Game game;
    bool used[KOMA_COUNT + 1] = {};
    for (const Placed& placed : pieces) {
        const bool promoted = placed.piece.size() == 2 && placed.piece[0] == '+';
        const char letter = placed.piece.back();
        const int side = std::isupper(static_cast<unsigned char>(letter)) ? SENTE : GOTE;
        const int koma = takeNumber(game, used, kindOfLetter(letter), side);
        putOnBoard(game, koma, side, promoted, placed.suji, placed.dan);
    }
    int count = 0;
    for (const char c : hands) {
        if (c == '-') continue;
        if (std::isdigit(static_cast<unsigned char>(c))) {
            count = count * 10 + (c - '0');
            continue;
        }
        const int side = std::isupper(static_cast<unsigned char>(c)) ? SENTE : GOTE;
        for (int i = 0; i < std::max(count, 1); ++i)
            putInHand(game, takeNumber(game, used, kindOfLetter(c), side), side);
        count = 0;
    }
    const int rest = restTo ? restTo : teban;
    for (int koma = 1; koma <= KOMA_COUNT; ++koma) {
        if (used[koma]) continue;
        if (game.KomaShurui[koma] == GYOKU) throw std::invalid_argument("both kings must stand on the board");
        putInHand(game, koma, rest);
    }
    game.Teban = static_cast<uint8_t>(teban);
    game.NingenTeban = static_cast<uint8_t>(teban);
    game.CpuTeban = static_cast<uint8_t>(aiteOf(teban));
    game.SfenTeban = "b";
    game.SfenBan = "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL";
    game.SfenMochigoma = "-";
    game.records.moveRecord = {"START"};
    SenteKouka(game);
    GoteKouka(game);
    game.positionKey = computePositionKey(game);
    return game;
}

Game turned(const Game& game) {
    Game out;
    // Kings keep their numbers, so the turned position swaps the numbers of every pair n, n + 20.
    const auto swapped = [](int koma) { return koma == 0 ? 0 : koma > 20 ? koma - 20 : koma + 20; };
    for (int suji = 1; suji <= 9; ++suji)
        for (int dan = 1; dan <= 9; ++dan) out.Ban[10 - suji][10 - dan] = swapped(game.Ban[suji][dan]);
    for (int side = SENTE; side <= GOTE; ++side)
        for (int kind = FU; kind <= HISYA; ++kind)
            for (int slot = 1; slot <= SLOT_COUNT; ++slot)
                out.Mochigoma[aiteOf(side)][kind][slot] =
                    static_cast<uint8_t>(swapped(game.Mochigoma[side][kind][slot]));
    for (int koma = 1; koma <= KOMA_COUNT; ++koma) {
        const int to = swapped(koma);
        const Ichi at = game.KomaIchi[koma];
        out.KomaTeban[to] = static_cast<uint8_t>(aiteOf(game.KomaTeban[koma]));
        out.KomaMoji[to] = letterFor(game.KomaShurui[koma], out.KomaTeban[to]);
        out.KomaNari[to] = game.KomaNari[koma];
        out.KomaIchi[to] =
            at.Suji <= 9 ? Ichi{uint8_t(10 - at.Suji), uint8_t(10 - at.Dan)}
                         : Ichi{uint8_t(at.Suji == SUJI_SENTE_DAI ? SUJI_GOTE_DAI : SUJI_SENTE_DAI), at.Dan};
    }
    out.Teban = static_cast<uint8_t>(aiteOf(game.Teban));
    out.NingenTeban = static_cast<uint8_t>(aiteOf(game.NingenTeban));
    out.CpuTeban = static_cast<uint8_t>(aiteOf(game.CpuTeban));
    out.records.moveRecord = {"START"};
    SenteKouka(out);
    GoteKouka(out);
    out.positionKey = computePositionKey(out);
    return out;
}

std::string tableDifference(const Game& a, const Game& b) {
    for (int suji = 1; suji <= 9; ++suji)
        for (int dan = 1; dan <= 9; ++dan)
            if (a.Ban[suji][dan] != b.Ban[suji][dan]) return "Ban at " + std::to_string(suji * 10 + dan);
    for (int side = SENTE; side <= GOTE; ++side)
        for (int kind = FU; kind <= HISYA; ++kind)
            for (int slot = 1; slot <= SLOT_COUNT; ++slot)
                if (a.Mochigoma[side][kind][slot] != b.Mochigoma[side][kind][slot]) return "Mochigoma";
    for (int koma = 0; koma <= KOMA_COUNT; ++koma) {
        if (!(a.KomaIchi[koma] == b.KomaIchi[koma])) return "KomaIchi of " + std::to_string(koma);
        if (a.KomaTeban[koma] != b.KomaTeban[koma]) return "KomaTeban of " + std::to_string(koma);
        if (a.KomaMoji[koma] != b.KomaMoji[koma]) return "KomaMoji of " + std::to_string(koma);
        if (a.KomaNari[koma] != b.KomaNari[koma]) return "KomaNari of " + std::to_string(koma);
    }
    return {};
}

void playMoves(Game& game, PieceScene& scene, std::string_view moves) {
    SilentFeedback feedback;
    std::istringstream words{std::string(moves)};
    std::string move;
    while (words >> move) {
        if (game.Hantei >= HANTEI_TSUMI) throw std::invalid_argument(move + ": the game is over");
        // The test hand-over: the same person plays the next move for the other side.
        game.NingenTeban = game.Teban;
        game.Hantei = HANTEI_NONE;
        const std::string problem = playUsiMove(game, scene, feedback, move);
        if (!problem.empty()) throw std::invalid_argument(move + ": " + problem);
    }
}

} // namespace kesuramo::testing

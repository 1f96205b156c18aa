/*
 * Loads a position given as SFEN board, side and hands strings into the Game's piece tables and
 * the scene. All reading happens on a scratch Game, where Numbers gives each letter a piece number
 * whose stored kind matches the letter. Nothing in the real game changes unless the side, board
 * and hands read cleanly, both kings stand on the board and all 40 pieces are used. Then the
 * tables are copied over, the move count, SFEN strings and history are reset, the scene is posed,
 * both attack maps are built and the position key is recomputed.
 */
#include "game/SfenPosition.h"

#include "game/KomaTori.h"
#include "game/Notation.h"
#include "game/PositionKey.h"
#include "game/Search.h"

#include <algorithm>
#include <cctype>

namespace kesuramo {
namespace {

// A letter's index is the kind number that kindOfLetter returns and that is compared with KIN and
// GYOKU below; '?' fills index 0, which means "no kind".
constexpr std::string_view LETTERS = "?PLNSGBRK"; // by kind

// Case-blind: lowercase letters give the same kind as uppercase. Returns 0 for any other
// character.
int kindOfLetter(char letter) {
    const size_t at = LETTERS.find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
    return at == std::string_view::npos ? 0 : static_cast<int>(at);
}

int sideOfLetter(char letter) {
    return std::isupper(static_cast<unsigned char>(letter)) ? SENTE : GOTE;
}

// Hands out piece numbers by kind: a king its side's own number, others a free number of the
// kind, the side's own half first.
class Numbers {
  public:
    explicit Numbers(const Game& game) : game_(game) {}
    // Searches the side's own half of the numbers first (1..20 for sente, 21..40 for gote), then
    // the other half, and takes the lowest free number whose kind matches. A kind used up in the
    // own half therefore spills into the other half. Returns 0 once every number of the kind is
    // taken.
    int take(int kind, int side) {
        // A king can take only its side's own number, so a second king of one side gets 0.
        if (kind == GYOKU) return takeIfFree(gyokuOf(side));
        for (const int first : {side == SENTE ? 1 : 21, side == SENTE ? 21 : 1})
            for (int koma = first; koma < first + 20; ++koma)
                if (!used_[koma] && game_.KomaShurui[koma] == kind) return takeIfFree(koma);
        return 0;
    }
    // True only when all KOMA_COUNT numbers have been taken.
    bool allUsed() const {
        for (int koma = 1; koma <= KOMA_COUNT; ++koma)
            if (!used_[koma]) return false;
        return true;
    }

  private:
    int takeIfFree(int koma) {
        if (used_[koma]) return 0;
        used_[koma] = true;
        return koma;
    }
    const Game& game_;
    bool used_[KOMA_COUNT + 1] = {};
};

void own(Game& game, int koma, int side, char letter) {
    game.KomaTeban[koma] = static_cast<uint8_t>(side);
    game.KomaMoji[koma] = letter;
}

// Fills Ban with piece numbers and fills the piece tables. Returns the first problem as text, or
// an empty string if there is none.
std::string readBoard(Game& game, Numbers& numbers, std::string_view board) {
    int dan = 1, suji = 9;
    bool promoted = false;
    for (const char c : board) {
        if (promoted && kindOfLetter(c) == 0) return "a + without a piece after it";
        if (c == '/') {
            // A '/' needs a full rank and a rank still to come.
            if (suji != 0 || dan == 9)
                return "a rank of the board is not 9 squares wide, or more than 9 ranks";
            ++dan;
            suji = 9;
        } else if (c >= '1' && c <= '9') {
            suji -= c - '0';
        } else if (c == '+') {
            promoted = true;
            // The continue skips the reset at the end of the loop, so the flag reaches the next
            // character.
            continue;
        } else {
            const int kind = kindOfLetter(c);
            if (kind == 0) return std::string("no piece letter: ") + c;
            if (promoted && (kind == KIN || kind == GYOKU))
                return std::string("this piece cannot promote: +") + c;
            if (suji < 1 || dan > 9) return "a piece beyond the board";
            const int side = sideOfLetter(c);
            const int koma = numbers.take(kind, side);
            if (koma == 0) return std::string("too many pieces: ") + c;
            own(game, koma, side, c);
            // Golds and kings are stored with '+' so that ugokiPattern finds a row for them; other
            // pieces get '+' only after a '+' in the text.
            game.KomaNari[koma] = promoted || kind == KIN || kind == GYOKU ? '+' : '-';
            game.KomaIchi[koma] = {static_cast<uint8_t>(suji), static_cast<uint8_t>(dan)};
            game.Ban[suji][dan] = koma;
            --suji;
        }
        // Digits can overrun a rank: from file 9, "54" leaves suji at 0 but "55" leaves it at -1.
        if (suji < 0) return "a rank of the board is wider than 9 squares";
        promoted = false;
    }
    // Also refuses a '+' as the last character.
    if (dan != 9 || suji != 0 || promoted) return "the board is not 9 ranks of 9 squares";
    return {};
}

// Unlike Reader::hands, this has no leading-zero check. Each piece in hand gets its own piece
// number and stand slot.
std::string readHands(Game& game, Numbers& numbers, std::string_view hands) {
    if (hands == "-") return {};
    int count = 0;
    for (const char c : hands) {
        if (c >= '0' && c <= '9') {
            count = count * 10 + (c - '0');
            if (count > 18) return "too many pieces in hand";
            continue;
        }
        const int kind = kindOfLetter(c);
        if (kind == 0 || kind == GYOKU) return std::string("no piece for the hand: ") + c;
        const int side = sideOfLetter(c);
        for (int i = 0; i < (count == 0 ? 1 : count); ++i) {
            const int koma = numbers.take(kind, side);
            if (koma == 0) return std::string("too many pieces: ") + c;
            own(game, koma, side, c);
            game.KomaNari[koma] = kind == KIN ? '+' : '-';
            // The slot becomes the piece's Dan, and the side's stand marker becomes its Suji.
            const int slot = freeSlot(game, side, kind);
            game.Mochigoma[side][kind][slot] = static_cast<uint8_t>(koma);
            game.KomaIchi[koma] = {side == SENTE ? SUJI_SENTE_DAI : SUJI_GOTE_DAI,
                                   static_cast<uint8_t>(slot)};
        }
        count = 0;
    }
    if (count != 0) return "a count without a piece in the hands";
    return {};
}

// Pieces on the board (Suji up to 9) go to their square's centre, raised to 0.05 when the promoted
// face shows. The rest go to the stand slot for their side, kind and slot index.
void poseScene(const Game& game, PieceScene& scene) {
    for (int koma = 1; koma <= KOMA_COUNT; ++koma) {
        const Ichi at = game.KomaIchi[koma];
        scene.poseUpright(koma, game.KomaTeban[koma]);
        if (at.Suji <= 9) {
            if (promotedFaceShows(game, koma)) scene.posePromoted(koma);
            Vec3 centre = squareCentre(at.Suji, at.Dan);
            centre.y = promotedFaceShows(game, koma) ? 0.05 : 0.0;
            scene.setPosition(koma, centre);
        } else {
            const int side = at.Suji == SUJI_SENTE_DAI ? SENTE : GOTE;
            scene.setPosition(koma, standSlotPosition(side, game.KomaShurui[koma], at.Dan));
        }
    }
    scene.hideLastMoveMarker();
}

} // namespace

std::string setUpSfen(Game& game, PieceScene& scene, std::string_view board, std::string_view side,
                      std::string_view hands) {
    Game position;
    // Numbers reads KomaShurui from this scratch Game, so each number's kind comes from how a Game
    // is constructed.
    Numbers numbers(position);
    // Checked before any piece is read, so a bad side hides board problems.
    if (side != "b" && side != "w") return "the side to move is not b or w: " + std::string(side);
    if (std::string problem = readBoard(position, numbers, board); !problem.empty())
        return "board: " + problem;
    if (std::string problem = readHands(position, numbers, hands); !problem.empty())
        return "hands: " + problem;
    // A king that no letter placed is seen here by a Suji of 0. readHands refuses kings, so both
    // kings must stand on the board.
    if (position.KomaIchi[gyokuOf(SENTE)].Suji == 0 || position.KomaIchi[gyokuOf(GOTE)].Suji == 0)
        return "both kings must stand on the board";
    if (!numbers.allUsed()) return "all 40 pieces must be on the board or in a hand";

    std::copy(&position.Ban[0][0], &position.Ban[0][0] + 100, &game.Ban[0][0]);
    std::copy(&position.Mochigoma[0][0][0], &position.Mochigoma[0][0][0] + sizeof position.Mochigoma,
              &game.Mochigoma[0][0][0]);
    std::copy(std::begin(position.KomaTeban), std::end(position.KomaTeban), game.KomaTeban);
    std::copy(std::begin(position.KomaIchi), std::end(position.KomaIchi), game.KomaIchi);
    std::copy(std::begin(position.KomaMoji), std::end(position.KomaMoji), game.KomaMoji);
    std::copy(std::begin(position.KomaNari), std::end(position.KomaNari), game.KomaNari);
    game.Teban = side == "b" ? SENTE : GOTE;
    game.Tesuu = 0;
    game.SfenBan = std::string(board);
    game.SfenTeban = std::string(side);
    game.SfenMochigoma = std::string(hands);
    poseScene(game, scene);
    // GoteKouka runs last, so afterwards OuteSuu and OuteKoma describe gote's hits on sente's
    // king.
    SenteKouka(game);
    GoteKouka(game);
    // History is cleared before the key is computed from the new tables.
    game.history.clear();
    game.positionKey = computePositionKey(game);
    return {};
}

} // namespace kesuramo

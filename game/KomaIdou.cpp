/*
 * Finishes a move whose origin is already vacated. The moved piece is posed and placed in the
 * scene, then KomaIchi and Ban take the destination, and judgeMove sets Hantei while Teban is
 * still the mover. announce then shows the verdict. Only after that does Teban switch, so the
 * check sound and the title each see the side they need. moveSound reads ToriFlag to choose the
 * capture sound, and KomaIdou clears it at the end, so a capture flag set before the call counts
 * for this move only.
 */
#include "game/KomaIdou.h"

#include "engine/Notation.h"
#include "game/Search.h"

#include <cassert>

namespace kesuramo {
namespace {

// Index 0 of SIGNS is empty because Hantei 0 shows no sign. The foul signs, 3 to 5, are wider than
// the others: 2.3 against 1.
struct VerdictSign {
    const char* picture;
    double width;
    double height;
    const char* sound; // nullptr: the check sound depends on who moved
};

// Indexed by Hantei 1..5.
constexpr VerdictSign SIGNS[6] = {
    {},
    {"DATA/oute.bmp", 1, 0.55, nullptr},
    {"DATA/Tumi.bmp", 1, 0.55, "koma_tumi.wav"},
    {"DATA/outehouchi.bmp", 2.3, 0.55, "koma_make.wav"},
    {"DATA/nifu.bmp", 2.3, 0.55, "koma_make.wav"},
    {"DATA/uchifutume.bmp", 2.3, 0.55, "koma_make.wav"},
};

// The piece lands upright or face down, at rest on the destination; the marker goes under it.
void placeMovedPiece(const Game& game, PieceScene& scene) {
    // NariFlag 1 turns the piece to its promoted pose; otherwise it goes back to the pitch kept in
    // MotoPitch.
    const int koma = game.SentakuKoma;
    if (game.NariFlag == 1)
        scene.posePromoted(koma);
    else
        scene.setPitch(koma, game.MotoPitch);
    Vec3 at = squareCentre(game.Suji, game.Dan);
    const uint8_t kind = game.KomaShurui[koma];
    // A face-down piece rests on its other face, a little higher.
    at.y = game.KomaNari[koma] == '+' && kind != KIN && kind != GYOKU ? 0.05 : 0.0;
    scene.setPosition(koma, at);
    scene.showLastMoveMarker(game.Suji, game.Dan);
}

// The capture sound comes first. Otherwise the kind's order picks one of three sounds: kinds up to
// KEI, kinds up to KIN, and the rest.
const char* moveSound(const Game& game) {
    if (game.ToriFlag != 0) return "komaT.wav";
    const uint8_t kind = game.KomaShurui[game.SentakuKoma];
    if (kind <= KEI) return "koma1.wav";
    if (kind <= KIN) return "koma2.wav";
    return "koma3.wav";
}

// Hantei 0 plays only the move sound. Any verdict shows its sign and plays its sound. A check has
// no fixed sound: it plays koma_oute1 when the mover is the human, since Teban has not switched
// yet, and koma_oute2 otherwise. Hantei 2 and above end the game, and every verdict starts the
// 3000 ms sign timer.
void announce(Game& game, MoveFeedback& feedback) {
    if (game.Hantei == HANTEI_NONE) {
        feedback.playEffect(moveSound(game));
        return;
    }
    assert(game.Hantei <= HANTEI_UCHIFUZUME);
    const VerdictSign& sign = SIGNS[game.Hantei];
    feedback.showSign(sign.picture, sign.width, sign.height);
    if (sign.sound)
        feedback.playEffect(sign.sound);
    else
        feedback.playEffect(game.NingenTeban == game.Teban ? "koma_oute1.wav" : "koma_oute2.wav");
    if (game.Hantei >= HANTEI_TSUMI) {
        feedback.disableMainWindow();
        game.TaikyokuJoutai = JOUTAI_GAME_OVER;
    }
    feedback.startSignTimer(3000);
}

// The fields are not padded: 0, 5, 7 gives "0:5:7".
std::string clockText(int hours, int minutes, int seconds) {
    return std::to_string(hours) + ":" + std::to_string(minutes) + ":" + std::to_string(seconds);
}

} // namespace

// A pending 二歩 skips the first check and then returns, so it stands. Otherwise Teban is flipped to
// the opponent so that OuteHantei judges the mover's own king. Any result there becomes 王手放置, and
// Teban is flipped back. Only a position with no such result is then judged for check or mate
// against the opponent.
void judgeMove(Game& game, uint8_t fromSuji) {
    if (game.Hantei != HANTEI_NIFU) {
        game.Teban = static_cast<uint8_t>(aiteOf(game.Teban));
        OuteHantei(game);
        if (game.Hantei != HANTEI_NONE) game.Hantei = HANTEI_OUTEHOUCHI;
        game.Teban = static_cast<uint8_t>(aiteOf(game.Teban));
    }
    if (game.Hantei != HANTEI_NONE) return;
    OuteHantei(game);
    // A mate by a pawn whose fromSuji is at or above SUJI_LIFTED, that is from off the board,
    // becomes a dropped-pawn mate.
    if (game.Hantei == HANTEI_TSUMI && game.KomaShurui[game.SentakuKoma] == FU && fromSuji >= SUJI_LIFTED)
        game.Hantei = HANTEI_UCHIFUZUME;
}

void KomaIdou(Game& game, PieceScene& scene, MoveFeedback& feedback) {
    const int koma = game.SentakuKoma;
    assert(koma >= 1 && koma <= KOMA_COUNT && game.Suji >= 1 && game.Suji <= 9 && game.Dan >= 1 &&
           game.Dan <= 9);
    // This is read before KomaIchi is overwritten below, because judgeMove needs it for the
    // dropped-pawn rule.
    const uint8_t fromSuji = game.KomaIchi[koma].Suji;
    placeMovedPiece(game, scene);
    game.KomaIchi[koma] = {game.Suji, game.Dan};
    game.Ban[game.Suji][game.Dan] = koma;
    judgeMove(game, fromSuji);
    announce(game, feedback);
    // After the switch, Teban is the side to move. When that side is not the human, the move is
    // appended to SfenMoves and Memo1 is replaced by the position line.
    game.Teban = static_cast<uint8_t>(aiteOf(game.Teban));
    if (game.NingenTeban != game.Teban) {
        game.SfenMoves += " " + game.Sashite;
        game.records.Memo1 = {positionLine(game)};
    }
    // Tesuu and Teban are both updated before setTitle, so the title shows the next side and the
    // new count.
    ++game.Tesuu;
    game.records.Memo4.push_back(game.Sashite);
    feedback.setTitle(titleText(game));
    game.ToriFlag = 0;
}

std::string titleText(const Game& game, TitleForm form) {
    const std::string space = "\u3000"; // ideographic space
    const std::string four = space + space + space + space;
    std::string sente, gote;
    // A side's mark takes the place of one ideographic space, so the names stay in the same column
    // in every form: five characters before 先手 and four before 後手.
    switch (form) {
    case TitleForm::SENTE_TO_MOVE:
        sente = four + "▲先手";
        gote = four + "後手";
        break;
    case TitleForm::GOTE_TO_MOVE:
        sente = four + space + "先手";
        gote = space + space + space + "△後手";
        break;
    case TitleForm::GAME_OVER:
        sente = four + space + "先手";
        gote = four + "後手";
        break;
    }
    // With Tesuu 12 the title ends "12 手目".
    return "Kesuramo将棋" + sente + clockText(game.SenteJi, game.SenteFun, game.SenteByou) + gote +
           clockText(game.GoteJi, game.GoteFun, game.GoteByou) + four + std::to_string(game.Tesuu) + " 手目";
}

// Hantei 2 (詰み) and above means the game has ended. Otherwise the form follows Teban, which
// KomaIdou has already switched.
std::string titleText(const Game& game) {
    if (game.Hantei >= HANTEI_TSUMI) return titleText(game, TitleForm::GAME_OVER);
    return titleText(game, game.Teban == SENTE ? TitleForm::SENTE_TO_MOVE : TitleForm::GOTE_TO_MOVE);
}

} // namespace kesuramo

/*
 * Makes and takes back moves on the game's tables, the 3-D scene and Game::position together.
 * KomaIdou leaves a MoveUndo in Game::history for each move, handing any capture to KomaTori
 * midway. unmakeMove consumes the newest MoveUndo in reverse and does not touch the record, so
 * stepping forward again finds the move already recorded. titleText builds the window title after
 * each move.
 */
#include "board/KomaIdou.h"

#include "board/Invariants.h"
#include "board/KomaTori.h"
#include "game/Notation.h"
#include "game/SoundEffects.h"
#include "game/Translation.h"
#include "game/UsiMove.h"

#include <cassert>

namespace kesuramo {
namespace {

struct VerdictSign {
    const char* picture;
    double width;
    double height;
};

// Indexed by Hantei 1..5.
constexpr VerdictSign SIGNS[6] = {
    {},
    {"DATA/oute.bmp", 1, 0.55},
    {"DATA/Tumi.bmp", 1, 0.55},
    {"DATA/outehouchi.bmp", 2.3, 0.55},
    {"DATA/nifu.bmp", 2.3, 0.55},
    {"DATA/uchifutume.bmp", 2.3, 0.55},
};

// The piece shows the face its KomaNari calls for, resting on the square: a face-down piece rests
// on its other face, a little higher.
void standOnSquare(Game& game, PieceScene& scene, int koma, int suji, int dan) {
    game.KomaIchi[koma] = {static_cast<uint8_t>(suji), static_cast<uint8_t>(dan)};
    game.Ban[suji][dan] = koma;
    Vec3 at = squareCentre(suji, dan);
    at.y = promotedFaceShows(game, koma) ? 0.05 : 0.0;
    scene.setPosition(koma, at);
}

void putOnStand(Game& game, PieceScene& scene, int koma, int side, int slot) {
    const int kind = game.KomaShurui[koma];
    game.Mochigoma[side][kind][slot] = static_cast<uint8_t>(koma);
    game.KomaIchi[koma] = {side == SENTE ? SUJI_SENTE_DAI : SUJI_GOTE_DAI, static_cast<uint8_t>(slot)};
    scene.setPosition(koma, standSlotPosition(side, kind, slot));
}

// Side and slot are read from the piece's KomaIchi, so this must run before the piece's place is
// overwritten.
void takeOffStand(Game& game, int koma) {
    const Ichi at = game.KomaIchi[koma];
    const int side = at.Suji == SUJI_SENTE_DAI ? SENTE : GOTE;
    game.Mochigoma[side][game.KomaShurui[koma]][at.Dan] = 0;
}

// The piece lands upright or face down, at rest on the destination; the marker goes under it.
void placeMovedPiece(Game& game, PieceScene& scene, const Move& move, int koma) {
    // Without promotion the pitch follows the face already showing, so a piece promoted earlier
    // keeps leaning at -5.
    if (move.promote) {
        game.KomaNari[koma] = '+';
        scene.posePromoted(koma);
    } else {
        scene.setPitch(koma, promotedFaceShows(game, koma) ? -REST_PITCH : REST_PITCH);
    }
    standOnSquare(game, scene, koma, move.toFile, move.toRank);
    scene.showLastMoveMarker(move.toFile, move.toRank);
}

// The captured piece goes back to the square it was taken on, with its owner, letter and face.
void returnCaptured(Game& game, PieceScene& scene, const MoveUndo& undo) {
    const int koma = undo.captured;
    // This runs after unmakeMove has switched Teban back to the mover, so the loser is the other
    // side; the captured piece's KomaIchi still names the stand slot that takeOffStand clears.
    const int loser = aiteOf(game.Teban);
    takeOffStand(game, koma);
    game.KomaNari[koma] = undo.capturedNari;
    game.KomaMoji[koma] = undo.capturedMoji;
    game.KomaTeban[koma] = static_cast<uint8_t>(loser);
    scene.poseUpright(koma, loser);
    if (promotedFaceShows(game, koma)) scene.posePromoted(koma);
    standOnSquare(game, scene, koma, undo.move.toFile, undo.move.toRank);
}

// The record already holds this move next: the game is being stepped through forwards.
bool recordHoldsNext(const Game& game, const std::string& text) {
    const TextLines& record = game.records.moveRecord;
    // Move n is kept at index n: with Tesuu 4 the next move is at index 5, so the record needs at
    // least six lines.
    const size_t next = static_cast<size_t>(game.Tesuu) + 1;
    return record.size() > next && record[next] == text;
}

void announce(Game& game, MoveFeedback& feedback) {
    const std::string effect(effectSampleFor(SoundEvent::KomaIdou, game));
    // A plain move only sounds; a verdict shows its sign and sounds, from mate on also locks the
    // main window, then starts the 3-second sign timer.
    if (game.Hantei == HANTEI_NONE) {
        feedback.playEffect(effect);
        return;
    }
    assert(game.Hantei <= HANTEI_UCHIFUZUME);
    const VerdictSign& sign = SIGNS[game.Hantei];
    feedback.showSign(sign.picture, sign.width, sign.height);
    feedback.playEffect(effect);
    if (game.Hantei >= HANTEI_TSUMI) feedback.disableMainWindow();
    feedback.startSignTimer(3000);
}

std::string clockText(int hours, int minutes, int seconds) {
    // No zero padding: 1 hour 5 minutes 3 seconds gives 1:5:3.
    return std::to_string(hours) + ":" + std::to_string(minutes) + ":" + std::to_string(seconds);
}

} // namespace

int movingPiece(const Game& game, const Move& move) {
    if (!move.isDrop()) return game.Ban[move.fromFile][move.fromRank];
    const int slot = topSlot(game, game.Teban, move.dropKind);
    return slot ? game.Mochigoma[game.Teban][move.dropKind][slot] : 0;
}

const MoveUndo& KomaIdou(Game& game, PieceScene& scene, MoveFeedback& feedback, const Move& move) {
    const int koma = movingPiece(game, move);
    assert(koma >= 1 && koma <= KOMA_COUNT && game.KomaTeban[koma] == game.Teban);
    assert(game.position.physicalLegality(move) == MoveLegality::Legal);
    MoveUndo undo{move, static_cast<uint8_t>(koma), game.KomaIchi[koma], game.KomaNari[koma], 0, 0, 0, 0, {}};
    const std::string text = usiText(move);
    const bool stepping = recordHoldsNext(game, text);
    // Any move other than the recorded next one first drops whatever the record holds after the
    // current move.
    if (!stepping) cutRecordAfter(game, game.Tesuu);

    // The origin is cleared first so no square holds the mover twice; Suji and Dan are set next
    // because KomaTori reads the captured square from them.
    if (move.isDrop())
        takeOffStand(game, koma);
    else
        game.Ban[move.fromFile][move.fromRank] = 0;
    game.SentakuKoma = static_cast<uint8_t>(koma);
    game.Suji = move.toFile;
    game.Dan = move.toRank;
    // The captured piece's face and letter are saved before KomaTori turns them over to the taker.
    if (const int target = game.Ban[move.toFile][move.toRank]) {
        undo.captured = static_cast<uint8_t>(target);
        undo.capturedNari = game.KomaNari[target];
        undo.capturedMoji = game.KomaMoji[target];
        KomaTori(game, scene);
    }
    placeMovedPiece(game, scene, move, koma);

    undo.positionUndo = game.position.make(move);
    // The verdict is kept in the undo too, so unmakeMove can restore Hantei from the previous
    // entry.
    game.Hantei = static_cast<uint8_t>(game.position.verdictAfter(undo.positionUndo));
    undo.verdict = game.Hantei;
    announce(game, feedback);
    game.Teban = static_cast<uint8_t>(aiteOf(game.Teban));
    ++game.Tesuu;
    if (!stepping) {
        game.records.moveRecord.push_back(text);
        // The position line is sent only when the side now to move is not NingenTeban.
        if (game.NingenTeban != game.Teban) game.records.sentBlock = {positionLine(game)};
    }
    feedback.setTitle(titleText(game));
    game.ToriFlag = 0;
    game.history.push_back(undo);
    assert(gameInconsistency(game).empty());
    return game.history.back();
}

std::string playUsiMove(Game& game, PieceScene& scene, MoveFeedback& feedback, std::string_view sashite) {
    const MoveReading reading = readUsiMove(sashite);
    // An unreadable text returns the reader's error, and a readable but unplayable move returns
    // moveProblem's text; an empty result means the move was made.
    if (!reading.move) return reading.error;
    std::string problem = moveProblem(game, *reading.move);
    if (problem.empty()) KomaIdou(game, scene, feedback, *reading.move);
    return problem;
}

void unmakeMove(Game& game, PieceScene& scene) {
    assert(!game.history.empty());
    const MoveUndo undo = game.history.back();
    game.history.pop_back();
    const Move& move = undo.move;
    const int koma = undo.koma;
    // Teban goes back to the mover first, since the stand, pose and capture steps below take the
    // mover from it.
    game.Teban = static_cast<uint8_t>(aiteOf(game.Teban));
    --game.Tesuu;
    game.Hantei = game.history.empty() ? uint8_t{HANTEI_NONE} : game.history.back().verdict;
    game.position.unmake(undo.positionUndo);

    // The destination is emptied before the mover leaves; a captured piece fills it again at the
    // end.
    game.Ban[move.toFile][move.toRank] = 0;
    game.KomaNari[koma] = undo.nari;
    if (move.promote) scene.poseUpright(koma, game.Teban);
    if (move.isDrop()) {
        // A dropped piece returns to its old slot, kept as from.Dan, and the marker sits just
        // above it on the stand.
        putOnStand(game, scene, koma, game.Teban, undo.from.Dan);
        Vec3 marker = scene.position(koma);
        marker.y += PieceScene::MARKER_LIFT;
        scene.placeLastMoveMarker(marker);
    } else {
        standOnSquare(game, scene, koma, undo.from.Suji, undo.from.Dan);
        scene.showLastMoveMarker(undo.from.Suji, undo.from.Dan);
    }
    if (undo.captured) returnCaptured(game, scene, undo);
    assert(gameInconsistency(game).empty());
}

void cutRecordAfter(Game& game, int tesuu) {
    TextLines& moves = game.records.moveRecord;
    if (moves.size() > static_cast<size_t>(tesuu) + 1) moves.resize(static_cast<size_t>(tesuu) + 1);
    TextLines& captures = game.records.captureLog;
    // Capture lines are popped from the end while they belong to a later move: with tesuu 3 and
    // lines for moves 2, 5 and 7, those for 7 and 5 go. An unreadable last line stops the cut.
    while (!captures.empty()) {
        const std::optional<CaptureLogLine> last = readCaptureLogLine(captures.back());
        if (!last || last->move <= tesuu) break;
        captures.pop_back();
    }
}

std::string titleText(const Game& game, TitleForm form) {
    const std::string space = "\u3000"; // ideographic space
    const std::string four = space + space + space + space;
    // Each side's name with its clock as one pattern: Japanese writes them together, English with
    // a blank between.
    const std::string senteName =
        fillIn(translate("KomaIdou", "先手%1"),
               {clockText(game.clock.SenteJi, game.clock.SenteFun, game.clock.SenteByou)});
    const std::string goteName =
        fillIn(translate("KomaIdou", "後手%1"),
               {clockText(game.clock.GoteJi, game.clock.GoteFun, game.clock.GoteByou)});
    std::string sente, gote;
    // The turn mark takes the place of one ideographic space, so in every form sente gets five
    // characters before its name and gote four: the ▲ follows four spaces, the △ follows three.
    switch (form) {
    case TitleForm::SENTE_TO_MOVE:
        sente = four + "▲" + senteName;
        gote = four + goteName;
        break;
    case TitleForm::GOTE_TO_MOVE:
        sente = four + space + senteName;
        gote = space + space + space + "△" + goteName;
        break;
    case TitleForm::GAME_OVER:
        sente = four + space + senteName;
        gote = four + goteName;
        break;
    }
    return translate("KomaIdou", "Kesuramo将棋") + sente + gote + four +
           fillIn(translate("KomaIdou", "%1 手目"), {std::to_string(game.Tesuu)});
}

std::string titleText(const Game& game) {
    if (game.Hantei >= HANTEI_TSUMI) return titleText(game, TitleForm::GAME_OVER);
    return titleText(game, game.Teban == SENTE ? TitleForm::SENTE_TO_MOVE : TitleForm::GOTE_TO_MOVE);
}

} // namespace kesuramo

/*
 * Sets out games and plays or takes back moves, keeping the game, the board model and the records
 * in step. playMove is the centre. It works out from the move record whether the move steps
 * forward through moves already recorded, has the rules make the move, lets the board follow the
 * report, logs any capture and announces the verdict through MoveFeedback. Only when not stepping
 * does it add to the move record and possibly to the sent block. Each of playMove, takeBackMove
 * and the two set-out functions ends by asserting that the board model matches the game's
 * position.
 */
#include "play/PlayMove.h"

#include "board/Invariants.h"
#include "game/GameMove.h"
#include "game/Notation.h"
#include "game/UsiMove.h"
#include "play/CaptureLog.h"
#include "play/SoundEffects.h"
#include "play/TitleText.h"

#include <cassert>

namespace kesuramo {
namespace {

// A verdict's sign picture and its size, as handed to showSign.
struct VerdictSign {
    const char* picture;
    double width;
    double height;
};

// Indexed by Verdict; a quiet move shows none.
constexpr VerdictSign SIGNS[6] = {
    {},
    {"DATA/oute.bmp", 1, 0.55},
    {"DATA/Tumi.bmp", 1, 0.55},
    {"DATA/outehouchi.bmp", 2.3, 0.55},
    {"DATA/nifu.bmp", 2.3, 0.55},
    {"DATA/uchifutume.bmp", 2.3, 0.55},
};

// The record already holds this move next: the game is being stepped through forwards.
bool recordHoldsNext(const Game& game, const std::string& text) {
    const TextLines& record = game.records.moveRecord;
    // Index 0 holds "START", so move n sits at index n: after 3 moves played, the next move is
    // looked for at index 4, which needs a record of at least 5 lines.
    const size_t next = static_cast<size_t>(game.movesPlayed()) + 1;
    return record.size() > next && record[next] == text;
}

void announce(const Game& game, const MoveReport& report, MoveFeedback& feedback) {
    // Whether the mover is the human's side picks the effect, and the effect sounds for every
    // move, quiet or not.
    const std::string effect(moveEffect(report, tebanOf(report.mover()) == game.humanSide));
    if (report.verdict == Verdict::Quiet) {
        feedback.playEffect(effect);
        return;
    }
    // The verdict's value indexes SIGNS directly, so the table's order must follow Verdict's.
    const VerdictSign& sign = SIGNS[static_cast<int>(report.verdict)];
    feedback.showSign(sign.picture, sign.width, sign.height);
    feedback.playEffect(effect);
    // An ending verdict blocks input first; the sign's follow-up comes from the timer 3000 ms
    // later.
    if (endsGame(report.verdict)) feedback.disableMainWindow();
    feedback.startSignTimer(3000);
}

// The capture as the log writes it: the taken piece as it stood, and where it went.
CaptureLogLine captureLine(const Game& game, const MoveReport& report, const TakenObject& taken) {
    // The captured piece as it stood before the capture: an unpromoted piece that could promote
    // logs '-', a promoted piece or one that never promotes logs '+'.
    const Piece piece = report.captured;
    return {game.movesPlayed(),
            taken.object,
            report.move.toFile,
            report.move.toRank,
            piece.promoted() || !canPromote(piece.kind()) ? '+' : '-',
            pieceLetter(piece.kind(), piece.side()),
            tebanOf(piece.side()),
            tebanOf(report.mover()),
            static_cast<int>(piece.kind()),
            taken.slot};
}

void resetRecord(Game& game) {
    // "START" at index 0 lets move n land at index n, which recordHoldsNext and cutRecordAfter
    // count on.
    game.records.moveRecord = {"START"};
    game.records.captureLog.clear();
}

} // namespace

void setOutEvenGame(Game& game, BoardModel& board, PieceScene& scene) {
    startFrom(game, Position::evenStart());
    board.setOutEvenGame(scene);
    resetRecord(game);
    assert(boardInconsistency(board, game.position).empty());
}

void setOutPosition(Game& game, BoardModel& board, PieceScene& scene, const Position& position) {
    // setUpSfen gets here only after readPlayableSfen; any other caller must pass a playable
    // position itself.
    assert(position.playable());
    startFrom(game, position);
    board.setOut(position, scene);
    resetRecord(game);
    assert(boardInconsistency(board, game.position).empty());
}

std::optional<SfenProblem> setUpSfen(Game& game, BoardModel& board, PieceScene& scene,
                                     std::string_view sfen) {
    const SfenReading reading = readPlayableSfen(sfen);
    // Text that is no playable position returns here, before the game or the board is touched.
    if (!reading.position) return reading.problem;
    setOutPosition(game, board, scene, *reading.position);
    return std::nullopt;
}

MoveReport playMove(Game& game, BoardModel& board, PieceScene& scene, MoveFeedback& feedback,
                    const Move& move) {
    const std::string text = usiText(move);
    // Decided before the move is made, while movesPlayed still counts only the moves before this
    // one.
    const bool stepping = recordHoldsNext(game, text);
    // A different move branches the game: the recorded moves beyond this point, and the captures
    // logged after it, go first.
    if (!stepping) cutRecordAfter(game, game.movesPlayed());
    const MoveReport report = makeMove(game, move);
    const TakenObject taken = board.follow(report, scene);
    // While stepping the log already holds this capture, so it is logged only on a new move that
    // took a piece.
    if (!stepping && taken.object)
        game.records.captureLog.push_back(captureLogText(captureLine(game, report, taken)));
    announce(game, report, feedback);
    if (!stepping) {
        game.records.moveRecord.push_back(text);
        // The position line goes to the sent block only when the side now to move is not the
        // human's.
        if (game.humanSide != game.sideToMove()) game.records.sentBlock = {positionLine(game)};
    }
    feedback.setTitle(titleText(game));
    assert(boardInconsistency(board, game.position).empty());
    return report;
}

std::string playUsiMove(Game& game, BoardModel& board, PieceScene& scene, MoveFeedback& feedback,
                        std::string_view sashite) {
    const MoveReading reading = readUsiMove(sashite);
    // Returns the reader's error for text that is no move, moveProblem's text for a move the game
    // refuses, and an empty string once the move is played.
    if (!reading.move) return reading.error;
    std::string problem = moveProblem(game, *reading.move);
    if (problem.empty()) playMove(game, board, scene, feedback, *reading.move);
    return problem;
}

void takeBackMove(Game& game, BoardModel& board, PieceScene& scene) {
    // The record is left alone, so playing the same move again is seen by recordHoldsNext as
    // stepping forward.
    const MoveReport report = unmakeMove(game);
    board.takeBack(report, scene);
    assert(boardInconsistency(board, game.position).empty());
}

void cutRecordAfter(Game& game, int moves) {
    TextLines& record = game.records.moveRecord;
    // Keeps indices 0 to moves: cutting after move 2 leaves "START" and the first two moves, and a
    // record no longer than that stays as it is.
    if (record.size() > static_cast<size_t>(moves) + 1) record.resize(static_cast<size_t>(moves) + 1);
    TextLines& captures = game.records.captureLog;
    // Captures are dropped from the newest back while their move number is past `moves`; a line
    // that cannot be read stops the cut, keeping it and all before it.
    while (!captures.empty()) {
        const std::optional<CaptureLogLine> last = readCaptureLogLine(captures.back());
        if (!last || last->move <= moves) break;
        captures.pop_back();
    }
}

} // namespace kesuramo

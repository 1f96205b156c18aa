#pragma once
// The game on the board: every move is played by playMove and taken back by takeBackMove, whether
// a player, the engine, stepping through the record, setting out a record, a tool or a test plays
// it, and every game is set out here. The rules make the move (makeMove, game/GameMove.h), the
// board model follows what they report, and from the report come what the move shows and sounds,
// the title, the record and the engine's position line.

#include "board/BoardModel.h"
#include "board/PieceScene.h"
#include "game/GameState.h"
#include "game/Move.h"
#include "game/Sfen.h"

#include <optional>
#include <string>
#include <string_view>

namespace kesuramo {

// What a move shows and sounds beyond the board: the course of the game passes it on to the windows.
class MoveFeedback {
  public:
    virtual ~MoveFeedback() = default;
    // An effect on the board's emitter: "koma1.wav", "komaT.wav", "koma_oute1.wav", ...
    virtual void playEffect(const std::string& wav) = 0;
    // The verdict sign over the board, facing the camera: "DATA/oute.bmp" at 1 x 0.55, ...
    virtual void showSign(const std::string& picture, double width, double height) = 0;
    // The game has ended (mate or a foul): no more input until the sign's follow-up.
    virtual void disableMainWindow() = 0;
    // The sign timer, the one-shot follow-up of the sign.
    virtual void startSignTimer(int intervalMs) = 0;
    virtual void setTitle(const std::string& utf8Title) = 0;
};

// For moves played where nobody watches: replaying a record, trying moves, the tools.
class SilentFeedback : public MoveFeedback {
  public:
    void playEffect(const std::string&) override {}
    void showSign(const std::string&, double, double) override {}
    void disableMainWindow() override {}
    void startSignTimer(int) override {}
    void setTitle(const std::string&) override {}
};

// The even game's start, sente to move, the pieces numbered as the set has always been laid out;
// the move record and the capture log start again.
void setOutEvenGame(Game& game, BoardModel& board, PieceScene& scene);
// Any position a game can be played from (both kings on the board): the game starts from it, the
// board sets it out, the move record and the capture log start again. The rest of the game
// (clocks, sides, engine) stays.
void setOutPosition(Game& game, BoardModel& board, PieceScene& scene, const Position& position);
// Reads a position a game can be played from (readPlayableSfen) and sets it out; returns the
// problem, with the game and the board untouched, when the text is no such position.
std::optional<SfenProblem> setUpSfen(Game& game, BoardModel& board, PieceScene& scene, std::string_view sfen);

// Plays `move` for the side to move, whose piece must be able to make it (moveProblem in
// game/UsiMove.h finds nothing): the rules make and judge it, the board follows, the verdict is
// shown and sounded and the title set. The record: the move goes into the move record, a capture
// into the capture log, and when the side now to move is the engine's (or in 駒TEST mode the
// human's other side) the position line into the sent block. When the record already holds this
// very move next (stepping forward), it is left as it is; when it holds another, it is cut there
// first.
MoveReport playMove(Game& game, BoardModel& board, PieceScene& scene, MoveFeedback& feedback,
                    const Move& move);

// Plays `sashite` when usiMoveProblem (game/UsiMove.h) finds nothing; returns the problem
// otherwise, with the game untouched.
std::string playUsiMove(Game& game, BoardModel& board, PieceScene& scene, MoveFeedback& feedback,
                        std::string_view sashite);

// Takes back the newest move: the rules unmake it and the board follows, both pieces where they
// stood and the last-move marker where the piece came from. The record stays, so the move can be
// made again.
void takeBackMove(Game& game, BoardModel& board, PieceScene& scene);

// Cuts the record (the move record and the capture log) after move `moves`.
void cutRecordAfter(Game& game, int moves);

} // namespace kesuramo

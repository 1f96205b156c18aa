#pragma once
// Move execution (駒移動): every executed move of a game passes through KomaIdou exactly once.

#include "game/GameState.h"
#include "game/PieceScene.h"

#include <string>

namespace kesuramo {

// What a move shows and sounds beyond the tables and the pieces: the main window implements it.
class MoveFeedback {
  public:
    virtual ~MoveFeedback() = default;
    // An effect on the board's emitter: "koma1.wav", "komaT.wav", "koma_oute1.wav", ...
    virtual void playEffect(const std::string& wav) = 0;
    // The verdict sign over the board, facing the camera: "DATA/oute.bmp" at 1 x 0.55, ...
    virtual void showSign(const std::string& picture, double width, double height) = 0;
    // The game has ended (mate or a foul): no more input until the sign's follow-up.
    virtual void disableMainWindow() = 0;
    // Timer4, the one-shot follow-up of the sign.
    virtual void startSignTimer(int intervalMs) = 0;
    virtual void setTitle(const std::string& utf8Title) = 0;
};

// For moves played where nobody watches: replaying a record, trying moves, the referee's tools.
class SilentFeedback : public MoveFeedback {
  public:
    void playEffect(const std::string&) override {}
    void showSign(const std::string&, double, double) override {}
    void disableMainWindow() override {}
    void startSignTimer(int) override {}
    void setTitle(const std::string&) override {}
};

// Completes the move of SentakuKoma to (Suji, Dan): the origin is already vacated and a capture
// already taken (KomaTori). Places the piece, judges the position (Hantei), announces the
// verdict, switches Teban, prepares the position line when the other side is the engine's (or in
// 駒TEST mode the human's other side), counts the move and records it.
void KomaIdou(Game& game, PieceScene& scene, MoveFeedback& feedback);

// The verdict on a move already laid on the board, Teban still the mover: 3 (王手放置) when the
// mover's king is attacked, else 0, 1 (王手) or 2 (詰み), and 5 (打ち歩詰め) for a mate by a
// pawn dropped from a stand (fromSuji, the Suji the piece came from, is a stand). A Hantei of 4
// (二歩) on entry stands.
void judgeMove(Game& game, uint8_t fromSuji);

// The main window's title: the clock fields, the move number and the side to move.
enum class TitleForm { SENTE_TO_MOVE, GOTE_TO_MOVE, GAME_OVER };
std::string titleText(const Game& game, TitleForm form);
// The form after an executed move: game over for Hantei 2 and above, otherwise by Teban.
std::string titleText(const Game& game);

} // namespace kesuramo

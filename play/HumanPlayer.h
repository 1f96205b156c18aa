#pragma once
// The human at the board as a player: the board input hands over the move it completed, and the
// game's buttons a resignation (投了) or a declaration (宣言). A move and a declaration count on the
// human's turn only, a resignation at any time of the game; the course of the game judges them as
// it judges every player's.

#include "play/Player.h"

#include <string>

namespace kesuramo {

class HumanPlayer : public Player {
  public:
    explicit HumanPlayer(std::string name) : name_(std::move(name)) {}

    std::string name() const override { return name_; }
    // Nothing to start: ready at once.
    void prepare(PlayerListener& listener) override;
    void yourTurn(const Turn& turn) override;
    void stop() override { toMove_ = false; }
    void gameOver(PlayerOutcome outcome) override;

    // The human's side is to move and an answer is expected.
    bool toMove() const { return toMove_; }
    // What the board and the buttons hand over; false, and nothing sent, when it is not the
    // human's turn (for a resignation: when no game runs).
    bool play(const Move& move);
    bool resign();
    bool declare();

  private:
    bool answer(const PlayerAnswer& answer);

    std::string name_;
    PlayerListener* listener_ = nullptr;
    bool toMove_ = false;
};

} // namespace kesuramo

#pragma once
// An engine that opens from a book: while the book knows the position on its turn, the move comes
// from the book at once (chosen by the book's source, e.g. weighted by how often it was played),
// and from the first position the book does not know on, the engine plays. A weakened engine so
// varies its openings instead of playing the same few lines every game.

#include "play/Player.h"

#include <functional>
#include <memory>
#include <optional>

namespace kesuramo {

// The book's move for a position, or nothing when the book does not know it.
using OpeningMoves = std::function<std::optional<Move>(const Position&)>;

class OpeningPlayer : public Player, private PlayerListener {
  public:
    OpeningPlayer(std::unique_ptr<Player> engine, OpeningMoves book);

    std::string name() const override { return engine_->name(); }
    void prepare(PlayerListener& listener) override;
    void yourTurn(const Turn& turn) override;
    void opponentMoved(const Move& move, int ms, const std::optional<Evaluation>& evaluation) override {
        engine_->opponentMoved(move, ms, evaluation);
    }
    void stop() override { engine_->stop(); }
    void lastChance() override { engine_->lastChance(); }
    void gameOver(PlayerOutcome outcome) override { engine_->gameOver(outcome); }
    std::vector<int> watchedDescriptors() const override { return engine_->watchedDescriptors(); }
    void outputArrived() override { engine_->outputArrived(); }

  private:
    // PlayerListener: the engine's words go on as this player's.
    void playerReady(Player&) override { listener_->playerReady(*this); }
    void playerAnswered(Player&, const PlayerAnswer& answer) override {
        listener_->playerAnswered(*this, answer);
    }
    void timeCharged(Player&, int side, const ChargedTime& charged) override {
        listener_->timeCharged(*this, side, charged);
    }
    void endReported(Player&, const ReportedEnding& ending) override {
        listener_->endReported(*this, ending);
    }

    std::unique_ptr<Player> engine_;
    OpeningMoves book_;
    PlayerListener* listener_ = nullptr;
    bool outOfBook_ = false; // once out of the book the engine plays on, even back in a known position
};

} // namespace kesuramo

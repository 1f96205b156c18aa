#pragma once
// The opponent on a CSA server as a player: it agrees to the game proposed, is ready once the
// server starts the game, answers its turns with the moves the server sends (with the time the
// server charged), passes our side's moves on (with the evaluation as a floodgate comment when
// asked to), and reports the server's ending, or the connection lost, as the game's ending. The
// session is the caller's: it outlives the game, so that the next game comes on the same login.

#include "csa/CsaSession.h"
#include "play/Player.h"

#include <optional>

namespace kesuramo {

class NetworkPlayer : public Player, private SessionListener {
  public:
    // `comments`: our moves carry the engine's evaluation and line as floodgate comments.
    NetworkPlayer(CsaSession& session, bool comments);
    ~NetworkPlayer() override;
    NetworkPlayer(const NetworkPlayer&) = delete;
    NetworkPlayer& operator=(const NetworkPlayer&) = delete;

    // The opponent's name as the server gives it.
    std::string name() const override;
    void prepare(PlayerListener& listener) override;
    void yourTurn(const Turn& turn) override;
    void opponentMoved(const Move& move, int ms, const std::optional<Evaluation>& evaluation) override;
    void stop() override;
    void gameOver(PlayerOutcome outcome) override;
    std::vector<int> watchedDescriptors() const override;
    void outputArrived() override;

  private:
    // SessionListener
    void gameStarted() override;
    void gameRejected(const std::string& by) override;
    void moveArrived(int side, const Move& move, const ChargedTime& charged) override;
    void gameEnded(const ServerEnding& ending) override;
    void connectionLost(ConnectionProblem problem) override;

    void report(const ReportedEnding& ending);
    void deliver(const PlayerAnswer& answer);

    CsaSession& session_;
    bool comments_;
    PlayerListener* listener_ = nullptr;
    bool over_ = false;
    // Our side is to move as the course sees it: the opponent's move was passed on and ours has
    // not gone out yet. The session's position lags behind until the server sends our move back.
    bool ourTurn_ = false;
    bool asked_ = false;                  // the course waits for the opponent's move
    std::optional<PlayerAnswer> pending_; // the opponent's move, come before the course asked
};

} // namespace kesuramo

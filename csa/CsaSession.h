#pragma once
// One login on a CSA server as a state machine: LOGIN, the Game_Summary of each game proposed,
// AGREE or REJECT, START or REJECT:, the moves of both sides with the times the server charged,
// the ending and the result, LOGOUT. It follows the game's position and both main times as the
// server counts them (Total_Time less each move's charge, plus the increment), hears the server
// through its connection and tells its listener what happened. Unknown lines are logged and
// skipped; a line it cannot use in a game breaks the game off.

#include "csa/CsaConnection.h"
#include "csa/CsaProtocol.h"
#include "play/Player.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace kesuramo {

enum class SessionState : uint8_t {
    Disconnected,
    LoggingIn,
    Waiting,  // logged in, no game proposed
    Proposed, // a summary arrived: AGREE or REJECT is ours to send
    Agreed,   // waiting for START
    Playing,
    Ending, // the ending line arrived, the result is to follow
    LoggingOut,
};

// How a game ended as the server said it.
struct ServerEnding {
    CsaEnding ending = CsaEnding::None;
    std::string special; // "%TORYO" or "%KACHI" when one came before the ending
    std::string result;  // "#WIN", "#LOSE", "#DRAW", "#CENSORED"; empty when none came
    ReportedEnding reported;
};

class SessionListener {
  public:
    virtual ~SessionListener() = default;
    virtual void loggedIn() {}
    virtual void loginRefused() {}
    virtual void gameProposed(const GameSummary& /*summary*/) {}
    // A summary that could not be read; it has been rejected.
    virtual void summaryRefused(const SummaryReading& /*reading*/) {}
    virtual void gameStarted() {}
    virtual void gameRejected(const std::string& /*by*/) {}
    // A move of either side, as the server sent it back with its charge.
    virtual void moveArrived(int /*side*/, const Move& /*move*/, const ChargedTime& /*charged*/) {}
    virtual void gameEnded(const ServerEnding& /*ending*/) {}
    virtual void connectionLost(ConnectionProblem /*problem*/) {}
};

class CsaSession {
  public:
    explicit CsaSession(CsaConnection::Clock now = {}, CsaConnection::Log log = {});

    void setListener(SessionListener* listener) { listener_ = listener; }
    SessionListener* listener() const { return listener_; }
    ConnectionProblem connect(const std::string& host, uint16_t port, int timeoutMs);
    void login(const std::string& name, const std::string& password);
    void agree();
    void reject();
    // Our side's move, with a floodgate comment when not empty.
    void sendMove(const Move& move, const std::string& comment = {});
    void resign();  // %TORYO
    void declare(); // %KACHI
    void logout();
    void close();

    // Reads and acts on what has arrived.
    void outputArrived();
    // The keep-alive; a silent server ends the connection.
    void tick();

    SessionState state() const { return state_; }
    int descriptor() const { return connection_.descriptor(); }
    const GameSummary& summary() const { return summary_; }
    // The game's position as the server's moves made it.
    const Position& position() const { return position_; }
    int mainLeftMs(int side) const { return static_cast<int>(std::min<long long>(mainLeft_[side], INT_MAX)); }
    const std::string& gameId() const { return summary_.gameId; }

  private:
    void line(const std::string& text);
    void summaryLine(const std::string& text);
    void gameLine(const ServerLine& read);
    void move(const ServerLine& read);
    void result(const std::string& word);
    void lost(ConnectionProblem problem);
    void brokenOff(const std::string& detail);

    CsaConnection connection_;
    CsaConnection::Log log_;
    SessionListener* listener_ = nullptr;
    SessionState state_ = SessionState::Disconnected;
    std::optional<std::vector<std::string>> summaryLines_; // while a summary is being read
    GameSummary summary_;
    Position position_;
    long long mainLeft_[3] = {};
    ServerEnding ending_;
};

// What the server's ending and result mean for the course: the winner and the reason.
ReportedEnding reportedEnding(CsaEnding ending, const std::string& special, const std::string& result,
                              int ourSide);

} // namespace kesuramo

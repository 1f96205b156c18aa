/*
 * Runs a CSA game session over CsaConnection, as states from login to logout. The caller starts
 * steps with login, agree, reject, sendMove, resign, declare and logout. It calls outputArrived
 * when the descriptor is readable and tick on a timer. Each line goes through line(), which
 * collects a Game_Summary until its END and then sets up the position and main times. Lines during
 * a proposed or running game go to gameLine, which follows the server's moves of both sides on
 * position_ and gathers the special, ending and result into ending_ until the result word reports
 * the game to the listener.
 */
#include "csa/CsaSession.h"

#include "game/GameState.h"
#include "game/Sfen.h"
#include "game/Translation.h"

#include <algorithm>
#include <climits>

namespace kesuramo {
namespace {

// A summary longer than this is no summary: its lines are not kept past it.
constexpr size_t SUMMARY_LINE_LIMIT = 2000;

} // namespace

// The winner comes from the result word alone: #WIN gives ourSide, #LOSE gives the opponent, and
// anything else gives 0. The special decides the two endings that follow %KACHI. With ourSide
// gote, "%KACHI", "#JISHOGI" and "#LOSE" give winner sente and reason Declaration.
ReportedEnding reportedEnding(CsaEnding ending, const std::string& special, const std::string& result,
                              int ourSide) {
    ReportedEnding reported;
    reported.winner = result == "#WIN" ? ourSide : result == "#LOSE" ? opponent(ourSide) : 0;
    switch (ending) {
    case CsaEnding::Resign:
        reported.reason = GameEndReason::Resign;
        break;
    case CsaEnding::TimeUp:
        reported.reason = GameEndReason::Time;
        break;
    case CsaEnding::IllegalMove:
        reported.reason = GameEndReason::Illegal;
        if (special == "%KACHI") reported.detail = translate("Csa", "入玉宣言は条件を満たしていません");
        break;
    case CsaEnding::Sennichite:
        reported.reason = GameEndReason::Sennichite;
        break;
    case CsaEnding::OuteSennichite:
        reported.reason = GameEndReason::PerpetualCheck;
        break;
    case CsaEnding::Jishogi:
        reported.reason = special == "%KACHI" ? GameEndReason::Declaration : GameEndReason::MaxMoves;
        break;
    case CsaEnding::MaxMoves:
        reported.reason = GameEndReason::MaxMoves;
        break;
    case CsaEnding::Chudan:
    case CsaEnding::None:
        // Broken off, or a result without its reason: nobody's win as far as the record can say.
        reported.reason = GameEndReason::Crash;
        reported.detail = translate("Csa", "サーバーが対局を中断しました");
        break;
    }
    return reported;
}

// The same log is kept by the connection for traffic and here for the session's notes.
CsaSession::CsaSession(CsaConnection::Clock now, CsaConnection::Log log)
    : connection_(std::move(now), log), log_(log) {}

// The state is Disconnected whether or not the connection was made; login is the next step.
ConnectionProblem CsaSession::connect(const std::string& host, uint16_t port, int timeoutMs) {
    const ConnectionProblem problem = connection_.connect(host, port, timeoutMs);
    state_ = SessionState::Disconnected;
    return problem;
}

// The secret is set before the send, so the connection already masks the password in the LOGIN
// line it logs.
void CsaSession::login(const std::string& name, const std::string& password) {
    connection_.setSecret(password);
    connection_.send("LOGIN " + name + " " + password);
    state_ = SessionState::LoggingIn;
}

void CsaSession::agree() {
    if (state_ != SessionState::Proposed) return;
    connection_.send("AGREE " + summary_.gameId);
    state_ = SessionState::Agreed;
}

// The state stays Proposed until the server's REJECT line arrives; gameLine then moves it to
// Waiting.
void CsaSession::reject() {
    if (state_ != SessionState::Proposed) return;
    connection_.send("REJECT " + summary_.gameId);
}

// The move is written against position_, which moves on only when the server echoes the move back
// through move(), not here.
void CsaSession::sendMove(const Move& move, const std::string& comment) {
    if (state_ != SessionState::Playing) return;
    std::string text = csaMoveText(move, position_);
    if (!comment.empty()) text += ",'" + comment;
    connection_.send(text);
}

// The state does not change; the server's special and ending come back as lines.
void CsaSession::resign() {
    if (state_ == SessionState::Playing) connection_.send("%TORYO");
}

void CsaSession::declare() {
    if (state_ == SessionState::Playing) connection_.send("%KACHI");
}

void CsaSession::logout() {
    if (!connection_.open()) return;
    connection_.send("LOGOUT");
    state_ = SessionState::LoggingOut;
}

void CsaSession::close() {
    connection_.close();
    state_ = SessionState::Disconnected;
}

// Lines are handled in order. Once a line has closed the session, for example LOGOUT:completed,
// the remaining lines and any read problem are ignored. An overlong line is dropped without losing
// the connection.
void CsaSession::outputArrived() {
    CsaConnection::Reading reading = connection_.read();
    for (const std::string& text : reading.lines) {
        line(text);
        if (!connection_.open() && state_ == SessionState::Disconnected) return;
    }
    if (reading.problem != ConnectionProblem::None && reading.problem != ConnectionProblem::OverlongLine)
        lost(reading.problem);
}

void CsaSession::tick() {
    const ConnectionProblem problem = connection_.tick();
    if (problem != ConnectionProblem::None && state_ != SessionState::Disconnected) lost(problem);
}

// Losing the connection during LoggingOut, after logout or a refused login, is expected, and the
// listener is not told.
void CsaSession::lost(ConnectionProblem problem) {
    const bool expected = state_ == SessionState::LoggingOut;
    connection_.close();
    state_ = SessionState::Disconnected;
    if (!expected && listener_) listener_->connectionLost(problem);
}

void CsaSession::line(const std::string& text) {
    // While a summary is being collected, every line belongs to it, before any classification.
    if (summaryLines_) {
        summaryLine(text);
        return;
    }
    const ServerLine read = readServerLine(text);
    using Kind = ServerLine::Kind;
    switch (read.kind) {
    case Kind::KeepAlive:
        return;
    case Kind::LoginOk:
        if (state_ != SessionState::LoggingIn) break;
        state_ = SessionState::Waiting;
        if (listener_) listener_->loggedIn();
        return;
    case Kind::LoginRefused:
        state_ = SessionState::LoggingOut; // the server closes the connection next
        if (listener_) listener_->loginRefused();
        return;
    case Kind::LogoutDone:
        close();
        return;
    case Kind::SummaryBegins:
        if (state_ != SessionState::Waiting) break;
        // The collected lines start with this BEGIN line, because readGameSummary requires it
        // first.
        summaryLines_.emplace(1, text);
        return;
    default:
        if (state_ == SessionState::Proposed || state_ == SessionState::Agreed ||
            state_ == SessionState::Playing || state_ == SessionState::Ending) {
            gameLine(read);
            return;
        }
        break;
    }
    if (log_)
        log_(Traffic::Note, translate("Csa", "この時点では使えない行です") + ": " + text.substr(0, 200));
}

void CsaSession::summaryLine(const std::string& text) {
    // Lines past the limit are dropped, but END still ends collection. The END line itself then
    // goes unstored, so readGameSummary reports NotClosed.
    if (summaryLines_->size() < SUMMARY_LINE_LIMIT) summaryLines_->push_back(text);
    if (text != "END Game_Summary") return;
    const SummaryReading reading = readGameSummary(*summaryLines_);
    summaryLines_.reset();
    if (!reading.summary) {
        if (log_) log_(Traffic::Note, summaryErrorText(reading));
        // REJECT goes without a game id, and the state stays Waiting.
        connection_.send("REJECT");
        if (listener_) listener_->summaryRefused(reading);
        return;
    }
    summary_ = *reading.summary;
    // The earlier moves of the Position block are replayed here, so position_ and sendMove start
    // from where the game stands.
    SfenReading start = readPlayableSfen(summary_.startSfen);
    position_ = *start.position;
    for (const Move& earlier : summary_.earlierMoves) position_.make(earlier);
    for (const int side : {SENTE, GOTE}) mainLeft_[side] = summary_.time[side].totalMs;
    ending_ = {};
    state_ = SessionState::Proposed;
    for (const std::string& unknown : summary_.unknownLines)
        if (log_) log_(Traffic::Note, translate("Csa", "対局条件の知らない行") + " " + unknown);
    if (listener_) listener_->gameProposed(summary_);
}

void CsaSession::gameLine(const ServerLine& read) {
    using Kind = ServerLine::Kind;
    switch (read.kind) {
    case Kind::Start:
        // START counts only after AGREE. A START in Proposed falls through to the note below.
        if (state_ != SessionState::Agreed) break;
        state_ = SessionState::Playing;
        if (listener_) listener_->gameStarted();
        return;
    // read.text is "<game id> by <name>", whichever side rejected.
    case Kind::Reject:
        if (state_ != SessionState::Proposed && state_ != SessionState::Agreed) break;
        state_ = SessionState::Waiting;
        if (listener_) listener_->gameRejected(read.text);
        return;
    case Kind::Move:
        if (state_ != SessionState::Playing) break;
        move(read);
        return;
    case Kind::Special:
        if (state_ != SessionState::Playing) break;
        ending_.special = read.text;
        return;
    case Kind::Ending:
        // Ending is also accepted in the Ending state that brokenOff sets, so the server's own
        // ending can still arrive.
        if (state_ != SessionState::Playing && state_ != SessionState::Ending) break;
        ending_.ending = csaEndingOf(read.text);
        state_ = SessionState::Ending;
        // #CHUDAN is the last word of a game broken off; no result follows it.
        if (ending_.ending == CsaEnding::Chudan) result({});
        return;
    case Kind::Result:
        if (state_ != SessionState::Playing && state_ != SessionState::Ending) break;
        result(read.text);
        return;
    default:
        break;
    }
    if (log_)
        log_(Traffic::Note, translate("Csa", "この時点では使えない行です") + ": " + read.text.substr(0, 200));
}

void CsaSession::move(const ServerLine& read) {
    // The move must be readable and also legal; otherwise the game cannot go on from position_.
    const std::optional<Move> move = readCsaMove(read.text, position_);
    if (!move || position_.legality(*move) != MoveLegality::Legal) {
        brokenOff(fillIn(translate("Csa", "サーバーの指し手 %1 を指せません"), {read.text}));
        return;
    }
    const int side = tebanOf(position_.sideToMove());
    const CsaSideTime& time = summary_.time[side];
    // Main time left becomes left + increment − T × unit, but never below 0. With a 1000 ms unit,
    // 600000 ms left and no increment, "T3" leaves 597000. The charge passed on is clamped to int.
    const long long charged = read.timeUnits * summary_.timeUnitMs;
    mainLeft_[side] = std::max(0LL, mainLeft_[side] + time.incrementMs - charged);
    position_.make(*move);
    if (listener_)
        listener_->moveArrived(side, *move,
                               {static_cast<int>(std::min<long long>(charged, INT_MAX)), mainLeftMs(side)});
}

// Back to Waiting, where the next BEGIN Game_Summary is accepted.
void CsaSession::result(const std::string& word) {
    ending_.result = word;
    ending_.reported = reportedEnding(ending_.ending, ending_.special, word, summary_.ourSide);
    state_ = SessionState::Waiting;
    if (listener_) listener_->gameEnded(ending_);
}

// A game that cannot go on here: the listener hears it as broken off, and the server's own
// ending, when it comes, finds the session waiting for it.
void CsaSession::brokenOff(const std::string& detail) {
    // Winner 0 and Crash, like a #CHUDAN from the server, with the reason as its detail.
    if (log_) log_(Traffic::Note, detail);
    state_ = SessionState::Ending;
    ServerEnding ending;
    ending.ending = CsaEnding::Chudan;
    ending.reported = {0, GameEndReason::Crash, detail};
    if (listener_) listener_->gameEnded(ending);
}

} // namespace kesuramo

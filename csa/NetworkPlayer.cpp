#include "csa/NetworkPlayer.h"

#include "game/Declaration.h"
#include "game/GameState.h"
#include "game/Translation.h"

namespace kesuramo {

NetworkPlayer::NetworkPlayer(CsaSession& session, bool comments) : session_(session), comments_(comments) {}

NetworkPlayer::~NetworkPlayer() {
    if (session_.listener() == this) session_.setListener(nullptr);
}

std::string NetworkPlayer::name() const {
    return session_.summary().names[static_cast<size_t>(opponent(session_.summary().ourSide))];
}

void NetworkPlayer::prepare(PlayerListener& listener) {
    listener_ = &listener;
    ourTurn_ = tebanOf(session_.position().sideToMove()) == session_.summary().ourSide;
    session_.setListener(this);
    session_.agree();
}

// The move comes when the server sends it, or came already: the server may pass on the
// opponent's first move before our engine is ready and the course has begun.
void NetworkPlayer::yourTurn(const Turn& /*turn*/) {
    asked_ = true;
    if (!pending_) return;
    const PlayerAnswer answer = *pending_;
    pending_.reset();
    deliver(answer);
}

void NetworkPlayer::deliver(const PlayerAnswer& answer) {
    asked_ = false;
    ourTurn_ = true;
    listener_->playerAnswered(*this, answer);
}

void NetworkPlayer::opponentMoved(const Move& move, int /*ms*/, const std::optional<Evaluation>& evaluation) {
    const std::string comment =
        comments_ && evaluation ? floodgateComment(*evaluation, session_.position(), move) : std::string();
    session_.sendMove(move, comment);
    ourTurn_ = false;
}

void NetworkPlayer::stop() {}

// The course ended the game by its own judgement before the server did. On our turn that is our
// side's loss (a resignation, mate, an illegal move, the engine gone), which the server hears as
// %TORYO, or a declaration (入玉宣言) that meets the rule, which it hears as %KACHI. Anything else
// the server judges by the same rules itself, and its ending follows; a word sent out of turn
// would be kept by the server for later. The outcome is this player's, the opponent's on the
// server: its win is our loss.
void NetworkPlayer::gameOver(PlayerOutcome outcome) {
    over_ = true;
    if (session_.listener() == this) session_.setListener(nullptr);
    if (session_.state() != SessionState::Playing || !ourTurn_) return;
    const int ourSide = session_.summary().ourSide;
    if (outcome == PlayerOutcome::Won)
        session_.resign();
    else if (outcome == PlayerOutcome::Lost &&
             declarationProblem(session_.position(), sideOf(ourSide), true) == DeclarationProblem::NONE)
        session_.declare();
}

std::vector<int> NetworkPlayer::watchedDescriptors() const {
    if (session_.descriptor() < 0) return {};
    return {session_.descriptor()};
}

void NetworkPlayer::outputArrived() {
    session_.outputArrived();
}

void NetworkPlayer::gameStarted() {
    if (listener_) listener_->playerReady(*this);
}

void NetworkPlayer::gameRejected(const std::string& by) {
    report({0, GameEndReason::Crash, fillIn(translate("Csa", "対局が拒否されました（%1）"), {by})});
}

void NetworkPlayer::moveArrived(int side, const Move& move, const ChargedTime& charged) {
    if (!listener_ || over_) return;
    if (side == session_.summary().ourSide) {
        listener_->timeCharged(*this, side, charged);
        return;
    }
    PlayerAnswer answer = PlayerAnswer::moved(move);
    answer.charged = charged;
    if (asked_)
        deliver(answer);
    else
        pending_ = answer;
}

void NetworkPlayer::gameEnded(const ServerEnding& ending) {
    report(ending.reported);
}

void NetworkPlayer::connectionLost(ConnectionProblem problem) {
    report({0, GameEndReason::Crash, connectionProblemText(problem)});
}

void NetworkPlayer::report(const ReportedEnding& ending) {
    if (!listener_ || over_) return;
    listener_->endReported(*this, ending);
}

} // namespace kesuramo

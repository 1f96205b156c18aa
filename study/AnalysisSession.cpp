/*
 * Drives one engine through endless analysis of the positions handed to setPosition. A new
 * position waits in pending_ until the engine is free: during a search, stop is sent and the
 * session waits for bestmove; when idle, the search goes at once; while starting, it waits for
 * ready. engineLines turns each info line of the current search into a checked AnalysisLine, kept
 * in lines_ sorted by multipv. Every change raises revision_, and takeLines hands the list out
 * once the revision has moved and the throttle allows.
 */
#include "study/AnalysisSession.h"

#include "engine/UsiDialogue.h"
#include "game/Sfen.h"
#include "game/Translation.h"
#include "study/StudyLine.h"

#include <algorithm>

namespace kesuramo {

AnalysisSession::AnalysisSession(EngineSetup setup, AnalysisSettings settings, SteadyNow now)
    : StudySession(std::move(setup), std::clamp(settings.lines, 1, AnalysisSettings::MAX_LINES),
                   std::move(now)),
      settings_(settings) {}

bool AnalysisSession::setPosition(const std::string& startSfen, const std::vector<Move>& moves) {
    const SfenReading reading = readSfen(startSfen);
    if (!reading.position) return false;
    Position position = *reading.position;
    // The moves are checked on a copy, so a failure leaves the session unchanged.
    for (const Move& move : moves) {
        if (position.legality(move) != MoveLegality::Legal) return false;
        position.make(move);
    }
    pending_ = positionCommand(startSfen, moves);
    pendingPosition_ = position;
    // The lines of the position before are no lines of this one.
    lines_.clear();
    // Raising the revision makes the next takeLines offer the now empty list.
    ++revision_;
    if (state_ == State::Searching) {
        send({"stop"});
        state_ = State::Stopping;
        // While stopping or starting, no command is sent: a newer position only replaces pending_,
        // and it goes out on bestmove or ready.
        stopBy_ = after(now(), STOP_WAIT_MS);
    } else if (state_ == State::Idle) {
        go();
    }
    return true;
}

void AnalysisSession::end() {
    // Tells finish whether a search may still be running.
    finish(state_ == State::Searching || state_ == State::Stopping);
}

std::optional<std::vector<AnalysisLine>> AnalysisSession::takeLines() {
    if (revision_ == offered_) return std::nullopt;
    const SteadyTime time = now();
    // The first offer is never throttled. With 250 ms, a change 100 ms after an offer waits until
    // 250 ms have passed.
    if (offered_ >= 0 && time < after(offeredAt_, settings_.throttleMs)) return std::nullopt;
    offered_ = revision_;
    offeredAt_ = time;
    return lines_;
}

void AnalysisSession::ready() {
    state_ = State::Idle;
    if (pending_) go();
}

void AnalysisSession::go() {
    // go is only called while a position is pending.
    positionLine_ = *pending_;
    position_ = pendingPosition_;
    pending_.reset();
    lines_.clear();
    // The limit on drop notes counts per position.
    dropNotes_ = 0;
    ++revision_;
    send({positionLine_, "go infinite"});
    state_ = State::Searching;
}

void AnalysisSession::engineLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (over()) return;
        if (line.starts_with("bestmove")) {
            // The answer to a stop, or a search that ended by itself (a mate found, the depth
            // limit): the lines stay, and a position waiting goes out now.
            state_ = State::Idle;
            if (pending_) go();
            continue;
        }
        if (state_ != State::Searching) continue; // the stopped search's last words
        if (const std::optional<InfoLine> info = parseInfoLine(line)) take(*info);
    }
}

void AnalysisSession::take(const InfoLine& info) {
    const int multipv = info.multipv.value_or(1);
    if (info.pv.empty() || multipv < 1 || multipv > lineCount()) return;
    const CheckedLine checked = checkLine(position_, movesBeforePass(info.pv));
    if (checked.problem != LineProblem::None) {
        dropped(lineProblemText(checked));
        return;
    }
    AnalysisLine line;
    line.multipv = multipv;
    // The engine scores from the side to move, so with gote to move, +300 becomes -300 for sente.
    if (info.score)
        line.senteScore = position_.sideToMove() == Side::Sente ? *info.score : info.score->negated();
    line.depth = info.depth;
    line.nodes = info.nodes;
    line.moves = checked.moves;
    line.japanese = checked.japanese;
    auto place = std::lower_bound(lines_.begin(), lines_.end(), multipv,
                                  [](const AnalysisLine& kept, int number) { return kept.multipv < number; });
    if (place != lines_.end() && place->multipv == multipv) {
        // An identical line does not raise the revision, so it brings no new offer.
        if (*place == line) return;
        *place = std::move(line);
    } else {
        lines_.insert(place, std::move(line));
    }
    ++revision_;
}

void AnalysisSession::dropped(const std::string& why) {
    // The post-increment counts every drop, but only the first ten leave a note.
    if (dropNotes_++ < MAX_DROP_NOTES)
        note(fillIn(translate("AnalysisSession", "読み筋を捨てました: %1"), {why}));
}

void AnalysisSession::deadlinePassed() {
    if (state_ == State::Stopping && now() >= stopBy_)
        fail(StudyFailure::AnswerStalled, std::to_string(STOP_WAIT_MS / 1000));
}

// The stop's answer is due; lines not yet offered are due at the end of the throttle interval.
std::optional<SteadyTime> AnalysisSession::sessionDeadline() const {
    std::optional<SteadyTime> due;
    if (state_ == State::Stopping) due = stopBy_;
    if (revision_ != offered_) {
        // Before the first offer, SteadyTime{} makes the offer due at once.
        const SteadyTime offer = offered_ < 0 ? SteadyTime{} : after(offeredAt_, settings_.throttleMs);
        if (!due || offer < *due) due = offer;
    }
    return due;
}

} // namespace kesuramo

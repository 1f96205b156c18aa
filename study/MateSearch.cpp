/*
 * Runs one mate search as an event-driven study session. `ready` sends the position and "go mate"
 * and moves to Searching. `engineLines` reads the engine's output, and either a "checkmate" answer
 * or a closing "bestmove" ends the search through `answer`, which stores the result and finishes
 * the session. Chess-way info lines seen before the end are checked as they come and kept for
 * `bestmoveAnswer`. `deadlinePassed` first sends "stop" and then fails the session if the engine
 * still stays silent.
 */
#include "study/MateSearch.h"

#include "engine/InfoLine.h"
#include "game/Sfen.h"
#include "game/Translation.h"

#include <sstream>

namespace kesuramo {
namespace {

// Splits on any whitespace, so "checkmate" with nothing after it gives no words, and an empty line
// goes to `checkMateLine`.
std::vector<std::string> wordsOf(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

} // namespace

MateSearch::MateSearch(EngineSetup setup, const Position& position, int ms, SteadyNow now)
    : StudySession(std::move(setup), 0, std::move(now)), position_(position), ms_(ms) {}

std::optional<MateResult> MateSearch::result() const {
    if (result_) return result_;
    // A session that is over without a stored answer ended through the session's failure, whose
    // text becomes the detail.
    if (over()) return MateResult{MateAnswer::Failed, {}, failureText()};
    return std::nullopt;
}

void MateSearch::ready() {
    send({"position sfen " + writeSfen(position_), "go mate " + std::to_string(ms_)});
    state_ = State::Searching;
    // With ms 5000 the deadline falls 6000 ms from now, which leaves the engine 1000 ms to answer
    // by itself before it is told to stop.
    due_ = after(now(), ms_ + ANSWER_GRACE_MS);
}

void MateSearch::engineLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        // Lines after the answer, including the rest of this batch, are ignored.
        if (state_ == State::Done) return;
        if (line.starts_with("checkmate")) {
            // The 9 characters of "checkmate" are dropped; the space after them goes when the
            // words are split.
            checkmateAnswer(line.substr(9));
        } else if (line.starts_with("bestmove")) {
            bestmoveAnswer();
        } else if (const std::optional<InfoLine> info = parseInfoLine(line)) {
            // The chess way: a mate for the side to move, with its line.
            const bool mates = info->score && info->score->kind == Score::Kind::Mate &&
                               (info->score->value > 0 || info->score->mateSign > 0);
            if (!mates || info->pv.empty() || info->multipv.value_or(1) != 1) continue;
            CheckedLine checked = checkMateLine(position_, info->pv);
            (checked.problem == LineProblem::None ? candidate_ : rejected_) = std::move(checked);
        }
    }
}

void MateSearch::checkmateAnswer(const std::string& words) {
    const std::vector<std::string> moves = wordsOf(words);
    if (moves.size() == 1 && moves[0] == "nomate") return answer(MateAnswer::NoMate);
    if (moves.size() == 1 && moves[0] == "timeout") return answer(MateAnswer::Timeout);
    if (moves.size() == 1 && moves[0] == "notimplemented") return answer(MateAnswer::NotImplemented);
    CheckedLine checked = checkMateLine(position_, moves);
    if (checked.problem != LineProblem::None) {
        const std::string why = lineProblemText(checked);
        return answer(MateAnswer::Failed, std::move(checked), why);
    }
    answer(MateAnswer::Mate, std::move(checked));
}

// The chess way's end: the mate line read on the way, if one held. A search that ended by itself
// in time without one found none; one that had to be stopped ran out of time.
void MateSearch::bestmoveAnswer() {
    if (candidate_) return answer(MateAnswer::Mate, *candidate_);
    if (rejected_) return answer(MateAnswer::Failed, *rejected_, lineProblemText(*rejected_));
    // Stopping means "stop" was sent, so this bestmove answers it rather than ending the search by
    // itself.
    answer(state_ == State::Stopping ? MateAnswer::Timeout : MateAnswer::NoMate);
}

void MateSearch::answer(MateAnswer kind, CheckedLine line, std::string detail) {
    // The engine has answered: its search is over, nothing to stop.
    result_ = MateResult{kind, std::move(line), std::move(detail)};
    state_ = State::Done;
    finish(false);
}

void MateSearch::deadlinePassed() {
    if (state_ == State::Searching) {
        send({"stop"});
        state_ = State::Stopping;
        due_ = after(now(), STOP_WAIT_MS);
    } else if (state_ == State::Stopping) {
        fail(StudyFailure::AnswerStalled, std::to_string(STOP_WAIT_MS / 1000));
    }
}

std::optional<SteadyTime> MateSearch::sessionDeadline() const {
    if (state_ == State::Searching || state_ == State::Stopping) return due_;
    return std::nullopt;
}

} // namespace kesuramo

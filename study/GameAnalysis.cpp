#include "study/GameAnalysis.h"

#include "game/JapaneseMove.h"
#include "game/Notation.h"
#include "game/Sfen.h"
#include "game/Translation.h"
#include "study/StudyLine.h"

#include <algorithm>
#include <cassert>

namespace kesuramo {
namespace {

// Time past its byoyomi an engine is given to answer before it is told to stop.
constexpr int ANSWER_GRACE_MS = 2000;

bool mates(const Score& score) {
    return score.value > 0 || (score.value == 0 && score.mateSign > 0);
}

// The evaluation a record keeps: from sente's side, a mate as its number of moves with the sign of
// the side that mates (one of unknown length as one move).
Evaluation recordedEvaluation(const Score& sente, std::optional<int> depth,
                              std::vector<std::string> bestLine) {
    Evaluation evaluation;
    if (sente.kind == Score::Kind::Mate) {
        evaluation.kind = Evaluation::Kind::MATE;
        evaluation.value = sente.value != 0 ? sente.value : (mates(sente) ? 1 : -1);
    } else {
        evaluation.value = sente.value;
    }
    evaluation.depth = depth.value_or(-1);
    evaluation.bestLine = std::move(bestLine);
    return evaluation;
}

Score fromSente(const Score& score, Side side) {
    return side == Side::Sente ? score : score.negated();
}

// The labels as records write them, by MoveLabel.
constexpr const char* LABEL_NAMES[] = {"", QT_TRANSLATE_NOOP("GameAnalysis", "疑問手"),
                                       QT_TRANSLATE_NOOP("GameAnalysis", "悪手"),
                                       QT_TRANSLATE_NOOP("GameAnalysis", "大悪手")};

// An evaluation from sente's side as a record's comment gives it: "+123", "-45", "▲詰み 5手" when
// sente mates, "△詰み" when gote mates in a number of moves not given.
std::string recordEvaluationText(const Score& sente) {
    if (sente.kind == Score::Kind::Centipawns)
        return (sente.value > 0 ? "+" : "") + std::to_string(sente.value);
    const int moves = sente.value < 0 ? -sente.value : sente.value;
    return std::string(mates(sente) ? "▲" : "△") + "詰み" + (moves ? " " + std::to_string(moves) + "手" : "");
}

} // namespace

namespace {

// Each takes what it reads off the front of `text`; false, with `text` as it was or partly read,
// when it is not there.
bool take(std::string_view& text, std::string_view word) {
    if (!text.starts_with(word)) return false;
    text.remove_prefix(word.size());
    return true;
}

bool takeDigits(std::string_view& text) {
    const size_t digits = std::min(text.find_first_not_of("0123456789"), text.size());
    text.remove_prefix(digits);
    return digits > 0;
}

bool takeMark(std::string_view& text) {
    return take(text, "▲") || take(text, "△");
}

// "+123", "-45", "0", or "▲詰み" with " 5手" or without.
bool takeEvaluation(std::string_view& text) {
    if (takeMark(text)) {
        if (!take(text, "詰み")) return false;
        std::string_view moves = text;
        if (take(moves, " ") && takeDigits(moves) && take(moves, "手")) text = moves;
        return true;
    }
    if (!take(text, "+")) take(text, "-");
    return takeDigits(text);
}

} // namespace

bool isAnalysisLine(std::string_view line) {
    // The label with its loss, then the best move and the evaluation, as annotate writes them.
    std::string_view labelled = line;
    if ((take(labelled, "疑問手") || take(labelled, "悪手") || take(labelled, "大悪手")) &&
        take(labelled, "（損失 ") && takeDigits(labelled) && take(labelled, "） "))
        line = labelled;
    if (take(line, "最善手 ")) {
        if (!takeMark(line)) return false;
        const size_t move = std::min(line.find(' '), line.size());
        if (move == 0) return false;
        line.remove_prefix(move);
        return line.empty() || (take(line, " 評価値 ") && takeEvaluation(line) && line.empty());
    }
    return take(line, "評価値 ") && takeEvaluation(line) && line.empty();
}

std::string withAnalysisLine(std::string_view comment, std::string_view analysisLine) {
    std::string kept;
    while (!comment.empty()) {
        const size_t end = std::min(comment.find('\n'), comment.size());
        const std::string_view line = comment.substr(0, end);
        if (!isAnalysisLine(line)) kept.append(kept.empty() ? "" : "\n").append(line);
        comment.remove_prefix(std::min(end + 1, comment.size()));
    }
    if (!analysisLine.empty()) kept.append(kept.empty() ? "" : "\n").append(analysisLine);
    return kept;
}

std::string moveLabelText(MoveLabel label) {
    return label == MoveLabel::None ? std::string()
                                    : translate("GameAnalysis", LABEL_NAMES[static_cast<size_t>(label)]);
}

MoveLabel labelOf(int loss, const LossThresholds& thresholds) {
    if (loss >= thresholds.blunder) return MoveLabel::Blunder;
    if (loss >= thresholds.bad) return MoveLabel::Bad;
    if (loss >= thresholds.dubious) return MoveLabel::Dubious;
    return MoveLabel::None;
}

int lossValue(const Score& score) {
    if (score.kind == Score::Kind::Mate) return mates(score) ? LOSS_CAP : -LOSS_CAP;
    return std::clamp(score.value, -LOSS_CAP, LOSS_CAP);
}

GameAnalysis::GameAnalysis(EngineSetup setup, Record record, GameAnalysisSettings settings, SteadyNow now)
    : StudySession(std::move(setup), 1, std::move(now)), record_(std::move(record)), settings_(settings) {
    const SfenReading start = readSfen(record_.startSfen);
    assert(start.position); // a record is checked when it is read
    if (!start.position) return;
    positions_.push_back(*start.position);
    for (const RecordedMove& recorded : record_.mainLine()) {
        Position next = positions_.back();
        if (next.legality(recorded.move) != MoveLegality::Legal) break;
        next.make(recorded.move);
        line_.push_back(recorded.move);
        positions_.push_back(next);
    }
}

void GameAnalysis::cancel() {
    finish(searching_);
}

SideSummary GameAnalysis::summary(Side side) const {
    SideSummary summary;
    for (const MoveJudgement& judgement : judgements_) {
        if (judgement.mover != side) continue;
        ++summary.labels[static_cast<size_t>(judgement.label)];
        ++summary.moves;
        summary.totalLoss += judgement.loss;
    }
    return summary;
}

AnalysisProgress GameAnalysis::progress() const {
    AnalysisProgress progress{static_cast<int>(searched_.size()), static_cast<int>(positions_.size()), {}};
    const int left = progress.total - progress.done;
    if (progress.done > 0 && startedAt_ != SteadyTime{}) {
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(now() - startedAt_).count();
        progress.secondsLeft = static_cast<int>(elapsed * left / progress.done / 1000);
    } else if (settings_.depth <= 0) {
        progress.secondsLeft = static_cast<int>(static_cast<long long>(settings_.movetimeMs) * left / 1000);
    }
    return progress;
}

void GameAnalysis::ready() {
    startedAt_ = now();
    searchNext();
}

// The next position to the engine; a position without a legal move (the mate the game ended in)
// needs no search.
void GameAnalysis::searchNext() {
    while (searched_.size() < positions_.size()) {
        const size_t ply = searched_.size();
        if (positions_[ply].hasLegalMove()) {
            const std::vector<Move> moves(line_.begin(), line_.begin() + static_cast<long>(ply));
            // The time goes as a byoyomi with no main time: USI has no "movetime", and gpsusi ends
            // on it.
            GoLimits limits;
            limits.depth = settings_.depth;
            limits.times.byoyomiMs = settings_.movetimeMs;
            const std::string go = goLine(limits, false);
            send({positionCommand(record_.startSfen, moves), go});
            score_.reset();
            depth_.reset();
            pv_.clear();
            searching_ = true;
            stopping_ = false;
            due_ = after(now(),
                         settings_.depth > 0 ? settings_.silenceMs : settings_.movetimeMs + ANSWER_GRACE_MS);
            return;
        }
        Searched mated;
        mated.score = Score{Score::Kind::Mate, 0, -1};
        searched_.push_back(mated);
        if (ply > 0) judge(ply);
    }
    complete_ = true;
    finish(false);
}

void GameAnalysis::engineLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (!searching_ || over()) return;
        if (settings_.depth > 0 && !stopping_) due_ = after(now(), settings_.silenceMs);
        if (line.starts_with("bestmove")) {
            searched(line);
            continue;
        }
        const std::optional<InfoLine> info = parseInfoLine(line);
        if (!info || info->multipv.value_or(1) != 1) continue;
        if (info->score) score_ = info->score;
        if (info->depth) depth_ = info->depth;
        if (!info->pv.empty()) pv_ = movesBeforePass(info->pv);
    }
}

void GameAnalysis::searched(const std::string& bestmoveLine) {
    const size_t ply = searched_.size();
    const Position& position = positions_[ply];
    Searched result;
    result.score = score_;
    result.depth = depth_;
    const Bestmove answer = readBestmove(bestmoveLine);
    // The line shown is the engine's best line as far as the rules allow it, led by its move.
    std::vector<std::string> words = pv_;
    if (words.empty() || words.front() != answer.move) words = {answer.move};
    const CheckedLine checked = checkLine(position, words);
    if (!checked.moves.empty()) {
        result.best = checked.moves.front();
        result.bestText = checked.japanese.front();
        for (const Move& move : checked.moves) result.bestLine.push_back(usiText(move));
    } else if (answer.move != "resign" && answer.move != "win") {
        note(fillIn(translate("GameAnalysis", "%1 手目の局面でエンジンの答え \"%2\" は指せない手です"),
                    {std::to_string(ply), answer.move}));
    }
    if (!score_)
        note(fillIn(translate("GameAnalysis", "%1 手目の局面でエンジンが評価値を示しませんでした"),
                    {std::to_string(ply)}));
    searched_.push_back(std::move(result));
    searching_ = stopping_ = false;
    if (ply > 0) judge(ply);
    searchNext();
}

// The move that led to position `ply`: its loss, its label, its comment and evaluation.
void GameAnalysis::judge(size_t ply) {
    const Searched& before = searched_[ply - 1];
    const Searched& after = searched_[ply];
    MoveJudgement judgement;
    judgement.ply = static_cast<int>(ply);
    judgement.played = line_[ply - 1];
    judgement.playedText =
        kifuMoveText(positions_[ply - 1], judgement.played, ply > 1 ? &line_[ply - 2] : nullptr);
    judgement.mover = positions_[ply - 1].sideToMove();
    judgement.before = before.score;
    if (after.score) judgement.after = after.score->negated();
    judgement.best = before.best;
    // The engine's own move loses nothing, whatever a deeper look after it says; without both
    // evaluations (a move from the engine's book) the loss is not known and counts as none.
    if (before.best != judgement.played && judgement.before && judgement.after)
        judgement.loss = std::max(0, lossValue(*judgement.before) - lossValue(*judgement.after));
    judgement.label = labelOf(judgement.loss, settings_.thresholds);
    annotate(judgement, before, after);
    judgement.comment = record_.current().comment;
    judgement.evaluation = record_.current().evaluation;
    judgements_.push_back(std::move(judgement));
}

// The comment is the record's, so it is written in Japanese whatever the interface language, as
// every record is. An earlier analysis's line is replaced, so that analysing twice says it once.
void GameAnalysis::annotate(const MoveJudgement& judgement, const Searched& before, const Searched& after) {
    std::string comment;
    if (judgement.label != MoveLabel::None)
        comment = std::string(LABEL_NAMES[static_cast<size_t>(judgement.label)]) + "（損失 " +
                  std::to_string(judgement.loss) + "） ";
    if (before.best) comment += "最善手 " + before.bestText;
    if (before.score)
        comment += (before.best ? " " : "") + std::string("評価値 ") +
                   recordEvaluationText(fromSente(*before.score, judgement.mover));
    record_.showMainLine();
    record_.goToPly(static_cast<size_t>(judgement.ply));
    record_.setComment(withAnalysisLine(record_.current().comment, comment));
    const Side afterSide = positions_[static_cast<size_t>(judgement.ply)].sideToMove();
    if (after.score)
        record_.setEvaluation(
            recordedEvaluation(fromSente(*after.score, afterSide), after.depth, after.bestLine));
}

void GameAnalysis::deadlinePassed() {
    if (!searching_) return;
    if (!stopping_) {
        send({"stop"});
        stopping_ = true;
        due_ = after(now(), STOP_WAIT_MS);
    } else {
        fail(StudyFailure::AnswerStalled, std::to_string(STOP_WAIT_MS / 1000));
    }
}

std::optional<SteadyTime> GameAnalysis::sessionDeadline() const {
    if (searching_) return due_;
    return std::nullopt;
}

} // namespace kesuramo

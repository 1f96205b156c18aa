/*
 * Turns the engine's info lines into what the thinking window and the game graph show. take merges
 * one poll's main-line info into the summary, turning the score to sente's side by the side to
 * move, and puts only the poll's last pv into notation after the loop. keepForMove stores that
 * score with the engine's move only when a new score arrived since the last keep. cutAfter and
 * clear trim the stored evaluations, and every change raises revision.
 */
#include "engine/EngineThinking.h"

#include "game/JapaneseMove.h"
#include "game/Translation.h"

#include <algorithm>

namespace kesuramo {

std::string evaluationText(const Score& s) {
    std::string text;
    if (s.kind == Score::Kind::Mate) {
        // The move count is shown without sign; mateSign alone picks the side, and zero moves
        // drops the count.
        const int moves = s.value < 0 ? -s.value : s.value;
        const char* const mate = s.mateSign >= 0 ? (moves ? QT_TRANSLATE_NOOP("EngineThinking", "▲詰み %1手")
                                                          : QT_TRANSLATE_NOOP("EngineThinking", "▲詰み"))
                                                 : (moves ? QT_TRANSLATE_NOOP("EngineThinking", "△詰み %1手")
                                                          : QT_TRANSLATE_NOOP("EngineThinking", "△詰み"));
        text = fillIn(translate("EngineThinking", mate), {std::to_string(moves)});
    } else {
        // Only positive values get "+": 0 shows "0", -45 "-45".
        text = (s.value > 0 ? "+" : "") + std::to_string(s.value);
    }
    // Bounds wrap the finished text, as in "+120 以上".
    if (s.lowerBound) text = fillIn(translate("EngineThinking", "%1 以上"), {text});
    if (s.upperBound) text = fillIn(translate("EngineThinking", "%1 以下"), {text});
    return text;
}

int graphValue(const Score& s) {
    // A mate sits at ±3000 whatever its length; 4500 centipawns also become 3000.
    if (s.kind == Score::Kind::Mate) return s.mateSign >= 0 ? GRAPH_LIMIT : -GRAPH_LIMIT;
    return std::clamp(s.value, -GRAPH_LIMIT, GRAPH_LIMIT);
}

void EngineThinking::take(const std::vector<std::string>& lines, const Game& game) {
    bool changed = false, newLine = false;
    for (const std::string& line : lines) {
        if (!line.starts_with("info")) continue;
        const std::optional<InfoLine> info = parseInfoLine(line);
        // A line without multipv counts as the first.
        if (!info || info->multipv.value_or(1) != 1) continue;
        // Copies only fields the line has, so a line with depth alone keeps nodes from earlier
        // lines.
        const auto keep = [&](auto& field, const auto& value) {
            if (value) {
                field = value;
                changed = true;
            }
        };
        keep(summary_.depth, info->depth);
        keep(summary_.seldepth, info->seldepth);
        keep(summary_.nodes, info->nodes);
        keep(summary_.nps, info->nps);
        if (info->score) {
            // The engine scores for the side to move: +80 from gote becomes -80 for sente.
            summary_.senteScore = game.sideToMove() == SENTE ? *info->score : info->score->negated();
            scoreSinceMove_ = changed = true;
        }
        if (!info->pv.empty()) {
            lastPv_ = info->pv;
            newLine = true;
        }
    }
    if (newLine) {
        const std::optional<Move> previous =
            game.history.empty() ? std::nullopt : std::optional(game.history.back().positionUndo.move);
        summary_.bestLine = japaneseLine(game.position, previous, lastPv_);
    }
    if (changed || newLine) {
        summary_.searchingSide = game.sideToMove();
        ++revision_;
    }
}

void EngineThinking::keepForMove(int moveNumber) {
    // An engine that wrote no evaluation for this move leaves the move without one.
    if (!summary_.senteScore || !scoreSinceMove_) return;
    scoreSinceMove_ = false;
    evaluations_[moveNumber] = *summary_.senteScore;
    ++revision_;
}

void EngineThinking::keepEvaluation(int moveNumber, const Score& senteScore) {
    evaluations_[moveNumber] = senteScore;
    ++revision_;
}

void EngineThinking::cutAfter(int moveNumber) {
    // upper_bound removes only moves after moveNumber: cutAfter(10) keeps move 10.
    evaluations_.erase(evaluations_.upper_bound(moveNumber), evaluations_.end());
    ++revision_;
}

void EngineThinking::clear() {
    summary_ = {};
    evaluations_.clear();
    lastPv_.clear();
    scoreSinceMove_ = false;
    ++revision_;
}

} // namespace kesuramo

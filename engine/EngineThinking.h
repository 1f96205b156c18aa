#pragma once
// What the engine is thinking, as the thinking window shows it: the latest evaluation from sente's
// point of view, depth, nodes, speed and the best line in Japanese notation, and the evaluation
// kept with each of the engine's moves for the graph of the game. Lines are taken as they arrive;
// the best line is put into notation once per poll, not once per line.

#include "engine/InfoLine.h"
#include "game/GameState.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kesuramo {

struct ThinkingSummary {
    std::optional<Score> senteScore; // the evaluation, turned to sente's side
    std::optional<int> depth, seldepth;
    std::optional<long long> nodes, nps;
    std::vector<std::string> bestLine; // "▲7六歩", "△3四歩", ...
    int searchingSide = 0;             // the side the engine searched for
};

// 評価値: "+123" / "-45" in centipawns, "▲詰み 5手" when sente mates, "△詰み 5手" when gote
// does, with "以上"/"以下" for a bound.
std::string evaluationText(const Score& senteScore);
// The evaluation on the graph's scale: centipawns kept within ±GRAPH_LIMIT, a mate at the limit.
constexpr int GRAPH_LIMIT = 3000;
int graphValue(const Score& senteScore);

class EngineThinking {
  public:
    // One poll's lines, read against the position the engine searches (the game's position now,
    // with the side to move the searching side). Only the first line of a multi-line search counts.
    void take(const std::vector<std::string>& lines, const Game& game);
    // The engine has moved: its last evaluation is kept as that of move `moveNumber`.
    void keepForMove(int moveNumber);
    // Sente's evaluation after move `moveNumber` as another search found it (棋譜解析), in place
    // of any the graph had for that move.
    void keepEvaluation(int moveNumber, const Score& senteScore);
    // The record was cut after move `moveNumber` (続行 from an earlier position).
    void cutAfter(int moveNumber);
    // A new game.
    void clear();

    const ThinkingSummary& summary() const { return summary_; }
    // Sente's evaluation after each engine move, by move number.
    const std::map<int, Score>& evaluations() const { return evaluations_; }
    // Grows with every change, so a window repaints only when something is new.
    int revision() const { return revision_; }

  private:
    ThinkingSummary summary_;
    std::vector<std::string> lastPv_;
    bool scoreSinceMove_ = false; // an evaluation came after the engine's last move
    std::map<int, Score> evaluations_;
    int revision_ = 0;
};

} // namespace kesuramo

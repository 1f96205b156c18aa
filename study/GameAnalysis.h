#pragma once
// 棋譜解析: every move of a record's main line judged by the engine. Each position of the line is
// searched for a fixed time or depth; a move's loss is the evaluation of the position before it
// (the engine's best, from the mover's side) less that of the position after it (from the mover's
// side). A loss past a threshold labels the move 疑問手, 悪手 or 大悪手. Each move gets a comment
// with its label, the engine's best move and its evaluation, and the evaluation after it goes into
// the record tree, so that any writer saves them. The session runs event by event like every
// study session; cancelling keeps what was analysed.

#include "engine/InfoLine.h"
#include "game/Position.h"
#include "records/Record.h"
#include "study/StudySession.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kesuramo {

enum class MoveLabel : uint8_t { None, Dubious, Bad, Blunder }; // -, 疑問手, 悪手, 大悪手
std::string moveLabelText(MoveLabel label);

// Losses in centipawns from which a move is labelled (the player may set them; each at least
// the one before). Evaluations are taken within ±LOSS_CAP and a
// mate counts as LOSS_CAP, so that a mate in 3 let go for a mate in 5 loses nothing and a winning
// position let go into a lost one loses the most a move can.
struct LossThresholds {
    int dubious = 300, bad = 600, blunder = 1000;
    bool usable() const { return dubious > 0 && dubious <= bad && bad <= blunder; }
};
constexpr int LOSS_CAP = 3000;
MoveLabel labelOf(int loss, const LossThresholds& thresholds);
// A score as a loss counts it: centipawns within ±LOSS_CAP, a mate for the searching side
// +LOSS_CAP, against it −LOSS_CAP.
int lossValue(const Score& score);

// A comment line as an analysis writes it ("悪手（損失 650） 最善手 ▲２六歩 評価値 +50"), told from the
// player's own lines by its shape.
bool isAnalysisLine(std::string_view line);
// A move's comment analysed again: the lines an earlier analysis wrote go, the player's own stay,
// and the new analysis line (none when empty) comes after them.
std::string withAnalysisLine(std::string_view comment, std::string_view analysisLine);

struct GameAnalysisSettings {
    int movetimeMs = 1000; // a byoyomi with no main time; used when depth is 0
    int depth = 0;         // "go depth", in place of the time
    LossThresholds thresholds;
    // A search by depth that writes nothing this long is taken as stalled.
    int silenceMs = 60000;
};

struct MoveJudgement {
    int ply = 0; // 1 for the first move
    Move played;
    std::string playedText; // the move in Japanese notation (▲７六歩)
    Side mover = Side::Sente;
    // The evaluations, from the mover's side: of the position before the move (the engine's best)
    // and after it; none where the engine gave none (a move from its book).
    std::optional<Score> before, after;
    int loss = 0;
    MoveLabel label = MoveLabel::None;
    std::optional<Move> best; // the engine's move before it
    // What the record holds for the move once judged: its whole comment (the player's lines and
    // the analysis line) and the evaluation after it, for a window to copy into the game's record.
    std::string comment;
    std::optional<Evaluation> evaluation;
};

struct SideSummary {
    std::array<int, 4> labels{}; // by MoveLabel
    int moves = 0;
    long long totalLoss = 0;
    double averageLoss() const { return moves ? double(totalLoss) / moves : 0.0; }
};

struct AnalysisProgress {
    int done = 0, total = 0;        // positions searched, of all
    std::optional<int> secondsLeft; // an estimate from the time taken so far
};

class GameAnalysis : public StudySession {
  public:
    GameAnalysis(EngineSetup setup, Record record, GameAnalysisSettings settings, SteadyNow now = {});

    // Stops the search and ends the engine; the moves judged so far stay in the record.
    void cancel();
    // All of the main line has been judged.
    bool complete() const { return complete_; }

    // The record with the comments and evaluations of the moves judged so far.
    const Record& record() const { return record_; }
    const std::vector<MoveJudgement>& judgements() const { return judgements_; }
    SideSummary summary(Side side) const;
    AnalysisProgress progress() const;

  private:
    struct Searched {
        std::optional<Score> score; // from the side to move's side; none when the engine gave none
        std::optional<Move> best;
        std::optional<int> depth;
        std::vector<std::string> bestLine;
        std::string bestText; // the best move in Japanese notation
    };

    void ready() override;
    void engineLines(const std::vector<std::string>& lines) override;
    void deadlinePassed() override;
    std::optional<SteadyTime> sessionDeadline() const override;

    void searchNext();
    void searched(const std::string& bestmoveLine);
    void judge(size_t ply);
    void annotate(const MoveJudgement& judgement, const Searched& before, const Searched& after);

    Record record_;
    GameAnalysisSettings settings_;
    std::vector<Move> line_;
    std::vector<Position> positions_; // before each move, and after the last
    std::vector<Searched> searched_;
    std::vector<MoveJudgement> judgements_;
    // What the search under way has said.
    std::optional<Score> score_;
    std::optional<int> depth_;
    std::vector<std::string> pv_;
    bool searching_ = false, stopping_ = false, complete_ = false;
    SteadyTime startedAt_{}, due_{};
};

} // namespace kesuramo

#pragma once
// A game record as one value: the start position, the players, the dates, the time control, how
// the game ended, and the moves as a tree: the main line and its variations (変化), each move (the
// program's own move value) with its time, comment and evaluation. The texts (KIF, CSA, USI/SFEN)
// are read into it and written from it; every reading is checked move by move with the program's
// referee (records/Referee.h).

#include "game/Move.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kesuramo {

// The even-game (平手) start as full SFEN.
inline constexpr const char* HIRATE_SFEN = "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1";

// How the game ended. Who won follows from the ending and the side to move after the last move.
enum class RecordEnding {
    NONE,           // the record just stops
    TSUMI,          // 詰み: the side to move is mated
    TORYO,          // 投了: the side to move resigned
    HANSOKU_KACHI,  // 反則勝ち: the side to move wins by the other's foul
    HANSOKU_MAKE,   // 反則負け: the side to move loses by a foul
    KIREMAKE,       // 切れ負け: the side to move ran out of time
    SENNICHITE,     // 千日手: repetition, no winner
    JISHOGI,        // 持将棋: impasse, no winner
    MAX_MOVES,      // the longest game allowed was reached: 持将棋 in KIF, no winner
    NYUGYOKU_KACHI, // 入玉勝ち: the side to move declared and wins
    CHUDAN,         // 中断: interrupted
};

struct RecordedMove {
    Move move;
    int seconds = -1; // the time the move took; -1 when the record does not say
    bool operator==(const RecordedMove&) const = default;
};

// An engine's evaluation of the position after a move, as whole-game analysis and engine games
// keep it.
struct Evaluation {
    enum class Kind { CENTIPAWNS, MATE };
    Kind kind = Kind::CENTIPAWNS;
    // From sente's side: centipawns, or moves to mate, positive when sente mates.
    int value = 0;
    int depth = -1;                    // -1 when unknown
    std::vector<std::string> bestLine; // USI moves
    bool operator==(const Evaluation&) const = default;
};

// One position of the record: the move that led to it with what the record says of that move,
// and the moves that may follow it.
struct RecordNode {
    Move move;             // nothing at the start node
    int seconds = -1;      // the time the move took; -1 when the record does not say
    int totalSeconds = -1; // the mover's time used so far, where the record says it; -1 otherwise
    std::string comment;   // lines separated by '\n'; empty for none
    std::optional<Evaluation> evaluation;
    // How a variation that stops after this move ended (投了, 詰み, ...). The main line's ending is
    // the record's `ending`; a node with children has none.
    RecordEnding ending = RecordEnding::NONE;
    // [0] the main continuation, then the variations (変化) in the order they were added.
    std::vector<RecordNode> children;

    bool operator==(const RecordNode&) const;
};

// The record: the header and the tree of moves from the start position, with a cursor. The
// cursor shows one node on one line, the line shown: a path from the start to a last move,
// first the main line. Stepping back and forth keeps to that line until a branch is entered.
class Record {
  public:
    std::string startSfen = HIRATE_SFEN;      // always with the move number 1
    std::string senteName, goteName;          // 先手/後手, or 下手/上手 in a handicap game
    std::string startTime, endTime;           // "YYYY/MM/DD HH:MM:SS", empty when unknown
    int mainSeconds = -1;                     // 持ち時間 per side, -1 when unknown
    int byoyomiSeconds = -1;                  // 秒読み, -1 when unknown
    int incrementSeconds = 0;                 // フィッシャー: seconds added after each move, 0 for none
    RecordEnding ending = RecordEnding::NONE; // how the main line ended
    std::vector<std::string> notes;           // what a reader skipped, with the line

    // The start node: the comment on the start position, and the first moves.
    const RecordNode& start() const { return start_; }
    // The main line, each node's first child from the start: what a game played.
    std::vector<RecordedMove> mainLine() const;
    size_t mainLineLength() const;

    // The cursor.
    const RecordNode& current() const;
    size_t ply() const { return ply_; }
    size_t lineLength() const { return line_.size(); }
    bool onMainLine() const; // the line shown is the main line
    // The moves from the start to the node shown.
    std::vector<Move> movesToCurrent() const;
    // Every move of the line shown with its time, from the first move to the line's last.
    std::vector<RecordedMove> lineShown() const;
    // The index of the node shown among the moves that could have been played instead (0 on a
    // main continuation and at the start).
    size_t branchIndex() const { return ply_ == 0 ? 0 : line_[ply_ - 1]; }
    // The node at `ply` of the line shown (the start node at 0), at most the line's last.
    const RecordNode& nodeOnLine(size_t ply) const;
    // Changes whenever the tree's shape or the line shown changes, never for a comment, a time or
    // an evaluation, and is never the same for two different trees: a window shows the line again
    // only when it differs.
    uint64_t revision() const { return revision_; }
    // How the line shown ended: the record's ending on the main line, else its last node's.
    RecordEnding lineEnding() const;
    bool goForward();
    bool goBack();
    void goToPly(size_t ply); // on the line shown, to its last move at most
    // The start, with the main line shown.
    void showMainLine();
    // Moves one move forward into the branch `index` of the node shown (an index into
    // current().children): the line shown follows it, then each first child. False when there is
    // no such branch.
    bool enterBranch(size_t index);
    // Shows the line through `moves` from the start, as far as the tree holds them, and the node
    // reached; the line goes on along each first child. Returns the number of moves followed.
    size_t showMoves(const std::vector<Move>& moves);

    // Adds the move after the node shown and shows it: a new last branch (the main continuation
    // when there was none), or, when that move is already there, that node as it is. Nothing is
    // ever overwritten; `seconds` is kept only for a new node. True when the node is new.
    bool addMove(const Move& move, int seconds = -1);
    // Deletes the node shown with every move after it and shows its parent; false at the start.
    bool deleteBranch();
    // Makes the line shown the main line: at each of its branch points its move becomes the
    // first, and the former first the first variation; no move is lost. The endings follow their
    // lines.
    void promoteToMainLine();

    // What the record says of the node shown (the start node at ply 0).
    void setTime(int seconds, int totalSeconds = -1);
    void setComment(std::string comment);
    // The comment of the node reached by `moves` from the start; false, and nothing changed, when
    // the tree holds no such node.
    bool setCommentAt(const std::vector<Move>& moves, std::string comment);
    // The same for the evaluation after the move.
    bool setEvaluationAt(const std::vector<Move>& moves, std::optional<Evaluation> evaluation);
    void addCommentLine(std::string_view line);
    void setEvaluation(std::optional<Evaluation> evaluation);
    // The line shown ends after the node shown; false when moves follow it.
    bool endLine(RecordEnding lineEnding);

    // Two records are equal in what they hold; the node shown is no part of it.
    bool operator==(const Record& other) const;

  private:
    // The nodes of the line shown from the start, as far as they have been looked up, so that
    // stepping and adding moves find a node without walking from the start (a record is used from
    // one thread at a time). A copy starts empty: the nodes are found again in the copy's own
    // tree. Cut back wherever the tree changes shape.
    struct LineNodes {
        std::vector<RecordNode*> nodes;
        LineNodes() = default;
        LineNodes(const LineNodes&) {}
        LineNodes& operator=(const LineNodes&) {
            nodes.clear();
            return *this;
        }
    };

    RecordNode& nodeAt(size_t ply);
    const RecordNode& nodeAt(size_t ply) const;
    // Forgets the nodes past `ply`: their places may have moved.
    void forgetNodesAfter(size_t ply) const;
    void extendLine();
    RecordNode& mainLeaf();
    RecordNode* nodeOf(const std::vector<Move>& moves);
    static uint64_t nextRevision();
    void changed() { revision_ = nextRevision(); }

    RecordNode start_;
    std::vector<size_t> line_; // the child taken at each move of the line shown
    size_t ply_ = 0;
    mutable LineNodes lineNodes_;
    uint64_t revision_ = nextRevision();
};

// A record read from text, or why it cannot be read: "<name>:<line>: <reason>".
struct RecordReading {
    std::optional<Record> record;
    std::string error;
};
std::string readingError(const std::string& name, int line, const std::string& reason);

// 1 sente or 2 gote: who moves first from the start position.
int firstMover(const Record& record);
// Who is to move after the last move.
int sideToMoveAtEnd(const Record& record);
// 1 sente, 2 gote, 0 for no winner.
int winner(const Record& record);

// 手合割 names and their start positions: 平手 and the handicaps, where 上手 (gote) gave up
// pieces and moves first.
struct Handicap {
    const char* name;
    const char* sfen;
};
const std::vector<Handicap>& handicaps();
// The name of a start position that is one of them, or empty.
std::string handicapName(const std::string& startSfen);
// The start position of a 手合割 name, or empty when unknown.
std::string handicapSfen(const std::string& name);
// In a handicap game the sides are called 下手/上手, in an even game 先手/後手.
bool isHandicap(const Record& record);

} // namespace kesuramo

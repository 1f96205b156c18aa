/*
 * Keeps the record's tree of moves and a cursor over it: `line_` holds the child index taken at
 * each move of the line shown, `ply_` the place on it, and `lineNodes_` caches pointers to the
 * nodes along `line_` so `nodeAt` need not walk from the start. Each method that changes the
 * tree's shape or the line first cuts that cache back with `forgetNodesAfter`, then rebuilds
 * `line_` (mostly with `extendLine`) and calls `changed` for a new revision. The main line's
 * ending lives in `ending`, a variation's in its last node, and the editing methods move endings
 * between the two as lines grow, shrink or swap places.
 */
#include "records/Record.h"

#include "game/GameState.h"
#include "game/Translation.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace kesuramo {
namespace {

// The index of the child reached by `move`, or the number of children when none is.
size_t childWith(const RecordNode& node, const Move& move) {
    const auto child = std::find_if(node.children.begin(), node.children.end(),
                                    [&](const RecordNode& c) { return c.move == move; });
    // Subtracting the begin iterator turns the end iterator into children.size(), the not-found
    // value every caller tests.
    return static_cast<size_t>(child - node.children.begin());
}

} // namespace

// Written out: a defaulted comparison of a type holding a vector of itself sends clang 14 into an
// endless recursion.
bool RecordNode::operator==(const RecordNode& other) const {
    // Only what a node holds is compared, recursing through `children`; nothing of the cursor is
    // part of a node.
    return move == other.move && seconds == other.seconds && totalSeconds == other.totalSeconds &&
           comment == other.comment && evaluation == other.evaluation && ending == other.ending &&
           children == other.children;
}

std::vector<RecordedMove> Record::mainLine() const {
    std::vector<RecordedMove> moves;
    // Follows children[0] from the start until a node has no children, taking each move with its
    // time.
    for (const RecordNode* node = &start_; !node->children.empty(); node = &node->children[0])
        moves.push_back({node->children[0].move, node->children[0].seconds});
    return moves;
}

size_t Record::mainLineLength() const {
    size_t length = 0;
    // The same first-child walk as mainLine, counting instead of building a vector.
    for (const RecordNode* node = &start_; !node->children.empty(); node = &node->children[0]) ++length;
    return length;
}

// The cache holds nodes[i] for ply i, seeded with the start node, and grows one node at a time by
// taking child line_[i-1] of the last cached node; `ply` must be at most line_.size(), since line_
// is indexed for each step. Example: with line_ {0, 2} and an empty cache, nodeAt(2) caches the
// start, its first child, then that child's third child.
RecordNode& Record::nodeAt(size_t ply) {
    std::vector<RecordNode*>& nodes = lineNodes_.nodes;
    if (nodes.empty()) nodes.push_back(&start_);
    while (nodes.size() <= ply) nodes.push_back(&nodes.back()->children[line_[nodes.size() - 1]]);
    return *nodes[ply];
}

const RecordNode& Record::nodeAt(size_t ply) const {
    // The cache is mutable and only filled here, so the non-const lookup is reused; the tree
    // itself is not modified.
    return const_cast<Record*>(this)->nodeAt(ply);
}

void Record::forgetNodesAfter(size_t ply) const {
    // Keeps entries 0..ply, so the node at `ply` stays cached; erasing, adding or rotating
    // children moves the nodes after it, and their old pointers would dangle.
    if (lineNodes_.nodes.size() > ply + 1) lineNodes_.nodes.resize(ply + 1);
}

// The line shown goes on from its last node along each first child.
void Record::extendLine() {
    // Starts at the end of line_ and appends 0 for each first child, so after line_ is cut back
    // the line shown runs on to a leaf.
    for (const RecordNode* node = &nodeAt(line_.size()); !node->children.empty(); node = &node->children[0])
        line_.push_back(0);
}

RecordNode& Record::mainLeaf() {
    // The main line's last node; promoteToMainLine gives it the ending the main line had.
    RecordNode* node = &start_;
    while (!node->children.empty()) node = &node->children[0];
    return *node;
}

// Records are made in several threads at once (a series plays its games side by side).
uint64_t Record::nextRevision() {
    // One counter for the whole process, so revisions stay unique across all records; the first
    // value handed out is 1.
    static std::atomic<uint64_t> last{0};
    return ++last;
}

const RecordNode& Record::nodeOnLine(size_t ply) const {
    // Clamps to the end of the line shown, so a ply past it gives the line's last node instead of
    // indexing past line_.
    return nodeAt(std::min(ply, line_.size()));
}

RecordNode* Record::nodeOf(const std::vector<Move>& moves) {
    // An empty list gives the start node; the walk returns nullptr as soon as one move is not a
    // child.
    RecordNode* node = &start_;
    for (const Move& move : moves) {
        const size_t child = childWith(*node, move);
        if (child == node->children.size()) return nullptr;
        node = &node->children[child];
    }
    return node;
}

const RecordNode& Record::current() const {
    return nodeAt(ply_);
}

bool Record::onMainLine() const {
    // True for an empty line too, so a record with no moves counts as on the main line.
    return std::all_of(line_.begin(), line_.end(), [](size_t branch) { return branch == 0; });
}

std::vector<Move> Record::movesToCurrent() const {
    std::vector<Move> moves;
    const RecordNode* node = &start_;
    // Follows only the first ply_ entries of line_; the rest of the line shown lies after the node
    // shown.
    for (size_t move = 0; move < ply_; ++move) {
        node = &node->children[line_[move]];
        moves.push_back(node->move);
    }
    return moves;
}

std::vector<RecordedMove> Record::lineShown() const {
    std::vector<RecordedMove> moves;
    const RecordNode* node = &start_;
    for (const size_t child : line_) {
        node = &node->children[child];
        moves.push_back({node->move, node->seconds});
    }
    return moves;
}

RecordEnding Record::lineEnding() const {
    return onMainLine() ? ending : nodeAt(line_.size()).ending;
}

bool Record::goForward() {
    // ply_ never passes line_.size(), the line's last move.
    if (ply_ == line_.size()) return false;
    ++ply_;
    return true;
}

bool Record::goBack() {
    if (ply_ == 0) return false;
    --ply_;
    return true;
}

void Record::goToPly(size_t ply) {
    ply_ = std::min(ply, line_.size());
}

void Record::showMainLine() {
    // Only the start node stays cached, the one pointer that is valid for any line.
    forgetNodesAfter(0);
    line_.clear();
    extendLine();
    ply_ = 0;
    changed();
}

size_t Record::showMoves(const std::vector<Move>& moves) {
    forgetNodesAfter(0);
    line_.clear();
    const RecordNode* node = &start_;
    for (const Move& move : moves) {
        const size_t child = childWith(*node, move);
        // Stops at the first move the tree lacks, ignoring the moves after it. Example: for three
        // moves where the second is not a child, line_ gets one entry and 1 is returned.
        if (child == node->children.size()) break;
        line_.push_back(child);
        node = &node->children[child];
    }
    // ply_ is set before extendLine, so the node reached is shown while the line runs on past it.
    ply_ = line_.size();
    extendLine();
    changed();
    return ply_;
}

bool Record::enterBranch(size_t index) {
    if (index >= current().children.size()) return false;
    // Anything cached past the node shown may belong to the line being left.
    forgetNodesAfter(ply_);
    line_.resize(ply_);
    line_.push_back(index);
    extendLine();
    ++ply_;
    changed();
    return true;
}

bool Record::addMove(const Move& move, int seconds) {
    // An existing child with the same move is entered instead of duplicated, and its seconds stay
    // as they were.
    RecordNode& here = nodeAt(ply_);
    for (size_t index = 0; index < here.children.size(); ++index)
        if (here.children[index].move == move) {
            enterBranch(index);
            return false;
        }
    RecordNode added;
    added.move = move;
    added.seconds = seconds;
    // A line that goes on keeps its ending at its end.
    if (here.children.empty()) added.ending = std::exchange(here.ending, RecordEnding::NONE);
    // push_back may move the other children, but enterBranch drops every cached node after ply_
    // before the new line is looked up; `here`, the node at ply_, does not move.
    here.children.push_back(std::move(added));
    enterBranch(here.children.size() - 1);
    return true;
}

bool Record::deleteBranch() {
    if (ply_ == 0) return false;
    // Only the branches up to and including the node shown count; when all are 0, line_[ply_ - 1]
    // is 0 as well, so `index` is 0 in that case.
    const bool shownOnMainLine = std::all_of(line_.begin(), line_.begin() + static_cast<std::ptrdiff_t>(ply_),
                                             [](size_t b) { return b == 0; });
    const size_t index = line_[ply_ - 1];
    --ply_;
    RecordNode& parent = nodeAt(ply_);
    // The deleted subtree's ending sits at the end of its first-child chain, where the line
    // through it stopped; it is read before the erase destroys it.
    const RecordNode* end = &parent.children[index];
    while (!end->children.empty()) end = &end->children[0];
    const RecordEnding deletedEnding = end->ending;
    forgetNodesAfter(ply_);
    // Erasing shifts later siblings down by one, which is why the cache was cut back first.
    parent.children.erase(parent.children.begin() + static_cast<std::ptrdiff_t>(index));
    line_.resize(ply_);
    extendLine();
    // The endings stay with their lines: a variation cut short ends where it now stops; on the
    // main line, a variation that takes the place of the deleted moves brings its ending.
    if (index == 0 && parent.children.empty() && !shownOnMainLine) parent.ending = deletedEnding;
    // Example: deleting the main continuation of a node that has one variation makes that
    // variation its first child; the main line now runs through it, and its leaf's ending becomes
    // the record's ending.
    if (shownOnMainLine && !parent.children.empty())
        ending = std::exchange(nodeAt(line_.size()).ending, RecordEnding::NONE);
    changed();
    return true;
}

void Record::promoteToMainLine() {
    RecordNode& shownEnd = nodeAt(line_.size());
    RecordNode& mainEnd = mainLeaf();
    // The shown line's leaf is the main leaf only when the line shown already is the main line.
    if (&shownEnd == &mainEnd) return;
    // The endings are swapped before any rotate, while both references still point at their nodes.
    mainEnd.ending = ending;
    ending = std::exchange(shownEnd.ending, RecordEnding::NONE);
    forgetNodesAfter(0);
    RecordNode* node = &start_;
    for (size_t& branch : line_) {
        // Rotating [branch, branch + 1) to the front keeps the other children in order: children
        // A, B, C with branch 2 become C, A, B, so the former main continuation is the first
        // variation.
        std::rotate(node->children.begin(), node->children.begin() + static_cast<std::ptrdiff_t>(branch),
                    node->children.begin() + static_cast<std::ptrdiff_t>(branch) + 1);
        branch = 0;
        node = &node->children[0];
    }
    changed();
}

void Record::setTime(int seconds, int totalSeconds) {
    RecordNode& node = nodeAt(ply_);
    node.seconds = seconds;
    node.totalSeconds = totalSeconds;
}

void Record::setComment(std::string comment) {
    nodeAt(ply_).comment = std::move(comment);
}

bool Record::setCommentAt(const std::vector<Move>& moves, std::string comment) {
    RecordNode* node = nodeOf(moves);
    if (!node) return false;
    node->comment = std::move(comment);
    return true;
}

bool Record::setEvaluationAt(const std::vector<Move>& moves, std::optional<Evaluation> evaluation) {
    RecordNode* node = nodeOf(moves);
    if (!node) return false;
    node->evaluation = std::move(evaluation);
    return true;
}

void Record::addCommentLine(std::string_view line) {
    std::string& comment = nodeAt(ply_).comment;
    // The first line goes in without a separator; later ones are joined with '\n', as RecordNode's
    // comment keeps them.
    if (!comment.empty()) comment += '\n';
    comment += line;
}

void Record::setEvaluation(std::optional<Evaluation> evaluation) {
    nodeAt(ply_).evaluation = std::move(evaluation);
}

bool Record::endLine(RecordEnding lineEnding) {
    RecordNode& node = nodeAt(ply_);
    // Only a leaf can end: a node with children leaves its ending to the line that goes on.
    if (!node.children.empty()) return false;
    if (onMainLine())
        ending = lineEnding;
    else
        node.ending = lineEnding;
    return true;
}

bool Record::operator==(const Record& other) const {
    return startSfen == other.startSfen && senteName == other.senteName && goteName == other.goteName &&
           startTime == other.startTime && endTime == other.endTime && mainSeconds == other.mainSeconds &&
           byoyomiSeconds == other.byoyomiSeconds && incrementSeconds == other.incrementSeconds &&
           ending == other.ending && notes == other.notes && start_ == other.start_;
}

std::string readingError(const std::string& name, int line, const std::string& reason) {
    return line > 0 ? name + ":" + std::to_string(line) + ": " + reason : name + ": " + reason;
}

int firstMover(const Record& record) {
    const size_t side = record.startSfen.find(' ');
    // Looks at the three characters from the first space: " w " makes gote first, anything else,
    // or no space at all, sente. HIRATE_SFEN has " b ", so sente moves first; every handicap start
    // in the table has " w ".
    return side != std::string::npos && record.startSfen.compare(side, 3, " w ") == 0 ? GOTE : SENTE;
}

int sideToMoveAtEnd(const Record& record) {
    const int first = firstMover(record);
    // An even number of moves hands the move back to the first mover: from HIRATE_SFEN after 64
    // moves sente is to move.
    return record.mainLineLength() % 2 == 0 ? first : opponent(first);
}

int winner(const Record& record) {
    const int toMove = sideToMoveAtEnd(record);
    // Endings where the side to move lost go to the other side; the two wins go to the side to
    // move; repetition, impasse, the move limit, interruption and no ending give no winner.
    switch (record.ending) {
    case RecordEnding::TSUMI:
    case RecordEnding::TORYO:
    case RecordEnding::HANSOKU_MAKE:
    case RecordEnding::KIREMAKE:
        return opponent(toMove);
    case RecordEnding::HANSOKU_KACHI:
    case RecordEnding::NYUGYOKU_KACHI:
        return toMove;
    default:
        return 0;
    }
}

const std::vector<Handicap>& handicaps() {
    // Built once on the first call; QT_TRANSLATE_NOOP only marks each name for translation, so the
    // stored name stays the Japanese text that handicapName and handicapSfen compare with.
    static const std::vector<Handicap> table = {
        {QT_TRANSLATE_NOOP("Handicap", "平手"), HIRATE_SFEN},
        {QT_TRANSLATE_NOOP("Handicap", "香落ち"),
         "lnsgkgsn1/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
        {QT_TRANSLATE_NOOP("Handicap", "角落ち"),
         "lnsgkgsnl/1r7/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
        {QT_TRANSLATE_NOOP("Handicap", "飛車落ち"),
         "lnsgkgsnl/7b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
        {QT_TRANSLATE_NOOP("Handicap", "飛香落ち"),
         "lnsgkgsn1/7b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
        {QT_TRANSLATE_NOOP("Handicap", "二枚落ち"),
         "lnsgkgsnl/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
        {QT_TRANSLATE_NOOP("Handicap", "四枚落ち"),
         "1nsgkgsn1/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
        {QT_TRANSLATE_NOOP("Handicap", "六枚落ち"),
         "2sgkgs2/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
        {QT_TRANSLATE_NOOP("Handicap", "八枚落ち"),
         "3gkg3/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
        {QT_TRANSLATE_NOOP("Handicap", "十枚落ち"), "4k4/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
    };
    return table;
}

std::string handicapName(const std::string& startSfen) {
    // An exact match on the whole SFEN, side to move and move number included.
    for (const Handicap& handicap : handicaps())
        if (startSfen == handicap.sfen) return handicap.name;
    return {};
}

std::string handicapSfen(const std::string& name) {
    for (const Handicap& handicap : handicaps())
        if (name == handicap.name) return handicap.sfen;
    return {};
}

bool isHandicap(const Record& record) {
    const std::string name = handicapName(record.startSfen);
    // The even game is in the table but is no handicap, and an unnamed start is none either.
    return !name.empty() && name != "平手";
}

} // namespace kesuramo

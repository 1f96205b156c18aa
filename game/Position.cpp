// The position on a padded board (a mailbox): every walk stops at the wall around the board, and
// the king's safety is judged from the king outward: the pieces that give check and the pieces
// pinned to the king are found by walking the eight lines and the two knight squares from it.

#include "game/Position.h"

#include "game/Promotion.h"
#include "game/Translation.h"
#include "game/ZobristKeys.h"

#include <cassert>
#include <cstring>

namespace kesuramo {
namespace {

// A cell index steps by STRIDE per file and by 1 per rank. The drops and the generator below use
// cell = file * STRIDE + rank + 1, so ranks 1 to 9 sit at offsets 2 to 10 of each file.
constexpr int STRIDE = Position::FILE_STRIDE;
constexpr uint8_t EMPTY = 0;
// WALL fills every cell beyond the 81 squares. Its code has no kind bits and no table entry, so it
// never counts as a piece and attacks nothing.
constexpr uint8_t WALL = 0x80;
constexpr uint8_t GOTE_BIT = 32;
constexpr uint8_t PROMOTED_BIT = 16;
// Marks an unpinned piece in KingLines::pin, where real values are direction numbers 0 to 7.
constexpr uint8_t NO_PIN = 0xFF;

// The eight directions as sente sees them: 0 forward (towards rank 1), then round through the
// file-up side; direction d + 4 is the opposite of d. A gote piece moves as a sente piece turned
// round, so its directions are the opposites.
constexpr int OFFSET[8] = {-1, STRIDE - 1, STRIDE, STRIDE + 1, 1, -STRIDE + 1, -STRIDE, -STRIDE - 1};
// Adding 4 and keeping three bits turns direction 6 into 2 and direction 1 into 5.
constexpr int opposite(int direction) {
    return (direction + 4) & 7;
}
// A knight jumps two ranks forward and one file aside.
constexpr int KNIGHT_JUMPS[2][2] = {{STRIDE - 2, -STRIDE - 2}, {-STRIDE + 2, STRIDE + 2}};

// Bit d stands for direction d of OFFSET, so a direction mask is walked by bit index.
constexpr uint8_t FORWARD = 1 << 0, FORWARD_UP = 1 << 1, UP = 1 << 2, BACK_UP = 1 << 3, BACK = 1 << 4,
                  BACK_DOWN = 1 << 5, DOWN = 1 << 6, FORWARD_DOWN = 1 << 7;
constexpr uint8_t DIAGONALS = FORWARD_UP | BACK_UP | BACK_DOWN | FORWARD_DOWN;
constexpr uint8_t STRAIGHTS = FORWARD | UP | BACK | DOWN;
constexpr uint8_t GOLD_STEPS = FORWARD | FORWARD_UP | FORWARD_DOWN | UP | DOWN | BACK;
constexpr uint8_t SILVER_STEPS = FORWARD | FORWARD_UP | FORWARD_DOWN | BACK_UP | BACK_DOWN;

// How a piece moves: single steps, slides (lines to the first piece) and knight's jumps.
struct Reach {
    uint8_t steps = 0;
    uint8_t slides = 0;
    bool knight = false;
};

constexpr Reach senteReach(PieceKind kind, bool promoted) {
    if (promoted) {
        if (kind == PieceKind::Bishop) return {STRAIGHTS, DIAGONALS, false}; // 馬
        if (kind == PieceKind::Rook) return {DIAGONALS, STRAIGHTS, false};   // 龍
        return {GOLD_STEPS, 0, false}; // と, 成香, 成桂, 成銀 move as a gold
    }
    switch (kind) {
    case PieceKind::Pawn:
        return {FORWARD, 0, false};
    case PieceKind::Lance:
        return {0, FORWARD, false};
    case PieceKind::Knight:
        return {0, 0, true};
    case PieceKind::Silver:
        return {SILVER_STEPS, 0, false};
    case PieceKind::Gold:
        return {GOLD_STEPS, 0, false};
    case PieceKind::Bishop:
        return {0, DIAGONALS, false};
    case PieceKind::Rook:
        return {0, STRAIGHTS, false};
    case PieceKind::King:
        return {0xFF, 0, false};
    }
    return {};
}

// Swapping the two nibbles moves bit d to bit d + 4 mod 8, the opposite direction: FORWARD becomes
// BACK, and FORWARD_UP becomes BACK_DOWN.
constexpr uint8_t turnedRound(uint8_t directions) {
    return static_cast<uint8_t>((directions << 4) | (directions >> 4));
}

// Per-content and per-cell lookup tables, built at compile time, so that move generation and key
// updates index arrays instead of decoding bits or computing squares.
struct CellTables {
    Reach reach[256]{};     // by cell content; nothing for an empty square or the wall
    uint8_t near[256]{};    // steps and slides together: the directions it attacks its neighbours in
    uint8_t zobrist[256]{}; // the key tables' piece code
    uint8_t fileOf[Position::CELL_COUNT]{};
    uint8_t rankOf[Position::CELL_COUNT]{};
    uint8_t square81[Position::CELL_COUNT]{};
};

constexpr CellTables makeCellTables() {
    CellTables t;
    // Only codes a Piece can have are filled. Promoted golds and kings are skipped, so their codes
    // keep an empty Reach, which inconsistency reports as no such piece.
    for (int kind = 1; kind <= PIECE_KIND_COUNT; ++kind)
        for (const bool promoted : {false, true}) {
            if (promoted && !canPromote(static_cast<PieceKind>(kind))) continue;
            for (const Side side : {Side::Sente, Side::Gote}) {
                const Piece piece(side, static_cast<PieceKind>(kind), promoted);
                Reach reach = senteReach(piece.kind(), promoted);
                if (side == Side::Gote)
                    reach = {turnedRound(reach.steps), turnedRound(reach.slides), reach.knight};
                t.reach[piece.code()] = reach;
                t.near[piece.code()] = reach.steps | reach.slides;
                // Key code: 2 per kind, plus 1 when promoted, plus 16 for gote. A promoted gote
                // rook (kind 7) gives 16 + 14 + 1 = 31, and a sente pawn gives 2.
                t.zobrist[piece.code()] =
                    static_cast<uint8_t>((side == Side::Gote ? 16 : 0) + kind * 2 + (promoted ? 1 : 0));
            }
        }
    for (int file = 1; file <= 9; ++file)
        for (int rank = 1; rank <= 9; ++rank) {
            const int cell = Position::index({static_cast<uint8_t>(file), static_cast<uint8_t>(rank)});
            t.fileOf[cell] = static_cast<uint8_t>(file);
            t.rankOf[cell] = static_cast<uint8_t>(rank);
            // Squares are numbered file by file: 1a is 0, 1i is 8 and 9i is 80.
            t.square81[cell] = static_cast<uint8_t>((file - 1) * 9 + rank - 1);
        }
    return t;
}

constexpr CellTables CELLS = makeCellTables();

constexpr uint8_t sideBit(Side side) {
    return side == Side::Gote ? GOTE_BIT : 0;
}
// A piece (not the wall, not an empty square) of that side.
constexpr bool isPieceOf(uint8_t content, Side side) {
    // Empty and wall are ruled out first, because an empty cell's gote bit is 0 and would
    // otherwise pass as sente's.
    return content != EMPTY && content != WALL && (content & GOTE_BIT) == sideBit(side);
}
constexpr bool isKing(uint8_t content) {
    return content != WALL && (content & 15) == static_cast<uint8_t>(PieceKind::King);
}
constexpr int sideIndex(Side side) {
    return static_cast<int>(side);
}

constexpr Square squareOf(int cell) {
    return {CELLS.fileOf[cell], CELLS.rankOf[cell]};
}

// Each of the 81 squares owns PIECE_CODES entries, picked by the key code of the content. XORing
// the same entry in twice removes it, which is how place and lift undo each other.
uint64_t squareKey(int cell, uint8_t content) {
    return zobrist::TABLES
        .squares[static_cast<size_t>(CELLS.square81[cell] * zobrist::PIECE_CODES + CELLS.zobrist[content])];
}

// A board move, once with and once without promotion where both are allowed. Returns true when
// the sink wants no more moves.
template <typename Sink> bool emitBoardMove(Sink& sink, Side us, int from, int to, uint8_t content) {
    // The move starts unpromoted. Promotion is offered only to an unpromoted piece that can
    // promote and whose from and to ranks satisfy inPromotionZone.
    Move move{CELLS.fileOf[from], CELLS.rankOf[from], CELLS.fileOf[to], CELLS.rankOf[to], 0, false};
    const PieceKind kind = Piece::fromCode(content).kind();
    if ((content & PROMOTED_BIT) || !canPromote(kind) || (!inPromotionZone(us, move.fromRank, move.toRank)))
        return sink(move);
    move.promote = true;
    // The promoting move is sent first. Where mustPromote holds for the destination rank, the
    // plain move is never sent.
    if (sink(move)) return true;
    if (mustPromote(kind, us, move.toRank)) return false;
    move.promote = false;
    return sink(move);
}

// Collect keeps every move and never asks to stop. FindAny stops at the first move, which lets
// hasLegalMove end early.
struct Collect {
    MoveList& moves;
    bool operator()(const Move& move) {
        moves.push_back(move);
        return false;
    }
};

struct FindAny {
    bool operator()(const Move&) { return true; }
};

// The pieces giving check to a king and the pieces pinned to it, found from the king outward.
struct KingLines {
    int checks = 0;
    int checker = 0;        // the cell of the (last found) checking piece
    int checkDirection = 0; // from the king towards it; -1 for a knight
    // Indexed by cell: the direction from the king through the pinned piece, or NO_PIN.
    uint8_t pin[Position::CELL_COUNT];
};

} // namespace

Position::Position() {
    // Every cell starts as wall and then the 81 board squares are cleared, leaving a wall for
    // every walk to stop on.
    cells_.fill(WALL);
    for (int file = 1; file <= 9; ++file)
        for (int rank = 1; rank <= 9; ++rank)
            cells_[static_cast<size_t>(index({static_cast<uint8_t>(file), static_cast<uint8_t>(rank)}))] =
                EMPTY;
}

Position Position::evenStart() {
    // Ranks 1 to 9 as SFEN writes them, each string running from file 9 to file 1 with gote in
    // lower case; 9 - file picks the character.
    constexpr std::string_view RANKS[9] = {"lnsgkgsnl", ".r.....b.", "ppppppppp", ".........", ".........",
                                           ".........", "PPPPPPPPP", ".B.....R.", "LNSGKGSNL"};
    Position position;
    for (int rank = 1; rank <= 9; ++rank)
        for (int file = 9; file >= 1; --file) {
            const char letter = RANKS[rank - 1][static_cast<size_t>(9 - file)];
            if (letter == '.') continue;
            position.put({static_cast<uint8_t>(file), static_cast<uint8_t>(rank)},
                         Piece(sideOfLetter(letter), *pieceKindOfLetter(letter)));
        }
    return position;
}

std::optional<Square> Position::kingSquare(Side side) const {
    const int cell = kings_[static_cast<size_t>(side)];
    // No board square has cell 0, so kings_ uses 0 to mean that side has no king.
    if (cell == 0) return std::nullopt;
    return squareOf(cell);
}

// The cell must be empty on entry, since the old content is not XORed out of the key. The king
// cell and the per-file count of unpromoted pawns follow the placed piece.
void Position::place(int cell, Piece piece) {
    const uint8_t content = piece.code();
    cells_[static_cast<size_t>(cell)] = content;
    key_ ^= squareKey(cell, content);
    const size_t side = static_cast<size_t>(piece.side());
    if (piece.kind() == PieceKind::King)
        kings_[side] = static_cast<uint8_t>(cell);
    else if (piece.kind() == PieceKind::Pawn && !piece.promoted())
        ++pawns_[side][CELLS.fileOf[cell]];
}

void Position::lift(int cell) {
    const uint8_t content = cells_[static_cast<size_t>(cell)];
    const Piece piece = Piece::fromCode(content);
    cells_[static_cast<size_t>(cell)] = EMPTY;
    key_ ^= squareKey(cell, content);
    const size_t side = static_cast<size_t>(piece.side());
    if (piece.kind() == PieceKind::King)
        kings_[side] = 0;
    else if (piece.kind() == PieceKind::Pawn && !piece.promoted())
        --pawns_[side][CELLS.fileOf[cell]];
}

void Position::addToHand(Side side, PieceKind kind) {
    Hand& hand = hands_[static_cast<size_t>(side)];
    const int count = hand.count(kind);
    // The key holds one entry per hand count, so a change swaps the old count's entry for the new
    // one: going from 2 pawns to 3 XORs out count 2 and XORs in count 3.
    key_ ^= zobrist::handCount(sideIndex(side), static_cast<int>(kind), count) ^
            zobrist::handCount(sideIndex(side), static_cast<int>(kind), count + 1);
    hand.add(kind);
}

void Position::takeFromHand(Side side, PieceKind kind) {
    Hand& hand = hands_[static_cast<size_t>(side)];
    const int count = hand.count(kind);
    key_ ^= zobrist::handCount(sideIndex(side), static_cast<int>(kind), count) ^
            zobrist::handCount(sideIndex(side), static_cast<int>(kind), count - 1);
    hand.remove(kind);
}

void Position::put(Square square, Piece piece) {
    assert(square.onBoard());
    const int cell = index(square);
    if (cells_[static_cast<size_t>(cell)] != EMPTY) lift(cell);
    if (piece) place(cell, piece);
}

void Position::setHandCount(Side side, PieceKind kind, int count) {
    while (hand(side).count(kind) < count) addToHand(side, kind);
    while (hand(side).count(kind) > count) takeFromHand(side, kind);
}

void Position::setSideToMove(Side side) {
    // The gote key is toggled only when the side actually changes, so setting the same side twice
    // leaves the key alone.
    if (side != side_) key_ ^= zobrist::TABLES.gote;
    side_ = side;
}

Undo Position::make(const Move& move) {
    // Undo keeps the move, the piece moved, the piece captured and the key before the move, which
    // unmake checks against.
    Undo undo{move, {}, {}, key_};
    const int to = index(move.to());
    if (move.isDrop()) {
        undo.moved = Piece(side_, move.droppedKind());
        takeFromHand(side_, move.droppedKind());
        place(to, undo.moved);
    } else {
        const int from = index(move.from());
        undo.moved = Piece::fromCode(cells_[static_cast<size_t>(from)]);
        undo.captured = Piece::fromCode(cells_[static_cast<size_t>(to)]);
        assert(undo.moved && undo.moved.side() == side_ && undo.captured.kind() != PieceKind::King);
        lift(from);
        if (undo.captured) {
            lift(to);
            // The captured piece goes to the mover's hand by kind alone, losing its promotion and
            // changing side: a captured promoted gote silver enters sente's hand as a silver.
            addToHand(side_, undo.captured.kind());
        }
        // The piece promotes only here, so undo.moved still holds the unpromoted piece for unmake
        // to put back.
        place(to, move.promote ? undo.moved.promotedPiece() : undo.moved);
    }
    setSideToMove(opponent(side_));
    ++ply_;
    return undo;
}

void Position::unmake(const Undo& undo) {
    // Turning the side back first makes side_ the mover again, whose hand the drop returns to and
    // the capture leaves.
    setSideToMove(opponent(side_));
    --ply_;
    const int to = index(undo.move.to());
    // The destination holds the moved or dropped piece, possibly promoted. Lifting it first leaves
    // the cell empty for place.
    lift(to);
    if (undo.move.isDrop()) {
        addToHand(side_, undo.move.droppedKind());
    } else {
        place(index(undo.move.from()), undo.moved);
        if (undo.captured) {
            takeFromHand(side_, undo.captured.kind());
            place(to, undo.captured);
        }
    }
    assert(key_ == undo.key);
}

// Is the cell attacked by a piece of `by`? The piece on `ignoring` (a king about to step away)
// counts as gone, so that a line through it reaches the squares behind.
bool Position::attacked(int cell, Side by, int ignoring) const {
    // For each direction, the first cell is tested against steps and slides together, since a
    // slider also attacks an adjacent square; beyond that cell only slides count. A piece attacks
    // back along the opposite direction: a gote pawn one rank nearer rank 1 is found in direction
    // 0 and matches with its BACK step, bit opposite(0).
    for (int direction = 0; direction < 8; ++direction) {
        const int offset = OFFSET[direction];
        const uint8_t towards = static_cast<uint8_t>(1 << opposite(direction));
        int at = cell + offset;
        // The ignored cell reads as empty here and in the walk below, so a king stepping back
        // along a checking line still sees the slider.
        uint8_t content = at == ignoring ? EMPTY : cells_[static_cast<size_t>(at)];
        if (content != EMPTY) {
            if (isPieceOf(content, by) && (CELLS.near[content] & towards)) return true;
            continue;
        }
        do {
            at += offset;
            content = at == ignoring ? EMPTY : cells_[static_cast<size_t>(at)];
        } while (content == EMPTY);
        if (isPieceOf(content, by) && (CELLS.reach[content].slides & towards)) return true;
    }
    const uint8_t knight = Piece(by, PieceKind::Knight).code();
    // KNIGHT_JUMPS[by] are the jumps of `by`'s knight, so a knight that reaches the cell stands at
    // cell - jump.
    for (const int jump : KNIGHT_JUMPS[sideIndex(by)])
        if (cells_[static_cast<size_t>(cell - jump)] == knight) return true;
    return false;
}

// The same scan as attacked, without an ignored cell, collecting every attacker's square instead
// of stopping at the first.
SquareList Position::attackers(Square square, Side by) const {
    SquareList found;
    const int cell = index(square);
    for (int direction = 0; direction < 8; ++direction) {
        const int offset = OFFSET[direction];
        const uint8_t towards = static_cast<uint8_t>(1 << opposite(direction));
        int at = cell + offset;
        uint8_t content = cells_[static_cast<size_t>(at)];
        if (content != EMPTY) {
            if (isPieceOf(content, by) && (CELLS.near[content] & towards)) found.push_back(squareOf(at));
            continue;
        }
        do content = cells_[static_cast<size_t>(at += offset)];
        while (content == EMPTY);
        if (isPieceOf(content, by) && (CELLS.reach[content].slides & towards)) found.push_back(squareOf(at));
    }
    const uint8_t knight = Piece(by, PieceKind::Knight).code();
    for (const int jump : KNIGHT_JUMPS[sideIndex(by)])
        if (cells_[static_cast<size_t>(cell - jump)] == knight) found.push_back(squareOf(cell - jump));
    return found;
}

SquareList Position::checkers() const {
    const int king = kings_[static_cast<size_t>(side_)];
    if (king == 0) return {};
    return attackers(squareOf(king), opponent(side_));
}

bool Position::inCheck() const {
    const int king = kings_[static_cast<size_t>(side_)];
    return king != 0 && attacked(king, opponent(side_));
}

bool Position::isMate() const {
    return inCheck() && !hasLegalMove();
}

namespace {

// A wall, an own piece or a king: no piece lands there (a king is never captured).
constexpr bool cannotLandOn(uint8_t content, uint8_t ownBit) {
    // ownBit is 0 for sente, so an empty cell must be ruled out before the gote bit is compared.
    // Any king, the opponent's included, blocks landing.
    return content == WALL || (content != EMPTY && ((content & GOTE_BIT) == ownBit || isKing(content)));
}

// The pieces checking the king of `us` and the pieces pinned to it; nothing without a king.
KingLines kingLines(const std::array<uint8_t, Position::CELL_COUNT>& cells, int king, Side us) {
    KingLines lines;
    // memset fills every byte with NO_PIN, so a cell not set below reads as unpinned.
    std::memset(lines.pin, NO_PIN, sizeof lines.pin);
    if (king == 0) return lines;
    const Side them = opponent(us);
    for (int direction = 0; direction < 8; ++direction) {
        const int offset = OFFSET[direction];
        const uint8_t towards = static_cast<uint8_t>(1 << opposite(direction));
        int at = king + offset;
        uint8_t content = cells[static_cast<size_t>(at)];
        // Adjacency is judged before the walk: an adjacent enemy attacks with steps and slides, a
        // distant one only with slides.
        const bool adjacent = content != EMPTY;
        while (content == EMPTY) content = cells[static_cast<size_t>(at += offset)];
        if (content == WALL) continue;
        if (isPieceOf(content, them)) {
            const uint8_t attacks = adjacent ? CELLS.near[content] : CELLS.reach[content].slides;
            if (attacks & towards) {
                ++lines.checks;
                // A second check overwrites checker and checkDirection; the generator reads them
                // only when checks is exactly 1.
                lines.checker = at;
                lines.checkDirection = direction;
            }
            continue;
        }
        // An own piece: pinned when an enemy line piece stands behind it on this line.
        const int shield = at;
        // The walk goes past the own piece to the next piece. Only an enemy slider attacking back
        // along this line pins it, and a second own piece in between leaves it free.
        do content = cells[static_cast<size_t>(at += offset)];
        while (content == EMPTY);
        if (isPieceOf(content, them) && (CELLS.reach[content].slides & towards))
            lines.pin[shield] = static_cast<uint8_t>(direction);
    }
    const uint8_t knight = Piece(them, PieceKind::Knight).code();
    // A knight check has no line to block, so checkDirection -1 leaves only the checker's cell
    // allowed.
    for (const int jump : KNIGHT_JUMPS[sideIndex(them)])
        if (cells[static_cast<size_t>(king - jump)] == knight) {
            ++lines.checks;
            lines.checker = king - jump;
            lines.checkDirection = -1;
        }
    return lines;
}

// Against a single check the other pieces may only take the checker or step into its line.
const bool* evasionSquares(const KingLines& lines, int king, bool (&store)[Position::CELL_COUNT]) {
    std::memset(store, 0, sizeof store);
    // Capturing the checker is always allowed, and for a line check so is every cell between king
    // and checker: a rook three cells away gives the checker's cell and the two cells between. An
    // adjacent checker leaves only its own cell.
    store[lines.checker] = true;
    if (lines.checkDirection >= 0)
        for (int at = king + OFFSET[lines.checkDirection]; at != lines.checker;
             at += OFFSET[lines.checkDirection])
            store[at] = true;
    return store;
}

} // namespace

template <typename Sink> bool Position::generate(Sink& sink) const {
    const int king = kings_[static_cast<size_t>(side_)];
    const KingLines lines = kingLines(cells_, king, side_);
    // King moves come first, even under double check, and are tested square by square with
    // attacked, so pins and allowed squares never apply to them. A true return means the sink
    // stopped.
    if (king && generateKingMoves(sink, king)) return true;
    // Against two checks only the king can move.
    if (lines.checks >= 2) return false;
    bool evasionStore[CELL_COUNT];
    const bool* allowed = lines.checks == 1 ? evasionSquares(lines, king, evasionStore) : nullptr;
    const uint8_t ownBit = sideBit(side_);
    for (int file = 1; file <= 9; ++file)
        for (int from = file * STRIDE + 2, last = from + 9; from < last; ++from) {
            const uint8_t content = cells_[static_cast<size_t>(from)];
            if (content == EMPTY || (content & GOTE_BIT) != ownBit || from == king) continue;
            if (generatePieceMoves(sink, from, lines.pin[from], allowed)) return true;
        }
    // Drops come last and face the same allowed squares, so under a single check only interposing
    // drops are offered; a drop never captures the checker, because that cell is occupied.
    return generateDrops(sink, allowed);
}

// The king steps to every square the opponent does not attack once the king has left its own.
template <typename Sink> bool Position::generateKingMoves(Sink& sink, int king) const {
    const uint8_t content = cells_[static_cast<size_t>(king)];
    for (const int offset : OFFSET) {
        const int to = king + offset;
        if (cannotLandOn(cells_[static_cast<size_t>(to)], sideBit(side_))) continue;
        // Passing king as the ignored cell lets a slider's line run through the king's old square,
        // so stepping straight back from a rook is refused.
        if (!attacked(to, opponent(side_), king) && emitBoardMove(sink, side_, king, to, content))
            return true;
    }
    return false;
}

// The moves of the piece on `from`, pinned along direction `pin` (or NO_PIN), onto the squares
// `allowed` marks (all of them when it is null).
template <typename Sink>
bool Position::generatePieceMoves(Sink& sink, int from, uint8_t pin, const bool* allowed) const {
    const uint8_t content = cells_[static_cast<size_t>(from)];
    const uint8_t ownBit = sideBit(side_);
    const Reach& reach = CELLS.reach[content];
    // A pinned piece moves only along the line it is pinned on.
    const uint8_t along = pin == NO_PIN ? 0xFF : static_cast<uint8_t>((1 << pin) | (1 << opposite(pin)));
    // steps & (steps - 1) clears the lowest set bit and __builtin_ctz gives its index, so each
    // allowed direction is visited once, from 0 upward.
    for (uint8_t steps = reach.steps & along; steps; steps &= static_cast<uint8_t>(steps - 1)) {
        const int to = from + OFFSET[__builtin_ctz(steps)];
        if (cannotLandOn(cells_[static_cast<size_t>(to)], ownBit) || (allowed && !allowed[to])) continue;
        if (emitBoardMove(sink, side_, from, to, content)) return true;
    }
    for (uint8_t slides = reach.slides & along; slides; slides &= static_cast<uint8_t>(slides - 1)) {
        const int offset = OFFSET[__builtin_ctz(slides)];
        for (int to = from + offset;; to += offset) {
            const uint8_t there = cells_[static_cast<size_t>(to)];
            // A slide stops before a wall, an own piece or a king, and stops after a capture.
            // Squares that are not allowed are passed over, but the slide goes on through them.
            if (cannotLandOn(there, ownBit)) break;
            if ((!allowed || allowed[to]) && emitBoardMove(sink, side_, from, to, content)) return true;
            if (there != EMPTY) break;
        }
    }
    // A knight never moves along a line, so a pinned one cannot move at all.
    if (reach.knight && pin == NO_PIN)
        for (const int jump : KNIGHT_JUMPS[sideIndex(side_)]) {
            const int to = from + jump;
            if (cannotLandOn(cells_[static_cast<size_t>(to)], ownBit) || (allowed && !allowed[to])) continue;
            if (emitBoardMove(sink, side_, from, to, content)) return true;
        }
    return false;
}

template <typename Sink> bool Position::generateDrops(Sink& sink, const bool* allowed) const {
    const Side us = side_;
    const Hand& hand = hands_[static_cast<size_t>(us)];
    PieceKind kinds[7];
    int kindCount = 0;
    for (int kind = static_cast<int>(PieceKind::Pawn); kind <= static_cast<int>(PieceKind::Rook); ++kind)
        if (hand.has(static_cast<PieceKind>(kind))) kinds[kindCount++] = static_cast<PieceKind>(kind);
    if (kindCount == 0) return false;
    // 打ち歩詰め can only happen on the square in front of the enemy king.
    const int enemyKing = kings_[static_cast<size_t>(opponent(us))];
    // A pawn attacks the cell in front of it, so only a drop directly before the enemy king can
    // check: +1 for sente's pawn, -1 for gote's.
    const int pawnCheckSquare = enemyKing == 0 ? 0 : us == Side::Sente ? enemyKing + 1 : enemyKing - 1;
    const auto& pawnFiles = pawns_[static_cast<size_t>(us)];
    for (int file = 1; file <= 9; ++file)
        for (int rank = 1; rank <= 9; ++rank) {
            const int to = file * STRIDE + rank + 1;
            if (cells_[static_cast<size_t>(to)] != EMPTY || (allowed && !allowed[to])) continue;
            const int fromEdge = rankFromFarEdge(us, rank);
            const Square square{static_cast<uint8_t>(file), static_cast<uint8_t>(rank)};
            for (int k = 0; k < kindCount; ++k) {
                const PieceKind kind = kinds[k];
                // 行き所のない駒: no drop where the piece could never move again.
                if (fromEdge <= 2 && mustPromote(kind, us, rank)) continue;
                // 二歩, then 打ち歩詰め.
                if (kind == PieceKind::Pawn && (pawnFiles[static_cast<size_t>(file)] != 0 ||
                                                (to == pawnCheckSquare && pawnDropMates(to))))
                    continue;
                // For each square, kinds are tried in hand order from pawn to rook, going through
                // files 1 to 9 and ranks 1 to 9.
                if (sink(Move::drop(kind, square))) return true;
            }
        }
    return false;
}

bool Position::pawnDropMates(int cell) const {
    // generateDrops asks this only for the cell in front of the enemy king, where the pawn gives
    // check, so no reply on the copy means mate.
    Position after = *this;
    after.make(Move::drop(PieceKind::Pawn, squareOf(cell)));
    return !after.hasLegalMove();
}

MoveList Position::legalMoves() const {
    MoveList moves;
    Collect collect{moves};
    generate(collect);
    return moves;
}

bool Position::hasLegalMove() const {
    FindAny any;
    return generate(any);
}

bool Position::reaches(int from, int to) const {
    // Tells whether the piece on `from` could reach `to` by steps, knight jumps, or slides
    // stopping at the first occupied cell, which may be `to` itself. What stands on `to` is judged
    // by the caller.
    const uint8_t content = cells_[static_cast<size_t>(from)];
    const Reach& reach = CELLS.reach[content];
    for (int direction = 0; direction < 8; ++direction) {
        const uint8_t bit = static_cast<uint8_t>(1 << direction);
        const int offset = OFFSET[direction];
        if ((reach.steps & bit) && from + offset == to) return true;
        if (!(reach.slides & bit)) continue;
        for (int at = from + offset;; at += offset) {
            if (at == to) return true;
            if (cells_[static_cast<size_t>(at)] != EMPTY) break;
        }
    }
    if (reach.knight)
        for (const int jump : KNIGHT_JUMPS[sideIndex(Piece::fromCode(content).side())])
            if (from + jump == to) return true;
    return false;
}

// Runs the checks in a fixed order and returns the first failure. Check, two pawns and pawn-drop
// mate are left to verdict.
MoveLegality Position::physicalLegality(const Move& move) const {
    if (!move.to().onBoard()) return MoveLegality::DestinationOffBoard;
    const uint8_t target = cells_[static_cast<size_t>(index(move.to()))];
    if (move.isDrop()) {
        if (target != EMPTY) return MoveLegality::DropOnOccupiedSquare;
        // Any dropKind beyond the rook, the king included, counts as not in hand.
        if (move.dropKind > static_cast<uint8_t>(PieceKind::Rook) || !hand(side_).has(move.droppedKind()))
            return MoveLegality::KindNotInHand;
        if (mustPromote(move.droppedKind(), side_, move.toRank)) return MoveLegality::DropWithNoFurtherMove;
        if (move.promote) return MoveLegality::PieceCannotPromote; // a piece comes from the hand unpromoted
        return MoveLegality::Legal;
    }
    if (!move.from().onBoard()) return MoveLegality::OriginOffBoard;
    const int from = index(move.from());
    const Piece piece = Piece::fromCode(cells_[static_cast<size_t>(from)]);
    if (!piece) return MoveLegality::EmptyOrigin;
    if (piece.side() != side_) return MoveLegality::OpponentsPiece;
    if (isPieceOf(target, side_)) return MoveLegality::DestinationHoldsOwnPiece;
    if (target != EMPTY && isKing(target)) return MoveLegality::CapturesKing;
    // Promotion is judged before reach, so asking to promote an already promoted bishop reports
    // PieceCannotPromote even when the square is out of reach.
    if (move.promote && (piece.promoted() || !canPromote(piece.kind())))
        return MoveLegality::PieceCannotPromote;
    if (!reaches(from, index(move.to()))) return MoveLegality::CannotMoveSo;
    if (move.promote && !inPromotionZone(side_, move.fromRank, move.toRank))
        return MoveLegality::PromotionOutsideZone;
    // A promoted piece never has to promote again; an unpromoted one landing where mustPromote
    // holds must carry the mark.
    if (!move.promote && !piece.promoted() && mustPromote(piece.kind(), side_, move.toRank))
        return MoveLegality::MustPromote;
    return MoveLegality::Legal;
}

MoveLegality Position::legality(const Move& move) const {
    if (const MoveLegality physical = physicalLegality(move); physical != MoveLegality::Legal)
        return physical;
    // Only a move that passes the physical checks is tried on a copy, and its verdict goes to
    // legalityOf.
    return legalityOf(verdict(move));
}

Verdict Position::verdict(const Move& move) const {
    // The copy leaves this position unchanged. verdictAfter runs on the position after the move,
    // where side_ is already the opponent.
    Position after = *this;
    const Undo undo = after.make(move);
    return after.verdictAfter(undo);
}

Verdict Position::verdictAfter(const Undo& undo) const {
    const Side mover = opponent(side_);
    const bool pawnDrop = undo.move.isDrop() && undo.move.droppedKind() == PieceKind::Pawn;
    // pawns_ already counts the dropped pawn, so 2 on its file means two unpromoted pawns on one
    // file.
    if (pawnDrop && pawns_[static_cast<size_t>(mover)][undo.move.toFile] >= 2) return Verdict::TwoPawns;
    const int moverKing = kings_[static_cast<size_t>(mover)];
    // The mover's king attacked by the side now to move means the move left it, or put it, in
    // check.
    if (moverKing && attacked(moverKing, side_)) return Verdict::OwnKingLeftAttacked;
    if (!inCheck()) return Verdict::Quiet;
    if (hasLegalMove()) return Verdict::Check;
    // Check with no reply is mate, reported as PawnDropMate when a pawn drop gave it.
    return pawnDrop ? Verdict::PawnDropMate : Verdict::Mate;
}

bool Position::samePlacement(const Position& other) const {
    // The key is compared first as a quick filter. The ply is not compared, so one placement
    // reached at different move numbers counts as the same.
    return key_ == other.key_ && side_ == other.side_ && cells_ == other.cells_ && hands_ == other.hands_;
}

std::string Position::inconsistency() const {
    // Rebuilds a fresh position from the cells and hands through place, setHandCount and
    // setSideToMove, then compares the derived state; an empty string means everything agrees.
    Position rebuilt;
    for (int cell = 0; cell < CELL_COUNT; ++cell) {
        const uint8_t content = cells_[static_cast<size_t>(cell)];
        // fileOf is 0 exactly for the cells outside the 81 squares.
        const bool onBoard = CELLS.fileOf[cell] != 0;
        if (!onBoard) {
            if (content != WALL) return "a piece beyond the board";
            continue;
        }
        if (content == EMPTY) continue;
        const Piece piece = Piece::fromCode(content);
        const Reach& reach = CELLS.reach[content];
        // A code that no Piece produces, such as a promoted gold (5 + 16 = 21), has an empty
        // Reach.
        if (reach.steps == 0 && reach.slides == 0 && !reach.knight)
            return "no such piece on " + std::to_string(CELLS.fileOf[cell] * 10 + CELLS.rankOf[cell]);
        if (piece.kind() == PieceKind::King && rebuilt.kings_[static_cast<size_t>(piece.side())] != 0)
            return "two kings of one side";
        rebuilt.place(cell, piece);
    }
    for (const Side side : {Side::Sente, Side::Gote})
        for (int kind = 1; kind < static_cast<int>(PieceKind::King); ++kind)
            rebuilt.setHandCount(side, static_cast<PieceKind>(kind),
                                 hand(side).count(static_cast<PieceKind>(kind)));
    rebuilt.setSideToMove(side_);
    if (rebuilt.kings_ != kings_) return "the king squares";
    if (rebuilt.pawns_ != pawns_) return "the pawn counts per file";
    if (rebuilt.key_ != key_) return "the position key";
    return {};
}

std::string legalityText(MoveLegality legality) {
    // Maps each legality to a translated message. Legal, and any value outside the switch, gives
    // an empty string.
    switch (legality) {
    case MoveLegality::Legal:
        return {};
    case MoveLegality::DestinationOffBoard:
        return translate("Position", "移動先が盤の外です");
    case MoveLegality::OriginOffBoard:
        return translate("Position", "移動元が盤の外です");
    case MoveLegality::EmptyOrigin:
        return translate("Position", "移動元に駒がありません");
    case MoveLegality::OpponentsPiece:
        return translate("Position", "移動元の駒は相手の駒です");
    case MoveLegality::DestinationHoldsOwnPiece:
        return translate("Position", "移動先に自分の駒があります");
    case MoveLegality::CapturesKing:
        return translate("Position", "玉は取れません");
    case MoveLegality::PieceCannotPromote:
        return translate("Position", "成れない駒を成ろうとしました");
    case MoveLegality::CannotMoveSo:
        return translate("Position", "その駒はそこへ動けません");
    case MoveLegality::PromotionOutsideZone:
        return translate("Position", "敵陣の外では成れません");
    case MoveLegality::MustPromote:
        return translate("Position", "そこでは成らなければなりません");
    case MoveLegality::DropOnOccupiedSquare:
        return translate("Position", "駒のある升には打てません");
    case MoveLegality::KindNotInHand:
        return translate("Position", "持駒にない駒は打てません");
    case MoveLegality::DropWithNoFurtherMove:
        return translate("Position", "そこには打てません");
    case MoveLegality::OwnKingLeftAttacked:
        return translate("Position", "王手放置: 自玉に王手がかかったままです");
    case MoveLegality::TwoPawns:
        return translate("Position", "二歩: 同じ筋に成っていない歩が2枚になります");
    case MoveLegality::PawnDropMate:
        return translate("Position", "打ち歩詰め: 歩を打って詰めています");
    }
    return {};
}

} // namespace kesuramo

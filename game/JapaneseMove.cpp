/*
 * Writes moves as Japanese text and reads Japanese kifu moves back. japaneseLine replays USI moves
 * on a light NotationBoard copied from the game and writes each as square, piece name, 成/不成 and 打,
 * with 同 for the previous destination. kifuMoveText writes a move from a full Position and adds
 * the 右 左 直 上 引 寄 打 words that moveDistinction finds from the other pieces of the same look
 * reaching the square. readKifuMove strips spaces and reads the mark, square, piece, these words
 * and 成/不成. findKifuMove then picks the single piece that fits, narrowing by legality and falling
 * back on a drop.
 */
#include "game/JapaneseMove.h"

#include "game/Notation.h"
#include "game/Promotion.h"
#include "game/Translation.h"

#include <array>

namespace kesuramo {
namespace {

// Index 0 is empty so that both tables are indexed directly by a file or rank of 1 to 9.
constexpr const char* FULL_WIDTH_DIGITS[10] = {"", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
constexpr const char* KANJI_RANKS[10] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};

std::optional<BoardSquare> readSquare(char file, char rank) {
    // USI writes a square as a file digit followed by a rank letter: "7g" gives file 7, rank 7.
    if (file < '1' || file > '9' || rank < 'a' || rank > 'i') return std::nullopt;
    return BoardSquare{file - '0', rank - 'a' + 1};
}

// A gold or a king never promotes, and a piece that is already promoted cannot promote again.
bool canPromote(const NotationBoard::Piece& piece) {
    return !piece.promoted && piece.kind != static_cast<int>(PieceKind::Gold) &&
           piece.kind != static_cast<int>(PieceKind::King);
}

// A USI drop is kind letter, '*' and square, such as "P*5e": exactly four characters. It is
// refused on a zero kind, an empty hand of that kind or an occupied square. Every check comes
// before the board and hand change, so a refused drop leaves them as they were.
std::optional<JapaneseMove> playDrop(NotationBoard& board, std::string_view usi, JapaneseMove move) {
    const int kind = dropKind(usi[0]);
    if (!kind || usi.size() != 4 || board.hands[move.side][kind] == 0) return std::nullopt;
    NotationBoard::Piece& target = board.squares[move.to.suji][move.to.dan];
    if (target.side) return std::nullopt;
    --board.hands[move.side][kind];
    target = {move.side, kind, false};
    move.drop = true;
    move.kind = kind;
    return move;
}

// A board move is from-square, to-square and an optional '+', such as "7g7f" or "8h2b+". Any other
// length, or a fifth character that is not '+', is refused.
std::optional<JapaneseMove> playBoardMove(NotationBoard& board, std::string_view usi, JapaneseMove move) {
    const auto from = readSquare(usi[0], usi[1]);
    const bool promote = usi.size() == 5 && usi[4] == '+';
    if (!from || (usi.size() != 4 && !promote)) return std::nullopt;
    NotationBoard::Piece& source = board.squares[from->suji][from->dan];
    NotationBoard::Piece& target = board.squares[move.to.suji][move.to.dan];
    // Refuses moving a piece that is not the mover's, landing on one of the mover's own pieces,
    // and capturing a king.
    if (source.side != move.side || target.side == move.side ||
        (target.side && target.kind == static_cast<int>(PieceKind::King)))
        return std::nullopt;
    if (promote && !canPromote(source)) return std::nullopt;
    move.from = *from;
    move.kind = source.kind;
    move.wasPromoted = source.promoted;
    // Promotion is shown only when the piece could promote and the move touches the zone: then the
    // text gets 成 or 不成. Otherwise it gets neither.
    if (canPromote(source) && inPromotionZone(sideOf(move.side), from->dan, move.to.dan))
        move.promotion = promote ? JapaneseMove::Promotion::Promote : JapaneseMove::Promotion::Decline;
    // The kind field holds the base kind, with promotion kept apart, so a captured piece goes into
    // the hand unpromoted.
    if (target.side) ++board.hands[move.side][target.kind];
    target = source;
    // A piece that stood promoted stays promoted.
    target.promoted = source.promoted || promote;
    source = {};
    return move;
}

} // namespace

// Squares and hands are indexed directly: squares by suji and dan from 1 to 9, hands by SENTE or
// GOTE and by kind from pawn to rook.
NotationBoard NotationBoard::of(const Game& game) {
    NotationBoard board;
    const Position& position = game.position;
    for (uint8_t suji = 1; suji <= 9; ++suji)
        for (uint8_t dan = 1; dan <= 9; ++dan)
            if (const kesuramo::Piece piece = position.at({suji, dan}))
                board.squares[suji][dan] = {tebanOf(piece.side()), static_cast<int>(piece.kind()),
                                            piece.promoted()};
    for (const Side side : {Side::Sente, Side::Gote})
        for (int kind = static_cast<int>(PieceKind::Pawn); kind <= static_cast<int>(PieceKind::Rook); ++kind)
            board.hands[tebanOf(side)][kind] = position.hand(side).count(static_cast<PieceKind>(kind));
    board.sideToMove = game.sideToMove();
    return board;
}

std::optional<JapaneseMove> playNotationMove(NotationBoard& board, std::string_view usi,
                                             std::optional<BoardSquare> previousTo) {
    // Every USI move has at least four characters, with the destination in characters 2 and 3, for
    // drops and board moves alike.
    if (usi.size() < 4) return std::nullopt;
    const auto to = readSquare(usi[2], usi[3]);
    if (!to) return std::nullopt;
    JapaneseMove move;
    move.side = board.sideToMove;
    move.to = *to;
    // 同 is written when the destination equals the previous one; an empty previousTo never
    // matches.
    move.sameSquare = previousTo == *to;
    const auto played = usi[1] == '*' ? playDrop(board, usi, move) : playBoardMove(board, usi, move);
    // The turn passes only when the move was played; a refused move leaves the board and the side
    // to move unchanged.
    if (played) board.sideToMove = opponent(board.sideToMove);
    return played;
}

std::string pieceName(int kind, bool promoted) {
    static const char* const plain[9] = {"", "歩", "香", "桂", "銀", "金", "角", "飛", "玉"};
    static const char* const turned[9] = {"", "と", "成香", "成桂", "成銀", "金", "馬", "龍", "玉"};
    // Any kind outside pawn to king gives "?" instead of indexing past the tables.
    if (kind < static_cast<int>(PieceKind::Pawn) || kind > static_cast<int>(PieceKind::King)) return "?";
    return promoted ? turned[kind] : plain[kind];
}

std::string japaneseMoveText(const JapaneseMove& move, bool withMark) {
    std::string text = withMark ? (move.side == SENTE ? "▲" : "△") : "";
    if (move.sameSquare)
        text += "同";
    else
        text += std::string(FULL_WIDTH_DIGITS[move.to.suji]) + KANJI_RANKS[move.to.dan];
    // The name is that of the piece before the move, so a silver promoting on 2c reads "２三銀成", not
    // 成銀.
    text += pieceName(move.kind, move.wasPromoted);
    if (move.promotion == JapaneseMove::Promotion::Promote) text += "成";
    if (move.promotion == JapaneseMove::Promotion::Decline) text += "不成";
    if (move.drop) text += "打";
    return text;
}

// The destination of the newest move made, so that the first move of a line can read 同.
std::optional<BoardSquare> lastDestination(const Game& game) {
    if (game.history.empty()) return std::nullopt;
    const Move& last = game.history.back().positionUndo.move;
    return BoardSquare{last.toFile, last.toRank};
}

std::vector<std::string> japaneseLine(const Game& game, const std::vector<std::string>& usiMoves) {
    NotationBoard board = NotationBoard::of(game);
    std::optional<BoardSquare> previous = lastDestination(game);
    std::vector<std::string> line;
    for (const std::string& usi : usiMoves) {
        const auto move = playNotationMove(board, usi, previous);
        // The line stops at the first move that cannot be played; the moves before it are kept.
        if (!move) break;
        line.push_back(japaneseMoveText(*move));
        previous = move->to;
    }
    return line;
}

namespace {

// The way a piece moves, from its own side's view: up is towards the opponent, left is sente's
// left (towards file 9) for sente and gote's left for gote.
enum class Vertical : uint8_t { Up, Level, Back };
enum class Horizontal : uint8_t { Leftward, Straight, Rightward };
struct Way {
    Vertical vertical;
    Horizontal horizontal;
};

Way wayOf(Side side, Square from, Square to) {
    // Files are counted from sente's right and rank 1 is gote's back rank. For sente, a growing
    // file is leftward and a falling rank is up; gote's view flips both. For example, sente 7g to
    // 7f gives across 0 and forward 1: Up, Straight.
    int across = to.file - from.file, forward = from.rank - to.rank;
    if (side == Side::Gote) across = -across, forward = -forward;
    return {forward > 0   ? Vertical::Up
            : forward < 0 ? Vertical::Back
                          : Vertical::Level,
            across > 0   ? Horizontal::Leftward
            : across < 0 ? Horizontal::Rightward
                         : Horizontal::Straight};
}

// The piece to the right moves leftwards: 右 names it.
const char* sideWord(Horizontal horizontal) {
    return horizontal == Horizontal::Leftward ? "右" : horizontal == Horizontal::Rightward ? "左" : "直";
}

const char* verticalWord(Vertical vertical) {
    return vertical == Vertical::Up ? "上" : vertical == Vertical::Back ? "引" : "寄";
}

// For the horse and dragon, 左 and 右 go by where the piece stands rather than by how it moves (see
// fits and findKifuMove).
bool twoOfAKind(Piece piece) {
    return piece.promoted() && (piece.kind() == PieceKind::Bishop || piece.kind() == PieceKind::Rook);
}

// The squares of the side to move's pieces that look like `piece` and reach `to`.
SquareList reachingPieces(const Position& position, Square to, Piece piece) {
    SquareList found;
    // Only the side to move's attackers of `to` that equal `piece` are kept, so a silver and a
    // promoted silver are told apart.
    for (const Square square : position.attackers(to, position.sideToMove()))
        if (position.at(square) == piece) found.push_back(square);
    return found;
}

// What a move's text says of the piece that goes, read from 右 左 直 上 引 寄 打.
struct Distinction {
    std::optional<Horizontal> horizontal;
    std::optional<Vertical> vertical;
    bool drop = false;
};

// Each word maps to a group (0 horizontal, 1 vertical, 2 drop) and a value in that group. 行 reads
// like 上.
constexpr std::array<std::pair<std::string_view, std::pair<int, int>>, 8> DISTINCTION_WORDS = {{
    {"右", {0, static_cast<int>(Horizontal::Leftward)}},
    {"左", {0, static_cast<int>(Horizontal::Rightward)}},
    {"直", {0, static_cast<int>(Horizontal::Straight)}},
    {"上", {1, static_cast<int>(Vertical::Up)}},
    {"行", {1, static_cast<int>(Vertical::Up)}},
    {"引", {1, static_cast<int>(Vertical::Back)}},
    {"寄", {1, static_cast<int>(Vertical::Level)}},
    {"打", {2, 0}},
}};

// Takes one of the words from the front of `text` into `distinction`; false when none is there.
bool takeDistinction(std::string_view& text, Distinction& distinction) {
    for (const auto& [word, meaning] : DISTINCTION_WORDS) {
        if (!text.starts_with(word)) continue;
        text.remove_prefix(word.size());
        // A later word of the same group overwrites an earlier one.
        if (meaning.first == 0) distinction.horizontal = static_cast<Horizontal>(meaning.second);
        if (meaning.first == 1) distinction.vertical = static_cast<Vertical>(meaning.second);
        if (meaning.first == 2) distinction.drop = true;
        return true;
    }
    return false;
}

// Whether a piece moving `way` fits what the text says. 直 is a straight move up. A dragon or horse
// named 左 or 右 is the one standing on that side, which may also move straight.
bool fits(const Distinction& said, Way way, Piece piece) {
    if (said.vertical && way.vertical != *said.vertical) return false;
    if (!said.horizontal) return true;
    if (*said.horizontal == Horizontal::Straight)
        return way.horizontal == Horizontal::Straight && way.vertical == Vertical::Up;
    if (twoOfAKind(piece))
        return way.horizontal !=
               (*said.horizontal == Horizontal::Leftward ? Horizontal::Rightward : Horizontal::Leftward);
    return way.horizontal == *said.horizontal;
}

} // namespace

std::string moveDistinction(const Position& position, const Move& move) {
    const Side side = position.sideToMove();
    // For a drop, the piece is the mover's unpromoted piece of the dropped kind.
    const Piece piece = move.isDrop() ? Piece(side, move.droppedKind()) : position.at(move.from());
    FixedList<Way, 10> others;
    for (const Square square : reachingPieces(position, move.to(), piece))
        if (move.isDrop() || square != move.from()) others.push_back(wayOf(side, square, move.to()));
    // A drop gets 打 only when a board piece of the same look could also reach the square. A move
    // with no rival gets no word.
    if (move.isDrop() || others.empty()) return others.empty() ? "" : "打";
    const Way way = wayOf(side, move.from(), move.to());
    // The others that 上 引 寄 cannot tell apart need 左 右 直, and those that 左 右 cannot tell
    // apart need 上 引 寄; when none of them moves the same way up or down, 上 引 寄 alone says it.
    std::optional<Horizontal> sameVertical, sameHorizontal;
    for (const Way other : others) {
        // sameVertical keeps the horizontal way of the last other piece that moves the same way up
        // or down; sameHorizontal only records that such a piece exists.
        if (other.vertical == way.vertical) sameVertical = other.horizontal;
        if (other.horizontal == way.horizontal) sameHorizontal = other.horizontal;
    }
    std::string text;
    if (sameVertical) {
        // Sente golds on 6i and 4i both reach 5h. Moving from 6i gives Up, Rightward; the other is
        // Up, Leftward. sameVertical is set and sameHorizontal is not, so the text is
        // sideWord(Rightward) = 左 and no vertical word follows: ５八金左.
        if (!twoOfAKind(piece))
            text = sideWord(way.horizontal);
        else if (way.horizontal != Horizontal::Straight)
            text = sideWord(way.horizontal);
        else // the other moves sideways to the same square: this one stands on the other side
            text = *sameVertical == Horizontal::Rightward ? "右" : "左";
        // 直 says it all: no three pieces of a kind reach one square from straight below and beside.
        if (text == "直") return text;
    }
    // A vertical word is added when another piece moves the same left or right way, or when no
    // other moves the same up or down way. Golds on 5i and 4h both reaching 5h: moving from 5i,
    // the other is Level, Leftward, so the text is 上: ５八金上.
    if (sameHorizontal || !sameVertical) text += verticalWord(way.vertical);
    return text;
}

std::string kifuMoveText(const Position& position, const Move& move, const Move* previous) {
    const Side side = position.sideToMove();
    std::string text = side == Side::Sente ? "▲" : "△";
    // Unlike japaneseMoveText, 同 here is followed by a full-width space. The previous move is
    // compared by destination only.
    if (previous && previous->to() == move.to())
        text += "同　";
    else
        text += std::string(FULL_WIDTH_DIGITS[move.toFile]) + KANJI_RANKS[move.toRank];
    const Piece piece = move.isDrop() ? Piece(side, move.droppedKind()) : position.at(move.from());
    text += pieceName(static_cast<int>(piece.kind()), piece.promoted());
    text += moveDistinction(position, move);
    // 不成 is written only for a board move by an unpromoted piece that could promote, touching the
    // zone without promoting.
    if (move.promote)
        text += "成";
    else if (!move.isDrop() && !piece.promoted() && canPromote(piece.kind()) &&
             inPromotionZone(side, move.fromRank, move.toRank))
        text += "不成";
    return text;
}

KifuMoveReading findKifuMove(const Position& position, Square to, Piece piece, std::string_view distinction,
                             bool promote) {
    Distinction said;
    // Every character of the distinction must belong to one of the words; anything left over makes
    // the move unreadable.
    while (!distinction.empty())
        if (!takeDistinction(distinction, said)) return {std::nullopt, KifuMoveProblem::Unreadable};
    const bool droppable = !piece.promoted() && piece.kind() != PieceKind::King;
    if (said.drop) {
        // A drop cannot be of a promoted piece or a king, cannot promote, and cannot carry any
        // other word.
        if (!droppable || promote || said.horizontal || said.vertical)
            return {std::nullopt, KifuMoveProblem::Unreadable};
        return {Move::drop(piece.kind(), to), KifuMoveProblem::None};
    }
    const Side side = position.sideToMove();
    SquareList candidates;
    for (const Square square : reachingPieces(position, to, piece))
        if (fits(said, wayOf(side, square, to), piece)) candidates.push_back(square);
    // Of two dragons or horses, 左 or 右 names the one that does not move straight when both fit.
    if (candidates.size() == 2 && twoOfAKind(piece) && said.horizontal) {
        SquareList sideways;
        for (const Square square : candidates)
            if (wayOf(side, square, to).horizontal != Horizontal::Straight) sideways.push_back(square);
        candidates = sideways;
    }
    // Writers that count only the pieces that may legally go name fewer: the pinned one is not it.
    if (candidates.size() > 1) {
        SquareList legal;
        for (const Square square : candidates)
            if (position.legality(Move::boardMove(square, to, promote)) == MoveLegality::Legal)
                legal.push_back(square);
        // If none of several candidates is legal, all of them are kept, so the move is reported as
        // ambiguous.
        if (!legal.empty()) candidates = legal;
    }
    if (candidates.size() == 1) return {Move::boardMove(candidates[0], to, promote), KifuMoveProblem::None};
    // When no board piece fits, an unmarked move of a droppable piece held in hand reads as a
    // drop, so a drop written without 打 is still found.
    if (candidates.empty() && droppable && !promote && !said.horizontal && !said.vertical &&
        position.hand(side).has(piece.kind()))
        return {Move::drop(piece.kind(), to), KifuMoveProblem::None};
    return {std::nullopt, candidates.empty() ? KifuMoveProblem::NoSuchPiece : KifuMoveProblem::Ambiguous};
}

namespace {

struct NamedPiece {
    std::string_view name;
    PieceKind kind;
    bool promoted;
};
// Longest names first, so that 成香 is not read as 成 and 香.
constexpr NamedPiece NAMED_PIECES[] = {
    {"成香", PieceKind::Lance, true}, {"成桂", PieceKind::Knight, true}, {"成銀", PieceKind::Silver, true},
    {"歩", PieceKind::Pawn, false},   {"香", PieceKind::Lance, false},   {"桂", PieceKind::Knight, false},
    {"銀", PieceKind::Silver, false}, {"金", PieceKind::Gold, false},    {"角", PieceKind::Bishop, false},
    {"飛", PieceKind::Rook, false},   {"玉", PieceKind::King, false},    {"王", PieceKind::King, false},
    {"と", PieceKind::Pawn, true},    {"杏", PieceKind::Lance, true},    {"圭", PieceKind::Knight, true},
    {"全", PieceKind::Silver, true},  {"馬", PieceKind::Bishop, true},   {"龍", PieceKind::Rook, true},
    {"竜", PieceKind::Rook, true},
};

// The prefix is consumed only when it matches; otherwise the text is unchanged.
bool take(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

// A digit 1..9, full width, ASCII or (for a rank) kanji; 0 when there is none.
int takeDigit(std::string_view& text, bool kanji) {
    // Each digit is tried full-width, then ASCII, then, for a rank, as a kanji; the first match
    // wins.
    for (int digit = 1; digit <= 9; ++digit)
        if (take(text, FULL_WIDTH_DIGITS[digit]) ||
            take(text, std::string(1, static_cast<char>('0' + digit))) ||
            (kanji && take(text, KANJI_RANKS[digit])))
            return digit;
    return 0;
}

std::string withoutSpaces(std::string_view text) {
    std::string kept;
    while (!text.empty())
        if (!take(text, " ") && !take(text, "\t") && !take(text, "　")) {
            kept += text[0];
            text.remove_prefix(1);
        }
    return kept;
}

} // namespace

KifuMoveReading readKifuMove(const Position& position, std::string_view written, const Move* previous) {
    const std::string text = withoutSpaces(written);
    std::string_view rest = text;
    const KifuMoveReading unreadable{std::nullopt, KifuMoveProblem::Unreadable};
    const Side side = position.sideToMove();
    // The mark is optional, but when it is present it must match the side to move.
    const bool senteMark = take(rest, "▲") || take(rest, "▼") || take(rest, "☗");
    const bool goteMark = !senteMark && (take(rest, "△") || take(rest, "▽") || take(rest, "☖"));
    if ((senteMark && side != Side::Sente) || (goteMark && side != Side::Gote))
        return {std::nullopt, KifuMoveProblem::NotSideToMove};
    Square to;
    if (take(rest, "同")) {
        if (!previous) return {std::nullopt, KifuMoveProblem::NoPreviousMove};
        to = previous->to();
    } else {
        // "７六" and "76" both give file 7, rank 6. A missing digit gives 0, which makes the move
        // unreadable.
        to.file = static_cast<uint8_t>(takeDigit(rest, false));
        to.rank = static_cast<uint8_t>(takeDigit(rest, true));
        if (!to.file || !to.rank) return unreadable;
    }
    const NamedPiece* named = nullptr;
    // The first name in table order that matches is taken, and longer names come first.
    for (const NamedPiece& candidate : NAMED_PIECES)
        if (take(rest, candidate.name)) {
            named = &candidate;
            break;
        }
    if (!named) return unreadable;
    const Piece piece(side, named->kind, named->promoted);
    // The offset in `text` where the distinction words begin.
    const size_t distinctionStart = text.size() - rest.size();
    Distinction ignored;
    // Skips the words up to 打 without keeping them. The span from distinctionStart to the end of 打
    // is passed on as text, and findKifuMove reads it again, 打 included.
    while (!rest.starts_with("打") && takeDistinction(rest, ignored)) {
    }
    const bool drop = take(rest, "打");
    const std::string_view distinction =
        std::string_view(text).substr(distinctionStart, text.size() - rest.size() - distinctionStart);
    // 不成 must be taken before 成 is tried. Otherwise the 不 stays in `rest` and the move is
    // unreadable.
    const bool declined = !drop && take(rest, "不成");
    const bool promote = !drop && !declined && take(rest, "成");
    if (rest.empty()) return findKifuMove(position, to, piece, distinction, promote);
    // "(77)": the from-square, as some writers add it.
    Square from;
    // For example "７六歩(77)" names 7g as the from-square. A from-square after 打 is refused.
    if (drop || !take(rest, "(")) return unreadable;
    from.file = static_cast<uint8_t>(takeDigit(rest, false));
    // Both digits in the parentheses are full-width or ASCII; kanji are not read here.
    from.rank = static_cast<uint8_t>(takeDigit(rest, false));
    if (!from.file || !from.rank || !take(rest, ")") || !rest.empty()) return unreadable;
    // A written from-square skips the candidate search: the piece standing there must equal the
    // named piece exactly.
    if (position.at(from) != piece) return {std::nullopt, KifuMoveProblem::NoSuchPiece};
    return {Move::boardMove(from, to, promote), KifuMoveProblem::None};
}

std::string kifuMoveProblemText(KifuMoveProblem problem) {
    switch (problem) {
    case KifuMoveProblem::None:
        return {};
    case KifuMoveProblem::Unreadable:
        return translate("JapaneseMove", "読めない指し手");
    case KifuMoveProblem::NoPreviousMove:
        return translate("JapaneseMove", "前の指し手がないのに同があります");
    case KifuMoveProblem::NotSideToMove:
        return translate("JapaneseMove", "手番でない側の指し手です");
    case KifuMoveProblem::NoSuchPiece:
        return translate("JapaneseMove", "そこへ動ける駒がありません");
    case KifuMoveProblem::Ambiguous:
        return translate("JapaneseMove", "どの駒の指し手か決まりません");
    }
    // A value outside the enum gives an empty string.
    return {};
}

} // namespace kesuramo

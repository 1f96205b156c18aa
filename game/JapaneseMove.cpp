#include "game/JapaneseMove.h"

#include "game/Notation.h"
#include "game/Promotion.h"

namespace kesuramo {
namespace {

constexpr const char* FULL_WIDTH_DIGITS[10] = {"", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
constexpr const char* KANJI_RANKS[10] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};

std::optional<BoardSquare> readSquare(char file, char rank) {
    if (file < '1' || file > '9' || rank < 'a' || rank > 'i') return std::nullopt;
    return BoardSquare{file - '0', rank - 'a' + 1};
}

bool canPromote(const NotationBoard::Piece& piece) {
    return !piece.promoted && piece.kind != KIN && piece.kind != GYOKU;
}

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

std::optional<JapaneseMove> playBoardMove(NotationBoard& board, std::string_view usi, JapaneseMove move) {
    const auto from = readSquare(usi[0], usi[1]);
    const bool promote = usi.size() == 5 && usi[4] == '+';
    if (!from || (usi.size() != 4 && !promote)) return std::nullopt;
    NotationBoard::Piece& source = board.squares[from->suji][from->dan];
    NotationBoard::Piece& target = board.squares[move.to.suji][move.to.dan];
    if (source.side != move.side || target.side == move.side || (target.side && target.kind == GYOKU))
        return std::nullopt;
    if (promote && !canPromote(source)) return std::nullopt;
    move.from = *from;
    move.kind = source.kind;
    move.wasPromoted = source.promoted;
    if (canPromote(source) && inPromotionZone(sideOf(move.side), from->dan, move.to.dan))
        move.promotion = promote ? JapaneseMove::Promotion::Promote : JapaneseMove::Promotion::Decline;
    if (target.side) ++board.hands[move.side][target.kind];
    target = source;
    target.promoted = source.promoted || promote;
    source = {};
    return move;
}

} // namespace

NotationBoard NotationBoard::of(const Game& game) {
    NotationBoard board;
    const Position& position = game.position;
    for (uint8_t suji = 1; suji <= 9; ++suji)
        for (uint8_t dan = 1; dan <= 9; ++dan)
            if (const kesuramo::Piece piece = position.at({suji, dan}))
                board.squares[suji][dan] = {tebanOf(piece.side()), static_cast<int>(piece.kind()),
                                            piece.promoted()};
    for (const Side side : {Side::Sente, Side::Gote})
        for (int kind = FU; kind <= HISYA; ++kind)
            board.hands[tebanOf(side)][kind] = position.hand(side).count(static_cast<PieceKind>(kind));
    board.sideToMove = game.sideToMove();
    return board;
}

std::optional<JapaneseMove> playNotationMove(NotationBoard& board, std::string_view usi,
                                             std::optional<BoardSquare> previousTo) {
    if (usi.size() < 4) return std::nullopt;
    const auto to = readSquare(usi[2], usi[3]);
    if (!to) return std::nullopt;
    JapaneseMove move;
    move.side = board.sideToMove;
    move.to = *to;
    move.sameSquare = previousTo == *to;
    const auto played = usi[1] == '*' ? playDrop(board, usi, move) : playBoardMove(board, usi, move);
    if (played) board.sideToMove = aiteOf(board.sideToMove);
    return played;
}

std::string pieceName(int kind, bool promoted) {
    static const char* const plain[9] = {"", "歩", "香", "桂", "銀", "金", "角", "飛", "玉"};
    static const char* const turned[9] = {"", "と", "成香", "成桂", "成銀", "金", "馬", "龍", "玉"};
    if (kind < FU || kind > GYOKU) return "?";
    return promoted ? turned[kind] : plain[kind];
}

std::string japaneseMoveText(const JapaneseMove& move, bool withMark) {
    std::string text = withMark ? (move.side == SENTE ? "▲" : "△") : "";
    if (move.sameSquare)
        text += "同";
    else
        text += std::string(FULL_WIDTH_DIGITS[move.to.suji]) + KANJI_RANKS[move.to.dan];
    text += pieceName(move.kind, move.wasPromoted);
    if (move.promotion == JapaneseMove::Promotion::Promote) text += "成";
    if (move.promotion == JapaneseMove::Promotion::Decline) text += "不成";
    if (move.drop) text += "打";
    return text;
}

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
        if (!move) break;
        line.push_back(japaneseMoveText(*move));
        previous = move->to;
    }
    return line;
}

} // namespace kesuramo

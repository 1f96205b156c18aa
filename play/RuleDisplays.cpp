/*
 * Turns the game and board into the text diagrams of the debug displays. diagram walks ranks 1 to
 * 9 from top to bottom and files 9 to 1 from left to right, and asks a callback for each square's
 * text. The attack map puts gote's map first, then an empty line, then sente's. The owner map
 * prints tebanOf the piece's side, or 0 for an empty square.
 */
#include "play/RuleDisplays.h"

namespace kesuramo {
namespace {

template <typename Entry> TextLines diagram(Entry entry) {
    TextLines lines;
    for (int dan = 1; dan <= 9; ++dan) {
        std::string line;
        // Files run from 9 down to 1, so file 9 ends up on the left of each line.
        for (int suji = 9; suji >= 1; --suji) line += entry(suji, dan);
        lines.push_back(line);
    }
    return lines;
}

std::string blankThen(int value) {
    return " " + std::to_string(value);
}

// 1 where a piece of `side` attacks the square, 0 elsewhere.
TextLines attackDiagram(const Position& position, Side side) {
    return diagram([&](int suji, int dan) {
        const Square square{static_cast<uint8_t>(suji), static_cast<uint8_t>(dan)};
        return blankThen(position.attackers(square, side).empty() ? 0 : 1);
    });
}

} // namespace

TextLines attackDiagram(const Game& game) {
    TextLines lines = attackDiagram(game.position, Side::Gote);
    lines.emplace_back();
    const TextLines sente = attackDiagram(game.position, Side::Sente);
    lines.insert(lines.end(), sente.begin(), sente.end());
    return lines;
}

TextLines ownerDiagram(const Game& game) {
    return diagram([&](int suji, int dan) {
        const Piece piece = game.position.at({static_cast<uint8_t>(suji), static_cast<uint8_t>(dan)});
        return blankThen(piece ? tebanOf(piece.side()) : 0);
    });
}

TextLines objectNumberDiagram(const BoardModel& board) {
    return diagram([&](int suji, int dan) {
        const int object = board.objectAt({static_cast<uint8_t>(suji), static_cast<uint8_t>(dan)});
        // A number below 10 gets a trailing blank, so 7 gives " 7 " and 12 gives " 12", three
        // characters each.
        return blankThen(object) + (object < 10 ? " " : "");
    });
}

} // namespace kesuramo

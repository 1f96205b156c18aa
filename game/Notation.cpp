/*
 * Converts between the game's positions and moves and the text of the USI protocol. It builds the
 * position lines sent to the engine from the starting SFEN and the move record, writes and parses
 * move strings, splits the engine's bestmove reply into words, and writes the full SFEN with a
 * move number. Parsing checks only the shape and letters of the text, and each failure carries a
 * translated reason in MoveReading.error.
 */
#include "game/Notation.h"

#include "game/Sfen.h"
#include "game/Translation.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace kesuramo {
namespace {

// The board, side and hands fields of the position's SFEN, its move number left out.
std::string placement(const Position& position) {
    const std::string sfen = writeSfen(position);
    // Cutting at the last space drops the final field, the move number, which fullSfen then writes
    // itself.
    return sfen.substr(0, sfen.rfind(' '));
}

// File digits and rank letters as USI writes squares: file 7, rank 7 gives '7' and 'g', so 7g.
char fileDigit(int suji) {
    return static_cast<char>('0' + suji);
}
char rankLetter(int dan) {
    return static_cast<char>('a' + dan - 1);
}

bool readFile(char c, uint8_t& suji) {
    if (c < '1' || c > '9') return false;
    suji = static_cast<uint8_t>(c - '0');
    return true;
}

bool readRank(char c, uint8_t& dan) {
    if (c < 'a' || c > 'i') return false;
    dan = static_cast<uint8_t>(c - 'a' + 1);
    return true;
}

MoveReading unreadable(std::string why) {
    return {std::nullopt, std::move(why)};
}

} // namespace

MoveReading readUsiMove(std::string_view text) {
    // A move is four characters, five with the promotion mark.
    if (text.size() != 4 && text.size() != 5)
        return unreadable(fillIn(translate("Notation", "指し手として読めません: \"%1\""), {text}));
    Move move;
    // A drop has '*' second, as in "P*5e", so its first character is a piece letter and not a
    // file.
    const bool drop = text[1] == '*';
    // Five characters are allowed only for a board move whose fifth is '+', so "P*5e+" and "7g7f="
    // are rejected here.
    if (text.size() == 5 && (drop || text[4] != '+'))
        return unreadable(fillIn(translate("Notation", "指し手として読めません: \"%1\""), {text}));
    if (!readFile(text[2], move.toFile) || !readRank(text[3], move.toRank))
        return unreadable(translate("Notation", "移動先が盤の外です"));
    if (drop) {
        // dropKind gives 0 for a lower-case letter, for K and for any other character, so "p*5e"
        // is refused.
        move.dropKind = static_cast<uint8_t>(dropKind(text[0]));
        if (!move.dropKind) return unreadable(translate("Notation", "打つ駒の文字が分かりません"));
        return {move, {}};
    }
    if (!readFile(text[0], move.fromFile) || !readRank(text[1], move.fromRank))
        return unreadable(translate("Notation", "移動元が盤の外です"));
    move.promote = text.size() == 5;
    return {move, {}};
}

int dropKind(char letter) {
    const std::optional<PieceKind> kind = pieceKindOfLetter(letter);
    if (!kind || sideOfLetter(letter) != Side::Sente || *kind == PieceKind::King) return 0;
    return static_cast<int>(*kind);
}

std::string positionLineWithoutMoves(const Game& game) {
    return "position sfen " + game.startSfen;
}

std::string positionLine(const Game& game) {
    std::string line = positionLineWithoutMoves(game) + " moves";
    const TextLines& record = game.records.moveRecord;
    // record[0] is skipped, and the bound is the smaller of movesPlayed and size - 1. With 5 moves
    // played and a record of size 4, entries 1 to 3 go out; an empty record makes the bound -1 and
    // sends none.
    const int recorded = std::min<int>(game.movesPlayed(), static_cast<int>(record.size()) - 1);
    for (int move = 1; move <= recorded; ++move) line += " " + record[static_cast<size_t>(move)];
    return line;
}

std::string usiText(const Move& move) {
    if (move.isDrop())
        return {pieceLetter(move.droppedKind()), '*', fileDigit(move.toFile), rankLetter(move.toRank)};
    std::string text{fileDigit(move.fromFile), rankLetter(move.fromRank), fileDigit(move.toFile),
                     rankLetter(move.toRank)};
    if (move.promote) text += '+';
    return text;
}

Bestmove readBestmove(std::string_view line) {
    std::vector<std::string_view> words;
    // Splits on spaces and skips runs of them. When the last word has no space after it, find
    // returns npos, which min turns into the end of the line.
    for (size_t at = 0; at < line.size();) {
        const size_t start = line.find_first_not_of(' ', at);
        if (start == std::string_view::npos) break;
        const size_t end = std::min(line.find(' ', start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    Bestmove bestmove;
    // Any other line, or a bare "bestmove", leaves both fields empty.
    if (words.size() < 2 || words[0] != "bestmove") return bestmove;
    bestmove.move = words[1];
    if (words.size() >= 4 && words[2] == "ponder") bestmove.ponder = words[3];
    return bestmove;
}

std::string fullSfen(const Game& game) {
    return placement(game.position) + " " + std::to_string(game.movesPlayed() + 1);
}

} // namespace kesuramo

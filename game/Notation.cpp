#include "game/Notation.h"

#include "game/KomaTori.h"
#include "game/Translation.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace kesuramo {
namespace {

std::string boardField(const Game& game, bool withPromotion) {
    std::string text;
    for (int dan = 1; dan <= 9; ++dan) {
        int empty = 0;
        for (int suji = 9; suji >= 1; --suji) {
            const int koma = game.Ban[suji][dan];
            if (koma == 0) {
                ++empty;
                continue;
            }
            if (empty) text += std::to_string(empty);
            empty = 0;
            if (withPromotion && promotedFaceShows(game, koma)) text += '+';
            text += game.KomaMoji[koma];
        }
        if (empty) text += std::to_string(empty);
        if (dan < 9) text += '/';
    }
    return text;
}

std::string handsField(const Game& game) {
    std::string text;
    for (int side = SENTE; side <= GOTE; ++side) {
        for (int kind = HISYA; kind >= FU; --kind) {
            const int count = handCount(game, side, kind);
            if (count > 1) text += std::to_string(count);
            if (count > 0) text += game.KomaMoji[game.Mochigoma[side][kind][topSlot(game, side, kind)]];
        }
    }
    return text.empty() ? "-" : text;
}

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
    const bool drop = text[1] == '*';
    if (text.size() == 5 && (drop || text[4] != '+'))
        return unreadable(fillIn(translate("Notation", "指し手として読めません: \"%1\""), {text}));
    if (!readFile(text[2], move.toFile) || !readRank(text[3], move.toRank))
        return unreadable(translate("Notation", "移動先が盤の外です"));
    if (drop) {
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

void CommandBan(Game& game) {
    game.SfenBan = boardField(game, false);
}

void CommandKomadai(Game& game) {
    game.SfenMochigoma = handsField(game);
}

std::string positionLineWithoutMoves(const Game& game) {
    return "position sfen " + game.SfenBan + " " + game.SfenTeban + " " + game.SfenMochigoma + " 1";
}

std::string positionLine(const Game& game) {
    std::string line = positionLineWithoutMoves(game) + " moves";
    const TextLines& record = game.records.moveRecord;
    const int recorded = std::min<int>(game.Tesuu, static_cast<int>(record.size()) - 1);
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
    for (size_t at = 0; at < line.size();) {
        const size_t start = line.find_first_not_of(' ', at);
        if (start == std::string_view::npos) break;
        const size_t end = std::min(line.find(' ', start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    Bestmove bestmove;
    if (words.size() < 2 || words[0] != "bestmove") return bestmove;
    bestmove.move = words[1];
    if (words.size() >= 4 && words[2] == "ponder") bestmove.ponder = words[3];
    return bestmove;
}

std::string fullSfen(const Game& game) {
    return boardField(game, true) + (game.Teban == SENTE ? " b " : " w ") + handsField(game) + " " +
           std::to_string(game.Tesuu + 1);
}

} // namespace kesuramo

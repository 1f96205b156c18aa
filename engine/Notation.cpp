/*
 * Converts between the Game tables and USI text. boardField and handsField build SFEN fields from
 * Ban and Mochigoma; CommandBan and CommandKomadai store these for the position line, and fullSfen
 * adds promotion marks and the move number. parseEngineMove checks an engine move against the
 * position without changing it, splitting into parseDrop or parseBoardMove once the destination is
 * read. takeEngineMove then applies a valid move's origin side to the tables and leaves the
 * destination to Suji and Dan.
 */
#include "engine/Notation.h"

#include <cctype>

namespace kesuramo {
namespace {

// dropKind searches only FU through HISYA, so '?' and 'K' are never matched.
constexpr char SHURUI_MOJI[] = "?PLNSGBRK"; // indexed by kind

bool isPromotedOnBoard(const Game& game, int koma) {
    const uint8_t kind = game.KomaShurui[koma];
    // Gold and king never carry '+' in the SFEN, even if KomaNari holds it for them.
    return game.KomaNari[koma] == '+' && kind != KIN && kind != GYOKU;
}

std::string boardField(const Game& game, bool withPromotion) {
    std::string text;
    // Ranks run top to bottom and files from 9 down to 1. A rank whose only piece is on file 5
    // reads "4", the piece letter, then "4".
    for (int dan = 1; dan <= 9; ++dan) {
        int empty = 0;
        for (int suji = 9; suji >= 1; --suji) {
            const int koma = game.Ban[suji][dan];
            if (koma == 0) {
                ++empty;
                continue;
            }
            // An empty run is written before the piece that ends it.
            if (empty) text += std::to_string(empty);
            empty = 0;
            if (withPromotion && isPromotedOnBoard(game, koma)) text += '+';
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
            int count = 0, highest = 0;
            // Counts the filled slots of one kind. The letter comes from the piece in the highest
            // filled slot: two pawns give "2" plus the letter, and one pawn gives the letter
            // alone.
            for (int slot = 1; slot <= SLOT_COUNT; ++slot) {
                if (const int koma = game.Mochigoma[side][kind][slot]) {
                    ++count;
                    highest = koma;
                }
            }
            if (count > 1) text += std::to_string(count);
            if (count > 0) text += game.KomaMoji[highest];
        }
    }
    // The field reads "-" only when both stands are empty.
    return text.empty() ? "-" : text;
}

char fileDigit(int suji) {
    // With '0' + suji, file 7 gives '7'; rankLetter maps rank 1 to 'a' and rank 9 to 'i'.
    return static_cast<char>('0' + suji);
}
char rankLetter(int dan) {
    return static_cast<char>('a' + dan - 1);
}

// readFile and readRank write their output only on success.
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

EngineMove invalid(std::string why) {
    EngineMove move;
    move.error = std::move(why);
    return move;
}

// After the four coordinate characters only "+" (board moves), a blank (" ponder ...") or the end.
bool tailFits(std::string_view sashite, bool drop) {
    if (sashite.size() <= 4) return true;
    const char c = sashite[4];
    // A drop may not carry '+', and anything else after the coordinates fails: "7g7f+" passes,
    // "P*5e+" and "7g7fx" do not.
    return c == ' ' || (c == '+' && !drop);
}

EngineMove parseDrop(const Game& game, std::string_view sashite, EngineMove move) {
    // Only upper-case letters are known, so "p*5e" is rejected.
    const int kind = dropKind(sashite[0]);
    if (!kind) return invalid("打つ駒の文字が分かりません");
    if (game.Ban[move.toSuji][move.toDan] != 0) return invalid("駒のある升には打てません");
    // The piece is taken from the highest filled slot on the stand of the side to move. fromDan
    // records that slot, and fromSuji records the stand's column marker.
    for (int slot = SLOT_COUNT; slot >= 1; --slot) {
        if (const int koma = game.Mochigoma[game.Teban][kind][slot]) {
            move.koma = static_cast<uint8_t>(koma);
            move.fromSuji = game.Teban == SENTE ? SUJI_SENTE_DAI : SUJI_GOTE_DAI;
            move.fromDan = static_cast<uint8_t>(slot);
            move.valid = true;
            return move;
        }
    }
    return invalid("持駒にない駒は打てません");
}

EngineMove parseBoardMove(const Game& game, std::string_view sashite, EngineMove move) {
    if (!readFile(sashite[0], move.fromSuji) || !readRank(sashite[1], move.fromDan))
        return invalid("移動元が盤の外です");
    const int koma = game.Ban[move.fromSuji][move.fromDan];
    if (koma == 0) return invalid("移動元に駒がありません");
    if (game.KomaTeban[koma] != game.Teban) return invalid("移動元の駒は相手の駒です");
    const int target = game.Ban[move.toSuji][move.toDan];
    if (game.KomaTeban[target] == game.Teban) return invalid("移動先に自分の駒があります");
    if (target && game.KomaShurui[target] == GYOKU) return invalid("玉は取れません");
    // tailFits has already accepted a fifth '+' for board moves.
    move.promote = sashite.size() > 4 && sashite[4] == '+';
    const uint8_t kind = game.KomaShurui[koma];
    // A piece already promoted, a gold or a king cannot be promoted.
    if (move.promote && (game.KomaNari[koma] == '+' || kind == KIN || kind == GYOKU))
        return invalid("成れない駒を成ろうとしました");
    move.koma = static_cast<uint8_t>(koma);
    move.valid = true;
    return move;
}

} // namespace

int dropKind(char letter) {
    for (int kind = FU; kind <= HISYA; ++kind)
        if (SHURUI_MOJI[kind] == letter) return kind;
    return 0;
}

void CommandBan(Game& game) {
    game.SfenBan = boardField(game, false);
}

void CommandKomadai(Game& game) {
    game.SfenMochigoma = handsField(game);
}

std::string positionLineWithoutMoves(const Game& game) {
    // The move number is always 1, since the line describes the start position followed by the
    // move list.
    return "position sfen " + game.SfenBan + " " + game.SfenTeban + " " + game.SfenMochigoma + " 1";
}

std::string positionLine(const Game& game) {
    // " moves" is followed directly by SfenMoves, so each entry there must begin with a blank.
    // With no moves, the line ends in " moves".
    return positionLineWithoutMoves(game) + " moves" + game.SfenMoves;
}

std::string boardMoveText(int fromSuji, int fromDan, int toSuji, int toDan, bool promote) {
    std::string text{fileDigit(fromSuji), rankLetter(fromDan), fileDigit(toSuji), rankLetter(toDan)};
    if (promote) text += '+';
    return text;
}

std::string dropMoveText(char moji, int toSuji, int toDan) {
    // A lower-case letter is raised, so 'p' gives "P*5e".
    return {static_cast<char>(std::toupper(static_cast<unsigned char>(moji))), '*', fileDigit(toSuji),
            rankLetter(toDan)};
}

std::string sashiteFromBestmove(std::string_view line) {
    constexpr size_t prefix = 9; // "bestmove "
    // "bestmove " is nine characters long, and a line no longer than that gives empty text. Up to
    // six characters follow it: "bestmove 7g7f ponder 3c3d" gives "7g7f p", whose blank tailFits
    // allows.
    if (line.size() <= prefix) return {};
    return std::string(line.substr(prefix, 6));
}

EngineMove parseEngineMove(const Game& game, std::string_view sashite) {
    if (sashite.size() < 4) return invalid("指し手がありません: \"" + std::string(sashite) + "\"");
    // A '*' second marks a drop such as "P*5e". Both forms hold the destination in characters 2
    // and 3.
    const bool drop = sashite[1] == '*';
    if (!tailFits(sashite, drop)) return invalid("指し手として読めません: \"" + std::string(sashite) + "\"");
    EngineMove move;
    move.drop = drop;
    if (!readFile(sashite[2], move.toSuji) || !readRank(sashite[3], move.toDan))
        return invalid("移動先が盤の外です");
    return drop ? parseDrop(game, sashite, move) : parseBoardMove(game, sashite, move);
}

EngineMove takeEngineMove(Game& game) {
    const EngineMove move = parseEngineMove(game, game.Sashite);
    if (!move.valid) return move;
    // NariFlag is reset for every move, so a drop or a move without promotion reports 0.
    game.NariFlag = 0;
    game.SentakuKoma = move.koma;
    if (move.drop) {
        const int kind = game.KomaShurui[move.koma];
        // Only the stand slot is emptied; the destination square is not written here.
        game.Mochigoma[game.Teban][kind][move.fromDan] = 0;
    } else {
        // Only the origin is vacated; a piece on the target is left untouched by this function.
        game.Ban[move.fromSuji][move.fromDan] = 0;
        if (move.promote) {
            game.KomaNari[move.koma] = '+';
            game.NariFlag = 1;
        }
    }
    game.Suji = move.toSuji;
    game.Dan = move.toDan;
    return move;
}

std::string fullSfen(const Game& game) {
    // The move number is Tesuu + 1, so before any move it is 1.
    return boardField(game, true) + (game.Teban == SENTE ? " b " : " w ") + handsField(game) + " " +
           std::to_string(game.Tesuu + 1);
}

} // namespace kesuramo

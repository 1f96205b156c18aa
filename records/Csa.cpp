/*
 * Writes a record's main line as CSA text and reads CSA text back into a record. The writer
 * replays the moves on a Referee so each move's piece code can be read off the board before the
 * move. The reader, CsaReader, gets one statement at a time from readCsa. Position lines fill its
 * board and hands arrays; the first move or ending, or else the end of the text, turns them into
 * an SFEN through startGame. From then on each move is checked on the referee before it joins the
 * record. The ending and piece-code helpers here are shared with the JKF code.
 */
#include "records/Csa.h"

#include "game/GameState.h"
#include "game/Piece.h"
#include "game/Translation.h"
#include "records/Numbers.h"
#include "records/Referee.h"

#include <array>
#include <sstream>

namespace kesuramo {
namespace {

// Both tables are indexed by PieceKind's integer value with entry 0 unused; the promoted table is
// empty at the indices whose plain code is KI or OU.
constexpr std::array<std::string_view, 9> CODES = {"", "FU", "KY", "KE", "GI", "KI", "KA", "HI", "OU"};
constexpr std::array<std::string_view, 9> PROMOTED_CODES = {"", "TO", "NY", "NK", "NG", "", "UM", "RY", ""};
// Per kind, Pawn through Rook, the number in a full set of pieces. The "00AL" statement hands out
// whatever of these is not yet placed.
constexpr int PIECES_OF_KIND[8] = {0, 18, 4, 4, 4, 4, 2, 2};

struct CsaEnding {
    std::string_view word;
    RecordEnding ending;
};
// Two words read as JISHOGI; csaEndingWord takes the first match in this order, so JISHOGI is
// written as "%JISHOGI" and "%HIKIWAKE" is only read.
constexpr CsaEnding ENDINGS[] = {
    {"%TORYO", RecordEnding::TORYO},
    {"%TSUMI", RecordEnding::TSUMI},
    {"%SENNICHITE", RecordEnding::SENNICHITE},
    {"%TIME_UP", RecordEnding::KIREMAKE},
    {"%ILLEGAL_MOVE", RecordEnding::HANSOKU_MAKE},
    {"%JISHOGI", RecordEnding::JISHOGI},
    {"%MAX_MOVES", RecordEnding::MAX_MOVES},
    {"%KACHI", RecordEnding::NYUGYOKU_KACHI},
    {"%CHUDAN", RecordEnding::CHUDAN},
    {"%HIKIWAKE", RecordEnding::JISHOGI},
};

// A promoted piece of a kind with an empty promoted code gives an empty string.
std::string pieceCode(const Referee::Piece& piece) {
    return std::string(piece.promoted ? PROMOTED_CODES[static_cast<size_t>(piece.kind)]
                                      : CODES[static_cast<size_t>(piece.kind)]);
}

// The code and promotion of a CSA piece code; kind 0 when unknown.
Referee::Piece readCode(std::string_view code) {
    for (int kind = static_cast<int>(PieceKind::Pawn); kind <= static_cast<int>(PieceKind::King); ++kind) {
        // Side 0 in the result means no side; callers set it from the sign that came with the
        // code.
        if (code == CODES[static_cast<size_t>(kind)]) return {0, kind, false};
        if (!PROMOTED_CODES[static_cast<size_t>(kind)].empty() &&
            code == PROMOTED_CODES[static_cast<size_t>(kind)])
            return {0, kind, true};
    }
    return {};
}

// Writes the P1..P9 rows from dan 1 down, each from suji 9 to 1 as CSA lays them out. It then
// writes P+ and P- with each piece in hand as "00" and its code, rook first.
void writeStart(std::string& out, const Referee& referee) {
    for (int dan = 1; dan <= 9; ++dan) {
        out += "P" + std::to_string(dan);
        for (int suji = 9; suji >= 1; --suji) {
            const Referee::Piece piece = referee.at(suji, dan);
            // Side 0 marks an empty square, written as " * " to keep each cell three characters
            // wide.
            out += piece.side == 0 ? " * " : (piece.side == SENTE ? "+" : "-") + pieceCode(piece);
        }
        out += "\n";
    }
    for (int side = SENTE; side <= GOTE; ++side) {
        out += side == SENTE ? "P+" : "P-";
        for (int kind = static_cast<int>(PieceKind::Rook); kind >= static_cast<int>(PieceKind::Pawn); --kind)
            for (int n = 0; n < referee.handCountOf(side, kind); ++n)
                out += "00" + std::string(CODES[static_cast<size_t>(kind)]);
        out += "\n";
    }
}

} // namespace

std::string csaEndingWord(RecordEnding ending, int toMove) {
    // A foul that wins for `toMove` was made by the other side, so the other side's sign is
    // written. Example: toMove SENTE gives "%-ILLEGAL_ACTION".
    if (ending == RecordEnding::HANSOKU_KACHI)
        return opponent(toMove) == SENTE ? "%+ILLEGAL_ACTION" : "%-ILLEGAL_ACTION";
    for (const CsaEnding& known : ENDINGS)
        if (known.ending == ending) return std::string(known.word);
    // NONE and any ending missing from ENDINGS give an empty word.
    return {};
}

std::optional<RecordEnding> csaEnding(std::string_view word, int toMove) {
    if (word == "%+ILLEGAL_ACTION" || word == "%-ILLEGAL_ACTION")
        return (word[1] == '+' ? SENTE : GOTE) == toMove ? RecordEnding::HANSOKU_MAKE
                                                         : RecordEnding::HANSOKU_KACHI;
    for (const CsaEnding& known : ENDINGS)
        if (word == known.word) return known.ending;
    return std::nullopt;
}

std::string csaPieceCode(Piece piece) {
    // Side 0 is enough because pieceCode looks only at kind and promotion.
    return pieceCode({0, static_cast<int>(piece.kind()), piece.promoted()});
}

std::optional<Piece> pieceOfCsaCode(std::string_view code, Side side) {
    const Referee::Piece read = readCode(code);
    // Unknown codes give kind 0, which becomes nothing here.
    if (read.kind == 0) return std::nullopt;
    return Piece(side, static_cast<PieceKind>(read.kind), read.promoted);
}

namespace {

// Comment lines as tsshogi reads them into a move's comment: "'*" and the line; a plain "'" line
// is a remark of the file, no part of the record.
void writeComment(std::string& out, const std::string& comment) {
    // An empty comment writes nothing. Otherwise each '\n'-separated piece becomes its own "'*"
    // line, so "a\n" writes "'*a" and then an empty "'*" line.
    if (comment.empty()) return;
    size_t from = 0;
    while (true) {
        const size_t end = comment.find('\n', from);
        out += "'*" + comment.substr(from, end - from) + "\n";
        if (end == std::string::npos) break;
        from = end + 1;
    }
}

} // namespace

std::string writeCsa(const Record& record) {
    // The referee follows the written moves so each move's piece can be looked up on the board as
    // it stands before the move.
    Referee referee;
    referee.start(record.startSfen);
    std::string out = "'CSA encoding=UTF-8\nV3.0\n";
    if (!record.senteName.empty()) out += "N+" + record.senteName + "\n";
    if (!record.goteName.empty()) out += "N-" + record.goteName + "\n";
    if (!record.startTime.empty()) out += "$START_TIME:" + record.startTime + "\n";
    if (!record.endTime.empty()) out += "$END_TIME:" + record.endTime + "\n";
    // A negative main time means the record has no time control, so no $TIME line is written; a
    // negative byoyomi is written as 0.
    if (record.mainSeconds >= 0)
        out += "$TIME:" + std::to_string(record.mainSeconds) + "+" +
               std::to_string(std::max(record.byoyomiSeconds, 0)) + "+" +
               std::to_string(record.incrementSeconds) + "\n";
    // The even start needs only "PI"; any other start is spelled out square by square from the
    // referee's position.
    if (record.startSfen == HIRATE_SFEN)
        out += "PI\n";
    else
        writeStart(out, referee);
    out += referee.sideToMove() == SENTE ? "+\n" : "-\n";
    writeComment(out, record.start().comment);
    // CSA holds one line of moves: the main line.
    for (const RecordNode* node = &record.start(); !node->children.empty();) {
        node = &node->children[0];
        const Move& move = node->move;
        const int mover = referee.sideToMove();
        // A drop's piece is the dropped kind, unpromoted. A board move's piece is the one on the
        // from-square, shown promoted once the move promotes it, because CSA writes the piece as
        // it stands after the move. Example: a silver promoting from 34 to 33 gives "+3433NG".
        Referee::Piece piece{mover, move.dropKind, false};
        if (!move.isDrop()) {
            piece = referee.at(move.fromFile, move.fromRank);
            piece.promoted = piece.promoted || move.promote;
        }
        std::string line = mover == SENTE ? "+" : "-";
        line += move.isDrop() ? "00" : std::to_string(move.fromFile) + std::to_string(move.fromRank);
        line += std::to_string(move.toFile) + std::to_string(move.toRank) + pieceCode(piece);
        // play runs only after the line is built, because the piece code had to be read from the
        // board before the move. A refused move ends the list without a line for it.
        if (!referee.play(move).empty()) break; // writers are given checked records
        out += line + "\n";
        // A move with no recorded time, shown by a negative value, gets no T line.
        if (node->seconds >= 0) out += "T" + std::to_string(node->seconds) + "\n";
        writeComment(out, node->comment);
    }
    if (record.ending != RecordEnding::NONE)
        out += csaEndingWord(record.ending, sideToMoveAtEnd(record)) + "\n";
    return out;
}

namespace {

// Keeps its state across the statements readCsa feeds it one by one. `name` refers to the caller's
// string, so the reader must not outlive it.
struct CsaReader {
    explicit CsaReader(const std::string& source) : name(source) {}

    const std::string& name;
    Record record;
    Referee referee;
    // Rows and columns 1..9 are used; index 0 of each is left empty so dan and suji index
    // directly.
    std::string board[10][10]; // [dan][suji]: "" or "+FU" ...
    // Indexed by side value (SENTE, GOTE) and PieceKind value.
    int hands[3][8] = {};
    // The side to move of the start: SENTE unless a lone "+" or "-" line before the first move
    // says otherwise.
    int side = SENTE;
    bool positionSeen = false, started = false, ended = false;
    // The first position line's number, used to place an error in the start that only startGame
    // can detect.
    int positionLine = 0;
    std::string error;

    // Returns false so a caller can end with `return fail(...)`; the first failure stops readCsa.
    bool fail(int line, const std::string& reason) {
        error = readingError(name, line, reason);
        return false;
    }

    // Each row is 27 characters, three per square from suji 9 to 1, so suji 9 starts at offset 0
    // and suji 1 at offset 24. The empty strings stand for rows with no pieces.
    void evenStart() {
        const char* rows[10] = {"",
                                "-KY-KE-GI-KI-OU-KI-GI-KE-KY",
                                " * -HI *  *  *  *  * -KA * ",
                                "-FU-FU-FU-FU-FU-FU-FU-FU-FU",
                                "",
                                "",
                                "",
                                "+FU+FU+FU+FU+FU+FU+FU+FU+FU",
                                " * +KA *  *  *  *  * +HI * ",
                                "+KY+KE+GI+KI+OU+KI+GI+KE+KY"};
        for (int dan = 1; dan <= 9; ++dan)
            for (int suji = 9; suji >= 1; --suji) {
                const std::string_view row = rows[dan];
                const std::string cell =
                    row.empty() ? "" : std::string(row.substr(static_cast<size_t>(9 - suji) * 3, 3));
                board[dan][suji] = cell == " * " ? "" : cell;
            }
    }

    // Runs once, on the first move or ending, or at the end of the text. It builds SFEN rows from
    // dan 1, files from 9 to 1, with each run of empty squares written as its length. A row with a
    // single piece at suji 5 gives 4, that piece's letter, and 4. Hands are written rook first, a
    // count only above 1, "-" when both are empty, and move number 1.
    bool startGame(int line) {
        if (started) return true;
        started = true;
        // A text with moves but no position lines is refused here, since there is no start to play
        // them from.
        if (!positionSeen)
            return fail(line, translate("Csa", "指し手の前に開始局面（PI または P1..P9）がありません"));
        std::string sfen;
        for (int dan = 1; dan <= 9; ++dan) {
            int empty = 0;
            for (int suji = 9; suji >= 1; --suji) {
                const std::string& cell = board[dan][suji];
                if (cell.empty()) {
                    ++empty;
                    continue;
                }
                if (empty) sfen += std::to_string(empty);
                empty = 0;
                // cell[0] is the sign and the rest the two-letter code, which boardRow and
                // pieceList have already checked.
                const Referee::Piece piece = readCode(std::string_view(cell).substr(1));
                if (piece.promoted) sfen += '+';
                sfen += pieceLetter(static_cast<PieceKind>(piece.kind),
                                    cell[0] == '+' ? Side::Sente : Side::Gote);
            }
            if (empty) sfen += std::to_string(empty);
            if (dan < 9) sfen += '/';
        }
        sfen += side == SENTE ? " b " : " w ";
        std::string handText;
        for (int owner = SENTE; owner <= GOTE; ++owner)
            for (int kind = static_cast<int>(PieceKind::Rook); kind >= static_cast<int>(PieceKind::Pawn);
                 --kind) {
                const int count = hands[owner][kind];
                if (count > 1) handText += std::to_string(count);
                if (count > 0) handText += pieceLetter(static_cast<PieceKind>(kind), sideOf(owner));
            }
        sfen += (handText.empty() ? "-" : handText) + " 1";
        // The referee judges the assembled start; its problem is reported at the first position
        // line, since no single line is to blame.
        if (const std::string problem = referee.start(sfen); !problem.empty())
            return fail(positionLine, fillIn(translate("Csa", "開始局面: %1"), {problem}));
        // The start is kept in the referee's own SFEN form rather than as built here.
        record.startSfen = referee.sfen();
        return true;
    }

    bool boardRow(int line, std::string_view text) {
        // statement only sends rows whose second character is 1..9, so dan is in range. The length
        // is checked next: "P", the digit and 27 cell characters. Anything after them is ignored.
        const int dan = text[1] - '0';
        if (text.size() < 2 + 27) return fail(line, translate("Csa", "盤の行に9升がありません"));
        for (int suji = 9; suji >= 1; --suji) {
            const std::string cell(text.substr(2 + static_cast<size_t>(9 - suji) * 3, 3));
            if (cell == " * ") {
                board[dan][suji].clear();
                continue;
            }
            if ((cell[0] != '+' && cell[0] != '-') || readCode(std::string_view(cell).substr(1)).kind == 0)
                return fail(line, fillIn(translate("Csa", "読めない升 \"%1\""), {cell}));
            board[dan][suji] = cell;
        }
        return true;
    }

    // Counts the kind on the board, promoted or not, and in both hands, so "00AL" hands out only
    // the rest.
    int placed(int kind) const {
        int count = hands[SENTE][kind] + hands[GOTE][kind];
        for (int dan = 1; dan <= 9; ++dan)
            for (int suji = 1; suji <= 9; ++suji)
                if (!board[dan][suji].empty() &&
                    readCode(std::string_view(board[dan][suji]).substr(1)).kind == kind)
                    ++count;
        return count;
    }

    // "P+00KA00FU": pieces in hand (00) or on squares; "00AL" gives the rest of the pieces.
    bool pieceList(int line, int owner, std::string_view list) {
        for (size_t at = 0; at < list.size(); at += 4) {
            if (at + 4 > list.size()) return fail(line, translate("Csa", "読めない駒の並び"));
            const std::string_view square = list.substr(at, 2), code = list.substr(at + 2, 2);
            if (square == "00" && code == "AL") {
                for (int kind = static_cast<int>(PieceKind::Pawn); kind <= static_cast<int>(PieceKind::Rook);
                     ++kind)
                    hands[owner][kind] += PIECES_OF_KIND[kind] - placed(kind);
                continue;
            }
            const Referee::Piece piece = readCode(code);
            if (piece.kind == 0) return fail(line, fillIn(translate("Csa", "知らない駒 \"%1\""), {code}));
            if (square == "00") {
                if (piece.promoted || piece.kind == static_cast<int>(PieceKind::King))
                    return fail(line, translate("Csa", "成駒か玉が持駒にあります"));
                ++hands[owner][piece.kind];
                continue;
            }
            // The square is written suji first, then dan; a piece put there replaces what was on
            // it.
            const int suji = square[0] - '0', dan = square[1] - '0';
            if (suji < 1 || suji > 9 || dan < 1 || dan > 9) return fail(line, translate("Csa", "読めない升"));
            // A promoted piece may be placed on a square, though not in hand.
            board[dan][suji] = (owner == SENTE ? "+" : "-") + std::string(code);
        }
        return true;
    }

    // "PI82HI22KA": the even start without the listed pieces.
    bool evenStartWithout(int line, std::string_view list) {
        // Each listed square must hold exactly the listed code, whatever its side. "PI82HI"
        // removes the piece at suji 8, dan 2, only if it is HI.
        evenStart();
        for (size_t at = 0; at < list.size(); at += 4) {
            if (at + 4 > list.size()) return fail(line, translate("Csa", "読めない PI 行"));
            const int suji = list[at] - '0', dan = list[at + 1] - '0';
            if (suji < 1 || suji > 9 || dan < 1 || dan > 9 || board[dan][suji].empty() ||
                board[dan][suji].substr(1) != list.substr(at + 2, 2))
                return fail(line, translate("Csa", "PI で除く駒がその升にありません"));
            board[dan][suji].clear();
        }
        return true;
    }

    bool move(int line, std::string_view text) {
        // A move is the point where the start is fixed, so position lines after it are refused.
        if (!startGame(line)) return false;
        if (ended) return fail(line, translate("Csa", "終局の後に指し手があります"));
        // A move is seven characters: sign, from-square ("00" for a drop), to-square, and the
        // piece code after the move.
        if (text.size() != 7) return fail(line, fillIn(translate("Csa", "読めない指し手 \"%1\""), {text}));
        const int mover = text[0] == '+' ? SENTE : GOTE;
        if (mover != referee.sideToMove()) return fail(line, translate("Csa", "手番でない側の指し手です"));
        const Referee::Piece after = readCode(text.substr(5, 2));
        // Non-digits become -1, so a single test rejects them along with a to-square of 0. A
        // from-square with only one zero goes on as a board move, and the referee refuses it.
        const auto digit = [&text](size_t at) {
            return text[at] >= '0' && text[at] <= '9' ? text[at] - '0' : -1;
        };
        const int fromFile = digit(1), fromRank = digit(2), toFile = digit(3), toRank = digit(4);
        if (after.kind == 0 || fromFile < 0 || fromRank < 0 || toFile < 1 || toRank < 1)
            return fail(line, fillIn(translate("Csa", "読めない指し手 \"%1\""), {text}));
        Move played;
        played.toFile = static_cast<uint8_t>(toFile);
        played.toRank = static_cast<uint8_t>(toRank);
        if (fromFile == 0 && fromRank == 0) {
            if (after.promoted || after.kind == static_cast<int>(PieceKind::King))
                return fail(line, translate("Csa", "成駒か玉を打つ指し手です"));
            played.dropKind = static_cast<uint8_t>(after.kind);
        } else {
            played.fromFile = static_cast<uint8_t>(fromFile);
            played.fromRank = static_cast<uint8_t>(fromRank);
            const Referee::Piece before = referee.at(fromFile, fromRank);
            // When the from-square does not hold a piece of the mover, `played` stays a plain move
            // and referee.play reports what is wrong. Promotion is read from the code changing
            // from unpromoted to promoted; a promoted piece written as unpromoted, or a change of
            // kind, is refused.
            if (before.side == mover) {
                if (before.kind != after.kind || (before.promoted && !after.promoted))
                    return fail(line, fillIn(translate("Csa", "指し手の駒 %1 が %2 にありません"),
                                             {text.substr(5), text.substr(1, 2)}));
                played.promote = after.promoted && !before.promoted;
            }
        }
        if (const std::string problem = referee.play(played); !problem.empty())
            return fail(line, fillIn(translate("Csa", "指せない手 %1: %2"), {text, problem}));
        record.addMove(played);
        return true;
    }

    bool time(int line, std::string_view text) {
        // A T line before the first move or after the ending is skipped.
        if (record.ply() == 0 || ended) return true; // the time of the ending is not kept
        int seconds = 0;
        size_t at = 1;
        // The whole seconds are read; digits after a '.' are ignored, so "T12.5" keeps 12. If
        // appendDigit refuses a digit, the loop stops on it; that digit is not '.', so the line
        // fails. "T" alone also fails, because `at` is still 1.
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
            if (!appendDigit(seconds, text[at])) break;
        if (at == 1 || (at < text.size() && text[at] != '.'))
            return fail(line, fillIn(translate("Csa", "読めない消費時間 \"%1\""), {text}));
        record.setTime(seconds);
        return true;
    }

    bool ending(int line, std::string_view text) {
        // An ending before any move still fixes the start. Setting `ended` makes any later move
        // fail.
        if (!startGame(line)) return false;
        ended = true;
        if (const std::optional<RecordEnding> known = csaEnding(text, referee.sideToMove())) {
            record.ending = *known;
            return true;
        }
        record.ending = RecordEnding::CHUDAN; // an ending this program does not know
        record.notes.push_back(readingError(
            name, line, fillIn(translate("Csa", "知らない終局 %1 を中断として読みました"), {text})));
        return true;
    }

    // "$TIME:600+30+10" (V3.0) or "$TIME_LIMIT:00:10+30" (V2.2). A time control that cannot be
    // read is left unknown with a note: the game itself is still readable.
    void timeControl(int line, std::string_view value) {
        // Nothing in the record changes unless the whole value is read.
        const std::optional<CsaTimeControl> read = readCsaTimeControl(value);
        if (!read) {
            record.notes.push_back(
                readingError(name, line, fillIn(translate("Csa", "持ち時間を読めません: %1"), {value})));
            return;
        }
        record.mainSeconds = read->mainSeconds;
        record.byoyomiSeconds = read->byoyomiSeconds;
        record.incrementSeconds = read->incrementSeconds;
    }

    bool statement(int line, std::string_view text) {
        // Remark lines and the version line are accepted without reading them.
        if (text.empty() || text[0] == '\'' || text[0] == 'V') return true;
        if (text.starts_with("N+")) {
            record.senteName = std::string(text.substr(2));
        } else if (text.starts_with("N-")) {
            record.goteName = std::string(text.substr(2));
        } else if (text[0] == '$') {
            // The key is the text between '$' and ':', or all of it with no colon. Keys other than
            // the four below are accepted and ignored.
            const size_t colon = text.find(':');
            const std::string_view key =
                text.substr(1, colon == std::string_view::npos ? text.size() : colon - 1);
            const std::string value(colon == std::string_view::npos ? "" : text.substr(colon + 1));
            if (key == "START_TIME") record.startTime = value;
            if (key == "END_TIME") record.endTime = value;
            if (key == "TIME" || key == "TIME_LIMIT") timeControl(line, value);
        } else if (text[0] == 'P') {
            if (started) return fail(line, translate("Csa", "指し手の後に局面の行があります"));
            positionSeen = true;
            // Only the first position line is kept, for startGame's error.
            positionLine = positionLine ? positionLine : line;
            // "PI" is tested before the digit rows and the "P+"/"P-" lists, since it starts with
            // the same 'P'.
            if (text.starts_with("PI")) return evenStartWithout(line, text.substr(2));
            if (text.size() >= 2 && text[1] >= '1' && text[1] <= '9') return boardRow(line, text);
            if (text.starts_with("P+")) return pieceList(line, SENTE, text.substr(2));
            if (text.starts_with("P-")) return pieceList(line, GOTE, text.substr(2));
            return fail(line, translate("Csa", "読めない局面の行"));
        } else if ((text == "+" || text == "-") && !started) {
            side = text == "+" ? SENTE : GOTE;
        } else if (text[0] == '+' || text[0] == '-') {
            return move(line, text);
        } else if (text[0] == 'T') {
            return time(line, text);
        } else if (text[0] == '%') {
            return ending(line, text);
        } else {
            return fail(line, translate("Csa", "読めない行"));
        }
        return true;
    }
};

} // namespace

// Leading and trailing spaces are dropped. A colon anywhere selects the V2.2 form, where the
// separators must come as ':' then '+'; V3.0 expects '+' then '+'. Every number needs a digit
// before its separator, so "600+" fails. Fractions are allowed only in V3.0, and their digits are
// dropped.
std::optional<CsaTimeControl> readCsaTimeControl(std::string_view value) {
    while (value.ends_with(' ')) value.remove_suffix(1);
    while (value.starts_with(' ')) value.remove_prefix(1);
    // Up to three numbers, each digits with an optional fraction, after the separators of the form.
    const bool v22 = value.find(':') != std::string_view::npos;
    const std::string_view separators = v22 ? ":+" : "++";
    int numbers[3] = {};
    size_t count = 0;
    bool digits = false, fraction = false;
    for (const char c : value) {
        if (c >= '0' && c <= '9') {
            if (!fraction && !appendDigit(numbers[count], c)) return std::nullopt;
            digits = true;
        } else if (c == '.' && digits && !fraction && !v22) {
            fraction = true;
        } else if (count < separators.size() && c == separators[count] && digits) {
            ++count;
            digits = fraction = false;
        } else {
            return std::nullopt;
        }
    }
    if (!digits || (v22 && count == 0)) return std::nullopt;
    // Missing numbers stay 0. Example: "600+30.5" gives 600 main seconds, 30 byoyomi, 0 increment.
    if (!v22) return CsaTimeControl{numbers[0], numbers[1], numbers[2]};
    // Hours and minutes are multiplied in 64 bits so a large value is caught by the limit rather
    // than overflowing. Example: "00:10+30" gives 600 main seconds and 30 byoyomi.
    const long long mainSeconds = numbers[0] * 3600LL + numbers[1] * 60LL;
    if (mainSeconds > LARGEST_RECORD_NUMBER) return std::nullopt;
    return CsaTimeControl{static_cast<int>(mainSeconds), numbers[2], 0};
}

// Line numbers count from 1 for error messages; a trailing '\r' is dropped so CRLF files read like
// LF ones.
RecordReading readCsa(std::string_view text, const std::string& name) {
    CsaReader reader(name);
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A comment goes with the move before it, or with the start before the first move (after
        // an ending, with the last move).
        if (line.starts_with("'*")) {
            // A comment line goes to whatever node the record currently stands on, so it follows
            // the last move added before it.
            reader.record.addCommentLine(std::string_view(line).substr(2));
            continue;
        }
        if (line.starts_with("'")) continue;
        // Several statements may share a line, separated by commas; names and comments may not.
        std::string_view rest = line;
        while (true) {
            // N and $ lines are never split, so commas stay inside names and values.
            const size_t comma =
                rest.starts_with("N") || rest.starts_with("$") ? std::string_view::npos : rest.find(',');
            // The first statement that fails ends the reading, with the reader's message and no
            // record.
            if (!reader.statement(number, rest.substr(0, comma))) return {std::nullopt, reader.error};
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
    }
    // A record with no moves and no ending gets its start built here; if the start was already
    // fixed, startGame just returns true.
    if (!reader.startGame(number)) return {std::nullopt, reader.error};
    reader.record.showMainLine();
    return {std::move(reader.record), {}};
}

} // namespace kesuramo

/*
 * Turns the CSA server's text into values. readServerLine sorts one line by exact words and
 * prefixes. readGameSummary hands each line after the summary's BEGIN to a SummaryReader, which
 * tracks the open block and collects the Position block as CSA record text. That text is read with
 * readCsa when its END arrives, and times are converted to milliseconds only after the whole
 * summary, since Time_Unit may come at any point. csaMoveText and readCsaMove convert between a
 * Move and the seven-character protocol form, judged against the position before the move.
 * floodgateComment writes an evaluation and the playable part of its line in that form.
 */
#include "csa/CsaProtocol.h"

#include "game/GameState.h"
#include "game/Notation.h"
#include "game/Translation.h"
#include "records/Csa.h"

#include <charconv>
#include <utility>

namespace kesuramo {
namespace {

// Searched in order by csaEndingOf, which needs an exact match: "#resign" or "#RESIGN " is not an
// ending word.
constexpr std::pair<std::string_view, CsaEnding> ENDING_WORDS[] = {
    {"#RESIGN", CsaEnding::Resign},
    {"#TIME_UP", CsaEnding::TimeUp},
    {"#ILLEGAL_MOVE", CsaEnding::IllegalMove},
    {"#SENNICHITE", CsaEnding::Sennichite},
    {"#OUTE_SENNICHITE", CsaEnding::OuteSennichite},
    {"#JISHOGI", CsaEnding::Jishogi},
    {"#MAX_MOVES", CsaEnding::MaxMoves},
    {"#CHUDAN", CsaEnding::Chudan},
};

// These four are told apart from the ending words before csaEndingOf is asked, so a result never
// reads as an Ending.
bool isResultWord(std::string_view word) {
    return word == "#WIN" || word == "#LOSE" || word == "#DRAW" || word == "#CENSORED";
}

// The whole text must be a base-10 integer of zero or more. Empty text, a leading '+', trailing
// characters and a value past long long all fail in from_chars or the end check, and a negative
// value fails by its sign.
std::optional<long long> wholeNumber(std::string_view text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// "+7776FU,T3" or "+7776FU,T3,'* 12 ..." : the move and its time.
ServerLine moveLine(std::string_view line) {
    // The move is what comes before the first comma, or the whole line when there is none, and it
    // must be 7 characters. Only the part after it that starts with 'T' is read as the time:
    // "+7776FU,T3,'* 12" gives 3, "+7776FU,'* 12" keeps 0, and "+7776FU,Tx" makes the whole line
    // Unknown.
    ServerLine read{ServerLine::Kind::Move, std::string(line.substr(0, line.find(','))), 0};
    if (read.text.size() != 7) return {ServerLine::Kind::Unknown, std::string(line), 0};
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos) return read;
    std::string_view time = line.substr(comma + 1);
    time = time.substr(0, time.find(','));
    if (!time.starts_with('T')) return read;
    const std::optional<long long> units = wholeNumber(time.substr(1));
    if (!units) return {ServerLine::Kind::Unknown, std::string(line), 0};
    read.timeUnits = *units;
    return read;
}

} // namespace

// The empty check comes first, and line[0] further down relies on it. The order of the checks is
// what decides a line that several of them could match. Anything not recognized comes back as
// Unknown, carrying its full text.
ServerLine readServerLine(std::string_view line) {
    using Kind = ServerLine::Kind;
    if (line.empty()) return {Kind::KeepAlive, {}, 0};
    if (line == "LOGIN:incorrect") return {Kind::LoginRefused, {}, 0};
    // The text keeps the suffix: "LOGIN:alice OK" gives "alice OK".
    if (line.starts_with("LOGIN:") && line.ends_with(" OK"))
        return {Kind::LoginOk, std::string(line.substr(6)), 0};
    if (line == "LOGOUT:completed") return {Kind::LogoutDone, {}, 0};
    if (line == "BEGIN Game_Summary") return {Kind::SummaryBegins, {}, 0};
    if (line.starts_with("START:")) return {Kind::Start, std::string(line.substr(6)), 0};
    // Everything after the colon, "<game id> by <name>", is kept whole.
    if (line.starts_with("REJECT:")) return {Kind::Reject, std::string(line.substr(7)), 0};
    if (line == "%TORYO" || line == "%KACHI" || line == "%CHUDAN")
        return {Kind::Special, std::string(line), 0};
    if (isResultWord(line)) return {Kind::Result, std::string(line), 0};
    if (csaEndingOf(line) != CsaEnding::None) return {Kind::Ending, std::string(line), 0};
    if (line[0] == '+' || line[0] == '-') return moveLine(line);
    return {Kind::Unknown, std::string(line), 0};
}

CsaEnding csaEndingOf(std::string_view word) {
    for (const auto& [known, ending] : ENDING_WORDS)
        if (word == known) return ending;
    return CsaEnding::None;
}

namespace {

// Reads the summary line by line; each block's lines go to their own reader.
struct SummaryReader {
    GameSummary summary;
    SummaryReading reading;
    std::string block;        // "", "Time", "Time+", "Time-", "Position"
    std::string positionText; // the Position block as a CSA record, moves and times apart
    // The line of "BEGIN Position", blamed when readCsa refuses the block at its END.
    int positionLine = 0;
    // sideSeen is set only by a readable Your_Turn. closed is set only by "END Game_Summary"
    // outside every block, and it stops the loop in readGameSummary.
    bool sideSeen = false, closed = false;

    // Keeps the error, line and detail, then returns false, so a caller can end with `return
    // fail(...)`. readGameSummary stops at the first false, so the first failure is the one
    // reported.
    bool fail(int line, SummaryError error, std::string detail) {
        reading.error = error;
        reading.line = line;
        reading.detail = std::move(detail);
        return false;
    }

    // Only a bare "+" or "-" is accepted. Since the value is not trimmed, "Your_Turn: +" gives "
    // +" and fails as BadValue.
    bool side(int line, std::string_view value, int& into) {
        if (value != "+" && value != "-") return fail(line, SummaryError::BadValue, std::string(value));
        into = value == "+" ? SENTE : GOTE;
        return true;
    }

    // "1sec", "1min", "1msec", "0.5sec": the unit every time of the game is counted in.
    bool timeUnit(int line, std::string_view value) {
        const size_t letters = value.find_first_not_of("0123456789.");
        if (letters == 0 || letters == std::string_view::npos)
            return fail(line, SummaryError::BadValue, std::string(value));
        const std::string_view unit = value.substr(letters);
        const long long unitMs = unit == "msec" ? 1 : unit == "sec" ? 1000 : unit == "min" ? 60000 : 0;
        double count = 0;
        const std::string_view number = value.substr(0, letters);
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), count);
        const long long ms = static_cast<long long>(count * static_cast<double>(unitMs) + 0.5);
        if (unitMs == 0 || error != std::errc() || end != number.data() + number.size() || ms <= 0)
            return fail(line, SummaryError::BadValue, std::string(value));
        summary.timeUnitMs = ms;
        return true;
    }

    bool timeValue(int line, std::string_view key, std::string_view value) {
        std::vector<int> sides;
        // Time+ sets only sente and Time- only gote. Time, or any other block name starting with
        // "Time", sets both. Time_Unit is one value for the whole game, whichever block holds it.
        if (block != "Time-") sides.push_back(SENTE);
        if (block != "Time+") sides.push_back(GOTE);
        if (key == "Time_Unit") return timeUnit(line, value);
        // Only "YES" turns rounding on; any other value turns it off without an error.
        if (key == "Time_Roundup") {
            for (const int s : sides) summary.time[s].roundUp = value == "YES";
            return true;
        }
        // A pointer to the field of CsaSideTime, so one loop can store the number for each side
        // the block names.
        long long CsaSideTime::*field = key == "Total_Time"            ? &CsaSideTime::totalMs
                                        : key == "Byoyomi"             ? &CsaSideTime::byoyomiMs
                                        : key == "Increment"           ? &CsaSideTime::incrementMs
                                        : key == "Least_Time_Per_Move" ? &CsaSideTime::leastPerMoveMs
                                                                       : nullptr;
        if (!field) {
            // Remaining_Time, Last_Move, Current_Turn: what a game in progress shows, not needed
            summary.unknownLines.push_back(std::to_string(line) + ": " + std::string(key));
            return true;
        }
        const std::optional<long long> number = wholeNumber(value);
        if (!number) return fail(line, SummaryError::BadValue, std::string(value));
        // Kept in units until the block ends: Time_Unit may come after the times.
        for (const int s : sides) summary.time[s].*field = *number;
        return true;
    }

    // The moves of the block carry their time after a comma; a record has it on a line of its own.
    void positionStatement(std::string_view text) {
        // A move line is written without its time, and its time goes to earlierTimeUnits:
        // "+7776FU,T12" gives "+7776FU" and 12. A lone "+" or "-" (the side-to-move line) passes
        // through unchanged. A line that moveLine cannot read still goes in whole, with 0, so
        // readCsa judges it.
        if (!text.empty() && (text[0] == '+' || text[0] == '-') && text.size() > 1) {
            const ServerLine move = moveLine(text);
            positionText += move.text + "\n";
            summary.earlierTimeUnits.push_back(move.timeUnits);
            return;
        }
        positionText += std::string(text) + "\n";
    }

    // The block is read as a CSA record named "Position". On failure, readCsa's error is kept as
    // the detail. On success, the start position and the moves of the record's main line become
    // the summary's start and earlier moves.
    bool readPosition() {
        const RecordReading read = readCsa(positionText, "Position");
        if (!read.record) return fail(positionLine, SummaryError::BadPosition, read.error);
        summary.startSfen = read.record->startSfen;
        for (const RecordedMove& move : read.record->mainLine()) summary.earlierMoves.push_back(move.move);
        return true;
    }

    bool statement(int line, std::string_view text) {
        if (text.starts_with("BEGIN ")) {
            // Blocks do not nest, so even a "BEGIN" inside Position fails here.
            if (!block.empty()) return fail(line, SummaryError::NotClosed, std::string(text));
            block = text.substr(6);
            if (block == "Position") positionLine = line;
            return true;
        }
        if (text.starts_with("END ")) {
            const std::string_view ending = text.substr(4);
            // "END Game_Summary" ends the summary only outside a block. Any other END must name
            // the open block, so "END Time" closing "Time+" fails.
            if (ending == "Game_Summary" && block.empty()) {
                closed = true;
                return true;
            }
            if (ending != block) return fail(line, SummaryError::NotClosed, std::string(text));
            block.clear();
            return ending == "Position" ? readPosition() : true;
        }
        if (block == "Position") {
            positionStatement(text);
            return true;
        }
        const size_t colon = text.find(':');
        if (colon == std::string_view::npos) {
            summary.unknownLines.push_back(std::to_string(line) + ": " + std::string(text));
            return true;
        }
        // Split at the first colon, with nothing trimmed. Lines outside a Time block go to
        // summaryValue; that includes lines at the top level.
        const std::string_view key = text.substr(0, colon), value = text.substr(colon + 1);
        if (block.starts_with("Time")) return timeValue(line, key, value);
        return summaryValue(line, key, value);
    }

    // A key given twice keeps its last value. Keys the reader does not know are kept as "<line>:
    // <key>" and do not stop reading.
    bool summaryValue(int line, std::string_view key, std::string_view value) {
        const std::string text(value);
        if (key == "Protocol_Version")
            summary.protocolVersion = text;
        else if (key == "Protocol_Mode")
            summary.protocolMode = text;
        else if (key == "Format")
            summary.format = text;
        else if (key == "Declaration")
            summary.declaration = text;
        else if (key == "Game_ID")
            summary.gameId = text;
        else if (key == "Name+")
            summary.names[SENTE] = text;
        else if (key == "Name-")
            summary.names[GOTE] = text;
        else if (key == "Your_Turn")
            return sideSeen = side(line, value, summary.ourSide);
        else if (key == "To_Move")
            return side(line, value, summary.toMove);
        else if (key == "Max_Moves") {
            const std::optional<long long> number = wholeNumber(value);
            // The limit keeps the value within int. 0 is accepted.
            if (!number || *number > 1000000) return fail(line, SummaryError::BadValue, text);
            summary.maxMoves = static_cast<int>(*number);
        } else {
            summary.unknownLines.push_back(std::to_string(line) + ": " + std::string(key));
        }
        return true;
    }

    // Runs once, after the whole summary, because the times are kept in units until then. With
    // Time_Unit "1min", a Total_Time of 10 becomes 600000 ms.
    void timesInMs() {
        for (const int s : {SENTE, GOTE}) {
            CsaSideTime& time = summary.time[s];
            for (long long* value : {&time.totalMs, &time.byoyomiMs, &time.incrementMs, &time.leastPerMoveMs})
                *value *= summary.timeUnitMs;
        }
    }
};

} // namespace

SummaryReading readGameSummary(const std::vector<std::string>& lines) {
    SummaryReader reader;
    // readGameSummary numbers lines from 1 at this line, so lines[i] is reported as line i + 1.
    if (lines.empty() || lines.front() != "BEGIN Game_Summary") {
        reader.fail(1, SummaryError::NotClosed, lines.empty() ? std::string() : lines.front());
        return reader.reading;
    }
    // Lines after "END Game_Summary" are not read.
    for (size_t i = 1; i < lines.size() && !reader.closed; ++i)
        if (!reader.statement(static_cast<int>(i) + 1, lines[i])) return reader.reading;
    if (!reader.closed || !reader.block.empty()) {
        reader.fail(static_cast<int>(lines.size()), SummaryError::NotClosed, {});
        return reader.reading;
    }
    // To_Move is optional; Your_Turn is not.
    if (!reader.sideSeen) {
        reader.fail(static_cast<int>(lines.size()), SummaryError::MissingSide, {});
        return reader.reading;
    }
    // Only a reading that got this far carries a summary. Every failure above returns it without
    // one.
    reader.timesInMs();
    reader.reading.summary = std::move(reader.summary);
    return reader.reading;
}

// Gives an empty string for None. Otherwise it gives the translated message after the line number,
// with the detail in parentheses when there is one.
std::string summaryErrorText(const SummaryReading& reading) {
    std::string what;
    switch (reading.error) {
    case SummaryError::None:
        return {};
    case SummaryError::NotClosed:
        what = translate("Csa", "対局条件の区切りが閉じていません");
        break;
    case SummaryError::BadValue:
        what = translate("Csa", "対局条件の値を読めません");
        break;
    case SummaryError::BadPosition:
        what = translate("Csa", "対局条件の局面を読めません");
        break;
    case SummaryError::MissingSide:
        what = translate("Csa", "対局条件に手番（Your_Turn）がありません");
        break;
    }
    std::string text =
        fillIn(translate("Csa", "Game_Summary %1行目: %2"), {std::to_string(reading.line), what});
    if (!reading.detail.empty()) text += " (" + reading.detail + ")";
    return text;
}

std::string csaMoveText(const Move& move, const Position& before) {
    const Side mover = before.sideToMove();
    std::string text(1, mover == Side::Sente ? '+' : '-');
    // The piece written is the piece after the move. For a drop it is the dropped kind after "00",
    // as in "-0055KA". For a board move it is the piece on the source square, promoted when the
    // move promotes, as in "+2822UM". Each coordinate becomes one digit.
    Piece after(mover, move.droppedKind());
    if (move.isDrop()) {
        text += "00";
    } else {
        text += static_cast<char>('0' + move.fromFile);
        text += static_cast<char>('0' + move.fromRank);
        after = before.at(move.from());
        if (move.promote) after = after.promotedPiece();
    }
    text += static_cast<char>('0' + move.toFile);
    text += static_cast<char>('0' + move.toRank);
    return text + csaPieceCode(after);
}

// The sign must be that of the side to move, and the four coordinates must be digits. The piece
// code is read for that side, and the destination may have no 0.
std::optional<Move> readCsaMove(std::string_view text, const Position& before) {
    if (text.size() != 7 || text[0] != (before.sideToMove() == Side::Sente ? '+' : '-')) return std::nullopt;
    for (size_t i = 1; i < 5; ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    const std::optional<Piece> after = pieceOfCsaCode(text.substr(5), before.sideToMove());
    const auto digit = [&text](size_t at) { return static_cast<uint8_t>(text[at] - '0'); };
    const Square from{digit(1), digit(2)}, to{digit(3), digit(4)};
    if (!after || to.file == 0 || to.rank == 0) return std::nullopt;
    // "00" as the source means a drop, and a promoted piece cannot be dropped.
    if (from.file == 0 && from.rank == 0) {
        if (after->promoted()) return std::nullopt;
        return Move::drop(after->kind(), to);
    }
    if (from.file == 0 || from.rank == 0) return std::nullopt;
    const Piece piece = before.at(from);
    // The source must hold a piece of the side to move, of the same kind as the code. A promoted
    // piece may not be written unpromoted.
    if (piece.empty() || piece.side() != before.sideToMove() || piece.kind() != after->kind() ||
        (piece.promoted() && !after->promoted()))
        return std::nullopt;
    // The move promotes only when the code is promoted and the piece is not yet. "+2822UM"
    // promotes an unpromoted bishop on 2八, but only moves one that is already promoted.
    return Move::boardMove(from, to, after->promoted() && !piece.promoted());
}

// A mate value above 0 is written as 100000, and one of 0 or below as -100000. Any other value is
// written as given.
std::string floodgateComment(const Evaluation& evaluation, const Position& before, const Move& played) {
    // Floodgate reads the value from sente's side; a mate is written as a large value.
    const int value = evaluation.kind == Evaluation::Kind::MATE ? (evaluation.value > 0 ? 100000 : -100000)
                                                                : evaluation.value;
    std::string text = "* " + std::to_string(value);
    Position position = before;
    position.make(played);
    // The line starts with the move itself, which the comment goes with.
    std::vector<std::string> line = evaluation.bestLine;
    // Only a first move equal to the USI text of `played` is dropped. A line that starts with
    // another move is written from its start.
    if (!line.empty() && line.front() == usiText(played)) line.erase(line.begin());
    for (const std::string& usi : line) {
        const MoveReading read = readUsiMove(usi);
        // Each move is played on the copy, so the next one is written for the right side. With
        // played 7g7f and a line of 7g7f 3c3d 2g2f, this gives "* 123 -3334FU +2726FU". Writing
        // stops at the first move that is unreadable or not legal.
        if (!read.move || position.legality(*read.move) != MoveLegality::Legal) break;
        text += " " + csaMoveText(*read.move, position);
        position.make(*read.move);
    }
    return text;
}

} // namespace kesuramo

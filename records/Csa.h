#pragma once
// CSA standard record text, version 3.0 (UTF-8). Readers also take version 2.2 and Shift_JIS
// files without the encoding line (records/RecordFiles.h decodes them).

#include "records/Record.h"

#include <optional>
#include <string>
#include <string_view>

namespace kesuramo {

// The record as CSA V3.0 with LF line ends: encoding line, version, names, dates, $TIME, the start
// (PI for the even game, P1..P9 P+ P- otherwise), the side to move, the main line's moves with T
// times, the ending. Comments are "'*" lines after the start and after each move's time.
std::string writeCsa(const Record& record);

// Reads CSA text; a "'*" line is a comment of the move before it (of the start before the first
// move, of the last move after the ending), any other "'" line a remark that is skipped.
RecordReading readCsa(std::string_view text, const std::string& name);

// The CSA word of an ending ("%TORYO", ...) for a line after which `toMove` (SENTE or GOTE) is
// to move: a foul that wins is written as the other side's "%+ILLEGAL_ACTION" or
// "%-ILLEGAL_ACTION". JKF's specials are the same words without the "%".
std::string csaEndingWord(RecordEnding ending, int toMove);
// The ending a word names for that side to move; nothing for a word this program does not know.
std::optional<RecordEnding> csaEnding(std::string_view word, int toMove);

// CSA's two-letter piece codes (FU .. OU, TO .. RY), which JKF uses too.
std::string csaPieceCode(Piece piece);
std::optional<Piece> pieceOfCsaCode(std::string_view code, Side side);

struct CsaTimeControl {
    int mainSeconds = 0, byoyomiSeconds = 0, incrementSeconds = 0;
};
// A time control in CSA's forms: "600+30+10" ($TIME, V3.0: main time, byoyomi and increment in
// seconds, the last two optional, fractions of a second dropped) or "00:10+30" ($TIME_LIMIT,
// V2.2: hours:minutes of main time, then byoyomi seconds). Nothing for any other text or a number
// past the largest a record holds.
std::optional<CsaTimeControl> readCsaTimeControl(std::string_view value);

} // namespace kesuramo

#pragma once
// KIF (Kakinoki's record format) as UTF-8 text with CR LF line ends; the file's encoding
// (Shift_JIS for .kif, UTF-8 for .kifu) is handled in records/RecordFiles.h.

#include "records/Record.h"

#include <string>
#include <string_view>

namespace kesuramo {

// The record as KIF: the encoding line naming `encodingName`, the header, a BOD block when the
// start is neither even nor a named handicap, the comment on the start, then the main line: one
// line per move with its time (marked "+" when a variation branches off there) and its comment
// ("*" lines), the ending word and the result line. Each variation follows as a "変化：N手" block,
// the one branching off latest first, so that a reader places it by its move number on the line
// it read last; a variation's ending has no result line.
std::string writeKif(const Record& record, const std::string& encodingName);

// Reads KIF text; `name` is the file's name for the messages. A "*" line is a comment of the move
// before it (of the start before the first move, of the last move after an ending); "#" and "&"
// (bookmark) lines are skipped. A variation whose place is taken by an ending (one branching off
// after a line's ending, or one with no move) is skipped with a note.
RecordReading readKif(std::string_view text, const std::string& name);

} // namespace kesuramo

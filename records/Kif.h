#pragma once
// KIF and KI2 (Kakinoki's record formats) as UTF-8 text with CR LF line ends; the file's encoding
// (Shift_JIS for .kif and .ki2, UTF-8 for .kifu and .ki2u) is handled in records/RecordFiles.h.

#include "records/Record.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The record as KI2: the encoding line, the same header as KIF, then the moves in notation without
// a from-square (game/JapaneseMove.h), six to a row and no times; a comment ("*" lines) ends a row.
// Each line's ending is its result line ("まで64手で先手の勝ち"); variations follow as in KIF.
std::string writeKi2(const Record& record, const std::string& encodingName);

// Reads KI2 text: the header, comments and variations as KIF has them, rows of moves each after its
// mark (▲ △), and result lines that end the line read last. A numbered KIF move line is refused.
RecordReading readKi2(std::string_view text, const std::string& name);

// The word KIF writes for a line's ending (投了, 詰み, 千日手 ...); empty for none.
std::string_view endingWord(RecordEnding ending);

// The header fields KIF writes besides the start, in order: 開始日時, 終了日時, 持ち時間 and 秒読み,
// the players under 先手/後手 (下手/上手 in a handicap game). JKF's header holds the same.
std::vector<std::pair<std::string, std::string>> kifHeaderFields(const Record& record);
// Reads one of those fields into the record; false for a key that is none of them.
bool readKifHeaderField(Record& record, const std::string& key, const std::string& value);

} // namespace kesuramo

#pragma once
// JKF, the JSON kifu format of web shogi tools: a header (KIF's keys), the start as a preset name
// (平手 and the handicaps) or as data, and the moves: each with its time, comments and forks (the
// variations that could have been played instead of it), the line's ending as a special.

#include "records/Record.h"

#include <string>
#include <string_view>

namespace kesuramo {

// The record as JKF, indented two spaces a level so that each move stands on lines of its own.
// Every move names its from-square (the normalized form) and also its `relative` (右 左 ... as
// letters) where another piece of its kind reaches the square.
std::string writeJkf(const Record& record);

// Reads JKF; a move without a from-square is found from its piece, destination and `relative`,
// as KI2 is read. A bad record names the line of the value at fault. A comment on an ending goes
// with the line's last move; forks in place of an ending, or that are nothing but one, are
// skipped with a note.
RecordReading readJkf(std::string_view text, const std::string& name);

} // namespace kesuramo

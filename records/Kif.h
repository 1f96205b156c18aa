#pragma once
// KIF (Kakinoki's record format) as UTF-8 text with CR LF line ends; the file's encoding
// (Shift_JIS for .kif, UTF-8 for .kifu) is handled in records/RecordFiles.h.

#include "records/Record.h"

#include <string>
#include <string_view>

namespace kesuramo {

// The record as KIF: the encoding line naming `encodingName`, the header, a BOD block when the
// start is neither even nor a named handicap, one line per move with its time, the ending word
// and the result line.
std::string writeKif(const Record& record, const std::string& encodingName);

// Reads KIF text; `name` is the file's name for the messages. Comment lines (* & #) are skipped,
// and so are variations (変化：) with a note.
RecordReading readKif(std::string_view text, const std::string& name);

} // namespace kesuramo

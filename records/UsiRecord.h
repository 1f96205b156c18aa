#pragma once
// A game as one USI line: "position startpos moves 7g7f ..." or "position sfen <start> moves ...";
// the .sfen form is the same line without "position", always with the start as SFEN. A line holds
// the main line only.

#include "records/Record.h"

#include <string>
#include <string_view>

namespace kesuramo {

std::string writeUsiPosition(const Record& record);
std::string writeSfenRecord(const Record& record);

// Takes "position startpos|sfen ... [moves ...]", the same without "position", or a bare SFEN.
RecordReading readUsiRecord(std::string_view text, const std::string& name);

} // namespace kesuramo

#pragma once
// CSA standard record text, version 3.0 (UTF-8). Readers also take version 2.2 and Shift_JIS
// files without the encoding line (records/RecordFiles.h decodes them).

#include "records/Record.h"

#include <string>
#include <string_view>

namespace kesuramo {

// The record as CSA V3.0 with LF line ends: encoding line, version, names, dates, $TIME, the start
// (PI for the even game, P1..P9 P+ P- otherwise), the side to move, moves with T times, the ending.
std::string writeCsa(const Record& record);

RecordReading readCsa(std::string_view text, const std::string& name);

} // namespace kesuramo

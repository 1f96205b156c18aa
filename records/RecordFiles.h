#pragma once
// Record files by their extension: .kif (KIF, Shift_JIS), .kifu (KIF, UTF-8), .csa (CSA),
// .sfen and .usi (one USI line). Reading checks the bytes (binary, encoding) before the text.

#include "records/Record.h"

#include <optional>
#include <string>
#include <string_view>

namespace kesuramo {

enum class RecordFormat { KIF, KIFU, CSA, SFEN, USI };

std::optional<RecordFormat> formatOfPath(const std::string& path);

// The file's bytes as the format writes them: Shift_JIS for .kif, UTF-8 otherwise. Empty with
// `error` set when the record has a character Shift_JIS cannot hold.
std::string recordBytes(const Record& record, RecordFormat format, std::string& error);
// Reads bytes in the format; `name` names the source in the messages.
RecordReading readRecordBytes(std::string_view bytes, RecordFormat format, const std::string& name);

RecordReading readRecordFile(const std::string& path);
// Text of any of the formats, as pasted: a USI or SFEN line, CSA by its lines ("V2", "PI", "P1",
// "N+", "+7776FU", ...), KIF otherwise.
RecordReading readRecordText(std::string_view text, const std::string& name);
// Writes through a temporary file renamed over the target, so that a failed write leaves the old
// file as it was. Returns the error, or empty.
std::string writeRecordFile(const std::string& path, const Record& record);

} // namespace kesuramo

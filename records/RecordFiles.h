#pragma once
// Record files by their extension: .kif (KIF, Shift_JIS), .kifu (KIF, UTF-8), .ki2 (KI2,
// Shift_JIS), .ki2u (KI2, UTF-8), .csa (CSA), .jkf (JKF), .sfen and .usi (one USI line). Reading
// checks the bytes (binary, encoding) before the text.

#include "records/Record.h"

#include <optional>
#include <string>
#include <string_view>

namespace kesuramo {

enum class RecordFormat { KIF, KIFU, CSA, SFEN, USI, KI2, KI2U, JKF };

std::optional<RecordFormat> formatOfPath(const std::string& path);
// KIF, KI2 and JKF hold the variations and the comments; CSA the comments of the main line; the
// USI and SFEN lines the main line's moves alone.
bool holdsVariations(RecordFormat format);
bool holdsComments(RecordFormat format);

// The file's bytes as the format writes them: Shift_JIS for .kif and .ki2, UTF-8 otherwise. Empty
// with `error` set, naming the character, when the record has one that Shift_JIS cannot hold.
std::string recordBytes(const Record& record, RecordFormat format, std::string& error);
// Reads bytes in the format; `name` names the source in the messages.
RecordReading readRecordBytes(std::string_view bytes, RecordFormat format, const std::string& name);

RecordReading readRecordFile(const std::string& path);
// Text of any of the formats, as pasted: JKF when it starts with "{", a USI or SFEN line, CSA by
// its lines ("V2", "PI", "P1", "N+", "+7776FU", ...), KI2 when its first move has a mark (▲ △),
// KIF otherwise.
RecordReading readRecordText(std::string_view text, const std::string& name);
// Writes through a temporary file renamed over the target, so that a failed write leaves the old
// file as it was. Returns the error, or empty.
std::string writeRecordFile(const std::string& path, const Record& record);

} // namespace kesuramo

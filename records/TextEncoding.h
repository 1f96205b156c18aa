#pragma once
// The texts of records are UTF-8 inside the program; .kif files and old CSA files are Shift_JIS
// (as Windows writes it, CP932), converted with the C library's iconv.

#include <optional>
#include <string>
#include <string_view>

namespace kesuramo {

struct Decoding {
    std::string utf8;
    int badLine = 0; // the line (from 1) of the first byte that is no character, 0 when all are
};
Decoding decodeShiftJis(std::string_view bytes);
// The line of the first byte sequence that is not UTF-8, 0 when all are.
int firstNonUtf8Line(std::string_view bytes);
// Shift_JIS bytes, or nothing when some character has no Shift_JIS form.
std::optional<std::string> encodeShiftJis(std::string_view utf8);
// A NUL byte or other control bytes that no text file holds.
bool looksBinary(std::string_view bytes);

} // namespace kesuramo

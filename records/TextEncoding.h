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
struct ShiftJisEncoding {
    std::optional<std::string> bytes;
    // When there are none: the first character that has no Shift_JIS form, or that Shift_JIS would
    // give back as another (〜 U+301C comes back as ～ U+FF5E, ¥ as \).
    std::string lost;
};
// Shift_JIS bytes that read back as exactly the text, or the first character they could not hold.
ShiftJisEncoding encodeShiftJis(std::string_view utf8);
// A NUL byte or other control bytes that no text file holds.
bool looksBinary(std::string_view bytes);

} // namespace kesuramo

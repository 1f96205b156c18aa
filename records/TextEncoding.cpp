/*
 * Converts record text between CP932 Shift_JIS and UTF-8 through iconv, and checks raw bytes
 * before they are read. A Converter wraps one iconv descriptor, and decodeShiftJis and
 * encodeShiftJis each open their own. A failure is reported as a line number, counted by the
 * newlines before the bad offset, or as the whole UTF-8 character that could not be written.
 * encodeShiftJis decodes its own output again, so its result also depends on decodeShiftJis.
 */
#include "records/TextEncoding.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace kesuramo {
namespace {

class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // The converted text, or the offset of the first byte that could not be converted.
    bool convert(std::string_view in, std::string& out, size_t& badOffset) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            badOffset = 0;
            return false;
        }
        out.clear();
        char* inPtr = const_cast<char*>(in.data());
        size_t inLeft = in.size();
        // Output goes through a fixed 4096-byte buffer. E2BIG only means the buffer filled, so its
        // bytes are appended and the loop goes on. Any other error stops with the offset where
        // iconv left the input pointer, the start of the sequence it could not convert.
        char buffer[4096];
        while (inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            const size_t result = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<size_t>(outPtr - buffer));
            if (result == static_cast<size_t>(-1) && errno != E2BIG) {
                badOffset = in.size() - inLeft;
                return false;
            }
        }
        return true;
    }

  private:
    iconv_t cd_;
};

int lineOfOffset(std::string_view bytes, size_t offset) {
    return 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<long>(offset), '\n'));
}

} // namespace

Decoding decodeShiftJis(std::string_view bytes) {
    Converter converter("UTF-8", "CP932");
    Decoding decoding;
    size_t bad = 0;
    // On failure, utf8 keeps the text converted before the bad byte. badLine stays 0 only when
    // every byte converted.
    if (!converter.convert(bytes, decoding.utf8, bad)) decoding.badLine = lineOfOffset(bytes, bad);
    return decoding;
}

int firstNonUtf8Line(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // The lead byte gives the length: 0xxxxxxx 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4. A lone
        // continuation byte or 0xF8 and above gives 0. For example, C3 A9 has c>>5 == 6, so its
        // length is 2.
        size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // C0 and C1 can only start overlong two-byte forms and are refused. A sequence cut off by
        // the end of the data is refused as well.
        if (length == 0 || (length == 2 && c < 0xC2) || i + length > bytes.size())
            return lineOfOffset(bytes, i);
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return lineOfOffset(bytes, i);
        i += length;
    }
    return 0;
}

namespace {

// The whole UTF-8 character that holds the byte at `offset`.
std::string characterAt(std::string_view utf8, size_t offset) {
    // Steps back over continuation bytes to the lead byte, then forward to the next lead byte. For
    // あ (E3 81 82) at offset 2, it goes back to 0 and ends at 3, giving all three bytes.
    offset = std::min(offset, utf8.size());
    while (offset > 0 && offset < utf8.size() && (static_cast<unsigned char>(utf8[offset]) & 0xC0) == 0x80)
        --offset;
    size_t end = offset + 1;
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
    return std::string(utf8.substr(offset, end - offset));
}

} // namespace

ShiftJisEncoding encodeShiftJis(std::string_view utf8) {
    Converter converter("CP932", "UTF-8");
    std::string out;
    size_t bad = 0;
    if (!converter.convert(utf8, out, bad)) return {std::nullopt, characterAt(utf8, bad)};
    // Some characters go to the code of a look-alike: only what reads back the same is written.
    const Decoding back = decodeShiftJis(out);
    // A round trip that gives the same text back, with no bad byte, is the only case in which
    // bytes are returned.
    if (back.badLine == 0 && back.utf8 == utf8) return {std::move(out), {}};
    // The first position where the text and its round trip differ falls inside the character that
    // came back as another one.
    const auto differs = std::mismatch(utf8.begin(), utf8.end(), back.utf8.begin(), back.utf8.end());
    return {std::nullopt, characterAt(utf8, static_cast<size_t>(differs.first - utf8.begin()))};
}

bool looksBinary(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        // Tab, LF, CR and 0x1A pass. DEL and bytes from 0x80 up are never counted as binary.
        return b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != 0x1A;
    });
}

} // namespace kesuramo

/*
 * Writes one capture-log record as a line of comma-separated fields and reads such a line back.
 * The file and rank are written as adjacent digits in one field, so a record's ten values take
 * nine fields. The mark and the letter are single characters.
 */
#include "play/CaptureLog.h"

#include <cstdlib>
#include <vector>

namespace kesuramo {
namespace {

std::vector<std::string> fields(const std::string& line) {
    // Starting with one empty field makes "a,,b" split into "a", "", "b", and an empty line into
    // one empty field.
    std::vector<std::string> parts(1);
    for (char c : line) {
        if (c == ',')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

int number(const std::string& text) {
    // atoi gives 0 for text that is not a number, so such a field reads as 0 instead of failing.
    return std::atoi(text.c_str());
}

} // namespace

std::string captureLogText(const CaptureLogLine& l) {
    return std::to_string(l.move) + "," + std::to_string(l.object) + "," + std::to_string(l.file) +
           std::to_string(l.rank) + "," + l.mark + "," + l.letter + "," + std::to_string(l.loser) + "," +
           std::to_string(l.taker) + "," + std::to_string(l.kind) + "," + std::to_string(l.slot);
}

std::optional<CaptureLogLine> readCaptureLogLine(const std::string& text) {
    const std::vector<std::string> f = fields(text);
    // Field 2 must be exactly two characters, so a file or rank that is not a single digit does
    // not read back.
    if (f.size() != 9 || f[2].size() != 2 || f[3].size() != 1 || f[4].size() != 1) return std::nullopt;
    return CaptureLogLine{number(f[0]), number(f[1]), f[2][0] - '0', f[2][1] - '0', f[3][0],
                          f[4][0],      number(f[5]), number(f[6]),  number(f[7]),  number(f[8])};
}

} // namespace kesuramo

/*
 * Splits a byte stream into lines across calls, keeping the unfinished line in partial_ between
 * reads. afterCarriageReturn_ lets a CR LF split across two reads count as one break.
 * droppingRest_ and cutLines_ track an overlong line, which is handed out once and whose remainder
 * is discarded.
 */
#include "engine/LineAssembler.h"

namespace kesuramo {

std::vector<std::string> LineAssembler::add(std::string_view bytes) {
    std::vector<std::string> lines;
    for (const char c : bytes) {
        // This is computed before the flag is updated, so "a\r\nb\n" yields "a" and "b", while
        // "\n\n" yields two empty lines.
        const bool carriedLineFeed = c == '\n' && afterCarriageReturn_;
        afterCarriageReturn_ = c == '\r';
        if (carriedLineFeed) continue;
        if (c == '\r' || c == '\n') {
            endLine(lines);
        } else if (droppingRest_) {
            continue;
        } else if (partial_.size() < MAX_LINE) {
            partial_ += c;
        } else {
            // The byte that overflows is dropped along with the rest of the line.
            lines.push_back(std::move(partial_));
            partial_.clear();
            droppingRest_ = true;
            ++cutLines_;
        }
    }
    return lines;
}

void LineAssembler::endLine(std::vector<std::string>& lines) {
    if (droppingRest_) {
        droppingRest_ = false; // the cut line went out already
        return;
    }
    lines.push_back(std::move(partial_));
    partial_.clear();
}

std::optional<std::string> LineAssembler::finish() {
    std::optional<std::string> last;
    // An empty leftover gives nothing, and the flags are reset for a new stream.
    if (!partial_.empty()) last = std::move(partial_);
    partial_.clear();
    afterCarriageReturn_ = false;
    droppingRest_ = false;
    return last;
}

std::size_t LineAssembler::takeCutLines() {
    const std::size_t cut = cutLines_;
    cutLines_ = 0;
    return cut;
}

void LineAssembler::clear() {
    partial_.clear();
    afterCarriageReturn_ = false;
    droppingRest_ = false;
    cutLines_ = 0;
}

} // namespace kesuramo

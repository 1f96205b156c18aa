/*
 * Parses a USI "info" line into an InfoLine record. A Words cursor walks the line one
 * blank-separated word at a time, and parseInfoLine dispatches on each field keyword. Numeric
 * fields go through number and readNumber, the score through readScore, and the pv through a run
 * of words that ends at the next keyword. "string" takes the rest of the line. A keyword the
 * record does not keep is skipped along with its value words, and a word that is no keyword is
 * ignored. Score::negated turns a score round to the other side's point of view.
 */
#include "engine/InfoLine.h"

#include <charconv>

namespace kesuramo {
namespace {

// The line cut into words, with the offset where each starts (for "string", which keeps the rest).
class Words {
  public:
    explicit Words(std::string_view line) : line_(line) {}

    // Skips blanks and tabs, then takes the run of non-blank characters up to the next blank. At
    // the end of the line it returns false and leaves word untouched: "  depth 5" yields "depth",
    // then "5", then false.
    bool next(std::string_view& word) {
        while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
        if (pos_ == line_.size()) return false;
        const std::size_t begin = pos_;
        while (pos_ < line_.size() && line_[pos_] != ' ' && line_[pos_] != '\t') ++pos_;
        word = line_.substr(begin, pos_ - begin);
        return true;
    }
    // The words not read yet, as one text.
    std::string_view rest() {
        while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
        // Leading blanks are dropped and trailing ones kept. Moving pos_ to the end makes every
        // later next return false, which is how "string" ends the line.
        const std::string_view rest = line_.substr(pos_);
        pos_ = line_.size();
        return rest;
    }
    // The next word, without taking it.
    std::string_view peek() const {
        // Advancing a copy leaves this cursor where it was. The empty view returned at the end of
        // the line is what callers use as their end test.
        Words copy = *this;
        std::string_view word;
        return copy.next(word) ? word : std::string_view();
    }

  private:
    std::string_view line_;
    std::size_t pos_ = 0;
};

template <typename Number> std::optional<Number> number(std::string_view text) {
    Number value{};
    // from_chars rejects a leading '+', so one is stripped first: "+5" reads as 5. A lone "+"
    // becomes empty and is rejected.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole word must be the number. In "12x" the parse stops short of the end, and a value
    // too large for Number sets an error; both give nothing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

template <typename Number> void readNumber(Words& words, std::optional<Number>& field) {
    std::string_view word;
    // The next word is consumed whatever it is. A word that is not a number resets the field to
    // empty, and a missing word leaves the field as it was.
    if (words.next(word)) field = number<Number>(word);
}

// The keyword list marks where a pv run or a skipped value ends.
bool isField(std::string_view word) {
    for (std::string_view field : {"depth", "seldepth", "time", "nodes", "pv", "multipv", "score", "currmove",
                                   "hashfull", "nps", "string", "currmovenumber", "cpuload", "tbhits",
                                   "sbhits", "refutation", "currline", "lowerbound", "upperbound"})
        if (word == field) return true;
    return false;
}

std::optional<Score> readScore(Words& words) {
    std::string_view kind, value;
    // Both the kind and the value word are needed, and a failure still consumes the words already
    // read. A centipawn score keeps mateSign at 0.
    if (!words.next(kind) || !words.next(value)) return std::nullopt;
    Score score;
    if (kind == "cp") {
        const auto cp = number<int>(value);
        if (!cp) return std::nullopt;
        score.value = *cp;
    } else if (kind == "mate") {
        score.kind = Score::Kind::Mate;
        // "mate +" and "mate -" leave value at 0, so only mateSign records which side mates.
        if (value == "+" || value == "-") {
            score.mateSign = value == "+" ? 1 : -1;
        } else {
            const auto moves = number<int>(value);
            if (!moves) return std::nullopt;
            score.value = *moves;
            // The sign is taken from the text as well, so "mate -0" gets mateSign -1 and "mate 0"
            // gets +1. For "mate +3" the value is 3 and the sign is +1.
            score.mateSign = *moves < 0 || value.front() == '-' ? -1 : 1;
        }
    } else {
        return std::nullopt;
    }
    // Any number of bound words right after the score are taken, and both flags can end up set.
    for (;;) {
        const std::string_view bound = words.peek();
        if (bound != "lowerbound" && bound != "upperbound") break;
        (bound == "lowerbound" ? score.lowerBound : score.upperBound) = true;
        words.next(value);
    }
    return score;
}

} // namespace

// A lower bound for one side is an upper bound for the other, so the flags swap. For example, cp
// 50 lowerbound becomes cp -50 upperbound; the kind is unchanged.
Score Score::negated() const {
    Score other = *this;
    other.value = -value;
    other.mateSign = -mateSign;
    other.lowerBound = upperBound;
    other.upperBound = lowerBound;
    return other;
}

std::optional<InfoLine> parseInfoLine(std::string_view line) {
    Words words(line);
    std::string_view word;
    // The first word must be exactly "info"; an empty line or any other first word gives nothing.
    if (!words.next(word) || word != "info") return std::nullopt;
    InfoLine info;
    // A field that appears twice keeps its later value, and a score that cannot be read clears any
    // earlier score.
    while (words.next(word)) {
        if (word == "depth")
            readNumber(words, info.depth);
        else if (word == "seldepth")
            readNumber(words, info.seldepth);
        else if (word == "multipv")
            readNumber(words, info.multipv);
        else if (word == "nodes")
            readNumber(words, info.nodes);
        else if (word == "nps")
            readNumber(words, info.nps);
        else if (word == "time")
            readNumber(words, info.timeMs);
        else if (word == "hashfull")
            readNumber(words, info.hashfull);
        else if (word == "score")
            info.score = readScore(words);
        else if (word == "string")
            info.text = std::string(words.rest());
        else if (word == "pv") {
            // Clearing lets a second pv replace the first. The run stops at the end of the line or
            // at a keyword, which the outer loop then reads.
            info.pv.clear();
            while (!words.peek().empty() && !isField(words.peek()) && words.next(word))
                info.pv.emplace_back(word);
        } else if (!isField(word)) {
            // A lone "lowerbound" or "upperbound" outside a score is dropped without a value.
            // Other unkept keywords, such as "cpuload", skip words up to the next keyword.
            continue; // a stray word
        } else if (word != "lowerbound" && word != "upperbound") {
            // A field this program does not show, and its value.
            while (!words.peek().empty() && !isField(words.peek()) && words.next(word)) {
            }
        }
    }
    // A line holding "info" alone still gives a record with every field empty.
    return info;
}

} // namespace kesuramo

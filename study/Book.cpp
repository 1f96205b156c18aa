/*
 * Reads a sorted text book mapped read-only into memory, and finds a position's moves by binary
 * search over byte offsets. open maps the file, checks the header line and notes where the entries
 * begin. movesFor bisects between firstEntry_ and the end, using entryAtOrAfter to move any offset
 * forward to the next line starting with "sfen ", then reads the move lines under the entry that
 * matches. pickBookMove draws one move weighted by its count. bookMoveTexts lists the moves, most
 * played first, in Japanese notation with evaluations from sente's side. The search relies on
 * entries sorted by their key text.
 */
#include "study/Book.h"

#include "game/JapaneseMove.h"
#include "game/Notation.h"
#include "game/Sfen.h"
#include "game/Translation.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <utility>

namespace kesuramo {
namespace {

constexpr std::string_view ENTRY = "sfen ";

// The position's text of an entry line: between "sfen " and the move number.
std::string_view keyOf(std::string_view line) {
    // Trailing CR and blanks are cut first, so the last blank is the one before the move number:
    // "sfen P b - 12\r" gives "P b -".
    line.remove_prefix(ENTRY.size());
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    const std::size_t lastBlank = line.rfind(' ');
    // A line without a blank is its key whole.
    return lastBlank == std::string_view::npos ? line : line.substr(0, lastBlank);
}

template <typename Number> bool readNumber(std::string_view word, Number& value) {
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be the number: "12x" fails.
    return error == std::errc() && end == word.data() + word.size();
}

std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\r')) ++at;
        const std::size_t begin = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\r') ++at;
        if (at > begin) words.push_back(line.substr(begin, at - begin));
    }
    return words;
}

// "move ponder evaluation depth count"; the last three may be missing in hand-made books.
std::optional<BookMove> readBookMove(const Position& position, std::string_view line) {
    const std::vector<std::string_view> words = wordsOf(line);
    if (words.empty()) return std::nullopt;
    const MoveReading reading = readUsiMove(words[0]);
    // An unreadable or illegal move drops the line.
    if (!reading.move || position.legality(*reading.move) != MoveLegality::Legal) return std::nullopt;
    BookMove move;
    move.move = *reading.move;
    if (words.size() > 1 && words[1] != "none") move.ponder = std::string(words[1]);
    // Any number present but unreadable drops the move. "7g7f none 30 20" gives no ponder,
    // evaluation 30, depth 20 and the default count.
    if ((words.size() > 2 && !readNumber(words[2], move.evaluation)) ||
        (words.size() > 3 && !readNumber(words[3], move.depth)) ||
        (words.size() > 4 && !readNumber(words[4], move.count)))
        return std::nullopt;
    return move;
}

// Advances state and returns its next 64-bit value; the same state always gives the same sequence.
uint64_t splitmix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

std::string bookErrorText(BookError error) {
    switch (error) {
    case BookError::None:
        break;
    case BookError::CannotOpen:
        return translate("Book", "定跡ファイルを開けません");
    case BookError::NotABook:
        return translate("Book", "やねうら王形式（#YANEURAOU-DB2016 1.00）の定跡ファイルではありません");
    }
    // None gives an empty text.
    return {};
}

Book::~Book() {
    close();
}

// Delegates to the move assignment, which leaves other with no mapping.
Book::Book(Book&& other) noexcept {
    *this = std::move(other);
}

Book& Book::operator=(Book&& other) noexcept {
    if (this != &other) {
        close();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        // firstEntry_ is copied, but other has no data left, so its lookups return nothing.
        firstEntry_ = other.firstEntry_;
    }
    return *this;
}

BookError Book::open(const std::string& path) {
    close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return BookError::CannotOpen;
    struct stat status {};
    void* mapped = MAP_FAILED;
    // Only a regular, non-empty file is mapped; anything else stays MAP_FAILED and gives
    // CannotOpen.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
        mapped = ::mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED) return BookError::CannotOpen;
    data_ = static_cast<const char*>(mapped);
    size_ = static_cast<std::size_t>(status.st_size);
    // The lookups read the file in its middle first, then wherever the search leads.
    ::madvise(mapped, size_, MADV_RANDOM);
    const std::string_view header = lineAt(0);
    if (!header.starts_with(HEADER)) {
        close();
        return BookError::NotABook;
    }
    // Entries start just after the header's newline. The min covers a file that is only a header
    // with no newline: firstEntry_ becomes size_.
    firstEntry_ = std::min(size_, header.size() + 1);
    return BookError::None;
}

void Book::close() {
    if (data_) ::munmap(const_cast<char*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
}

std::string_view Book::lineAt(std::size_t offset) const {
    const std::string_view rest(data_ + offset, size_ - offset);
    return rest.substr(0, rest.find('\n'));
}

// The first entry line that starts at `offset` or later: size_ when there is none.
std::size_t Book::entryAtOrAfter(std::size_t offset) const {
    // An offset inside a line moves on to the start of the next line. An offset at firstEntry_ or
    // right after a newline already starts a line.
    if (offset > firstEntry_ && data_[offset - 1] != '\n') {
        const std::string_view rest(data_ + offset, size_ - offset);
        const std::size_t end = rest.find('\n');
        if (end == std::string_view::npos) return size_;
        offset += end + 1;
    }
    offset = std::max(offset, firstEntry_);
    while (offset < size_) {
        const std::string_view line = lineAt(offset);
        if (line.starts_with(ENTRY)) return offset;
        // The +1 steps over the newline; a last line without one takes offset past size_, which
        // ends the loop.
        offset += line.size() + 1;
    }
    return size_;
}

std::vector<BookMove> Book::movesFor(const Position& position) const {
    std::vector<BookMove> moves;
    if (!data_) return moves;
    const std::string key = bookKey(position);
    // Every entry that starts before `low` has a smaller key, every one at `high` or later a key
    // not smaller: the first entry at `low` or later is the position's, if the book has it.
    std::size_t low = firstEntry_, high = size_;
    while (low < high) {
        // For example, with low 100 and high 900, middle is 500. Whichever entry starts at or
        // after it halves the range.
        const std::size_t middle = low + (high - low) / 2;
        const std::size_t entry = entryAtOrAfter(middle);
        // No entry starts between middle and high, so the answer lies before middle.
        if (entry >= high) {
            high = middle;
        } else if (keyOf(lineAt(entry)) < key) {
            // Every entry up to this one has a smaller key.
            low = entry + 1;
        } else {
            // This entry's key is not smaller, so high may move down to middle.
            high = middle;
        }
    }
    std::size_t at = entryAtOrAfter(low);
    if (at >= size_ || keyOf(lineAt(at)) != key) return moves;
    for (at += lineAt(at).size() + 1; at < size_; at += lineAt(at).size() + 1) {
        const std::string_view line = lineAt(at);
        if (line.starts_with(ENTRY)) break;
        // Comment lines inside an entry are skipped.
        if (line.starts_with("#")) continue;
        if (std::optional<BookMove> move = readBookMove(position, line)) moves.push_back(std::move(*move));
    }
    return moves;
}

std::string bookKey(const Position& position) {
    std::string sfen = writeSfen(position);
    // Drops the last field, the move number, as keyOf does for the book's lines.
    return sfen.substr(0, sfen.rfind(' '));
}

std::optional<BookMove> pickBookMove(const std::vector<BookMove>& moves, uint64_t& state) {
    if (moves.empty()) return std::nullopt;
    unsigned long long total = 0;
    // Negative counts weigh 0.
    for (const BookMove& move : moves) total += static_cast<unsigned long long>(std::max(0LL, move.count));
    const uint64_t draw = splitmix64(state);
    // When all counts are 0, every move is equally likely. With counts 3 and 1 the total is 4:
    // draws of 0 to 2 give the first move and 3 gives the second.
    if (total == 0) return moves[draw % moves.size()];
    unsigned long long left = draw % total;
    for (const BookMove& move : moves) {
        const auto weight = static_cast<unsigned long long>(std::max(0LL, move.count));
        if (left < weight) return move;
        left -= weight;
    }
    return moves.back();
}

std::vector<std::string> bookMoveTexts(std::vector<BookMove> moves, const Position& position,
                                       std::optional<Move> previous) {
    // The stable sort keeps the book's order among equal counts.
    std::stable_sort(moves.begin(), moves.end(),
                     [](const BookMove& a, const BookMove& b) { return a.count > b.count; });
    std::vector<std::string> texts;
    for (const BookMove& move : moves) {
        const std::vector<std::string> japanese = japaneseLine(position, previous, {usiText(move.move)});
        if (japanese.empty()) continue;
        // The book's evaluation is from the side to move; it is turned to sente's side.
        const int senteEvaluation = position.sideToMove() == Side::Sente ? move.evaluation : -move.evaluation;
        // Positive evaluations get a "+"; zero shows with no sign.
        texts.push_back(fillIn(translate("Book", "%1  %2回  %3"),
                               {japanese.front(), std::to_string(move.count),
                                (senteEvaluation > 0 ? "+" : "") + std::to_string(senteEvaluation)}));
    }
    return texts;
}

} // namespace kesuramo

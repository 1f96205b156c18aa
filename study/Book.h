#pragma once
// A YaneuraOu text book ("#YANEURAOU-DB2016 1.00"): entries of a "sfen <position> <ply>" line
// followed by the position's moves, one a line as "move ponder evaluation depth count" (ponder
// "none" when there is none). The entries are sorted by the position's text, as YaneuraOu writes
// them, so a position is found by binary search on the file, mapped into memory and read only
// where the search looks: a book of millions of positions opens at once.

#include "game/Move.h"
#include "game/Position.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kesuramo {

struct BookMove {
    Move move;
    std::string ponder; // USI, or empty for none
    int evaluation = 0; // from the side to move's side, centipawns
    int depth = 0;
    long long count = 0; // how often it was played (or chosen)
    bool operator==(const BookMove&) const = default;
};

enum class BookError : uint8_t {
    None,
    CannotOpen, // the file cannot be opened or mapped
    NotABook,   // it does not start with the YaneuraOu header
};
std::string bookErrorText(BookError error);

class Book {
  public:
    static constexpr std::string_view HEADER = "#YANEURAOU-DB2016 1.00";

    Book() = default;
    ~Book();
    Book(Book&& other) noexcept;
    Book& operator=(Book&& other) noexcept;
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

    // Opens the book; the error says why not.
    BookError open(const std::string& path);
    bool isOpen() const { return data_ != nullptr; }

    // The book's moves for the position, in the book's order; moves the rules do not allow there
    // (or that do not read) are left out.
    std::vector<BookMove> movesFor(const Position& position) const;

  private:
    std::size_t entryAtOrAfter(std::size_t offset) const;
    std::string_view lineAt(std::size_t offset) const;
    void close();

    const char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t firstEntry_ = 0; // past the header line
};

// The book's text key of a position: its SFEN without the move number.
std::string bookKey(const Position& position);

// A move chosen at random, weighted by count (all alike when every count is 0), from the seeded
// generator state, which moves on; nothing for no moves.
std::optional<BookMove> pickBookMove(const std::vector<BookMove>& moves, uint64_t& state);

// The moves as a player reads them, most played first: the move in Japanese, how often it was
// played and its evaluation from sente's side ("▲７六歩  12回  +30"). `previous` is the move that
// led to the position (for 同).
std::vector<std::string> bookMoveTexts(std::vector<BookMove> moves, const Position& position,
                                       std::optional<Move> previous);

} // namespace kesuramo

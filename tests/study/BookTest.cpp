// The YaneuraOu book: positions found by binary search on the sorted file, the moves the rules
// allow, and the weighted pick.

#include "study/Book.h"
#include "game/Notation.h"
#include "game/Sfen.h"
#include "tests/support/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

namespace kesuramo {
namespace {

using testing::TempFolder;
using testing::writeFile;

// Plays the given moves in order from the even start.
Position afterMoves(std::initializer_list<Move> moves) {
    Position position = Position::evenStart();
    for (const Move& move : moves) position.make(move);
    return position;
}

// Squares are {file, rank}, with rank 7 meaning g: {7,7} to {7,6} is the move the tests read as
// "7g7f", and P34 and P26 are "3c3d" and "2g2f".
constexpr Move P76 = Move::boardMove({7, 7}, {7, 6});
constexpr Move P34 = Move::boardMove({3, 3}, {3, 4});
constexpr Move P26 = Move::boardMove({2, 7}, {2, 6});

// Positions reached by random games from the start, each once, with their keys in order: a book
// as YaneuraOu writes one, and the answer each lookup must give.
std::map<std::string, Position> randomPositions(size_t count, unsigned seed) {
    // Keyed by bookKey, so iterating the map yields positions in key order; emplace keeps the
    // first position stored under a key and ignores later ones.
    std::map<std::string, Position> positions;
    std::mt19937 random(seed);
    while (positions.size() < count) {
        Position position = Position::evenStart();
        // Each random game lasts at most 12 plies before the next one starts from the even start.
        for (int ply = 0; ply < 12 && positions.size() < count; ++ply) {
            const MoveList moves = position.legalMoves();
            if (moves.size() == 0) break;
            position.make(moves[random() % moves.size()]);
            positions.emplace(bookKey(position), position);
        }
    }
    return positions;
}

std::string bookText(const std::map<std::string, Position>& positions) {
    // The header comes first; RefusesWhatIsNoBook shows that a file without it is refused as
    // NotABook.
    std::string text = std::string(Book::HEADER) + "\n";
    for (const auto& [key, position] : positions) {
        text += "sfen " + key + " " + std::to_string(position.ply()) + "\n";
        const MoveList moves = position.legalMoves();
        text += usiText(moves[0]) + " none " + std::to_string(position.ply()) + " 16 " +
                std::to_string(moves.size()) + "\n";
    }
    return text;
}

TEST(Book, FindsEveryPositionOfAGeneratedBookAndNoOther) {
    TempFolder folder;
    const auto positions = randomPositions(3000, 7);
    writeFile(folder.path() / "book.db", bookText(positions));
    Book book;
    ASSERT_EQ(book.open((folder.path() / "book.db").string()), BookError::None);
    for (const auto& [key, position] : positions) {
        const std::vector<BookMove> moves = book.movesFor(position);
        // Every generated position has exactly one move in the book.
        ASSERT_EQ(moves.size(), 1u) << key;
        EXPECT_EQ(moves[0].move, position.legalMoves()[0]) << key;
        EXPECT_EQ(moves[0].count, static_cast<long long>(position.legalMoves().size()));
    }
    // Positions from seed 99 that also occur in the book are skipped by the contains check; only
    // those absent from it must come back empty.
    for (const auto& [key, position] : randomPositions(300, 99))
        if (!positions.contains(key)) {
            EXPECT_TRUE(book.movesFor(position).empty()) << key;
        }
}

TEST(Book, ReadsTheMovesOfAnEntryAndLeavesOutWhatTheRulesForbid) {
    TempFolder folder;
    const std::string start = bookKey(Position::evenStart()), after76 = bookKey(afterMoves({P76}));
    // The two entries are written in key order whichever key sorts first, since the lookup relies
    // on a sorted file.
    const std::string first = std::min(start, after76), second = std::max(start, after76);
    const bool startFirst = start < after76;
    // A header ending in "\r\n" followed by a "#" comment line must still be accepted as a book.
    std::string text = std::string(Book::HEADER) + "\r\n# a comment\n";
    // The start position's entry has three moves: 7g7f with ponder 3c3d, 2g2f with "none", and
    // 3c3d, a gote move written while sente is to move.
    text +=
        "sfen " + first + " 1\n" +
        (startFirst ? "7g7f 3c3d 40 20 70\n2g2f none 35 20 30\n3c3d none 0 0 5\n" : "3c3d 2g2f -40 20 60\n");
    text +=
        "sfen " + second + " 2\n" +
        (startFirst ? "3c3d 2g2f -40 20 60\n" : "7g7f 3c3d 40 20 70\n2g2f none 35 20 30\n3c3d none 0 0 5\n");
    writeFile(folder.path() / "book.db", text);
    Book book;
    ASSERT_EQ(book.open((folder.path() / "book.db").string()), BookError::None);
    // BookMove is {move, ponder, evaluation, depth, count}: "none" is read as an empty ponder, and
    // 3c3d is missing because the rules forbid it in this position.
    EXPECT_EQ(book.movesFor(Position::evenStart()),
              (std::vector<BookMove>{{P76, "3c3d", 40, 20, 70}, {P26, "", 35, 20, 30}}));
    EXPECT_EQ(book.movesFor(afterMoves({P76})), (std::vector<BookMove>{{P34, "2g2f", -40, 20, 60}}));
    // The position after 2g2f has no entry at all, so the result is empty.
    EXPECT_TRUE(book.movesFor(afterMoves({P26})).empty());
}

TEST(Book, RefusesWhatIsNoBook) {
    TempFolder folder;
    // Entry lines without the header line are not a book.
    writeFile(folder.path() / "other.txt",
              "sfen " + bookKey(Position::evenStart()) + " 1\n7g7f none 0 0 1\n");
    Book book;
    EXPECT_EQ(book.open((folder.path() / "other.txt").string()), BookError::NotABook);
    // A missing file and a folder both count as CannotOpen.
    EXPECT_EQ(book.open((folder.path() / "missing.db").string()), BookError::CannotOpen);
    EXPECT_EQ(book.open(folder.path().string()), BookError::CannotOpen);
    // After failed opens the Book is closed and every lookup is empty.
    EXPECT_FALSE(book.isOpen());
    EXPECT_TRUE(book.movesFor(Position::evenStart()).empty());
}

TEST(Book, PicksByCountAndTheSameForTheSameSeed) {
    // Counts 300, 100 and 0 give 7g7f a share of 300 / 400 = 0.75, which 4000 picks must hit
    // within 0.03; a move with count 0 is never picked while another has a count.
    const std::vector<BookMove> moves = {{P76, "", 0, 0, 300}, {P26, "", 0, 0, 100}, {P34, "", 0, 0, 0}};
    std::map<std::string, int> picked;
    // The state is passed by reference and moves on with each pick, so one seed yields a whole
    // sequence of picks.
    uint64_t state = 42;
    for (int i = 0; i < 4000; ++i) ++picked[usiText(pickBookMove(moves, state)->move)];
    EXPECT_EQ(picked.count("3c3d"), 0u); // never played, never picked
    EXPECT_NEAR(picked["7g7f"] / 4000.0, 0.75, 0.03);

    uint64_t a = 5, b = 5;
    // Two states started at the same seed pick the same moves, pick by pick.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(pickBookMove(moves, a), pickBookMove(moves, b));
    // An empty list yields no pick.
    EXPECT_FALSE(pickBookMove({}, a));
    // Without counts every move is as likely.
    std::set<std::string> seen;
    const std::vector<BookMove> uncounted = {{P76, "", 0, 0, 0}, {P26, "", 0, 0, 0}};
    // With every count zero, 50 picks must reach both moves.
    for (int i = 0; i < 50; ++i) seen.insert(usiText(pickBookMove(uncounted, a)->move));
    EXPECT_EQ(seen.size(), 2u);
}

} // namespace
// As the windows list them: most played first, in Japanese, the evaluation turned to sente's side
// on gote's turn, 同 after the move before.
TEST(Book, MoveTextsReadAsAPlayerReadsThem) {
    // Given least played first; the output below lists 70 before 30.
    const std::vector<BookMove> start = {{P26, "", 35, 20, 30}, {P76, "3c3d", 40, 20, 70}};
    // With no previous move nothing can be written as 同; each text is side mark and Japanese move,
    // count with 回, then the evaluation.
    EXPECT_EQ(bookMoveTexts(start, Position::evenStart(), std::nullopt),
              (std::vector<std::string>{"▲７六歩  70回  +40", "▲２六歩  30回  +35"}));
    // On gote's turn the stored −40 is shown as +40 from sente's side.
    EXPECT_EQ(bookMoveTexts({{P34, "", -40, 20, 60}}, afterMoves({P76}), P76),
              (std::vector<std::string>{"△３四歩  60回  +40"}));
    const Position bishopsFacing = afterMoves({P76, P34});
    // 8h2b lands on 2b, not on 3d where P34 landed, so the text is not 同; the bishop's unpromoted
    // move is written 不成, and an evaluation of 0 is shown without a sign.
    EXPECT_EQ(bookMoveTexts({{Move::boardMove({8, 8}, {2, 2}), "", 0, 0, 1}}, bishopsFacing, P34).front(),
              "▲２二角不成  1回  0");
    // No book moves give no texts.
    EXPECT_TRUE(bookMoveTexts({}, Position::evenStart(), std::nullopt).empty());
}

} // namespace kesuramo

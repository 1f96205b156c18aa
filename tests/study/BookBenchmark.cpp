// The YaneuraOu book on a generated book of a million positions: opening it and looking a position
// up (found and not found). The book is written once into the system's temporary folder and kept
// there for later runs.

#include "game/Notation.h"
#include "study/Book.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <unordered_set>

namespace {

using namespace kesuramo;

// Sets both how many positions are looked up and how many entries the generated book holds, one
// per position of lookedUp(), so every lookup in BM_BookLookupFound names a position that has an
// entry.
constexpr size_t POSITIONS = 1'000'000;

// Positions of random games from the start, each once.
std::vector<Position> randomPositions(size_t count, unsigned seed) {
    // Each game restarts from the even start and plays up to 40 random legal plies; it ends early
    // when a side has no legal move, and the outer loop stops as soon as `count` positions are
    // kept, even in the middle of a game.
    std::vector<Position> positions;
    std::unordered_set<uint64_t> seen;
    std::mt19937 random(seed);
    while (positions.size() < count) {
        Position position = Position::evenStart();
        for (int ply = 0; ply < 40 && positions.size() < count; ++ply) {
            const MoveList moves = position.legalMoves();
            if (moves.size() == 0) break;
            position.make(moves[random() % moves.size()]);
            // A position is kept only when its key is new, so one reached again by another order
            // of moves is not added twice.
            if (seen.insert(position.key()).second) positions.push_back(position);
        }
    }
    return positions;
}

const std::vector<Position>& lookedUp() {
    // A function-local static, so it is generated once per process and shared by bookPath() and
    // the lookup benchmark; the fixed seed 1 gives the same games on every run, which keeps them
    // in step with a book written by an earlier run.
    static const std::vector<Position> positions = randomPositions(POSITIONS, 1);
    return positions;
}

std::string bookPath() {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "kesuramo-book-benchmark-1m.db";
    // An existing file at this path is used as it is and never checked or rewritten.
    if (std::filesystem::exists(path)) return path.string();
    std::vector<std::pair<std::string, std::string>> entries;
    entries.reserve(POSITIONS);
    for (const Position& position : lookedUp()) {
        const MoveList moves = position.legalMoves();
        // Each entry's move is the first legal move with "none" for the ponder field, and its last
        // field is the number of legal moves.
        entries.emplace_back(bookKey(position),
                             usiText(moves[0]) + " none 0 16 " + std::to_string(moves.size()));
    }
    // Sorted by key because Book finds positions by binary search on the sorted file.
    std::sort(entries.begin(), entries.end());
    const std::filesystem::path part = path.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary);
        out << Book::HEADER << '\n';
        // Each entry is a "sfen <key> 1" line followed by its move line.
        for (const auto& [key, move] : entries) out << "sfen " << key << " 1\n" << move << '\n';
    }
    std::filesystem::rename(part, path);
    return path.string();
}

void BM_BookOpen(benchmark::State& state) {
    const std::string path = bookPath();
    for (auto _ : state) {
        // A fresh Book in every iteration, so each iteration times a whole open; DoNotOptimize on
        // its result keeps the call from being optimised away.
        Book book;
        benchmark::DoNotOptimize(book.open(path));
    }
    // Reports the book's size in megabytes next to the timing.
    state.counters["MB"] = double(std::filesystem::file_size(path)) / 1e6;
}
BENCHMARK(BM_BookOpen)->Unit(benchmark::kMicrosecond);

void BM_BookLookupFound(benchmark::State& state) {
    Book book;
    book.open(bookPath());
    const std::vector<Position>& positions = lookedUp();
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(book.movesFor(positions[next]));
        // Stepping by 7919 scatters consecutive lookups across the book; 7919 is odd and not a
        // multiple of 5, so it shares no factor with 1,000,000 and the walk reaches every position
        // before it repeats.
        next = (next + 7919) % positions.size();
    }
}
BENCHMARK(BM_BookLookupFound)->Unit(benchmark::kMicrosecond);

void BM_BookLookupMissing(benchmark::State& state) {
    Book book;
    book.open(bookPath());
    // Seed 2 gives other random games; being static, they are generated once and not inside the
    // timed loop.
    static const std::vector<Position> others = randomPositions(1000, 2);
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(book.movesFor(others[next]));
        next = (next + 1) % others.size();
    }
}
BENCHMARK(BM_BookLookupMissing)->Unit(benchmark::kMicrosecond);

} // namespace

// Supplies main() for the benchmarks registered above.
BENCHMARK_MAIN();

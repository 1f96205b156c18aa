// Opening a long study record in each format: 10,000 moves with a variation of four moves in every
// ten (1,000 variations), a time on every move and a comment on every fiftieth, read from the
// bytes the program writes. And stepping through it with the record's cursor.
#include "records/RecordFiles.h"

#include "game/Position.h"
#include "game/Sfen.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <random>

namespace kesuramo {
namespace {

constexpr size_t MAIN_LINE = 10'000;
constexpr size_t VARIATION_EVERY = 10;
constexpr size_t VARIATION_LENGTH = 4;

// A legal move chosen by `random`, other than `avoid`, that leaves the opponent a move where one
// does: the lines never end in mate.
std::optional<Move> playableMove(const Position& position, std::mt19937& random,
                                 const Move* avoid = nullptr) {
    const MoveList moves = position.legalMoves();
    std::optional<Move> any;
    const size_t first = moves.empty() ? 0 : random() % moves.size();
    for (size_t offset = 0; offset < moves.size(); ++offset) {
        const Move move = moves[(first + offset) % moves.size()];
        if (avoid && move == *avoid) continue;
        Position after = position;
        after.make(move);
        if (after.hasLegalMove()) return move;
        any = move;
    }
    return any;
}

// A variation of four moves in place of the move at `ply`; false when that move was the only one.
bool addVariation(Record& record, const std::vector<Position>& positions, size_t ply, std::mt19937& random) {
    record.showMainLine();
    record.goToPly(ply - 1);
    const Move played = record.current().children[0].move;
    Position position = positions[ply - 1];
    for (size_t move = 0; move < VARIATION_LENGTH; ++move) {
        const std::optional<Move> chosen = playableMove(position, random, move == 0 ? &played : nullptr);
        if (!chosen) return move > 0;
        position.make(*chosen);
        record.addMove(*chosen, static_cast<int>(random() % 60));
    }
    return true;
}

Record longRecord() {
    std::mt19937 random(20261215);
    Record record;
    std::vector<Position> positions{*readSfen(HIRATE_SFEN).position};
    for (size_t ply = 0; ply < MAIN_LINE; ++ply) {
        Position next = positions.back();
        const Move move = *playableMove(next, random);
        next.make(move);
        positions.push_back(next);
        record.addMove(move, static_cast<int>(random() % 60));
        if (ply % 50 == 0) record.setComment("第" + std::to_string(ply + 1) + "手の注釈\n二行目");
    }
    // A variation near the middle of every ten moves, a move or two later where the move played
    // was the only one.
    for (size_t ply = VARIATION_EVERY / 2; ply < MAIN_LINE; ply += VARIATION_EVERY)
        for (size_t at = ply; at < ply + VARIATION_EVERY / 2 && !addVariation(record, positions, at, random);
             ++at) {
        }
    record.ending = RecordEnding::TORYO;
    record.showMainLine();
    return record;
}

const Record& theRecord() {
    static const Record record = longRecord();
    return record;
}

size_t variationsIn(const RecordNode& node) {
    size_t count = node.children.empty() ? 0 : node.children.size() - 1;
    for (const RecordNode& child : node.children) count += variationsIn(child);
    return count;
}

void open(benchmark::State& state, RecordFormat format) {
    std::string error;
    const std::string bytes = recordBytes(theRecord(), format, error);
    if (!error.empty()) state.SkipWithError(error.c_str());
    for (auto _ : state) {
        RecordReading reading = readRecordBytes(bytes, format, "benchmark");
        if (!reading.record) state.SkipWithError(reading.error.c_str());
        benchmark::DoNotOptimize(reading);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["moves"] = static_cast<double>(theRecord().mainLineLength());
    state.counters["variations"] = static_cast<double>(variationsIn(theRecord().start()));
}

void write(benchmark::State& state, RecordFormat format) {
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(recordBytes(theRecord(), format, error));
    }
}

// To the end of the main line and back, one move at a time, asking for the node shown each time.
void stepThrough(benchmark::State& state) {
    Record record = theRecord();
    for (auto _ : state) {
        record.showMainLine();
        while (record.goForward()) benchmark::DoNotOptimize(record.current().move);
        while (record.goBack()) benchmark::DoNotOptimize(record.current().move);
    }
    state.counters["steps"] = static_cast<double>(2 * MAIN_LINE);
}

BENCHMARK_CAPTURE(open, Kif, RecordFormat::KIF)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(open, Kifu, RecordFormat::KIFU)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(open, Ki2, RecordFormat::KI2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(open, Jkf, RecordFormat::JKF)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(open, CsaMainLine, RecordFormat::CSA)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(write, Kifu, RecordFormat::KIFU)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(write, Ki2, RecordFormat::KI2U)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(write, Jkf, RecordFormat::JKF)->Unit(benchmark::kMillisecond);
BENCHMARK(stepThrough)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kesuramo

BENCHMARK_MAIN();

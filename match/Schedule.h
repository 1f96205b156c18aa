#pragma once
// The schedule of a series: which start each game plays from and which engine has sente. Each
// start is played by a pair of games with the colours swapped, the first engine sente in the odd
// game; the starts come in the order given or, with a seed, shuffled by a generator of our own, so
// that the same seed gives the same schedule on every machine and with every library. A shard K/N
// takes every N-th pair, so that N machines play disjoint parts of one series and each game keeps
// its number in the whole.

#include "game/Position.h"
#include "game/Sfen.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kesuramo {

// splitmix64 (Steele, Lea and Flood): a small generator whose sequence is fixed by its seed alone.
class SeriesRandom {
  public:
    explicit SeriesRandom(uint64_t seed) : state_(seed) {}
    uint64_t next();
    // Evenly drawn from 0 .. bound - 1 (bound > 0), without the bias of a plain remainder.
    uint64_t below(uint64_t bound);

  private:
    uint64_t state_;
};

// Why a line of a start file cannot be used.
enum class StartsFileError {
    CannotOpen,
    NoStart,          // no line holds a position
    BadSfen,          // `sfen` says why
    MovesWordMissing, // text after the position that does not begin with "moves"
    UnreadableMove,   // `move` is no USI move
    IllegalMove,      // `move` cannot be played there: `legality` says why
    GameOver,         // the moves end the game: no move is left to play
};

struct StartsFileProblem {
    int line = 0; // 0 for the file as a whole
    StartsFileError error = StartsFileError::CannotOpen;
    SfenProblem sfen;
    std::string move;
    MoveLegality legality = MoveLegality::Legal;
    bool operator==(const StartsFileProblem&) const = default;
};

struct StartsReading {
    std::vector<std::string> starts; // SFEN, one a line of the file that holds a position
    std::optional<StartsFileProblem> problem;
};

// One start a line: an SFEN ("sfen" before it is allowed) or "startpos", either followed by
// "moves" and USI moves played from it (the usual form of opening files); the start is the
// position reached, as SFEN. Empty lines and lines beginning with '#' are skipped. Every line is
// checked; the first bad one is the problem.
StartsReading readStartsFile(const std::filesystem::path& file);

// "<file>:<line>: <reason>", in the interface language.
std::string startsFileProblemText(const std::filesystem::path& file, const StartsFileProblem& problem);

struct ScheduledGame {
    int number = 0;      // in the whole series, from 1
    int pair = 0;        // the pair of games from one start, from 1: games 2 pair - 1 and 2 pair
    int senteEngine = 1; // 1 when the first engine has sente (odd games), 2 otherwise
    std::string start;   // SFEN
    bool operator==(const ScheduledGame&) const = default;
};

// `games` (even) games over the starts, in order, again from the first once all were played; with
// a seed the order is shuffled, and shuffled anew each time round.
std::vector<ScheduledGame> scheduleSeries(const std::vector<std::string>& starts, int games,
                                          std::optional<uint64_t> seed);

// Part `index` (1 .. count) of a series split into `count` parts.
struct Shard {
    int index = 1;
    int count = 1;
    bool operator==(const Shard&) const = default;
};

// The shard that plays a pair: pairs 1, count + 1, 2 count + 1, ... go to the first.
bool shardPlaysPair(const Shard& shard, int pair);
std::vector<ScheduledGame> gamesOfShard(const std::vector<ScheduledGame>& schedule, const Shard& shard);

} // namespace kesuramo

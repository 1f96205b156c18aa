/*
 * Reads start files into SFEN strings, turns them into a numbered series of game pairs, and splits
 * that series between shards. readStartsFile passes each usable line to readStartLine, which
 * builds a position from "startpos" or from up to four SFEN words, plays any moves after "moves"
 * through playMoves, and rejects positions with no legal move. scheduleSeries goes over the starts
 * in rounds and reshuffles each round with SeriesRandom when a seed is given, so the schedule
 * depends only on the starts, the game count and the seed. gamesOfShard then keeps the pairs that
 * shardPlaysPair gives to one shard.
 */
#include "match/Schedule.h"

#include "game/Notation.h"
#include "game/Translation.h"
#include "records/Record.h"

#include <cassert>
#include <fstream>
#include <numeric>
#include <sstream>

namespace kesuramo {
namespace {

// The reading has no starts and a line of 0; readStartsFile fills in the line for problems found
// in a line, and whole-file problems keep 0.
StartsReading problemAt(StartsFileError error) {
    StartsFileProblem problem;
    problem.error = error;
    return {{}, problem};
}

// Splits on any run of whitespace, so tabs and repeated spaces never give empty words.
std::vector<std::string> wordsOf(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// Plays the USI moves from words[at] on; the problem when one cannot be played.
std::optional<StartsFileProblem> playMoves(Position& position, const std::vector<std::string>& words,
                                           size_t at) {
    // The move is recorded before it is checked, so whichever check fails, the problem already
    // names that word.
    StartsFileProblem problem;
    for (; at < words.size(); ++at) {
        problem.move = words[at];
        const MoveReading reading = readUsiMove(words[at]);
        if (!reading.move) {
            problem.error = StartsFileError::UnreadableMove;
            return problem;
        }
        problem.legality = position.legality(*reading.move);
        if (problem.legality != MoveLegality::Legal) {
            problem.error = StartsFileError::IllegalMove;
            return problem;
        }
        // A move is played only after it was found legal, so the position stays valid for the next
        // word.
        position.make(*reading.move);
    }
    return std::nullopt;
}

// Fisher–Yates from the back: slot i - 1 swaps with a slot drawn from 0 .. i - 1. With three
// entries it draws below(3) and then below(2). Only SeriesRandom draws, so one seed always gives
// one order.
void shuffle(std::vector<size_t>& order, SeriesRandom& random) {
    for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[random.below(i)]);
}

// One line of a start file; the problem's line is 0.
StartsReading readStartLine(const std::string& line) {
    const std::vector<std::string> words = wordsOf(line);
    size_t at = 0;
    std::optional<Position> position;
    if (!words.empty() && words[0] == "startpos") {
        position = Position::evenStart();
        at = 1;
    } else {
        if (!words.empty() && words[0] == "sfen") at = 1;
        std::string sfen;
        // Takes at most four words and stops early at "moves". Example: "sfen A B C 1 moves 7g7f"
        // leaves at = 5 on "moves". A short SFEN is handed to readPlayableSfen as it is, which
        // reports the problem.
        for (int field = 0; field < 4 && at < words.size() && words[at] != "moves"; ++field, ++at)
            sfen += (field ? " " : "") + words[at];
        const SfenReading reading = readPlayableSfen(sfen);
        if (!reading.position) {
            StartsReading bad = problemAt(StartsFileError::BadSfen);
            bad.problem->sfen = reading.problem;
            return bad;
        }
        position = reading.position;
    }
    if (at < words.size()) {
        // A fifth SFEN word, or any stray word after "startpos", lands here.
        if (words[at] != "moves") return problemAt(StartsFileError::MovesWordMissing);
        if (std::optional<StartsFileProblem> problem = playMoves(*position, words, at + 1))
            return {{}, problem};
    }
    // Checked after the moves, so a line whose moves end the game is rejected as well.
    if (position->legalMoves().size() == 0) return problemAt(StartsFileError::GameOver);
    // Only the reached position is kept, so the moves that led to it are dropped.
    return {{writeSfen(*position)}, std::nullopt};
}

} // namespace

uint64_t SeriesRandom::next() {
    // The state moves by a fixed step on each call and is then mixed, so the output depends only
    // on the seed and the number of calls.
    uint64_t z = (state_ += 0x9e3779b97f4a7c15);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
}

uint64_t SeriesRandom::below(uint64_t bound) {
    assert(bound > 0);
    // The largest multiple of bound that fits; draws above it would favour the low values.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    // Example: bound 3 gives limit = UINT64_MAX, since 2^64 - 1 divides by 3, so only that one
    // value is drawn again.
    uint64_t value = next();
    while (value >= limit) value = next();
    return value % bound;
}

StartsReading readStartsFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return problemAt(StartsFileError::CannotOpen);
    StartsReading reading;
    int number = 0;
    // Every line is counted, including skipped ones, so a problem's line matches the file.
    for (std::string line; std::getline(in, line);) {
        ++number;
        const size_t first = line.find_first_not_of(" \t\r");
        // Only a '#' that is the first non-blank character makes a comment; a '#' later in the
        // line goes to the parser.
        if (first == std::string::npos || line[first] == '#') continue;
        StartsReading one = readStartLine(line);
        if (one.problem) {
            one.problem->line = number;
            return one;
        }
        reading.starts.push_back(one.starts.front());
    }
    if (reading.starts.empty()) return problemAt(StartsFileError::NoStart);
    return reading;
}

std::string startsFileProblemText(const std::filesystem::path& file, const StartsFileProblem& problem) {
    std::string reason;
    switch (problem.error) {
    case StartsFileError::CannotOpen:
        reason = translate("Match", "開けません");
        break;
    case StartsFileError::NoStart:
        reason = translate("Match", "開始局面が一つもありません");
        break;
    case StartsFileError::BadSfen:
        reason = sfenProblemText(problem.sfen);
        break;
    case StartsFileError::MovesWordMissing:
        reason = translate("Match", "局面の後に \"moves\" がありません");
        break;
    case StartsFileError::UnreadableMove:
        reason = fillIn(translate("Match", "%1 は指し手として読めません"), {problem.move});
        break;
    case StartsFileError::IllegalMove:
        reason = problem.move + ": " + legalityText(problem.legality);
        break;
    case StartsFileError::GameOver:
        reason = translate("Match", "対局が終わった局面です");
        break;
    }
    return readingError(file.string(), problem.line, reason);
}

std::vector<ScheduledGame> scheduleSeries(const std::vector<std::string>& starts, int games,
                                          std::optional<uint64_t> seed) {
    std::vector<ScheduledGame> schedule;
    // With no starts the schedule is empty whatever `games` is.
    if (starts.empty()) return schedule;
    std::optional<SeriesRandom> random;
    if (seed) random.emplace(*seed);
    std::vector<size_t> order(starts.size());
    // An odd count drops the last game: games = 5 gives pairs 1 and 2, so four games.
    for (int pair = 1; 2 * pair <= games; ++pair) {
        // Example with 3 starts and 7 pairs: the turns are 0,1,2,0,1,2,0. At each 0 a new round
        // begins, so each start is used once per round.
        const size_t turn = size_t(pair - 1) % starts.size();
        if (turn == 0) {
            // The order is reset before each shuffle, so a round's order depends on the
            // generator's state alone and not on the previous round's order.
            std::iota(order.begin(), order.end(), 0);
            if (random) shuffle(order, *random);
        }
        const std::string& start = starts[order[turn]];
        schedule.push_back({2 * pair - 1, pair, 1, start});
        schedule.push_back({2 * pair, pair, 2, start});
    }
    return schedule;
}

bool shardPlaysPair(const Shard& shard, int pair) {
    // Example: count 3 and index 2 give pairs 2, 5, 8. Assumes index lies in 1 .. count.
    return (pair - 1) % shard.count == shard.index - 1;
}

std::vector<ScheduledGame> gamesOfShard(const std::vector<ScheduledGame>& schedule, const Shard& shard) {
    std::vector<ScheduledGame> games;
    for (const ScheduledGame& game : schedule)
        if (shardPlaysPair(shard, game.pair)) games.push_back(game);
    return games;
}

} // namespace kesuramo

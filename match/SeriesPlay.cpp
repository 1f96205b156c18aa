#include "match/SeriesPlay.h"

#include "game/Notation.h"
#include "game/Translation.h"
#include "play/GameCourse.h"
#include "records/RecordFiles.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <thread>

namespace kesuramo {
namespace {

namespace fs = std::filesystem;

// How often a game looks whether the series was interrupted.
constexpr int INTERRUPT_CHECK_MS = 100;
// An engine asked for a fixed depth or number of nodes has no clock to lose on; one that has not
// answered in this time has hung.
constexpr int FIXED_SEARCH_LIMIT_MS = 10 * 60 * 1000;

int clampedMs(long long ms) {
    return static_cast<int>(std::min<long long>(ms, INT_MAX));
}

MoveLimits moveLimitsOf(const SeriesTimeControl& time) {
    MoveLimits limits;
    switch (time.kind) {
    case SeriesTimeControl::Kind::Byoyomi:
        limits.time.byoyomiMs = clampedMs(time.byoyomiMs);
        break;
    case SeriesTimeControl::Kind::Fischer:
        limits.time.mainMs = clampedMs(time.mainMs);
        limits.time.incrementMs = clampedMs(time.incrementMs);
        break;
    case SeriesTimeControl::Kind::Nodes:
        limits.nodes = time.nodes;
        limits.time.byoyomiMs = FIXED_SEARCH_LIMIT_MS;
        break;
    case SeriesTimeControl::Kind::Depth:
        limits.depth = time.depth;
        limits.time.byoyomiMs = FIXED_SEARCH_LIMIT_MS;
        break;
    }
    return limits;
}

// 1 or 2: the engine that plays the side in the game.
int engineOfSide(const ScheduledGame& game, int side) {
    return (side == SENTE) == (game.senteEngine == 1) ? 1 : 2;
}

GameSetup gameSetupOf(const SeriesSettings& settings, const ScheduledGame& game) {
    GameSetup setup;
    setup.startSfen = game.start;
    for (const int side : {SENTE, GOTE})
        setup.limits[size_t(side)] =
            moveLimitsOf(timeControlOf(settings, size_t(engineOfSide(game, side) - 1)));
    setup.maxMoves = settings.maxMoves;
    setup.resignAdjudication = settings.resignAdjudication;
    return setup;
}

PlayerFactory engineOf(const SeriesEngine& engine) {
    EngineSetup setup;
    setup.path = engine.path;
    for (const EngineOptionValue& option : engine.options)
        setup.options.emplace_back(option.name, option.value);
    return engineFactory(setup);
}

// How long a game took: from starting its engines to its end, and to both engines being ready.
struct GameTimes {
    int wallMs = 0;
    int readyMs = 0;
};

int msBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
}

FinishedGame finishedGameOf(const ScheduledGame& game, const GameOutcome& outcome, GameTimes times) {
    FinishedGame finished;
    finished.number = game.number;
    finished.pair = game.pair;
    finished.senteEngine = game.senteEngine;
    finished.start = game.start;
    finished.sente = outcome.record.senteName;
    finished.gote = outcome.record.goteName;
    const int winner = outcome.result.winner;
    finished.result = winner == SENTE  ? GameWinner::Sente
                      : winner == GOTE ? GameWinner::Gote
                                       : GameWinner::Draw;
    finished.reason = outcome.result.reason;
    for (const MovePlayed& move : outcome.moves) {
        finished.moves.push_back(usiText(move.move));
        finished.moveMs.push_back(move.ms);
    }
    finished.wallMs = times.wallMs;
    finished.readyMs = times.readyMs;
    return finished;
}

// The game's record with the engines' evaluations as comments on their moves, and the particulars
// of the ending (how an engine ended, which move was illegal) as a comment on the last.
Record recordOf(const GameOutcome& outcome) {
    Record record = outcome.record;
    record.showMainLine();
    while (record.goForward())
        if (const std::optional<Evaluation>& evaluation = record.current().evaluation)
            record.addCommentLine(evaluationComment(*evaluation));
    if (!outcome.result.detail.empty()) record.addCommentLine(outcome.result.detail);
    return record;
}

// A line of games.jsonl cut short by a crash while it was written is no finished game: it goes, so
// that the file reads and the game is played again.
void dropUnfinishedLine(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (text.empty() || text.back() == '\n') return;
    in.close();
    const size_t kept = text.rfind('\n');
    std::error_code error;
    fs::resize_file(file, kept == std::string::npos ? 0 : kept + 1, error);
}

// The series as it is played: the games still to begin, handed out one at a time to the threads
// that play them, and the games finished, written and counted one at a time.
class SeriesRun {
  public:
    SeriesRun(const SeriesSettings& settings, std::vector<ScheduledGame> pending, int total,
              std::vector<FinishedGame> games, const std::atomic<bool>& interrupted,
              const SeriesProgress& progress, const SeriesObserver& observer)
        : settings_(settings), pending_(std::move(pending)), total_(total), interrupted_(interrupted),
          progress_(progress), observer_(observer) {
        play_.games = std::move(games);
    }

    SeriesPlay run() {
        if (sprtDecided()) {
            play_.end = SeriesEnd::SprtDecided;
            return play_;
        }
        const size_t threads =
            std::min(pending_.size(), static_cast<size_t>(std::max(settings_.concurrency, 1)));
        std::vector<std::jthread> workers;
        for (size_t i = 0; i < threads; ++i) workers.emplace_back([this] { playGames(); });
        workers.clear(); // joins them
        if (play_.end == SeriesEnd::Played && interrupted_ && play_.games.size() < size_t(total_))
            play_.end = SeriesEnd::Interrupted;
        return play_;
    }

  private:
    void playGames() {
        while (const std::optional<ScheduledGame> game = nextGame()) {
            const int sente = engineOfSide(*game, SENTE) - 1;
            const auto began = std::chrono::steady_clock::now();
            GameCourse course(engineOf(settings_.engines[size_t(sente)]),
                              engineOf(settings_.engines[size_t(1 - sente)]), gameSetupOf(settings_, *game));
            course.start();
            observe(*game, course);
            size_t moves = 0;
            std::optional<std::chrono::steady_clock::time_point> ready;
            while (!interrupted_ && course.pollOnce(INTERRUPT_CHECK_MS)) {
                if (!ready && course.phase() != CoursePhase::Preparing)
                    ready = std::chrono::steady_clock::now();
                if (course.outcome().moves.size() != moves) {
                    moves = course.outcome().moves.size();
                    observe(*game, course);
                }
            }
            observe(*game, course, true);
            if (course.phase() != CoursePhase::Over) return; // interrupted: the course ends its engines
            const auto now = std::chrono::steady_clock::now();
            finished(*game, course.outcome(), {msBetween(began, now), ready ? msBetween(began, *ready) : 0});
        }
    }

    void observe(const ScheduledGame& game, const GameCourse& course, bool over = false) const {
        if (!observer_) return;
        SeriesGameState state{game.number, game.start, {}, over};
        for (const MovePlayed& move : course.outcome().moves) state.moves.push_back(move.move);
        observer_(state);
    }

    std::optional<ScheduledGame> nextGame() {
        const std::lock_guard lock(mutex_);
        if (stopping_ || interrupted_ || next_ == pending_.size()) return std::nullopt;
        return pending_[next_++];
    }

    void finished(const ScheduledGame& game, const GameOutcome& outcome, GameTimes times) {
        const std::lock_guard lock(mutex_);
        FinishedGame line = finishedGameOf(game, outcome, times);
        const fs::path gamesFile = settings_.out / GAMES_FILE;
        if (!appendGame(gamesFile, line)) return stop(SeriesEnd::CannotWrite, gamesFile);
        const fs::path recordFile = settings_.out / recordFileName(game.number);
        if (!writeRecordFile(recordFile.string(), recordOf(outcome)).empty())
            return stop(SeriesEnd::CannotWrite, recordFile);
        line.moves.clear();
        line.moveMs.clear();
        play_.games.push_back(std::move(line));
        const SeriesTally tally = tallyGames(play_.games);
        if (progress_) progress_(int(play_.games.size()), total_, tally);
        noteReadiness(game, outcome);
        if (sprtDecided()) stop(SeriesEnd::SprtDecided);
    }

    // An engine that ended (or could not be started) before it was ready, in two games and with no
    // game begun at all, will not start: the series stops rather than lose every game. One slow
    // to get ready only loses the games it is late for.
    void noteReadiness(const ScheduledGame& game, const GameOutcome& outcome) {
        // The record's start time is set when both players are ready and the game begins.
        if (!outcome.record.startTime.empty()) {
            ++begunGames_;
            return;
        }
        if (outcome.result.reason != GameEndReason::Crash) return;
        const int winner = outcome.result.winner;
        for (const int side : {SENTE, GOTE}) {
            if (side == winner) continue;
            const int engine = engineOfSide(game, side);
            if (++notReady_[engine] >= 2 && begunGames_ == 0) {
                play_.engine = engine;
                play_.detail = outcome.result.detail;
                stop(SeriesEnd::EngineNotReady, settings_.engines[size_t(engine - 1)].path);
                return;
            }
        }
    }

    bool sprtDecided() const {
        return settings_.sprt &&
               sprtOf(*settings_.sprt, tallyGames(play_.games)).decision != SprtDecision::Continue;
    }

    // The first reason to stop is the one given.
    void stop(SeriesEnd end, const fs::path& path = {}) {
        if (stopping_) return;
        stopping_ = true;
        play_.end = end;
        play_.path = path;
    }

    const SeriesSettings& settings_;
    const std::vector<ScheduledGame> pending_;
    const int total_;
    const std::atomic<bool>& interrupted_;
    const SeriesProgress& progress_;
    const SeriesObserver& observer_;
    std::mutex mutex_;
    size_t next_ = 0;
    bool stopping_ = false;
    int begunGames_ = 0;
    int notReady_[3] = {};
    SeriesPlay play_;
};

} // namespace

SeriesPlay playSeries(const SeriesSettings& settings, const std::vector<std::string>& starts,
                      const std::atomic<bool>& interrupted, const SeriesProgress& progress,
                      const SeriesObserver& observer) {
    dropUnfinishedLine(settings.out / GAMES_FILE);
    auto held = mergeSeriesFolders({settings.out});
    if (auto* problem = std::get_if<SeriesFolderProblem>(&held)) {
        SeriesPlay play;
        play.end = SeriesEnd::BadFolder;
        play.problem = *problem;
        return play;
    }
    std::vector<FinishedGame>& games = std::get<MergedSeries>(held).games;
    std::set<int> done;
    for (const FinishedGame& game : games) done.insert(game.number);
    const std::vector<ScheduledGame> shard =
        gamesOfShard(scheduleSeries(starts, settings.games, settings.seed), settings.shard);
    std::vector<ScheduledGame> pending;
    std::copy_if(shard.begin(), shard.end(), std::back_inserter(pending),
                 [&done](const ScheduledGame& game) { return !done.count(game.number); });
    return SeriesRun(settings, std::move(pending), int(shard.size()), std::move(games), interrupted, progress,
                     observer)
        .run();
}

std::string recordFileName(int gameNumber) {
    char name[32];
    std::snprintf(name, sizeof name, "%04d.kifu", gameNumber);
    return name;
}

std::string evaluationComment(const Evaluation& evaluation) {
    const std::string sign = evaluation.value > 0 ? "+" : evaluation.value < 0 ? "-" : "";
    std::string text = "評価値 " + sign;
    if (evaluation.kind == Evaluation::Kind::MATE) text += "詰";
    text += std::to_string(std::abs(evaluation.value));
    if (evaluation.depth >= 0) text += " 深さ " + std::to_string(evaluation.depth);
    if (!evaluation.bestLine.empty()) {
        text += " 読み筋";
        for (const std::string& move : evaluation.bestLine) text += " " + move;
    }
    return text;
}

std::string seriesEndText(const SeriesPlay& play) {
    switch (play.end) {
    case SeriesEnd::Played:
    case SeriesEnd::SprtDecided:
    case SeriesEnd::Interrupted:
        break;
    case SeriesEnd::EngineNotReady:
        return fillIn(
            translate("Match", "%1: エンジンが最初の対局の準備を終えられないので連続対局を止めます (%2)"),
            {play.path.string(), play.detail});
    case SeriesEnd::CannotWrite:
        return fillIn(translate("Match", "%1: 書き込めません"), {play.path.string()});
    case SeriesEnd::BadFolder:
        return play.problem ? seriesFolderProblemText(*play.problem) : std::string();
    }
    return {};
}

} // namespace kesuramo

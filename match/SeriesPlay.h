#pragma once
// Playing the games of a series folder: the shard's games that games.jsonl does not hold yet, begun
// in the schedule's order, up to `concurrency` at once. Each game runs in a thread of its own with
// a course of its own, so that an engine taking its time to end after one game eats into no other
// game's clock. Each finished game goes into games.jsonl at once, and into a .kifu record named by
// its number alone, so that a series broken off loses no finished game and the same command played
// again goes on where it stopped.
//
// The series stops before its end when its SPRT decides (the games begun are played out and
// counted), when it is interrupted (the games begun are broken off, their engines ended and
// nothing written of them), when an engine ended before it was ready in two games while no game
// has begun (an engine that never starts would lose the whole series), and when the folder cannot
// be written.

#include "game/Move.h"
#include "match/SeriesFolder.h"
#include "match/SeriesReport.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kesuramo {

enum class SeriesEnd {
    Played,         // every game of the shard is in games.jsonl
    SprtDecided,    // the SPRT decided before the last game
    Interrupted,    // asked to stop
    EngineNotReady, // engine `engine` (at `path`) ended before its first games began: `detail` says how
    CannotWrite,    // `path` cannot be written
    BadFolder,      // the games the folder holds cannot be read: `problem` says why
};

struct SeriesPlay {
    SeriesEnd end = SeriesEnd::Played;
    std::vector<FinishedGame> games; // the folder's games, those of earlier runs included, without moves
    int engine = 0;                  // 1 or 2
    std::string detail;
    std::filesystem::path path;
    std::optional<SeriesFolderProblem> problem;
};

// Told after each game that ended and was written: the shard's games done and in all, and the
// tally of them. Called from the thread that played the game, one call at a time.
using SeriesProgress = std::function<void(int done, int total, const SeriesTally& tally)>;

// A game of the series as it stands: its number, its start and the moves played so far; `over`
// once it has ended or was broken off.
struct SeriesGameState {
    int number = 0;
    std::string start; // SFEN
    std::vector<Move> moves;
    bool over = false;
};

// Told when a game has begun, after each of its moves and when it is over, so that a window can
// show the games as they are played. Called from the thread that plays the game: the calls of the
// games played at once may come at the same time.
using SeriesObserver = std::function<void(const SeriesGameState& game)>;

// Plays the series of a folder that prepareSeriesFolder has prepared with these settings and starts,
// until it ends or `interrupted` is set.
SeriesPlay playSeries(const SeriesSettings& settings, const std::vector<std::string>& starts,
                      const std::atomic<bool>& interrupted, const SeriesProgress& progress,
                      const SeriesObserver& observer = {});

// The record of a game in the folder: "0007.kifu", four digits at least.
std::string recordFileName(int gameNumber);

// An engine's evaluation as a record's comment on the move:
// "評価値 +123 深さ 12 読み筋 7g7f 3c3d", a mate as "評価値 +詰5", from sente's side.
std::string evaluationComment(const Evaluation& evaluation);

// Why the series stopped short, in the interface language; empty when it did not.
std::string seriesEndText(const SeriesPlay& play);

} // namespace kesuramo

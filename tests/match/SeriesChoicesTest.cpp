// What the 連続対局 window remembers (Config/Series.INI) and the series it makes of it: the file
// read back as written, its bad lines named and left at their defaults, the engine settings'
// 棋力 folded into the options sent, the series header the same kesuramo-match makes of the same
// choices on its command line, and the games told move by move as the series plays them.

#include "match/SeriesChoices.h"

#include "game/Notation.h"
#include "match/MatchCommandLine.h"
#include "match/SeriesPlay.h"
#include "records/Record.h"
#include "tests/support/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <numeric>

namespace kesuramo {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TempFolder;
using testing::writeFile;

// The last test plays games with FAIRY, so the engine must exist at this path.
const std::string FAIRY = "/usr/games/fairy-stockfish";
const std::string GPSUSI = "/usr/games/gpsusi";

// Every value away from its default, so that a field the file forgets shows.
SeriesChoices unusualChoices() {
    SeriesChoices c;
    // The second path holds a space, an equals sign and a comma, so the file must keep the whole
    // value after the first equals sign.
    c.engines = {FAIRY, "/opt/engines/with space=and,comma"};
    c.games = 24;
    c.concurrency = 3;
    // The 5000000000 entry is beyond 32 bits, so it must survive as a 64-bit number.
    c.time = {SeriesTimeControl::Kind::Fischer, 250, 90000, 0, 5000000000LL, 12};
    c.secondOwnTime = true;
    c.secondTime = {SeriesTimeControl::Kind::Depth, 300, 30000, 500, 4000, 3};
    c.starts = StartsKind::File;
    c.handicap = "二枚落ち";
    c.startsFile = "/tmp/openings.sfen";
    c.shuffle = true;
    // The largest unsigned 64-bit value, to check that the seed is not read as signed.
    c.seed = 18446744073709551615ULL;
    c.maxMoves = 300;
    c.resign = true;
    c.resignCentipawns = 800;
    c.resignMoves = 4;
    c.sprt = true;
    c.sprtParameters = {-1.5, 3.25, 0.1, 0.025};
    c.folder = "/srv/series/a";
    return c;
}

TEST(SeriesChoicesFile, ReadsBackWhatWasWrittenAndAMissingFileGivesTheDefaults) {
    TempFolder folder;
    // The test never creates the Config folder before writing into it. Reading before anything is
    // written gives the defaults with no problems.
    const fs::path file = folder.path() / "Config" / SERIES_CHOICES_FILE;
    EXPECT_EQ(readSeriesChoices(file).choices, SeriesChoices{});
    EXPECT_TRUE(readSeriesChoices(file).problems.empty());

    // writeSeriesChoices is expected to return an empty string here.
    ASSERT_EQ(writeSeriesChoices(file, unusualChoices()), "");
    const SeriesChoicesReading reading = readSeriesChoices(file);
    EXPECT_TRUE(reading.problems.empty());
    EXPECT_EQ(reading.choices, unusualChoices());
    // Lines are key=value with CRLF endings, and games, concurrency and time follow one another.
    EXPECT_NE(readFile(file).find("games=24\r\nconcurrency=3\r\ntime=fischer\r\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(file.string() + ".tmp")) << "written through a temporary file and renamed";
}

TEST(SeriesChoicesFile, ALineThatCannotBeUsedIsNamedAndItsValueStaysTheDefault) {
    struct Case {
        const char* name;
        std::string line;
        SeriesChoicesError error;
        std::string key;
    };
    const Case cases[] = {
        {"no equals sign", "games 10", SeriesChoicesError::NotKeyValue, ""},
        {"unknown key", "colour=blue", SeriesChoicesError::UnknownKey, "colour"},
        {"odd number of games", "games=5", SeriesChoicesError::BadValue, "games"},
        {"number with text after it", "games=10x", SeriesChoicesError::BadValue, "games"},
        {"too many at once", "concurrency=17", SeriesChoicesError::BadValue, "concurrency"},
        {"unknown time control", "time=hourglass", SeriesChoicesError::BadValue, "time"},
        {"no byoyomi", "byoyomi_ms=0", SeriesChoicesError::BadValue, "byoyomi_ms"},
        {"unknown handicap", "handicap=十一枚落ち", SeriesChoicesError::BadValue, "handicap"},
        {"flag that is no flag", "sprt=yes", SeriesChoicesError::BadValue, "sprt"},
        {"alpha of one", "sprt_alpha=1", SeriesChoicesError::BadValue, "sprt_alpha"},
        {"negative seed", "seed=-1", SeriesChoicesError::BadValue, "seed"},
    };
    TempFolder folder;
    const fs::path file = folder.path() / SERIES_CHOICES_FILE;
    for (const Case& c : cases) {
        writeFile(file, "engine2=" + GPSUSI + "\r\n\r\n" + c.line + "\r\nmax_moves=256\r\n");
        const SeriesChoicesReading reading = readSeriesChoices(file);
        ASSERT_EQ(reading.problems.size(), 1u) << c.name;
        EXPECT_EQ(reading.problems[0], (SeriesChoicesProblem{3, c.error, c.key})) << c.name;
        SeriesChoices expected;
        expected.engines[1] = GPSUSI;
        expected.maxMoves = 256;
        EXPECT_EQ(reading.choices, expected) << c.name << ": the lines around it are still read";
    }
    // The message text is pinned word for word after the file:line: prefix.
    EXPECT_EQ(seriesChoicesProblemText(file, {3, SeriesChoicesError::BadValue, "games"}),
              file.string() + ":3: games の値が使えません（初期値を使います）");
}

TEST(SeriesChoicesFile, ChoicesThatMakeNoSeriesAreRefused) {
    SeriesChoices c;
    c.engines = {FAIRY, GPSUSI};
    // Two engines alone are enough to be accepted. Refused: a missing second engine, a file start
    // with no file named, and SPRT parameters whose first two are equal.
    EXPECT_EQ(seriesChoicesProblem(c), std::nullopt);
    SeriesChoices noEngine = c;
    noEngine.engines[1].clear();
    SeriesChoices noFile = c;
    noFile.starts = StartsKind::File;
    SeriesChoices sprtUpsideDown = c;
    sprtUpsideDown.sprt = true;
    sprtUpsideDown.sprtParameters = {5, 5, 0.05, 0.05};
    for (const SeriesChoices& bad : {noEngine, noFile, sprtUpsideDown})
        EXPECT_TRUE(seriesChoicesProblem(bad));
}

TEST(SeriesChoicesEngines, TheStrengthLevelTakesThePlaceOfAChosenValueOfTheSameOption) {
    EngineProfile profile;
    profile.path = FAIRY;
    // declared holds option lines as the engine states them, and chosen holds the values picked
    // for it.
    profile.declared = {"option name Skill Level type spin default 20 min -20 max 20",
                        "option name Hash type spin default 16 min 1 max 1024"};
    profile.chosen = {{"Skill Level", "7"}, {"Hash", "64"}};
    // With strength left at its default, the chosen values are sent unchanged and in order.
    EXPECT_EQ(seriesEngineOf(FAIRY, &profile).options,
              (std::vector<EngineOptionValue>{{"Skill Level", "7"}, {"Hash", "64"}}))
        << "最強 sends what was chosen";
    // With strength 3, Skill Level moves after Hash and gets a value other than the chosen 7; the
    // test does not pin that value.
    profile.strength = 3;
    const SeriesEngine engine = seriesEngineOf(FAIRY, &profile);
    ASSERT_EQ(engine.options.size(), 2u);
    EXPECT_EQ(engine.options[0], (EngineOptionValue{"Hash", "64"}));
    EXPECT_EQ(engine.options[1].name, "Skill Level");
    EXPECT_NE(engine.options[1].value, "7");
    // With no profile the engine gets no options at all.
    EXPECT_EQ(seriesEngineOf(GPSUSI, nullptr), (SeriesEngine{GPSUSI, {}})) << "an engine never met";
}

// The window's series is the one kesuramo-match plays in the same folder, so that either goes on
// with what the other began.
TEST(SeriesChoicesEngines, TheSeriesIsTheOneTheCommandLineMakes) {
    TempFolder folder;
    const fs::path starts = folder.path() / "openings.sfen";
    writeFile(starts, "startpos moves 7g7f\nstartpos moves 2g2f\n");
    // Every choice here has a counterpart in the argument list below, and the two must give equal
    // SeriesSettings.
    SeriesChoices c;
    c.engines = {FAIRY, GPSUSI};
    c.games = 8;
    c.concurrency = 2;
    c.time.kind = SeriesTimeControl::Kind::Nodes;
    c.time.nodes = 20000;
    c.secondOwnTime = true; // time odds
    c.secondTime.kind = SeriesTimeControl::Kind::Byoyomi;
    c.secondTime.byoyomiMs = 750;
    c.starts = StartsKind::File;
    c.startsFile = starts.string();
    c.shuffle = true;
    c.seed = 7;
    c.maxMoves = 200;
    c.resign = true;
    c.resignCentipawns = 1500;
    c.resignMoves = 3;
    c.sprt = true;
    c.sprtParameters = {0, 10, 0.05, 0.1};
    const fs::path out = folder.path() / "series";
    const SeriesSettings fromWindow =
        seriesSettingsOf(c, {SeriesEngine{FAIRY, {{"Skill Level", "3"}}}, SeriesEngine{GPSUSI, {}}}, out);

    // --engine-time 2:byoyomi=750 gives only the second engine its own time, as secondOwnTime
    // does. --resign-adjudication takes the centipawns, then the moves.
    const MatchCommand command = readMatchArguments({"--engine",
                                                     FAIRY + ",Skill Level=3",
                                                     "--engine",
                                                     GPSUSI,
                                                     "--games",
                                                     "8",
                                                     "--nodes",
                                                     "20000",
                                                     "--engine-time",
                                                     "2:byoyomi=750",
                                                     "--starts",
                                                     starts.string(),
                                                     "--seed",
                                                     "7",
                                                     "--concurrency",
                                                     "2",
                                                     "--max-moves",
                                                     "200",
                                                     "--resign-adjudication",
                                                     "1500,3",
                                                     "--sprt",
                                                     "0,10,0.05,0.1",
                                                     "--out",
                                                     out.string()});
    // readMatchArguments gives a variant, and SeriesSettings is the alternative that describes a
    // series to play.
    ASSERT_TRUE(std::holds_alternative<SeriesSettings>(command));
    EXPECT_EQ(fromWindow, std::get<SeriesSettings>(command));

    c.secondOwnTime = false;
    // Turning secondOwnTime off leaves the second engine with no time of its own.
    EXPECT_FALSE(seriesSettingsOf(c, fromWindow.engines, out).engines[1].time) << "odds only when chosen";
    SeriesChoices inOrder = c;
    inOrder.shuffle = false;
    // Without shuffle the seed is dropped, even though the choices still hold 7.
    EXPECT_EQ(seriesSettingsOf(inOrder, fromWindow.engines, out).seed, std::nullopt);
    SeriesChoices handicap = c;
    handicap.starts = StartsKind::Handicap;
    handicap.handicap = "角落ち";
    const SeriesSettings handicapSettings = seriesSettingsOf(handicap, fromWindow.engines, out);
    EXPECT_EQ(handicapSettings.handicap, "角落ち");
    // Choosing a handicap start leaves the settings with no starts file, even though the choices
    // still hold one.
    EXPECT_TRUE(handicapSettings.startsFile.empty());
    EXPECT_EQ(handicapSettings.seed, std::nullopt) << "one start: nothing to shuffle";
}

TEST(SeriesChoicesEngines, ANewSeriesFolderIsNamedByTheMomentItBegan) {
    std::tm moment{};
    moment.tm_year = 2026 - 1900;
    moment.tm_mon = 11;
    moment.tm_mday = 16;
    moment.tm_hour = 9;
    moment.tm_min = 30;
    moment.tm_sec = 5;
    // tm_year counts from 1900 and tm_mon from 0. mktime reads the fields as local time, with
    // tm_isdst -1 letting it decide daylight saving, so the expected name comes out the same in
    // any time zone.
    moment.tm_isdst = -1;
    EXPECT_EQ(datedSeriesFolder("/home/me/Kifu", std::mktime(&moment)),
              fs::path("/home/me/Kifu/連続対局 20261216-093005"));
}

// Two short games of fairy-stockfish against itself: each game is told when it begins, after each
// move and when it ends, and the moves told are those games.jsonl keeps.
TEST(SeriesObserver, TellsEachGameMoveByMove) {
    TempFolder folder;
    SeriesSettings settings;
    settings.engines = {SeriesEngine{FAIRY, {}}, SeriesEngine{FAIRY, {}}};
    settings.games = 2;
    settings.time.kind = SeriesTimeControl::Kind::Depth;
    // Depth 1 and at most 12 moves keep both games short.
    settings.time.depth = 1;
    settings.maxMoves = 12;
    settings.out = folder.path() / "series";
    const auto prepared = prepareSeriesFolder(settings);
    // On success prepareSeriesFolder gives the starts as a vector of strings; any other
    // alternative fails the test here.
    ASSERT_TRUE(std::holds_alternative<std::vector<std::string>>(prepared));

    // The observer is guarded by a mutex, so the shared map stays whole if it is called from
    // several threads.
    std::mutex mutex;
    std::map<int, std::vector<SeriesGameState>> told;
    // Never set, so the series plays to its end.
    const std::atomic<bool> interrupted{false};
    const SeriesPlay play = playSeries(settings, std::get<std::vector<std::string>>(prepared), interrupted,
                                       {}, [&](const SeriesGameState& game) {
                                           const std::lock_guard lock(mutex);
                                           told[game.number].push_back(game);
                                       });
    ASSERT_EQ(play.end, SeriesEnd::Played);
    const GamesReading written = readGamesFile(settings.out / GAMES_FILE);
    ASSERT_EQ(written.games.size(), 2u);
    for (const FinishedGame& game : written.games) {
        // States are grouped by game number, which must match the number written in games.jsonl.
        const std::vector<SeriesGameState>& states = told[game.number];
        ASSERT_GE(states.size(), 2u);
        EXPECT_TRUE(states.front().moves.empty()) << "told when it begins";
        // Every state between the first and the last adds moves and is not yet over.
        for (size_t n = 1; n + 1 < states.size(); ++n) {
            EXPECT_GT(states[n].moves.size(), states[n - 1].moves.size()) << "told after each move";
            EXPECT_FALSE(states[n].over);
        }
        EXPECT_GE(states.size(), game.moves.size()) << "no move left untold";
        EXPECT_TRUE(states.back().over);
        // With no starts file or handicap set, each game begins from HIRATE_SFEN.
        EXPECT_EQ(states.back().start, HIRATE_SFEN);
        std::vector<std::string> moves;
        // The last state's moves, turned into USI text, must be the moves written to the file.
        for (const Move& move : states.back().moves) moves.push_back(usiText(move));
        EXPECT_EQ(moves, game.moves);
        EXPECT_EQ(game.moveMs.size(), game.moves.size()) << "each move's time written";
        const int thought = std::accumulate(game.moveMs.begin(), game.moveMs.end(), 0);
        EXPECT_GT(game.wallMs, thought + game.readyMs) << "the game took its moves' times and more";
        EXPECT_GT(game.readyMs, 0) << "the engines took a moment to get ready";
    }
}

} // namespace
} // namespace kesuramo

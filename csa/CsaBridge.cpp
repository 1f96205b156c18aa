/*
 * Holds the headless bridge's command-line reader, the conversion of a server's game summary into
 * a course set-up and a record file name, and the bridge's main loop. runBridge owns one
 * CsaSession. It connects and logs in, and then for each game it waits for a proposal, plays it
 * through playProposedGame, and waits for the server to settle the game before the next one. The
 * BetweenGames listener is reinstated before each wait, so that login, refusal and disconnection
 * news reaches it. Every early return records a BridgeStop together with its text.
 */
#include "csa/CsaBridge.h"

#include "csa/NetworkGame.h"
#include "engine/EngineArgument.h"
#include "game/GameState.h"
#include "game/Sfen.h"
#include "game/Translation.h"
#include "play/GameRecord.h"

#include <poll.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <functional>
#include <memory>

namespace kesuramo {
namespace {

// Accepts only text that is a whole decimal number from end to end. For example, "4081" gives
// 4081, while "4081x", an empty string, a leading "+" or an overflowing value give nullopt.
std::optional<long long> number(std::string_view text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "HOST" or "HOST:PORT"; "[::1]:4081" for an IPv6 address with a port.
bool readServer(const std::string& text, BridgeOptions& options) {
    std::string host = text;
    std::string port;
    if (text.starts_with('[')) {
        const size_t close = text.find(']');
        if (close == std::string::npos) return false;
        host = text.substr(1, close - 1);
        if (close + 1 < text.size()) {
            // After the closing bracket only ":PORT" may follow; "[::1]x" is refused.
            if (text[close + 1] != ':') return false;
            port = text.substr(close + 2);
        }
    } else if (const size_t colon = text.rfind(':'); colon != std::string::npos && text.find(':') == colon) {
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    if (host.empty()) return false;
    options.host = host;
    if (port.empty()) return true;
    const std::optional<long long> value = number(port);
    // Port 0 and anything above 65535 are refused; the port is left unchanged on failure.
    if (!value || *value < 1 || *value > 65535) return false;
    options.port = static_cast<uint16_t>(*value);
    return true;
}

// Only the path and the options are copied; any other field of `engine` keeps its value.
bool readEngine(const std::string& text, EngineSetup& engine) {
    const EngineArgumentReading reading = readEngineArgument(text);
    if (!reading.engine) return false;
    engine.path = reading.engine->path;
    engine.options = reading.engine->options;
    return true;
}

} // namespace

BridgeCommand readBridgeArguments(const std::vector<std::string>& arguments,
                                  const char* environmentPassword) {
    BridgeOptions options;
    bool server = false, user = false, password = false, engine = false;
    // An empty environment value counts as no password. A later --password still replaces this
    // one, and that option counts as given even when its value is empty.
    if (environmentPassword && *environmentPassword) {
        options.password = environmentPassword;
        password = true;
    }
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // Help wins only if it comes before any bad option, because each problem returns at once.
        if (option == "--help" || option == "-h") return BridgeHelp{};
        if (option == "--comments" || option == "--verbose") {
            (option == "--comments" ? options.comments : options.verbose) = true;
            continue;
        }
        const bool known = option == "--server" || option == "--user" || option == "--password" ||
                           option == "--engine" || option == "--games" || option == "--records";
        if (!known) return BridgeArgumentProblem{BridgeArgumentError::UnknownOption, option};
        if (i + 1 == arguments.size())
            return BridgeArgumentProblem{BridgeArgumentError::MissingValue, option};
        // A value option takes the next argument whatever it looks like. So "--user --help" makes
        // "--help" the user name.
        const std::string& value = arguments[++i];
        if (option == "--server") {
            if (!readServer(value, options))
                return BridgeArgumentProblem{BridgeArgumentError::BadServer, value};
            server = true;
        } else if (option == "--user") {
            options.user = value;
            // An empty user name leaves the option counted as not given, which is reported as
            // Missing at the end.
            user = !value.empty();
        } else if (option == "--password") {
            options.password = value;
            password = true;
        } else if (option == "--engine") {
            if (!readEngine(value, options.engine))
                return BridgeArgumentProblem{BridgeArgumentError::BadEngine, value};
            engine = true;
        } else if (option == "--games") {
            const std::optional<long long> games = number(value);
            if (!games || *games < 1 || *games > INT_MAX)
                return BridgeArgumentProblem{BridgeArgumentError::BadNumber, value};
            options.games = static_cast<int>(*games);
        } else {
            options.records = value;
        }
    }
    // The required options are checked after every argument has been read, in this fixed order, so
    // only the first one missing is reported.
    for (const auto& [given, name] : {std::pair{server, "--server"}, std::pair{user, "--user"},
                                      std::pair{password, "--password"}, std::pair{engine, "--engine"}})
        if (!given) return BridgeArgumentProblem{BridgeArgumentError::Missing, name};
    return options;
}

std::string bridgeArgumentProblemText(const BridgeArgumentProblem& problem) {
    switch (problem.error) {
    case BridgeArgumentError::UnknownOption:
        return fillIn(translate("Csa", "知らないオプション %1"), {problem.option});
    case BridgeArgumentError::MissingValue:
        return fillIn(translate("Csa", "%1 の値がありません"), {problem.option});
    case BridgeArgumentError::BadServer:
        return fillIn(translate("Csa", "--server %1: HOST か HOST:PORT と書きます"), {problem.option});
    case BridgeArgumentError::BadNumber:
        return fillIn(translate("Csa", "--games %1: 1 以上の整数を書きます"), {problem.option});
    case BridgeArgumentError::BadEngine:
        return fillIn(translate("Csa", "--engine %1: PATH[,NAME=VALUE...] と書きます"), {problem.option});
    case BridgeArgumentError::Missing:
        return fillIn(translate("Csa", "%1 がありません"), {problem.option});
    }
    return {};
}

std::string bridgeUsageText() {
    return "usage: kesuramo-csa --server HOST[:PORT] --user NAME --password PASS --engine "
           "PATH[,NAME=VALUE...]\n"
           "                    [--games N] [--records DIR] [--comments] [--verbose]\n"
           "The password may come from KESURAMO_CSA_PASSWORD in place of --password.\n";
}

GameSetup gameSetupOf(const GameSummary& summary) {
    GameSetup setup;
    // The summary's start text must be a playable SFEN, because the reading is dereferenced
    // unchecked.
    Position start = *readPlayableSfen(summary.startSfen).position;
    // For a game that resumes, the moves already played are replayed onto the start. The course
    // then begins from the position they reach.
    for (const Move& earlier : summary.earlierMoves) start.make(earlier);
    setup.startSfen = writeSfen(start);
    // Server times are in long long milliseconds, and any value above INT_MAX is clamped to
    // INT_MAX.
    const auto ms = [](long long value) { return static_cast<int>(std::min<long long>(value, INT_MAX)); };
    for (const int side : {SENTE, GOTE}) {
        const CsaSideTime& time = summary.time[static_cast<size_t>(side)];
        setup.limits[static_cast<size_t>(side)].time = {ms(time.totalMs), ms(time.byoyomiMs),
                                                        ms(time.incrementMs)};
    }
    // A move limit of 0 or below means no limit, which is held as INT_MAX.
    setup.maxMoves = summary.maxMoves > 0 ? summary.maxMoves : INT_MAX;
    // The server waits two minutes for both sides to agree.
    setup.readyMs = 150000;
    setup.serverJudges = true;
    return setup;
}

// Traced for a start time shaped "YYYY/MM/DD hh:mm:ss": only the digits are kept, and a dash goes
// in at the space that follows the eighth digit, giving "YYYYMMDD-hhmmss". The id is cut to 120
// characters before its characters are filtered, so "a/b" becomes "a_b".
std::string recordFileName(const std::string& startTime, const std::string& gameId) {
    std::string stamp;
    for (const char c : startTime) {
        if (c >= '0' && c <= '9') stamp += c;
        if (stamp.size() == 8 && c == ' ') stamp += '-';
    }
    std::string id;
    for (const char c : gameId.substr(0, 120)) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_' || c == '.' || c == '+' || c == '@';
        id += kept ? c : '_';
    }
    // No name of dots alone: "." and ".." are folders.
    if (id.find_first_not_of('.') == std::string::npos) id = "game" + id;
    return stamp + " " + id + ".kifu";
}

namespace {

using Clock = std::chrono::steady_clock;

// What the bridge hears from the session between games.
struct BetweenGames : SessionListener {
    bool in = false, refused = false;
    std::string problem;
    void loggedIn() override { in = true; }
    void loginRefused() override { refused = true; }
    void connectionLost(ConnectionProblem lost) override { problem = connectionProblemText(lost); }
};

// Reads the session until `done`, the connection ends or `timeoutMs` passes (-1: no limit).
bool waitFor(CsaSession& session, const std::function<bool()>& done, int timeoutMs) {
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        // A negative descriptor means that the session has closed its connection, so waiting
        // further could never succeed.
        if (session.descriptor() < 0) return false;
        if (timeoutMs >= 0 && Clock::now() > until) return false;
        pollfd fd{session.descriptor(), POLLIN, 0};
        if (::poll(&fd, 1, 500) > 0) session.outputArrived();
        session.tick();
    }
    return true;
}

const char* outcomeWord(int winner, int ourSide) {
    // A winner of 0 means a draw. Any other winner is compared with our side's code.
    if (winner == 0) return "draw";
    return winner == ourSide ? "win" : "loss";
}

struct TrafficLog {
    std::FILE* file;
    // Each line gets a direction mark and is cut to 300 bytes. The file is flushed after every
    // line, so the log stays current if the process stops. A null file logs nothing.
    void operator()(Traffic direction, std::string_view line) const {
        if (!file) return;
        const char* mark = direction == Traffic::Sent ? "> " : direction == Traffic::Received ? "< " : "# ";
        std::fprintf(file, "%s%.*s\n", mark, static_cast<int>(std::min<size_t>(line.size(), 300)),
                     line.data());
        std::fflush(file);
    }
};

// Plays the game the session has been proposed; the result is printed and the record written.
void playProposedGame(CsaSession& session, const BridgeOptions& options, std::FILE* out) {
    const GameSummary summary = session.summary();
    const int ourSide = summary.ourSide;
    PlayerFactory engine = engineFactory(options.engine);
    const RemoteGame remote = remoteGameOf(summary, session, true, options.comments);
    // The engine always plays our side, and the server's opponent plays the other side.
    GameCourse course(ourSide == SENTE ? engine : remote.opponent,
                      ourSide == SENTE ? remote.opponent : engine, remote.setup);
    course.start();
    while (course.pollOnce(500)) session.tick();

    GameOutcome outcome = course.outcome();
    outcome.record.senteName = remote.senteName;
    outcome.record.goteName = remote.goteName;
    std::string saved;
    // A record is written only when a records folder was given and at least one move was played.
    // `saved` then holds either the written path or the saving problem, and either one is printed
    // after the reason.
    if (!options.records.empty() && outcome.record.mainLineLength() > 0) {
        const std::string name = remote.recordFile(outcome.record.startTime);
        const std::string problem = saveRecordInto(options.records, name, outcome.record);
        saved = problem.empty() ? (options.records / name).string() : problem;
    }
    // The line printed is "<game id> win|loss|draw <reason>", followed by the saved path or the
    // problem when there is one.
    std::fprintf(out, "%s %s %s%s%s\n", summary.gameId.c_str(), outcomeWord(outcome.result.winner, ourSide),
                 std::string(reasonName(outcome.result.reason)).c_str(), saved.empty() ? "" : " ",
                 saved.c_str());
    if (!outcome.result.detail.empty()) std::fprintf(out, "  %s\n", outcome.result.detail.c_str());
    std::fflush(out);
}

} // namespace

BridgeRun runBridge(const BridgeOptions& options, std::FILE* out, std::FILE* log) {
    BridgeRun run;
    CsaSession session({}, TrafficLog{log});
    BetweenGames events;
    session.setListener(&events);
    if (const ConnectionProblem problem =
            session.connect(options.host, options.port, options.connectTimeoutMs);
        problem != ConnectionProblem::None) {
        run.stop = BridgeStop::Unreachable;
        run.problem =
            connectionProblemText(problem) + " (" + options.host + ":" + std::to_string(options.port) + ")";
        return run;
    }
    session.login(options.user, options.password);
    // The login has 30 s to be answered. A timeout or a lost connection is also reported as
    // LoginRefused, with the connection problem as its text when one was heard.
    if (!waitFor(
            session, [&] { return events.in || events.refused; }, 30000) ||
        events.refused) {
        run.stop = BridgeStop::LoginRefused;
        run.problem =
            events.refused
                ? translate("Csa", "ログインが拒否されました")
                : (events.problem.empty() ? translate("Csa", "ログインの応答がありません") : events.problem);
        session.close();
        return run;
    }
    while (run.gamesPlayed < options.games) {
        session.setListener(&events);
        // The proposal may have come with the login's answer or the last game's ending.
        if (!waitFor(
                session, [&] { return session.state() == SessionState::Proposed; }, -1)) {
            run.stop = BridgeStop::ConnectionLost;
            run.problem =
                events.problem.empty() ? connectionProblemText(ConnectionProblem::Closed) : events.problem;
            return run;
        }
        playProposedGame(session, options, out);
        ++run.gamesPlayed;
        // The server's own ending comes after a game the course ended by its judgement: at the
        // latest when a mated opponent that does not resign has run out of time.
        session.setListener(&events);
        const auto settled = [&] {
            return session.state() == SessionState::Waiting || session.state() == SessionState::Disconnected;
        };
        const int theirSide = opponent(session.summary().ourSide);
        // Worked: 60000 ms left on their main clock plus a 10000 ms byoyomi gives 60000 + 10000 +
        // 120000 = 190000 ms before NoEnding is reported.
        const long long longest = session.mainLeftMs(theirSide) +
                                  session.summary().time[static_cast<size_t>(theirSide)].byoyomiMs + 120000;
        // A wait that fails because the server disconnected is not NoEnding. That case is handled
        // just below.
        if (!waitFor(session, settled, static_cast<int>(std::min<long long>(longest, INT_MAX))) &&
            session.state() != SessionState::Disconnected) {
            run.stop = BridgeStop::NoEnding;
            run.problem = translate("Csa", "サーバーが終局を知らせません");
            session.close();
            return run;
        }
        if (session.state() == SessionState::Disconnected) {
            // A disconnection after the last game asked for is not a stop: the run simply ends.
            if (run.gamesPlayed < options.games) {
                run.stop = BridgeStop::ConnectionLost;
                run.problem = events.problem.empty() ? connectionProblemText(ConnectionProblem::Closed)
                                                     : events.problem;
            }
            return run;
        }
    }
    session.logout();
    // The server is given 5 s to close after the logout, and the connection is closed either way.
    waitFor(
        session, [&] { return session.state() == SessionState::Disconnected; }, 5000);
    session.close();
    return run;
}

} // namespace kesuramo

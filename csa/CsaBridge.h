#pragma once
// The headless bridge between a USI engine and a CSA server (kesuramo-csa): its command line, the
// game set up from a Game_Summary, the record's file name, and the games played in a row on one
// login, each to its result and its record.

#include "csa/CsaProtocol.h"
#include "csa/CsaSession.h"
#include "engine/UsiDialogue.h"
#include "play/GameCourse.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace kesuramo {

inline constexpr uint16_t CSA_DEFAULT_PORT = 4081;

struct BridgeOptions {
    std::string host;
    uint16_t port = CSA_DEFAULT_PORT;
    std::string user;
    std::string password;
    EngineSetup engine;
    int games = 1;
    std::filesystem::path records; // empty: no records written
    bool comments = false;         // floodgate comments with our moves
    bool verbose = false;          // the traffic on standard error, the password masked
    int connectTimeoutMs = 10000;
};

enum class BridgeArgumentError : uint8_t {
    UnknownOption,
    MissingValue,
    BadServer, // not HOST or HOST:PORT with a port 1..65535
    BadNumber, // --games is not a whole number from 1
    BadEngine, // no path, or an option not NAME=VALUE
    Missing,   // --server, --user, --password or --engine not given
};

struct BridgeArgumentProblem {
    BridgeArgumentError error;
    std::string option;
};

struct BridgeHelp {};

using BridgeCommand = std::variant<BridgeOptions, BridgeHelp, BridgeArgumentProblem>;
// The arguments after the program's name; the password may come from the environment instead
// (`environmentPassword`, KESURAMO_CSA_PASSWORD), so that it stays out of process lists.
BridgeCommand readBridgeArguments(const std::vector<std::string>& arguments, const char* environmentPassword);
std::string bridgeArgumentProblemText(const BridgeArgumentProblem& problem);
std::string bridgeUsageText();

// The course's set-up for the game a summary proposes: its start (after any moves already played),
// the server's times for each side, the move limit; the clocks are the server's to judge.
GameSetup gameSetupOf(const GameSummary& summary);

// "20261216-051234 <game id>.kifu", by the game's start time; the game id comes from the server
// and keeps only letters, digits and "-_.+@", the rest replaced, its length bounded.
std::string recordFileName(const std::string& startTime, const std::string& gameId);

// Why the bridge stopped before it had played every game asked for.
enum class BridgeStop : uint8_t {
    None,
    Unreachable,    // the connection could not be made
    LoginRefused,   // the server refused the login, or did not answer it
    ConnectionLost, // the server closed the connection, or stopped answering
    NoEnding,       // the server did not end a game that was over for us
};

// What the bridge achieved: the games played and why it stopped early, if it did.
struct BridgeRun {
    int gamesPlayed = 0;
    BridgeStop stop = BridgeStop::None;
    std::string problem; // the stop in words
};
// Logs in, plays the games one after another, printing each result to `out` and writing each
// record into options.records; the traffic (password masked) goes to `log` when it is given.
BridgeRun runBridge(const BridgeOptions& options, std::FILE* out, std::FILE* log = nullptr);

} // namespace kesuramo

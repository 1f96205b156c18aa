#pragma once
// The command line of kesuramo-match read into a value, or the first argument that cannot be used:
//   kesuramo-match --engine PATH[,NAME=VALUE...] --engine PATH[,NAME=VALUE...] --games N
//                  (--byoyomi MS | --time MAIN_MS+INC_MS | --nodes N | --depth N)
//                  [--starts FILE | --handicap NAME] [--seed S] [--concurrency N] [--shard K/N]
//                  [--sprt ELO0,ELO1,ALPHA,BETA] [--max-moves N] [--resign-adjudication CP,MOVES]
//                  --out DIR
//   kesuramo-match merge DIR...
// Only the words are read here; whether the engines and the files are there is asked later.

#include "match/SeriesSettings.h"

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace kesuramo {

struct MergeRequest {
    std::vector<std::filesystem::path> folders;
    bool operator==(const MergeRequest&) const = default;
};

struct HelpRequest {
    bool operator==(const HelpRequest&) const = default;
};

enum class ArgumentError {
    UnknownOption,
    MissingValue,
    RepeatedOption,
    BadNumber, // not a whole number in the option's range
    EngineCount,
    EngineWithoutPath,
    BadEngineOption, // an option of the engine not written NAME=VALUE
    GamesMissing,
    GamesOdd,
    NoTimeControl,
    TwoTimeControls,
    BadTime,
    BadEngineTime, // --engine-time not N:byoyomi=MS, N:time=MAIN_MS+INC_MS, N:nodes=N or N:depth=N
    BadShard,
    BadSprt,
    BadAdjudication,
    StartsAndHandicap,
    UnknownHandicap,
    OutMissing,
    NoFolders,
};

struct ArgumentProblem {
    ArgumentError error = ArgumentError::UnknownOption;
    std::string option; // the option concerned, when there is one
    std::string value;  // the value that cannot be used, when there is one
    bool operator==(const ArgumentProblem&) const = default;
};

using MatchCommand = std::variant<SeriesSettings, MergeRequest, HelpRequest, ArgumentProblem>;

// The arguments after the program's name.
MatchCommand readMatchArguments(const std::vector<std::string>& arguments);

// The words of a problem, in the interface language.
std::string argumentProblemText(const ArgumentProblem& problem);

// How to call the program (the option names are the same in every language).
std::string matchUsageText();

} // namespace kesuramo

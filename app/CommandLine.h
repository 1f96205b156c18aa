#pragma once
// The program's own command-line options. --help and --version are answered before any window
// (or the X connection) exists; Qt's options (-platform, -display, ...) are left to Qt.

#include "folders/ProgramFolders.h"

#include <optional>
#include <string>
#include <vector>

namespace kesuramo {

struct EarlyAnswer {
    std::string text; // for standard output
    int exitCode = 0;
};

// The answer to --help / -h or --version / -v anywhere among arguments (argv without the program
// name), or nothing when the program should start.
std::optional<EarlyAnswer> answerWithoutWindow(const std::vector<std::string>& arguments,
                                               const ProgramFolders& folders);

// What remains after Qt took its own options: at most one game record to open. `problem` says
// what is left that the program does not know.
struct StartArguments {
    std::string recordFile; // empty: none
    std::string problem;
};
StartArguments readStartArguments(const std::vector<std::string>& remaining);

std::string usageText(const ProgramFolders& folders);
std::string versionText();

} // namespace kesuramo

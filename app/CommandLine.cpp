/*
 * Reads the program's own command line in two passes. answerWithoutWindow looks at every argument
 * for a help or version flag before Qt starts. readStartArguments then takes what Qt left and
 * accepts at most one plain word, the record to open. The usage text also names the asset and
 * settings folders resolved for this run.
 */
#include "app/CommandLine.h"

#include <algorithm>

namespace kesuramo {

std::optional<EarlyAnswer> answerWithoutWindow(const std::vector<std::string>& arguments,
                                               const ProgramFolders& folders) {
    // Only whole arguments match, so '-hv' or '--help=x' is not taken for help or version.
    const auto given = [&](const char* shortForm, const char* longForm) {
        return std::any_of(arguments.begin(), arguments.end(),
                           [&](const std::string& a) { return a == shortForm || a == longForm; });
    };
    // Help is checked before version, so when both are given only the usage is printed, with
    // exitCode 0.
    if (given("-h", "--help")) return EarlyAnswer{usageText(folders)};
    if (given("-v", "--version")) return EarlyAnswer{versionText()};
    return std::nullopt;
}

StartArguments readStartArguments(const std::vector<std::string>& remaining) {
    StartArguments start;
    for (const std::string& argument : remaining) {
        // A lone '-' counts as an option too. A second plain word also stops the scan: for 'a.kif
        // b.kif', recordFile stays 'a.kif' and the problem names 'b.kif'.
        if (argument.starts_with("-") || !start.recordFile.empty()) {
            start.problem = "kesuramo: unknown argument '" + argument + "' (see kesuramo --help)\n";
            return start;
        }
        start.recordFile = argument;
    }
    return start;
}

std::string usageText(const ProgramFolders& folders) {
    return "Usage: kesuramo [OPTION]... [RECORD]\n"
           "Play shogi against a USI engine on a three-dimensional board.\n"
           "RECORD, a game record (.kif .kifu .ki2 .ki2u .csa .jkf .sfen .usi), is opened for\n"
           "stepping through and playing on.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "  -v, --version  show the version and exit\n"
           "Qt's own options (-platform, -display, -style, ...) are accepted as well.\n"
           "\n"
           "Folders:\n"
           "  assets    " +
           (folders.data / "DATA").string() +
           "\n"
           "  settings  " +
           folders.config.string() +
           "\n"
           "Settings sit beside the program, in Config, when it runs from its build folder and that\n"
           "folder can be written; otherwise in $XDG_CONFIG_HOME/kesuramo (~/.config/kesuramo).\n";
}

std::string versionText() {
    return "kesuramo " KESURAMO_VERSION "\n";
}

} // namespace kesuramo

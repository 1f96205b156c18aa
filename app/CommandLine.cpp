#include "app/CommandLine.h"

#include <algorithm>

namespace kesuramo {

std::optional<EarlyAnswer> answerWithoutWindow(const std::vector<std::string>& arguments,
                                               const ProgramFolders& folders) {
    const auto given = [&](const char* shortForm, const char* longForm) {
        return std::any_of(arguments.begin(), arguments.end(),
                           [&](const std::string& a) { return a == shortForm || a == longForm; });
    };
    if (given("-h", "--help")) return EarlyAnswer{usageText(folders)};
    if (given("-v", "--version")) return EarlyAnswer{versionText()};
    return std::nullopt;
}

std::optional<std::string> unknownArguments(const std::vector<std::string>& remaining) {
    if (remaining.empty()) return std::nullopt;
    return "kesuramo: unknown argument '" + remaining.front() + "' (see kesuramo --help)\n";
}

std::string usageText(const ProgramFolders& folders) {
    return "Usage: kesuramo [OPTION]...\n"
           "Play shogi against a USI engine on a three-dimensional board.\n"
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

/*
 * Decides where the program reads its data and keeps its configuration. When the executable's
 * folder holds DATA and its Config folder is writable, or can be created, all three go beside the
 * program. Otherwise data comes from that DATA, or from the installed data path taken relative to
 * the program, and configuration goes to the user's config folder. currentFolderEnvironment
 * gathers these inputs from the environment and /proc.
 */
#include "folders/ProgramFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace kesuramo {
namespace fs = std::filesystem;

namespace {

bool isFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool writable(const fs::path& folder) {
    // Creating files in a folder needs both write and search permission, so both are asked for.
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// Config can be used when it is a writable folder, or can be made in a writable program folder.
bool canKeepConfigBeside(const fs::path& programFolder) {
    const fs::path config = programFolder / "Config";
    return isFolder(config) ? writable(config) : writable(programFolder);
}

fs::path userConfigFolder(const FolderEnvironment& environment) {
    const fs::path xdg(environment.xdgConfigHome);
    // An unset or relative XDG_CONFIG_HOME is ignored in favour of HOME/.config.
    const fs::path base = xdg.is_absolute() ? xdg : fs::path(environment.home) / ".config";
    return base / "kesuramo";
}

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string accountHome() {
    const passwd* account = ::getpwuid(::getuid());
    return account && account->pw_dir ? account->pw_dir : "";
}

} // namespace

ProgramFolders ProgramFolders::beside(const fs::path& folder) {
    return {folder, folder, folder / "Config"};
}

ProgramFolders resolveProgramFolders(const FolderEnvironment& environment) {
    const fs::path& program = environment.programFolder;
    if (isFolder(program / "DATA") && canKeepConfigBeside(program)) return ProgramFolders::beside(program);
    const fs::path data =
        isFolder(program / "DATA") ? program : (program / environment.installedData).lexically_normal();
    return {program, data, userConfigFolder(environment)};
}

FolderEnvironment currentFolderEnvironment() {
    std::string home = environmentValue("HOME");
    // When HOME is unset or empty, the account's passwd entry supplies the home folder.
    if (home.empty()) home = accountHome();
    std::error_code error;
    // On failure read_symlink yields an empty path, so the program folder comes out empty too.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return {program.parent_path(), KESURAMO_INSTALLED_DATA, environmentValue("XDG_CONFIG_HOME"), home};
}

} // namespace kesuramo

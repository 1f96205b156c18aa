#pragma once
// Where the program finds its assets and keeps what it writes. Run from the folder it was built
// in, DATA and Config sit beside the program (build/bin). Installed, DATA comes from the shared
// data folder (share/kesuramo beside bin) and the settings live in the user's configuration
// folder, so that an upgrade or a read-only program folder never touches them.

#include <filesystem>
#include <string>

namespace kesuramo {

struct ProgramFolders {
    std::filesystem::path program; // the folder the program file is in
    std::filesystem::path data;    // the folder that holds DATA
    std::filesystem::path config;  // the settings files themselves

    // The saved game records, beside the settings.
    std::filesystem::path records() const { return config / "Kifu"; }

    // The layout of the build folder: DATA and Config beside the program in `folder`.
    static ProgramFolders beside(const std::filesystem::path& folder);
};

// What the choice depends on, gathered from the process so that tests can set each part.
struct FolderEnvironment {
    std::filesystem::path programFolder;
    std::filesystem::path installedData; // where DATA is installed, relative to programFolder
    std::string xdgConfigHome;           // $XDG_CONFIG_HOME, may be empty
    std::string home;                    // $HOME, or the account's home folder when it is unset
};

// DATA beside the program means the program runs where it was built or unpacked: its settings go
// beside it too, into Config, when that can be written. Otherwise the data come from
// installedData and the settings from $XDG_CONFIG_HOME/kesuramo (~/.config/kesuramo when
// XDG_CONFIG_HOME is unset or not absolute). An installed program never writes beside itself,
// even when it could (a user-owned prefix, or root).
ProgramFolders resolveProgramFolders(const FolderEnvironment& environment);

// The environment of this process.
FolderEnvironment currentFolderEnvironment();

} // namespace kesuramo

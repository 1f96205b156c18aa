/*
 * Lists engine executables: the fixed packaged paths first, then the entries of each absolute
 * folder on a colon-separated search path whose lower-cased file name starts with a known engine
 * prefix. EngineList keeps only executable regular files and drops any file whose canonical path
 * it already holds. Because of this, the first path seen for a file is the one returned.
 */
#include "engine/KnownEngines.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace kesuramo {
namespace fs = std::filesystem;

namespace {

const char* const PACKAGED_ENGINES[] = {"/usr/games/fairy-stockfish", "/usr/games/gpsusi"};

// Program names start with these, in any letter case: builds add suffixes (YaneuraOu-by-gcc,
// YaneuraOu_NNUE, fairy-stockfish-largeboards).
const char* const ENGINE_NAME_STARTS[] = {"fairy-stockfish", "gpsusi", "yaneuraou",
                                          "apery",           "gikou",  "lesserkai"};

std::string lowered(std::string text) {
    // The cast to unsigned char keeps tolower defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool namedLikeAnEngine(const fs::path& file) {
    // Only the file name is matched, so the folder's name never counts: "YaneuraOu_NNUE" lowers to
    // "yaneuraou_nnue", which starts with "yaneuraou".
    const std::string name = lowered(file.filename().string());
    return std::any_of(std::begin(ENGINE_NAME_STARTS), std::end(ENGINE_NAME_STARTS),
                       [&](const char* start) { return name.starts_with(start); });
}

bool executableFile(const fs::path& file) {
    std::error_code error;
    // The error_code overload turns a missing or unreadable file into false instead of an
    // exception. access then checks execute permission.
    return fs::is_regular_file(file, error) && ::access(file.c_str(), X_OK) == 0;
}

class EngineList {
  public:
    void add(const fs::path& file) {
        if (!executableFile(file)) return;
        std::error_code error;
        // canonical resolves links and relative parts, so /usr/games/gpsusi reached again through
        // the path or a link matches the entry already held. A file whose canonical path cannot be
        // found is dropped.
        const fs::path identity = fs::canonical(file, error);
        if (error || std::find(identities_.begin(), identities_.end(), identity) != identities_.end()) return;
        identities_.push_back(identity);
        paths_.push_back(file.string());
    }
    std::vector<std::string> paths() const { return paths_; }

  private:
    std::vector<fs::path> identities_;
    std::vector<std::string> paths_;
};

std::vector<fs::path> sortedFolderEntries(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code error;
    // An error on opening or advancing ends the loop, keeping the entries read so far; an
    // unreadable folder gives none.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    // Sorting fixes the order within a folder, whatever order the directory iterator produced.
    std::sort(entries.begin(), entries.end());
    return entries;
}

} // namespace

std::vector<std::string> findKnownEngines(const std::string& searchPath) {
    EngineList engines;
    for (const char* packaged : PACKAGED_ENGINES) engines.add(packaged);
    std::istringstream folders(searchPath);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // Empty components, as in "a::b", give "", which is not absolute and is skipped.
        if (!fs::path(folder).is_absolute()) continue;
        for (const fs::path& entry : sortedFolderEntries(folder))
            if (namedLikeAnEngine(entry)) engines.add(entry);
    }
    return engines.paths();
}

} // namespace kesuramo

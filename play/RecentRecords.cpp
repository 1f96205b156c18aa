/*
 * Keeps the recently opened record paths, newest first, read from and written to a settings file.
 * Each function takes the list by value and returns the changed list.
 */
#include "play/RecentRecords.h"

#include "play/SettingsFiles.h"

#include <algorithm>

namespace kesuramo {
namespace {

// Only absolute paths without line breaks are kept, so each fits on one line of the settings file.
bool rememberable(const std::string& path) {
    return !path.empty() && path.front() == '/' && path.find_first_of("\r\n") == std::string::npos;
}

} // namespace

std::vector<std::string> readRecentRecords(const std::filesystem::path& file) {
    std::vector<std::string> recent;
    for (const std::string& line : readSettingsLines(file)) {
        // Reading keeps the file's order, skips unfit lines and duplicates, and stops at
        // RECENT_RECORDS_KEPT.
        if (recent.size() == RECENT_RECORDS_KEPT) break;
        if (rememberable(line) && std::find(recent.begin(), recent.end(), line) == recent.end())
            recent.push_back(line);
    }
    return recent;
}

std::vector<std::string> withRecentRecord(std::vector<std::string> recent, const std::string& path) {
    if (!rememberable(path)) return recent;
    // A path already listed moves to the front instead of appearing twice; past the limit, the
    // oldest falls off.
    recent = withoutRecentRecord(std::move(recent), path);
    recent.insert(recent.begin(), path);
    if (recent.size() > RECENT_RECORDS_KEPT) recent.resize(RECENT_RECORDS_KEPT);
    return recent;
}

std::vector<std::string> withoutRecentRecord(std::vector<std::string> recent, const std::string& path) {
    std::erase(recent, path);
    return recent;
}

std::string writeRecentRecords(const std::filesystem::path& file, const std::vector<std::string>& recent) {
    return writeSettingsLines(file, recent);
}

} // namespace kesuramo

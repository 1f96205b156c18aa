#pragma once
// Config/RecentRecords.INI: the records opened or saved last, newest first, one absolute path a
// line byte for byte as the file system gives it, CR LF. 対局操作 offers them again.

#include <filesystem>
#include <string>
#include <vector>

namespace kesuramo {

constexpr const char* RECENT_RECORDS_FILE = "RecentRecords.INI";
constexpr size_t RECENT_RECORDS_KEPT = 10;

// A missing or unreadable file gives an empty list; empty lines, relative paths and repeats are
// left out, and no more than RECENT_RECORDS_KEPT are taken.
std::vector<std::string> readRecentRecords(const std::filesystem::path& file);

// The list with `path` first and not again further down, cut to RECENT_RECORDS_KEPT. A path one
// line cannot hold (with a line break) or a relative one leaves the list as it was.
std::vector<std::string> withRecentRecord(std::vector<std::string> recent, const std::string& path);

// The list without `path`: a record that can no longer be opened is offered no more.
std::vector<std::string> withoutRecentRecord(std::vector<std::string> recent, const std::string& path);

// Replaces the file atomically; an empty string or the reason it failed.
std::string writeRecentRecords(const std::filesystem::path& file, const std::vector<std::string>& recent);

} // namespace kesuramo

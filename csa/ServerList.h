#pragma once
// Config/Servers.INI: the CSA servers the player has used, newest first, one a line as
// "<host> <port> <login name>" (CR LF, like the other settings files). The password is never kept
// here: the desktop's keyring keeps it, or the player types it each time.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kesuramo {

inline constexpr const char* SERVERS_FILE = "Servers.INI";
inline constexpr size_t SERVERS_KEPT = 10;

struct ServerEntry {
    std::string host;
    uint16_t port = 4081;
    std::string name; // the login name
    bool operator==(const ServerEntry&) const = default;
};

// Why a line of the file was left out.
enum class ServerLineError : uint8_t {
    NotThreeFields, // not "<host> <port> <name>"
    BadPort,        // the port is not a whole number from 1 to 65535
    Repeated,       // the same host, port and name stand higher up
};

struct ServerLineProblem {
    int line = 0; // from 1
    ServerLineError error = ServerLineError::NotThreeFields;
};

struct ServerListReading {
    std::vector<ServerEntry> servers;
    std::vector<ServerLineProblem> problems;
};

// A missing file is an empty list; a line that cannot be read is left out and named, the rest
// stands; no more than SERVERS_KEPT are taken.
ServerListReading readServerList(const std::filesystem::path& file);
// "Servers.INI の 3 行目を読み捨てました（…）", for the player.
std::string serverLineProblemText(const std::filesystem::path& file, const ServerLineProblem& problem);

// Whether one line of the file can hold the entry: a host and a name without blanks or line
// breaks, neither empty (the protocol's LOGIN has no room for a blank in a name either).
bool keepableServer(const ServerEntry& entry);
// The list with `used` first and not again further down, cut to SERVERS_KEPT; an entry the file
// cannot hold leaves the list as it was.
std::vector<ServerEntry> withServerUsed(std::vector<ServerEntry> servers, const ServerEntry& used);
// Replaces the file atomically; an empty string or the reason it failed.
std::string writeServerList(const std::filesystem::path& file, const std::vector<ServerEntry>& servers);

} // namespace kesuramo

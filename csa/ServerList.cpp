/*
 * Reads, updates and writes the list of CSA servers. readServerList keeps each well-formed, new
 * entry up to SERVERS_KEPT and notes why every other line was dropped. withServerUsed moves an
 * entry to the front, and writeServerList saves only the entries keepableServer accepts, so a host
 * or name with blanks never reaches the file.
 */
#include "csa/ServerList.h"

#include "game/Translation.h"
#include "play/SettingsFiles.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace kesuramo {
namespace {

bool oneWord(std::string_view text) {
    return !text.empty() && text.find_first_of(" \t\r\n") == std::string_view::npos;
}

std::vector<std::string> fieldsOf(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> fields;
    // Splits on any run of whitespace, so a login name holding a blank yields more than three
    // fields.
    for (std::string field; in >> field;) fields.push_back(field);
    return fields;
}

} // namespace

ServerListReading readServerList(const std::filesystem::path& file) {
    ServerListReading reading;
    // Counts every line, blank ones too, so each problem names the line as the file shows it, from
    // 1.
    int number = 0;
    for (const std::string& line : readSettingsLines(file)) {
        ++number;
        if (line.empty()) continue;
        // Once the list is full, later lines are neither read nor reported.
        if (reading.servers.size() == SERVERS_KEPT) break;
        const std::vector<std::string> fields = fieldsOf(line);
        if (fields.size() != 3) {
            reading.problems.push_back({number, ServerLineError::NotThreeFields});
            continue;
        }
        unsigned port = 0;
        const std::string& portText = fields[1];
        const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        // from_chars into an unsigned accepts no sign, and the end check turns away trailing text
        // such as "80x".
        if (error != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535) {
            reading.problems.push_back({number, ServerLineError::BadPort});
            continue;
        }
        const ServerEntry entry{fields[0], static_cast<uint16_t>(port), fields[2]};
        // Host, port and name are compared together, so the same host with another name is a
        // separate entry.
        if (std::find(reading.servers.begin(), reading.servers.end(), entry) != reading.servers.end()) {
            reading.problems.push_back({number, ServerLineError::Repeated});
            continue;
        }
        reading.servers.push_back(entry);
    }
    return reading;
}

std::string serverLineProblemText(const std::filesystem::path& file, const ServerLineProblem& problem) {
    std::string why;
    switch (problem.error) {
    case ServerLineError::NotThreeFields:
        why = translate("ServerList", "「ホスト ポート 名前」の形ではありません");
        break;
    case ServerLineError::BadPort:
        why = translate("ServerList", "ポートが 1 から 65535 の整数ではありません");
        break;
    case ServerLineError::Repeated:
        why = translate("ServerList", "同じサーバーが上にあります");
        break;
    }
    return fillIn(translate("ServerList", "%1 の %2 行目を読み捨てました（%3）"),
                  {file.filename().string(), std::to_string(problem.line), why});
}

bool keepableServer(const ServerEntry& entry) {
    return oneWord(entry.host) && oneWord(entry.name) && entry.port > 0;
}

std::vector<ServerEntry> withServerUsed(std::vector<ServerEntry> servers, const ServerEntry& used) {
    if (!keepableServer(used)) return servers;
    // Erasing first keeps the size unchanged when used was already listed. A new entry on a full
    // list of 10 makes 11, and the resize drops the last, oldest one.
    std::erase(servers, used);
    servers.insert(servers.begin(), used);
    if (servers.size() > SERVERS_KEPT) servers.resize(SERVERS_KEPT);
    return servers;
}

std::string writeServerList(const std::filesystem::path& file, const std::vector<ServerEntry>& servers) {
    std::vector<std::string> lines;
    for (const ServerEntry& entry : servers)
        if (keepableServer(entry))
            lines.push_back(entry.host + " " + std::to_string(entry.port) + " " + entry.name);
    return writeSettingsLines(file, lines);
}

} // namespace kesuramo

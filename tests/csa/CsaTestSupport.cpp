/*
 * Gives the CSA tests loopback TCP tools and one shared external server. freePort and Listener
 * bind port 0 and read back the port the kernel chose. LineSocket owns a descriptor and a receive
 * buffer and hands out lines, each read bounded by a deadline, while sends go out whole or stop at
 * the first error. RealServer::get launches the server script once per process through a detached
 * shell, waits until its port accepts a connection and reads its pid from its temporary folder.
 * stop() ends it, deletes that folder and removes the game records written since the launch.
 */
#include "tests/csa/CsaTestSupport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

namespace kesuramo::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Port 0 lets bind pick any free port; port and address are both stored in network byte order.
sockaddr_in loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Clamped at 0 because a negative poll time-out would wait without limit once the deadline has
// passed.
int millisecondsLeft(Clock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

} // namespace

uint16_t freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

LineSocket::~LineSocket() {
    close();
}

// A refused connection gives an invalid socket rather than an error; RealServer::get relies on
// this for its readiness probe.
LineSocket LineSocket::connectTo(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return LineSocket();
    }
    return LineSocket(fd);
}

void LineSocket::send(const std::string& line) {
    sendRaw(line + "\n");
}

// send may write only part of the bytes, so it loops; MSG_NOSIGNAL turns a closed peer into a
// failed call instead of a SIGPIPE, and any failure simply stops sending.
void LineSocket::sendRaw(const std::string& bytes) {
    size_t sent = 0;
    while (fd_ >= 0 && sent < bytes.size()) {
        const ssize_t written = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written <= 0) return;
        sent += static_cast<size_t>(written);
    }
}

// Complete lines already in the buffer are returned first, so one recv holding several lines
// serves several calls. One deadline covers every wait; a time-out, an error or the peer closing
// gives nothing and leaves any partial line in buffer_. A trailing '\r' is dropped for peers that
// end lines with CRLF.
std::optional<std::string> LineSocket::readLine(std::chrono::milliseconds within) {
    const Clock::time_point until = Clock::now() + within;
    for (;;) {
        if (const size_t end = buffer_.find('\n'); end != std::string::npos) {
            std::string line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        if (fd_ < 0) return std::nullopt;
        pollfd waiting{fd_, POLLIN, 0};
        if (::poll(&waiting, 1, millisecondsLeft(until)) <= 0) return std::nullopt;
        char chunk[4096];
        const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
        if (got <= 0) return std::nullopt;
        buffer_.append(chunk, static_cast<size_t>(got));
    }
}

// Each read gets only the time left, so all the skipped lines together stay within `within`.
std::optional<std::string> LineSocket::readUntil(const std::string& prefix,
                                                 std::chrono::milliseconds within) {
    const Clock::time_point until = Clock::now() + within;
    while (const std::optional<std::string> line =
               readLine(std::chrono::milliseconds(millisecondsLeft(until))))
        if (line->starts_with(prefix)) return line;
    return std::nullopt;
}

// Setting -1 lets close be called again, from the destructor too, without closing the number
// twice.
void LineSocket::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// SO_REUSEADDR with port 0; the chosen port is read back so that a test can hand it to a client.
Listener::Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address = loopback(0);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd_, 4);
    socklen_t size = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
}

Listener::~Listener() {
    ::close(fd_);
}

// Waits up to `within` for a pending peer and gives an invalid socket on time-out; SOCK_CLOEXEC
// keeps the descriptor out of programs the code under test starts.
LineSocket Listener::accept(std::chrono::milliseconds within) {
    pollfd waiting{fd_, POLLIN, 0};
    if (::poll(&waiting, 1, static_cast<int>(within.count())) <= 0) return LineSocket();
    return LineSocket(::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC));
}

namespace {

// Process-wide state: serverTried makes the start a single attempt, so after a failure every later
// call returns nothing with the same reason.
std::unique_ptr<RealServer> server;
std::string serverProblem;
bool serverTried = false;

} // namespace

RealServer* RealServer::get(std::string& why) {
    if (!serverTried) {
        serverTried = true;
        const std::filesystem::path script = KESURAMO_CSA_SERVER;
        if (!std::filesystem::exists(script)) {
            serverProblem =
                "the CSA server is absent (" + script.string() + "): tests against it are skipped";
        } else {
            auto started = std::make_unique<RealServer>();
            // Taken before the launch, so that stop() can pick out the records of these games by
            // their write time.
            started->started_ = std::filesystem::file_time_type::clock::now();
            char pattern[] = "/tmp/csa-tests-server-XXXXXX";
            started->folder_ = ::mkdtemp(pattern);
            started->port_ = freePort();
            // Started through a shell that does not wait for it, so that the server is no child of ours.
            const std::string command = "'" + script.string() + "' " + std::to_string(started->port_) + " '" +
                                        started->folder_.string() + "' >'" + started->folder_.string() +
                                        "/server.out' 2>&1 </dev/null &";
            if (std::system(command.c_str()) == 0) {
                // Ruby may first have to be installed; the server then takes a moment to listen.
                const Clock::time_point until = Clock::now() + std::chrono::minutes(3);
                while (Clock::now() < until) {
                    LineSocket probe = LineSocket::connectTo(started->port_);
                    if (probe.valid()) break;
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                }
                // The pid file is read even after the three minutes run out; when nothing is read,
                // pid_ stays 0 and the start counts as failed.
                std::ifstream pid(started->folder_ / "pid");
                pid >> started->pid_;
            }
            if (started->pid_ > 0)
                server = std::move(started);
            else
                serverProblem = "the CSA server did not start (" + script.string() + ")";
        }
    }
    why = serverProblem;
    return server.get();
}

// The server also keeps each game's record beside its own sources; those of the games played
// here are removed with it.
void RealServer::stop() {
    // Without a server there is nothing to stop; serverTried stays set, so a later get() starts no
    // new one.
    if (!server) return;
    ::kill(server->pid_, SIGTERM);
    std::error_code ignored;
    std::filesystem::remove_all(server->folder_, ignored);
    const std::filesystem::path records =
        std::filesystem::path(KESURAMO_CSA_SERVER).parent_path() / "shogi-server";
    // Files are collected during the walk and removed only afterwards, so the iterator never meets
    // its own removals; the error_code overloads keep every failure from throwing.
    std::vector<std::filesystem::path> played;
    for (auto entry = std::filesystem::recursive_directory_iterator(records, ignored);
         entry != std::filesystem::recursive_directory_iterator(); entry.increment(ignored))
        if (entry->path().filename().string().starts_with("local+csa") &&
            entry->last_write_time(ignored) >= server->started_)
            played.push_back(entry->path());
    for (const std::filesystem::path& file : played) std::filesystem::remove(file, ignored);
    server.reset();
}

// The reply is awaited but not checked, so a refused or timed-out login still returns the socket.
LineSocket loginScripted(uint16_t port, const std::string& name, const std::string& password) {
    LineSocket socket = LineSocket::connectTo(port);
    socket.send("LOGIN " + name + " " + password);
    socket.readUntil("LOGIN:");
    return socket;
}

} // namespace kesuramo::testing

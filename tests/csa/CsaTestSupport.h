#pragma once
// What the CSA tests share: plain line sockets for scripted peers (a client of the real server, or
// a stand-in server where the real one cannot produce the case), a free port, and the real
// shogi-server started once per test binary.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kesuramo::testing {

// A port nothing listens on at the moment.
uint16_t freePort();

// One end of a TCP connection, line by line, with time-outs.
class LineSocket {
  public:
    explicit LineSocket(int fd = -1) : fd_(fd) {}
    ~LineSocket();
    LineSocket(LineSocket&& other) noexcept : fd_(other.fd_), buffer_(std::move(other.buffer_)) {
        other.fd_ = -1;
    }
    LineSocket& operator=(LineSocket&& other) noexcept {
        std::swap(fd_, other.fd_);
        std::swap(buffer_, other.buffer_);
        return *this;
    }
    static LineSocket connectTo(uint16_t port);

    bool valid() const { return fd_ >= 0; }
    void send(const std::string& line);     // the line end is added
    void sendRaw(const std::string& bytes); // as it is
    // The next line, or nothing when none came within the time or the peer closed.
    std::optional<std::string> readLine(std::chrono::milliseconds within = std::chrono::seconds(30));
    // Lines until one starts with `prefix` (that one returned), skipping the rest.
    std::optional<std::string> readUntil(const std::string& prefix,
                                         std::chrono::milliseconds within = std::chrono::seconds(30));
    void close();

  private:
    int fd_;
    std::string buffer_;
};

// A listening socket on a free port of the loopback, accepting one peer at a time.
class Listener {
  public:
    Listener();
    ~Listener();
    uint16_t port() const { return port_; }
    LineSocket accept(std::chrono::milliseconds within = std::chrono::seconds(10));

  private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

// The real server, started once for the whole test binary and stopped at its end; not our child,
// so that the checks for processes left behind see only what the code under test started.
class RealServer {
  public:
    // Nothing when the server's folder is absent or it did not start; `why` says which.
    static RealServer* get(std::string& why);
    uint16_t port() const { return port_; }
    const std::filesystem::path& folder() const { return folder_; }
    static void stop();

  private:
    uint16_t port_ = 0;
    std::filesystem::path folder_;
    int pid_ = 0;
    std::filesystem::file_time_type started_;
};

// Logs in on the real server; the socket is ready for the game's summary.
LineSocket loginScripted(uint16_t port, const std::string& name, const std::string& password);

} // namespace kesuramo::testing

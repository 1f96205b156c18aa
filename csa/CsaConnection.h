#pragma once
// The TCP connection to a CSA server on POSIX sockets: connected with a time-out, non-blocking,
// with TCP_NODELAY (a move goes out at once) and SO_KEEPALIVE. It reads whole lines as they arrive,
// refusing a line past a limit without keeping more of it, sends a blank line when it has been
// quiet for a while (the protocol's keep-alive) and notices a server that has stopped answering.
// Its descriptor is watched by whoever runs the game, like an engine's pipes. Every line it logs
// has the password masked.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kesuramo {

enum class ConnectionProblem : uint8_t {
    None,
    Unreachable,  // the name cannot be resolved, or nobody answers at the port within the time
    Refused,      // the server refused the connection
    Closed,       // the server closed the connection
    Failed,       // reading or writing failed
    Silent,       // the server did not answer the keep-alive
    OverlongLine, // a line went past the limit (refused, not fatal)
};
std::string connectionProblemText(ConnectionProblem problem);

// Which way a logged line went.
enum class Traffic : uint8_t { Sent, Received, Note };

class CsaConnection {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Clock = std::function<TimePoint()>;
    using Log = std::function<void(Traffic, std::string_view)>;

    static constexpr size_t LINE_LIMIT = 64 * 1024;
    static constexpr int KEEP_ALIVE_MS = 35000;
    // How long the server may stay silent after our keep-alive before it counts as gone.
    static constexpr int SILENCE_LIMIT_MS = 60000;

    explicit CsaConnection(Clock now = {}, Log log = {});
    ~CsaConnection();
    CsaConnection(const CsaConnection&) = delete;
    CsaConnection& operator=(const CsaConnection&) = delete;

    // Connects, waiting up to timeoutMs; the socket is non-blocking from then on.
    ConnectionProblem connect(const std::string& host, uint16_t port, int timeoutMs);
    void close();
    bool open() const { return fd_ >= 0; }
    int descriptor() const { return fd_; }
    // The password: masked in every line logged (see maskedLine).
    void setSecret(std::string secret) { secret_ = std::move(secret); }

    // Sends a line (the line end is added); what the socket does not take now goes with the next
    // send or tick.
    void send(std::string_view line);
    // Reads what has arrived: the whole lines, in order. A problem ends the connection, except an
    // overlong line, which is dropped.
    struct Reading {
        std::vector<std::string> lines;
        ConnectionProblem problem = ConnectionProblem::None;
    };
    Reading read();
    // The keep-alive and the silence check, by the clock: sends a blank line after KEEP_ALIVE_MS
    // without sending, and says Silent once the server has said nothing for SILENCE_LIMIT_MS since.
    ConnectionProblem tick();

  private:
    void flush();
    void log(Traffic direction, std::string_view line) const;

    Clock now_;
    Log log_;
    int fd_ = -1;
    std::string secret_;
    std::string in_, out_;
    bool dropping_ = false; // the rest of an overlong line is skipped up to its end
    TimePoint lastSent_{}, lastHeard_{}, keepAliveSent_{};
    bool awaitingAnswer_ = false;
};

// The line as a log may show it: the password of a LOGIN line masked, and elsewhere the secret
// part of the password (a floodgate password "game-300-10F,trip" names its game in the clear and
// keeps its trip secret; any other password is secret whole).
std::string maskedLine(std::string_view line, std::string_view password);

} // namespace kesuramo

/*
 * Gives a non-blocking TCP connection for the line-based CSA protocol. connect tries each resolved
 * address in turn. send queues a line and writes as much as the socket takes. read drains the
 * socket into whole lines and drops any that are too long. tick flushes, then runs the keep-alive
 * and silence checks. send, read and tick share the timestamps lastSent_, lastHeard_ and
 * keepAliveSent_ and the flag awaitingAnswer_, all read from the injectable clock. Every logged
 * line passes through maskedLine.
 */
#include "csa/CsaConnection.h"

#include "game/Translation.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace kesuramo {
namespace {

using std::chrono::milliseconds;

// TCP_NODELAY sends each short line at once. Non-blocking mode is what lets flush and read return
// on EAGAIN instead of stalling.
void setOptions(int fd) {
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// One address tried: the socket connected within the time, or why not.
ConnectionProblem tryAddress(const addrinfo& address, int timeoutMs, int& fd) {
    // A non-blocking connect normally fails with EINPROGRESS. Writability within timeoutMs,
    // followed by SO_ERROR, then gives the real result. A timeout or any error other than refusal
    // counts as Unreachable. On failure the socket is closed and fd is set to -1.
    fd = ::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC, address.ai_protocol);
    if (fd < 0) return ConnectionProblem::Failed;
    setOptions(fd);
    if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0) return ConnectionProblem::None;
    ConnectionProblem problem = ConnectionProblem::Unreachable;
    if (errno == EINPROGRESS) {
        pollfd waiting{fd, POLLOUT, 0};
        if (::poll(&waiting, 1, timeoutMs) == 1) {
            int error = 0;
            socklen_t size = sizeof error;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
            if (error == 0) return ConnectionProblem::None;
            if (error == ECONNREFUSED) problem = ConnectionProblem::Refused;
        }
    } else if (errno == ECONNREFUSED) {
        problem = ConnectionProblem::Refused;
    }
    ::close(fd);
    fd = -1;
    return problem;
}

} // namespace

std::string connectionProblemText(ConnectionProblem problem) {
    switch (problem) {
    case ConnectionProblem::None:
        break;
    case ConnectionProblem::Unreachable:
        return translate("Csa", "サーバーに接続できません");
    case ConnectionProblem::Refused:
        return translate("Csa", "サーバーが接続を拒否しました");
    case ConnectionProblem::Closed:
        return translate("Csa", "サーバーとの接続が切れました");
    case ConnectionProblem::Failed:
        return translate("Csa", "サーバーとの通信に失敗しました");
    case ConnectionProblem::Silent:
        return translate("Csa", "サーバーが応答しません");
    case ConnectionProblem::OverlongLine:
        return translate("Csa", "長すぎる行を受け取り、捨てました");
    }
    return {};
}

// Traced: "LOGIN u p x" becomes "LOGIN u ******** x". After that, the part of the password after
// its first comma (the whole password if it has no comma) is replaced wherever it appears. An
// empty password masks nothing, not even the LOGIN field.
std::string maskedLine(std::string_view line, std::string_view password) {
    std::string text(line);
    if (password.empty()) return text;
    constexpr std::string_view MASK = "********";
    if (text.starts_with("LOGIN ")) {
        const size_t name = text.find(' ', 6);
        if (name != std::string::npos) {
            const size_t end = text.find(' ', name + 1);
            text.replace(name + 1, end == std::string::npos ? std::string::npos : end - name - 1, MASK);
        }
    }
    const size_t comma = password.find(',');
    const std::string_view secret = comma == std::string_view::npos ? password : password.substr(comma + 1);
    if (secret.empty()) return text;
    // The next search starts after the inserted mask, so the mask itself is never searched again.
    for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + MASK.size()))
        text.replace(at, secret.size(), MASK);
    return text;
}

CsaConnection::CsaConnection(Clock now, Log log)
    : now_(now ? std::move(now) : Clock([] { return std::chrono::steady_clock::now(); })),
      log_(std::move(log)) {}

CsaConnection::~CsaConnection() {
    close();
}

ConnectionProblem CsaConnection::connect(const std::string& host, uint16_t port, int timeoutMs) {
    // Any earlier connection is closed first. The problem returned is the one from the last
    // address tried.
    close();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return ConnectionProblem::Unreachable;
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);
    ConnectionProblem problem = ConnectionProblem::Unreachable;
    for (const addrinfo* address = found; address; address = address->ai_next) {
        problem = tryAddress(*address, timeoutMs, fd_);
        if (problem == ConnectionProblem::None) break;
    }
    if (problem != ConnectionProblem::None) return problem;
    // Both timers restart here, so the first keep-alive is counted from the connect.
    lastSent_ = lastHeard_ = now_();
    awaitingAnswer_ = false;
    log(Traffic::Note, host + ":" + std::to_string(port));
    return ConnectionProblem::None;
}

void CsaConnection::close() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    // Buffers and the dropping state are cleared, so a later connection starts with no partial
    // line. Calling this on a closed connection does nothing.
    in_.clear();
    out_.clear();
    dropping_ = false;
}

void CsaConnection::log(Traffic direction, std::string_view line) const {
    if (log_) log_(direction, maskedLine(line, secret_));
}

void CsaConnection::send(std::string_view line) {
    if (fd_ < 0) return;
    // The line is logged, masked, before it is queued. A line sent while the connection is closed
    // is neither logged nor queued.
    log(Traffic::Sent, line);
    out_.append(line);
    out_ += '\n';
    // Any send, including a keep-alive, pushes the next keep-alive back by KEEP_ALIVE_MS.
    lastSent_ = now_();
    flush();
}

void CsaConnection::flush() {
    while (!out_.empty() && fd_ >= 0) {
        const ssize_t written = ::send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL);
        if (written < 0) return; // EAGAIN: the rest goes later; a broken socket shows on reading
        out_.erase(0, static_cast<size_t>(written));
    }
}

CsaConnection::Reading CsaConnection::read() {
    Reading reading;
    if (fd_ < 0) {
        reading.problem = ConnectionProblem::Closed;
        return reading;
    }
    // Pending output is pushed first, so that an answer read here follows what was queued.
    flush();
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
        // A zero read means the peer closed. Any error other than EAGAIN, EWOULDBLOCK or EINTR is
        // a failure. Lines completed earlier in this call are still returned alongside the
        // problem.
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            reading.problem = got == 0 ? ConnectionProblem::Closed : ConnectionProblem::Failed;
            close();
            break;
        }
        if (got < 0) break;
        lastHeard_ = now_();
        // Any byte received counts as an answer to an outstanding keep-alive.
        awaitingAnswer_ = false;
        for (const char c : std::string_view(buffer, static_cast<size_t>(got))) {
            if (c == '\n') {
                if (!dropping_) {
                    // "\r\n" endings are accepted by dropping the carriage return. A line with no
                    // newline yet stays in in_ until a later read.
                    if (!in_.empty() && in_.back() == '\r') in_.pop_back();
                    log(Traffic::Received, in_);
                    reading.lines.push_back(std::move(in_));
                }
                in_.clear();
                dropping_ = false;
            } else if (!dropping_) {
                in_ += c;
                if (in_.size() > LINE_LIMIT) {
                    // Only the start of the line is kept for the log; the rest is skipped unread.
                    log(Traffic::Note,
                        connectionProblemText(ConnectionProblem::OverlongLine) + ": " + in_.substr(0, 80));
                    in_.clear();
                    dropping_ = true;
                    // The line is skipped up to its newline, but reading goes on, so later lines
                    // in the same call are still returned.
                    reading.problem = ConnectionProblem::OverlongLine;
                }
            }
        }
    }
    return reading;
}

ConnectionProblem CsaConnection::tick() {
    if (fd_ < 0) return ConnectionProblem::Closed;
    flush();
    const TimePoint now = now_();
    // Silence is declared only when a keep-alive is outstanding, SILENCE_LIMIT_MS has passed since
    // it was sent, and nothing has been heard since then.
    if (awaitingAnswer_ && now - keepAliveSent_ >= milliseconds(SILENCE_LIMIT_MS) &&
        lastHeard_ < keepAliveSent_) {
        log(Traffic::Note, connectionProblemText(ConnectionProblem::Silent));
        close();
        return ConnectionProblem::Silent;
    }
    if (now - lastSent_ >= milliseconds(KEEP_ALIVE_MS)) {
        send("");
        // keepAliveSent_ is set only for the first unanswered keep-alive, so the silence limit is
        // counted from that one and not from the repeats.
        if (!awaitingAnswer_) keepAliveSent_ = now;
        awaitingAnswer_ = true;
    }
    return ConnectionProblem::None;
}

} // namespace kesuramo

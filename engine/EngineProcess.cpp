#include "engine/EngineProcess.h"

#include "game/Translation.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace kesuramo {
namespace {

// The program runs on after an engine has closed its input; a write then fails with EPIPE
// instead of killing us.
void ignoreBrokenPipeSignal() {
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) signal(SIGPIPE, SIG_IGN);
}

void closeFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// Keeps a descriptor clear of 0, 1 and 2, which the child's standard streams are mapped onto.
bool moveAboveStandardStreams(int& fd) {
    if (fd > STDERR_FILENO) return true;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (moved < 0) return false;
    close(fd);
    fd = moved;
    return true;
}

bool openPipe(int (&fds)[2]) {
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    if (moveAboveStandardStreams(fds[0]) && moveAboveStandardStreams(fds[1])) return true;
    const int saved = errno;
    closeFd(fds[0]);
    closeFd(fds[1]);
    errno = saved;
    return false;
}

// An engine's output pipe holds this much, so that a talkative engine (hundreds of KB of "info"
// before a quick "bestmove") is not stopped between two polls with its answer still unwritten.
// The system may refuse the size; the default pipe then serves, only slower.
constexpr int ENGINE_PIPE_BYTES = 1 << 20;

void enlargePipe(int fd) {
    fcntl(fd, F_SETPIPE_SZ, ENGINE_PIPE_BYTES);
}

void setNonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// The three pipes while the child is being started: [0] read end, [1] write end.
struct StartPipes {
    int input[2] = {-1, -1};
    int output[2] = {-1, -1};
    int error[2] = {-1, -1};

    bool open() {
        if (!openPipe(input) || !openPipe(output) || !openPipe(error)) return false;
        enlargePipe(output[0]);
        enlargePipe(error[0]);
        return true;
    }
    void closeChildEnds() {
        closeFd(input[0]);
        closeFd(output[1]);
        closeFd(error[1]);
    }
    void closeAll() {
        closeChildEnds();
        closeFd(input[1]);
        closeFd(output[0]);
        closeFd(error[0]);
    }
};

// posix_spawn with the child's streams on the pipes, no other descriptor inherited, its own
// folder as working directory, default signal handling and its own process group (so a wrapper
// script is ended together with the engine it runs). Returns 0 or the errno of the failure.
int spawnEngine(const std::filesystem::path& program, const StartPipes& pipes, pid_t& pid) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipes.input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipes.output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipes.error[1], STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawn_file_actions_addchdir_np(&actions, program.parent_path().c_str());

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

    std::string programText = program.string();
    char* const argv[] = {programText.data(), nullptr};
    const int result = posix_spawn(&pid, programText.c_str(), &actions, &attributes, argv, environ);

    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

ChildEnd childEndFromStatus(int status) {
    ChildEnd end;
    end.signalled = WIFSIGNALED(status);
    end.number = end.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
    return end;
}

} // namespace

EngineProcess::~EngineProcess() {
    end();
}

bool EngineProcess::start(const std::string& enginePath) {
    if (pid_ > 0) end();
    reaped_.reset();
    endSeen_ = false;
    childEndTaken_ = false;
    startError_ = 0;
    pendingInput_.clear();
    ignoreBrokenPipeSignal();

    // Absolute, because the child changes into the engine's folder before the path is resolved.
    std::error_code ignored;
    const std::filesystem::path program = std::filesystem::absolute(enginePath, ignored);
    StartPipes pipes;
    if (!pipes.open()) {
        startError_ = errno;
        pipes.closeAll();
        return false;
    }
    startError_ = spawnEngine(program, pipes, pid_);
    pipes.closeChildEnds();
    if (startError_ != 0) {
        pid_ = 0;
        pipes.closeAll();
        return false;
    }
    inputFd_ = pipes.input[1];
    outputFd_ = pipes.output[0];
    errorFd_ = pipes.error[0];
    setNonBlocking(inputFd_);
    setNonBlocking(outputFd_);
    setNonBlocking(errorFd_);
    return true;
}

void EngineProcess::write(const TextLines& lines) {
    if (inputFd_ < 0) return;
    for (const std::string& line : lines) {
        pendingInput_ += line;
        pendingInput_ += '\n';
    }
    flushPendingInput();
}

void EngineProcess::flushPendingInput() {
    std::size_t sent = 0;
    while (inputFd_ >= 0 && sent < pendingInput_.size()) {
        const ssize_t n = ::write(inputFd_, pendingInput_.data() + sent, pendingInput_.size() - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            break; // the child reads on; the rest goes with a later call
        } else {
            // EPIPE: the child has closed its input and will never read what is left.
            closeFd(inputFd_);
            pendingInput_.clear();
            return;
        }
    }
    pendingInput_.erase(0, sent);
}

std::string EngineProcess::read() {
    EngineOutput read = readStreams();
    return read.output + read.error;
}

EngineOutput EngineProcess::readStreams() {
    flushPendingInput();
    // Whatever a child wrote before it ended is in the pipes by now; its end is reported with
    // the read that hands out the last of it.
    if (pid_ > 0 && !reaped_) reapIfEnded(WNOHANG);
    const bool endedBeforeRead = reaped_.has_value();
    EngineOutput read;
    const bool outputDrained = readAvailable(outputFd_, read.output, read.outputClosed);
    const bool errorDrained = readAvailable(errorFd_, read.error, read.errorClosed);
    if (endedBeforeRead && outputDrained && errorDrained) endSeen_ = true;
    return read;
}

// Everything waiting on the stream, up to MAX_READ. True when nothing more was waiting.
bool EngineProcess::readAvailable(int& fd, std::string& into, bool& closed) {
    while (fd >= 0 && into.size() < MAX_READ) {
        const std::size_t before = into.size();
        readChunk(fd, into, closed);
        if (into.size() == before) return true;
    }
    return fd < 0;
}

void EngineProcess::readChunk(int& fd, std::string& into, bool& closed) {
    if (fd < 0) {
        closed = true;
        return;
    }
    std::array<char, READ_CHUNK> buffer;
    ssize_t n;
    do n = ::read(fd, buffer.data(), buffer.size());
    while (n < 0 && errno == EINTR);
    if (n > 0) {
        into.append(buffer.data(), static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EAGAIN) {
        closeFd(fd);
        closed = true;
    }
}

bool EngineProcess::reapIfEnded(int options) {
    int status = 0;
    pid_t result;
    do result = waitpid(pid_, &status, options);
    while (result < 0 && errno == EINTR);
    if (result == pid_) {
        reaped_ = childEndFromStatus(status);
        return true;
    }
    if (result < 0) { // not our child any more: nothing left to wait for
        reaped_ = ChildEnd{};
        return true;
    }
    return false;
}

std::optional<ChildEnd> EngineProcess::takeChildEnd() {
    if (!endSeen_ || childEndTaken_) return std::nullopt;
    childEndTaken_ = true;
    return reaped_;
}

bool EngineProcess::childEnded() {
    if (pid_ > 0 && !reaped_) reapIfEnded(WNOHANG);
    return pid_ <= 0 || reaped_.has_value();
}

bool EngineProcess::outputWaiting() const {
    return waitForOutput(0);
}

bool EngineProcess::waitForOutput(int milliseconds) const {
    if (outputFd_ < 0 && errorFd_ < 0) return false;
    pollfd fds[2] = {{outputFd_, POLLIN, 0}, {errorFd_, POLLIN, 0}};
    return poll(fds, 2, milliseconds) > 0;
}

void EngineProcess::end() {
    if (pid_ > 0 && !reaped_) {
        flushPendingInput();
        closeFd(inputFd_); // an engine that missed "quit" still sees the end of its input
        if (!waitForEnd(QUIT_GRACE_MS)) {
            terminateGroup(SIGTERM);
            if (!waitForEnd(TERMINATE_GRACE_MS)) {
                terminateGroup(SIGKILL);
                reapIfEnded(0);
            }
            if (reaped_) reaped_->forced = true;
        }
    }
    endSeen_ = reaped_.has_value();
    closeAll();
    pid_ = 0;
    startError_ = 0;
    pendingInput_.clear();
}

bool EngineProcess::waitForEnd(int milliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        drainOutput(); // a child blocked on a full output pipe could not get to its end
        if (reapIfEnded(WNOHANG)) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void EngineProcess::drainOutput() {
    constexpr int MAX_CHUNKS = 16; // a child that writes without pause must not hold us here
    for (int* fd : {&outputFd_, &errorFd_}) {
        for (int i = 0; i < MAX_CHUNKS; ++i) {
            std::string discarded;
            bool closed = false;
            readChunk(*fd, discarded, closed);
            if (discarded.empty()) break;
        }
    }
}

void EngineProcess::terminateGroup(int signal) {
    // The leader is not reaped yet, so its group id cannot have been given to anyone else.
    if (kill(-pid_, signal) != 0) kill(pid_, signal);
}

void EngineProcess::closeAll() {
    closeFd(inputFd_);
    closeFd(outputFd_);
    closeFd(errorFd_);
}

std::string startFailureReason(int error) {
    switch (error) {
    case ENOENT:
        return translate("EngineProcess", "ファイルがありません");
    case EACCES:
    case EPERM:
        return translate("EngineProcess", "実行が許可されていません");
    case ENOEXEC:
        return translate("EngineProcess", "プログラムではありません");
    default:
        return std::strerror(error);
    }
}

std::string engineFileProblem(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return startFailureReason(errno);
    if (S_ISDIR(status.st_mode)) return translate("EngineProcess", "フォルダです");
    if (!S_ISREG(status.st_mode)) return translate("EngineProcess", "普通のファイルではありません");
    if (::access(path.c_str(), X_OK) != 0) return startFailureReason(errno);
    return {};
}

} // namespace kesuramo

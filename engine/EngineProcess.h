#pragma once
// The engine as a child process on three pipes. The channel knows bytes, not USI: it starts the
// program, passes lines to its standard input, hands back whatever it has written to its standard
// output and error, and ends it. Nothing here ever waits for the engine, except the short grace
// end gives it to leave by itself. Its output descriptors can be watched for readiness.

#include "game/RecordLists.h"

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>

namespace kesuramo {

// How the child went away.
struct ChildEnd {
    bool signalled = false; // killed by a signal rather than exiting
    int number = 0;         // exit code, or signal number when signalled
    bool forced = false;    // it ignored "quit" and its closed input, so the channel ended it
};

// What one read found on each stream.
struct EngineOutput {
    std::string output;
    std::string error;
    bool outputClosed = false; // end of file: the child has closed the stream (or is gone)
    bool errorClosed = false;
};

class EngineProcess {
  public:
    // Bytes taken from a pipe by one system call.
    static constexpr std::size_t READ_CHUNK = 8192;
    // Most bytes one read takes from one stream: a read takes everything waiting, but an engine
    // that writes without pause must not hold the program inside one read.
    static constexpr std::size_t MAX_READ = 4 << 20;
    // How long end lets the child leave by itself before it is terminated.
    static constexpr int QUIT_GRACE_MS = 1000;
    static constexpr int TERMINATE_GRACE_MS = 200;

    EngineProcess() = default;
    ~EngineProcess();
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    // Runs the program at enginePath, without arguments and without a shell, in the program's own
    // folder. False when it could not be started; startError() then holds the errno.
    bool start(const std::string& enginePath);
    // Sends every line followed by LF. What the child does not take at once is kept and sent by
    // later calls of any operation, so a write never blocks and nothing is dropped.
    void write(const TextLines& lines);
    // The output bytes, then the error bytes, that had arrived: at most MAX_READ of each.
    std::string read();
    // Closes the child's input, gives it QUIT_GRACE_MS to leave, then terminates it, and reaps it.
    void end();

    // read with the two streams kept apart, so a caller can assemble lines per stream.
    EngineOutput readStreams();
    // Sends what earlier writes left over, as far as the child takes it now.
    void flushPendingInput();

    // The child runs, as far as the channel has seen: started, and no read found it gone.
    bool engineAlive() const { return pid_ > 0 && !endSeen_; }
    int startError() const { return startError_; }
    // The child's end, once: the read that found it gone or end report it, and the
    // next call returns nothing.
    std::optional<ChildEnd> takeChildEnd();
    // The child has ended, whether or not its last output has been read. Never waits.
    bool childEnded();
    // The child has written something not yet read (or closed a stream). Never waits.
    bool outputWaiting() const;
    // The same, waiting up to the given time for it; false at once when both streams are closed.
    bool waitForOutput(int milliseconds) const;
    // Our ends of the child's standard output and error, -1 once closed (at its end of file, or
    // when the child is ended). Either becomes readable when the child has written to it or closed
    // it: an event loop can watch them and read at once instead of polling.
    int outputFd() const { return outputFd_; }
    int errorFd() const { return errorFd_; }
    std::size_t pendingInputBytes() const { return pendingInput_.size(); }
    pid_t childPid() const { return pid_; }

  private:
    void readChunk(int& fd, std::string& into, bool& closed);
    bool readAvailable(int& fd, std::string& into, bool& closed);
    bool reapIfEnded(int options);
    bool waitForEnd(int milliseconds);
    void drainOutput();
    void terminateGroup(int signal);
    void closeAll();

    pid_t pid_ = 0;
    int startError_ = 0;
    int inputFd_ = -1;  // our end of the child's standard input
    int outputFd_ = -1; // our end of its standard output
    int errorFd_ = -1;  // our end of its standard error
    std::string pendingInput_;
    std::optional<ChildEnd> reaped_; // the child has been reaped, with this status
    bool endSeen_ = false;           // ... and its last output has been handed out
    bool childEndTaken_ = false;
};

// Why a program could not be started, from the error start met, in words for the player.
std::string startFailureReason(int error);
// Why the file at this path cannot be started as an engine (missing, a folder, no plain file, not
// executable), in words for the player; empty when it can be tried.
std::string engineFileProblem(const std::string& path);

} // namespace kesuramo

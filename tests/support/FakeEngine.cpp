// A stand-in engine for the cases a real engine cannot be made to produce. It runs the file
// "script.txt" of its working directory, one command per line, and appends every byte it reads
// from its standard input to "input.log" there.
//
//   say TEXT      TEXT and LF on standard output      raw TEXT     TEXT alone on standard output
//   err TEXT      TEXT and LF on standard error       fill N C     N bytes C on standard output
//   expect WORD   read input lines until one starts with WORD (end of input: exit 0)
//   readall       read input until its end            waitfile F   wait until file F exists
//   touch F       create file F                        sleep MS     pause
//   exit CODE     exit                                 signal N     raise signal N
//   ignoreterm    ignore SIGTERM                       hang         sleep for ever, reading nothing
//   pidfile F     write the process id into file F
//   stamp F       write the steady clock's time (ns, CLOCK_MONOTONIC) into file F
// TEXT knows the escapes \r \n \t \\ and \xHH. The end of the script exits with code 0.

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::string unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        if (c == 'r')
            out += '\r';
        else if (c == 'n')
            out += '\n';
        else if (c == 't')
            out += '\t';
        else if (c == 'x' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else
            out += c;
    }
    return out;
}

void writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) std::exit(2);
        done += static_cast<std::size_t>(n);
    }
}

class Input {
  public:
    // The next line without its LF; false at the end of input.
    bool readLine(std::string& line) {
        for (;;) {
            const std::size_t end = buffered_.find('\n');
            if (end != std::string::npos) {
                line = buffered_.substr(0, end);
                buffered_.erase(0, end + 1);
                return true;
            }
            if (!readMore()) return false;
        }
    }
    void readToEnd() {
        while (readMore()) buffered_.clear();
    }

  private:
    bool readMore() {
        char chunk[4096];
        const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) return false;
        std::ofstream("input.log", std::ios::binary | std::ios::app).write(chunk, n);
        buffered_.append(chunk, static_cast<std::size_t>(n));
        return true;
    }
    std::string buffered_;
};

void sleepMs(long ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool fileExists(const std::string& name) {
    return access(name.c_str(), F_OK) == 0;
}

// The file appears only once it is closed, so a test that sees it sees no descriptor of it.
// Dies of the signal as a crashing engine would, even when a sanitizer in this build has taken
// the signal over to write a report first.
void dieOf(int signalNumber) {
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

void touch(const std::string& name, const std::string& text = "") {
    std::ofstream(name + ".part") << text;
    std::rename((name + ".part").c_str(), name.c_str());
}

// The moment, on the clock every process of the machine shares, so that a test can tell how long
// the program took to act on what follows.
void stamp(const std::string& name) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    touch(name, std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

} // namespace

int main() {
    std::istringstream script;
    {
        std::ifstream file("script.txt"); // closed before the script runs: the engine holds no file open
        if (!file) return 3;
        std::ostringstream text;
        text << file.rdbuf();
        script.str(text.str());
    }
    std::string command;
    Input input;
    while (std::getline(script, command)) {
        const std::size_t blank = command.find(' ');
        const std::string word = command.substr(0, blank);
        const std::string rest = blank == std::string::npos ? "" : command.substr(blank + 1);
        if (word == "say")
            writeAll(STDOUT_FILENO, unescape(rest) + "\n");
        else if (word == "raw")
            writeAll(STDOUT_FILENO, unescape(rest));
        else if (word == "err")
            writeAll(STDERR_FILENO, unescape(rest) + "\n");
        else if (word == "fill") {
            std::istringstream args(rest);
            std::size_t count = 0;
            char c = 'x';
            args >> count >> c;
            writeAll(STDOUT_FILENO, std::string(count, c));
        } else if (word == "expect") {
            std::string line;
            do
                if (!input.readLine(line)) return 0;
            while (line.rfind(rest, 0) != 0);
        } else if (word == "readall")
            input.readToEnd();
        else if (word == "waitfile") {
            while (!fileExists(rest)) sleepMs(2);
        } else if (word == "touch")
            touch(rest);
        else if (word == "sleep")
            sleepMs(std::stol(rest));
        else if (word == "exit")
            return std::stoi(rest);
        else if (word == "signal")
            dieOf(std::stoi(rest));
        else if (word == "ignoreterm")
            signal(SIGTERM, SIG_IGN);
        else if (word == "stamp")
            stamp(rest);
        else if (word == "pidfile")
            std::ofstream(rest) << getpid();
        else if (word == "hang")
            for (;;) pause();
    }
    return 0;
}

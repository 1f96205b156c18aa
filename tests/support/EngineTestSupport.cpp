#include "tests/support/EngineTestSupport.h"

#include "tests/support/TestPositions.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace kesuramo::testing {

TempFolder::TempFolder(const std::string& name) {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern's own buffer becomes the
    // folder name; a named subfolder goes under it, and the destructor removes the whole root.
    std::string pattern = (std::filesystem::temp_directory_path() / "kesuramo-engine-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    path_ = name.empty() ? root_ : root_ / name;
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(root_, ignored);
}

FakeEngine::FakeEngine(const std::vector<std::string>& script, const std::string& folderName)
    : folder_(folderName) {
    std::filesystem::create_symlink(FAKE_ENGINE_PATH, enginePath());
    std::string text;
    // Every script line, the last included, ends with a newline, so the engine reads each one as a
    // whole line.
    for (const std::string& line : script) text += line + "\n";
    writeFile(folder() / "script.txt", text);
}

void FakeEngine::touch(const std::string& name) const {
    writeFile(folder() / name, "");
}

bool FakeEngine::waitForFile(const std::string& name, std::chrono::milliseconds deadline) const {
    return waitUntil([&] { return std::filesystem::exists(folder() / name); }, deadline);
}

std::string FakeEngine::inputLog() const {
    const auto log = folder() / "input.log";
    return std::filesystem::exists(log) ? readFile(log) : "";
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        // The condition is checked before the clock, so one that already holds returns true even
        // with a zero deadline.
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

std::optional<Bestmove> awaitBestmove(UsiDialogue& dialogue, std::chrono::milliseconds deadline) {
    std::optional<Bestmove> answer;
    waitUntil(
        [&] {
            // Waiting up to 20 ms for output before each poll keeps the loop from spinning, and
            // waitUntil sleeps 2 ms more after each failed poll.
            dialogue.channel().waitForOutput(20);
            answer = dialogue.pollEngineAnswer();
            return answer.has_value();
        },
        deadline);
    return answer;
}

std::set<int> openDescriptors(pid_t pid) {
    std::set<int> fds;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd"))
        fds.insert(std::stoi(entry.path().filename().string()));
    return fds;
}

std::set<int> openDescriptors() {
    std::set<int> fds = openDescriptors(getpid());
    // The listing's own directory descriptor is gone by now; drop whatever no longer exists.
    std::erase_if(fds, [](int fd) { return fcntl(fd, F_GETFD) < 0; });
    return fds;
}

bool noChildLeft() {
    // With -1 and WNOHANG, waitpid fails with ECHILD only when no child exists at all; it returns
    // 0 while a child still runs, and reaps a zombie child if one is waiting.
    return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD;
}

bool isZombie(pid_t pid) {
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    // The command name in parentheses may itself hold spaces or parentheses, so the state is found
    // from the last ')': one space past it, as in "123 (engine) Z ...".
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

bool RecordingDialogueHost::timer(Timer which) const {
    const auto found = timers.find(which);
    return found != timers.end() && found->second;
}

Game newGame(uint8_t engineSide) {
    Game game = evenStart();
    game.engineSide = engineSide;
    game.humanSide = static_cast<uint8_t>(opponent(engineSide));
    game.engineRunning = true;
    return game;
}

UsiLog logOf(Game& game) {
    return {game.records.sentBlock, game.records.receivedLog, game.records.lastPoll};
}

GoTimes fullTimes() {
    GoTimes times;
    times.mainMs[SENTE] = times.mainMs[GOTE] = 3600000;
    times.byoyomiMs = 10000;
    return times;
}

} // namespace kesuramo::testing

#pragma once
// Helpers for the engine link tests: a folder with the scripted stand-in engine, a host that
// records what the dialogue asks of the main window, and checks of process hygiene.

#include "engine/UsiDialogue.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kesuramo::testing {

using namespace std::chrono_literals;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
  public:
    explicit TempFolder(const std::string& name = "");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path root_;
    std::filesystem::path path_;
};

// The stand-in engine linked into a folder of its own, with its script beside it.
class FakeEngine {
  public:
    explicit FakeEngine(const std::vector<std::string>& script, const std::string& folderName = "");
    std::filesystem::path enginePath() const { return folder_.path() / "engine"; }
    const std::filesystem::path& folder() const { return folder_.path(); }
    void touch(const std::string& name) const;
    // Waits (up to the deadline) for a file the engine creates; false if it never came.
    bool waitForFile(const std::string& name, std::chrono::milliseconds deadline = 10s) const;
    // Every byte the engine has read from its input so far.
    std::string inputLog() const;

  private:
    TempFolder folder_;
};

std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, const std::string& text);

// Polls the condition every few milliseconds until it holds or the deadline passes.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline = 10s);

// Reads the engine's output as it arrives, as the window's watch on the engine does, until a
// "bestmove" has been read; nothing when none came before the deadline.
std::optional<Bestmove> awaitBestmove(UsiDialogue& dialogue, std::chrono::milliseconds deadline = 30s);

// The descriptors this process has open.
std::set<int> openDescriptors();
std::set<int> openDescriptors(pid_t pid);
// This process has no child process left, not even an unreaped one.
bool noChildLeft();
// The process has ended and waits to be reaped.
bool isZombie(pid_t pid);

class RecordingDialogueHost : public DialogueHost {
  public:
    void showStatus(const std::string& utf8) override { captions.push_back(utf8); }
    void setStatusVisible(bool visible) override { statusVisible = visible; }
    void setMainWindowEnabled(bool enabled) override { mainWindowEnabled = enabled; }
    void setTimerEnabled(Timer timer, bool enabled) override { timers[timer] = enabled; }
    void engineIdentified(const EngineIdentity& said) override { identity = said; }
    void engineThinking(const std::vector<std::string>& lines) override {
        thinking.insert(thinking.end(), lines.begin(), lines.end());
    }
    void watchEngineOutput(int outputFd, int errorFd) override { watched = {outputFd, errorFd}; }

    bool timer(Timer which) const;

    std::vector<std::string> captions;
    bool statusVisible = false;
    bool mainWindowEnabled = false;
    std::map<Timer, bool> timers;
    EngineIdentity identity;
    std::vector<std::string> thinking;
    std::pair<int, int> watched{-1, -1}; // the engine's output and error descriptors being watched
};

// The even-game start, with the engine on the given side.
Game newGame(uint8_t engineSide);
// The game's lists of engine traffic, for a dialogue that writes where the windows read.
UsiLog logOf(Game& game);

// What a go line gives the engine at the start of a game of 60 minutes and 10 seconds each.
GoTimes fullTimes();

} // namespace kesuramo::testing

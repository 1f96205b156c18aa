#pragma once
// A game driven the way the main window drives it, with a host that records what the windows
// would show, and helpers to lay out positions and move pieces with the mouse.

#include "board/BoardModel.h"
#include "board/PieceScene.h"
#include "board/StandLayout.h"
#include "play/GameFlow.h"
#include "tests/support/EngineTestSupport.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kesuramo::testing {

struct RecordingHost : FlowHost {
    std::map<Timer, bool> timers;
    std::map<Timer, std::chrono::steady_clock::time_point> startedAt; // when each timer last started
    int signTimerInterval = 0;
    bool mainWindowEnabled = true;
    std::set<GameWindow> shownWindows;
    bool continueEnabled = true;
    bool promotionAsked = false;
    std::string status;
    bool statusVisible = false;
    std::string title;
    std::vector<std::string> effects;
    std::vector<std::string> countdown; // the byoyomi countdown's sounds
    std::string sign;                   // empty when hidden
    double signWidth = 0;
    int presetSide = 0;
    int kankyouSteps = 0;
    GameSettings gameSettings;

    bool timer(Timer t) const { return timers.count(t) && timers.at(t); }
    void setTimerEnabled(Timer t, bool enabled) override {
        if (enabled && !timer(t)) startedAt[t] = std::chrono::steady_clock::now();
        timers[t] = enabled;
    }
    void setSignTimerInterval(int ms) override { signTimerInterval = ms; }
    void setMainWindowEnabled(bool enabled) override { mainWindowEnabled = enabled; }
    void showWindow(GameWindow w) override { shownWindows.insert(w); }
    void hideWindow(GameWindow w) override { shownWindows.erase(w); }
    void setContinueEnabled(bool enabled) override { continueEnabled = enabled; }
    void askPromotion() override { promotionAsked = true; }
    void withdrawPromotionQuestion() override { promotionAsked = false; }
    void showStatus(const std::string& caption) override { status = caption; }
    void setStatusVisible(bool visible) override { statusVisible = visible; }
    void setTitle(const std::string& t) override { title = t; }
    void playEffect(const std::string& wav) override { effects.push_back(wav); }
    void playCountdown(const std::string& wav) override { countdown.push_back(wav); }
    void showSign(const std::string& picture, double width, double) override {
        sign = picture;
        signWidth = width;
    }
    void hideSign() override { sign.clear(); }
    void loadStartPreset(int side) override { presetSide = side; }
    void ambienceStep() override { ++kankyouSteps; }
    GameSettings settings() const override { return gameSettings; }
    void showHint(Vec3 from, Vec3 to) override { hint = {from, to}; }
    void hideHint() override { hint.reset(); }

    std::filesystem::path recordsFolder() const override { return savedRecords; }
    bool legalSquaresMarked() const override { return marksLegalSquares; }
    AnimationSpeed animationSpeed() const override { return speed; }
    void showLegalSquares(const std::vector<Vec3>& centres) override { legalSquares = centres; }
    void hideLegalSquares() override { legalSquares.reset(); }
    void watchEngineOutput(int outputFd, int errorFd) override { watched = {outputFd, errorFd}; }
    OpeningMoves openingMoves() override { return book; }

    std::optional<std::pair<Vec3, Vec3>> hint; // ヒント markers: from, to
    std::filesystem::path savedRecords;        // empty: finished games are not saved
    bool marksLegalSquares = false;
    AnimationSpeed speed = AnimationSpeed::Normal;
    std::optional<std::vector<Vec3>> legalSquares; // the marks shown, none when hidden
    std::pair<int, int> watched{-1, -1};           // the engine's output and error descriptors watched
    OpeningMoves book;                             // the opening book 環境設定 chose; none by default
};

// The time the game's clock reads: moved by hand, or the steady clock itself for games against
// engines that think in real time.
struct TestTime {
    std::chrono::steady_clock::time_point now{};
    bool real = false;
    std::chrono::steady_clock::time_point read() const {
        return real ? std::chrono::steady_clock::now() : now;
    }
};

class FlowFixture {
  public:
    FlowFixture() : flow(game, board, scene, host, [this] { return time.read(); }) {}

    // Mouse presses and moves at the centre of a square, or of the stand cell of a kind.
    void press(MouseButton button, int suji, int dan) { flow.mouseDown(button, squareCentre(suji, dan)); }
    void pressStand(MouseButton button, int side, PieceKind kind) {
        flow.mouseDown(button, standSlotPosition(side, kind, 1));
    }
    void carryTo(int suji, int dan) { flow.mouseMove(squareCentre(suji, dan)); }
    // Lifts the piece on (fromFile, fromRank), carries it and puts it down on (toFile, toRank).
    void move(int fromFile, int fromRank, int toFile, int toRank) {
        press(MouseButton::Left, fromFile, fromRank);
        carryTo(toFile, toRank);
        press(MouseButton::Left, toFile, toRank);
    }
    void drop(PieceKind kind, int toFile, int toRank) {
        pressStand(MouseButton::Left, game.sideToMove(), kind);
        carryTo(toFile, toRank);
        press(MouseButton::Left, toFile, toRank);
    }
    // The clock's time moves on, then its timer ticks.
    void tick(std::chrono::milliseconds after = std::chrono::seconds(1)) {
        time.now += after;
        flow.clockTick();
    }

    // A position of its own, set out as the program sets out any position: the listed pieces (by
    // the number that gives their kind and owner, sente's 1-20, gote's 21-40) on their squares,
    // every other piece but the kings in the hand of `idleOwner`, the side to move as it was. The
    // pieces are numbered again as the set-out numbers them.
    void layOut(const std::map<int, std::pair<int, int>>& squares, int idleOwner);
    // The position of an SFEN set out the same way; false when it is no playable position.
    bool setUp(std::string_view sfen);

    Game game;
    BoardModel board;
    ScenePoses scene;
    RecordingHost host;
    TestTime time;
    GameFlow flow;
};

// The stand-in engine in a temporary folder, its script given as one text.
class FakeEngineFolder : public FakeEngine {
  public:
    explicit FakeEngineFolder(const std::string& script);
    std::string enginePath() const { return FakeEngine::enginePath().string(); }
};

// Polls the handshake until the panel says the engine is ready (or it gave up).
void runHandshake(FlowFixture& f);
// Reads the engine's output as it arrives, as the window's watch on the engine does, until a move
// was taken (the glide runs) or the game ended.
bool awaitEngineAnswer(FlowFixture& f, int timeoutMs = 20000);
// Runs the glide to its end.
void finishGlide(FlowFixture& f);
// Waits in real time for the engine's answer the way the main window does: its output is read as
// it arrives, and the clock ticks every 1000 ms after its timer was started. Returns once the glide
// runs or the game is no longer waiting for the engine. The fixture's time must be real.
void awaitEngineAnswerInRealTime(FlowFixture& f);

} // namespace kesuramo::testing

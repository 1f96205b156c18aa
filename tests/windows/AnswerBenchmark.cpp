// How long the program takes from an engine's "bestmove" to the start of its piece's glide: the
// real main window and its event loop, with the engine's moment of writing taken on the steady
// clock every process shares. Against the stand-in engine, which answers "go" at once, and against
// fairy-stockfish behind a small wrapper that asks it for "go btime 0 wtime 0 byoyomi 100" and
// stamps the moment it passes the answer on. The human plays a legal move through the game flow
// each time. Not a test: run it by hand, e.g.
//   xvfb-run -a -s '-screen 0 1920x1080x24' build/bin/answer_benchmark
#include "board/BoardCells.h"
#include "board/LegalMoves.h"
#include "tests/support/EngineTestSupport.h"
#include "windows/CommandWindow.h"
#include "windows/EnvironmentDialog.h"
#include "windows/GameControlWindow.h"
#include "windows/GameSettingsDialog.h"
#include "windows/MainWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

using namespace kesuramo;
using namespace kesuramo::testing;
namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr int MOVES = 16;
const char* const STAMP = "answered";

// The program's windows over a program folder of its own, with the generated DATA beside it.
struct Program {
    TempFolder folder;
    std::unique_ptr<MainWindow> form1;
    std::unique_ptr<EnvironmentDialog> form2;
    std::unique_ptr<CommandWindow> form3;
    std::unique_ptr<GameSettingsDialog> form4;
    std::unique_ptr<GameControlWindow> form5;

    Program() {
        fs::create_directory_symlink(KESURAMO_DATA_DIR, folder.path() / "DATA");
        const ProgramFolders folders = ProgramFolders::beside(folder.path());
        form1 = std::make_unique<MainWindow>(folders);
        form2 = std::make_unique<EnvironmentDialog>(form1->scene(), form1->assets(), folders.config,
                                                    [](const QString&) {});
        form3 = std::make_unique<CommandWindow>();
        form4 = std::make_unique<GameSettingsDialog>(folders);
        form5 = std::make_unique<GameControlWindow>();
        form1->attachWindows(form2.get(), form3.get(), form4.get(), form5.get());
        form1->show();
        form1->windowTick();
    }
    ~Program() { form1->close(); }
};

void waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto deadline = SteadyClock::now() + limit;
    while (!done() && SteadyClock::now() < deadline)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

// 開始, the handshake polled as soon as the engine has written, and the click on 対局開始.
bool startGame(Program& p, const std::string& enginePath) {
    p.form4->engineField()->setText(QString::fromStdString(enginePath));
    p.form4->startClicked();
    const EngineProcess& channel = p.form1->flow().dialogue().channel();
    while (p.form1->timer(Timer::Handshake).isActive()) {
        waitFor([&] { return !channel.engineAlive() || channel.outputWaiting(); });
        waitFor([] { return false; }, std::chrono::milliseconds(20)); // the rest of a burst of lines
        p.form1->flow().handshakeTick();
    }
    if (!p.form1->statusPanel()->isVisible()) return false;
    p.form1->statusPanel()->click();
    return true;
}

// A pawn's step towards the middle of the board when there is one, else any legal move; false
// when the human has none.
bool humanMoves(Program& p) {
    const Game& game = p.form1->game();
    const BoardModel& board = p.form1->board();
    const auto onBoard = [&](int object) {
        return board.object(object).place.area == ObjectPlace::Area::Board;
    };
    std::optional<std::pair<int, Square>> chosen;
    for (int object = 1; object <= PIECE_OBJECT_COUNT && !chosen; ++object) {
        if (board.object(object).owner != game.sideToMove()) continue;
        for (const Square& to : legalDestinations(board, game.position, object)) {
            const bool pawnStep = objectKind(object) == PieceKind::Pawn && onBoard(object) && to.rank >= 5;
            if (!pawnStep) continue;
            chosen = {{object, to}};
            break;
        }
    }
    for (int object = 1; object <= PIECE_OBJECT_COUNT && !chosen; ++object) {
        if (board.object(object).owner != game.sideToMove()) continue;
        const std::vector<Square> squares = legalDestinations(board, game.position, object);
        if (!squares.empty() && onBoard(object)) chosen = {{object, squares.front()}};
    }
    if (!chosen) return false;
    const auto [object, to] = *chosen;
    const Square from = board.object(object).place.square;
    GameFlow& flow = p.form1->flow();
    flow.mouseDown(MouseButton::Left, squareCentre(from));
    flow.mouseMove(squareCentre(to));
    flow.mouseDown(MouseButton::Left, squareCentre(to));
    if (p.form1->promotionPanel()->isVisible()) flow.promotionAnswer(true);
    return true;
}

// When the last timer or descriptor event began: the engine's answer is read in one of them, and the
// glide starts there. The event loop may draw a frame before the benchmark looks again.
class EventStarts : public QObject {
  public:
    EventStarts() { QCoreApplication::instance()->installEventFilter(this); }
    ~EventStarts() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer || event->type() == QEvent::SockAct)
            if (qobject_cast<QTimer*>(watched) || qobject_cast<QSocketNotifier*>(watched))
                last = SteadyClock::now();
        return false;
    }
    SteadyClock::time_point last;
};

SteadyClock::time_point stampOf(const fs::path& file) {
    std::ifstream in(file);
    long long ns = 0;
    in >> ns;
    return SteadyClock::time_point(std::chrono::nanoseconds(ns));
}

// Each iteration's time is the delay from the engine's stamp to the glide's start.
void measureAnswers(benchmark::State& state, Program& p, const fs::path& stampFile) {
    EventStarts events;
    double moveToGlide = 0;
    for (auto _ : state) {
        fs::remove(stampFile);
        // A check's sign holds the game for a moment.
        waitFor([&] { return p.form1->flow().phase() == GamePhase::HumanToMove; });
        const auto moved = SteadyClock::now();
        if (!humanMoves(p)) {
            state.SkipWithError("the human has no move");
            return;
        }
        waitFor([&] { return p.form1->timer(Timer::Animation).isActive(); });
        const auto glide = events.last;
        if (!p.form1->timer(Timer::Animation).isActive() || !fs::exists(stampFile)) {
            state.SkipWithError("no answer");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(glide - stampOf(stampFile)).count());
        moveToGlide += std::chrono::duration<double, std::milli>(glide - moved).count();
        while (p.form1->timer(Timer::Animation).isActive()) p.form1->flow().animationTick();
    }
    state.counters["move_to_glide_ms"] = moveToGlide / double(state.iterations());
}

void StandInAnswersAtOnce(benchmark::State& state) {
    std::vector<std::string> script = {"expect usi", "say id name stand-in", "say usiok", "expect isready",
                                       "say readyok"};
    for (int n = 0; n < MOVES; ++n)
        script.insert(script.end(), {"expect go", std::string("stamp ") + STAMP,
                                     n % 2 ? "say bestmove 4b5a" : "say bestmove 5a4b"});
    script.push_back("expect quit");
    FakeEngine engine(script);
    Program p;
    if (!startGame(p, engine.enginePath().string())) {
        state.SkipWithError("the handshake failed");
        return;
    }
    measureAnswers(state, p, engine.folder() / STAMP);
}

// fairy-stockfish thinking 100 ms a move, whatever the go line says, at its weakest so that the
// human's pawn pushes last the game; the wrapper stamps each "bestmove" just before it passes it on.
const char* const WRAPPER = R"(#!/usr/bin/env python3
import os, subprocess, sys, threading, time
engine = subprocess.Popen(["/usr/games/fairy-stockfish"], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
def forward_input():
    for line in sys.stdin.buffer:
        if line.startswith(b"go "):
            line = b"go btime 0 wtime 0 byoyomi 100\n"
        if line.startswith(b"isready"):
            line = b"setoption name Skill Level value -20\nisready\n"
        engine.stdin.write(line)
        engine.stdin.flush()
    engine.stdin.close()
threading.Thread(target=forward_input, daemon=True).start()
for line in iter(engine.stdout.readline, b""):
    if line.startswith(b"bestmove"):
        with open("answered.part", "w") as stamp:
            stamp.write(str(time.monotonic_ns()))
        os.rename("answered.part", "answered")
    sys.stdout.buffer.write(line)
    sys.stdout.buffer.flush()
)";

void FairyStockfishAt100Ms(benchmark::State& state) {
    if (!fs::exists("/usr/games/fairy-stockfish")) {
        state.SkipWithError("/usr/games/fairy-stockfish is not installed");
        return;
    }
    TempFolder engineFolder;
    const fs::path wrapper = engineFolder.path() / "fairy-100ms";
    writeFile(wrapper, WRAPPER);
    fs::permissions(wrapper, fs::perms::owner_all);
    Program p;
    if (!startGame(p, wrapper.string())) {
        state.SkipWithError("the handshake failed");
        return;
    }
    measureAnswers(state, p, engineFolder.path() / STAMP);
}

BENCHMARK(StandInAnswersAtOnce)->Iterations(MOVES)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FairyStockfishAt100Ms)->Iterations(MOVES)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

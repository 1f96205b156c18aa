// Speed of the view on this machine's OpenGL (Mesa llvmpipe under Xvfb), seen from the playing view a
// first start gives sente: the frame time while an engine's piece glides, drawn into a framebuffer
// object and through the window, a frame drawn whole (the camera moved), quick and anti-aliased, a
// whole glide of 30 ticks of 20 ms with each of its frames timed, the time from the last move of a
// camera drag with the mouse to the fine picture on screen, and the time from an empty scene to the
// first frame on screen. "Through the window" and "on screen" count until the X server has the
// picture. Not a test: run it by hand, e.g.
//   xvfb-run -a -s '-screen 0 1920x1080x24' build/bin/view_benchmarks
#include "board/BoardModel.h"
#include "board/MoveAnimation.h"
#include "view/CameraPresets.h"
#include "view/MaterialSets.h"
#include "view/SceneSetup.h"
#include "view/SceneView.h"
#include "windows/CameraMouse.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <functional>

using namespace kesuramo;

namespace {

std::filesystem::path programFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

constexpr int WIDTH = 1920, HEIGHT = 1080;

// CPU time of every thread of the process: Mesa draws on threads of its own, and on a shared
// machine this says what a frame costs better than the wall clock does.
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void reportCpuPerFrame(benchmark::State& state, double cpuStart) {
    state.counters["cpu_ms_per_frame"] =
        benchmark::Counter((processCpuSeconds() - cpuStart) * 1000 / double(state.iterations()));
}

struct StartedGame {
    Scene scene;
    BoardModel board;
    AssetFolder assets{programFolder()};

    StartedGame() {
        placeStartObjects(scene);
        BanLoad(scene, assets);
        KomaLoad(scene, assets);
        for (int group = MATERIAL_BAN; group <= MATERIAL_TATAMI; ++group)
            applyMaterial(scene, assets, group, 0);
        board.setOutEvenGame(scene);
        // The playing view a first start gives sente.
        CameraRig(scene).setPose(perspectivePose(CameraPreset::Sente1));
    }

    // Gote's rook glides from 8b to 8h and back, for ever.
    void glideStep() {
        if (glide.tick(scene) == MoveAnimation::Tick::Gliding) return;
        rank = rank == 8 ? 2 : 8;
        scene.setPitch(39, REST_PITCH);
        glide.start(scene, 39, {8, rank});
    }
    MoveAnimation glide;
    uint8_t rank = 0; // where the rook glides to next
};

// Frames into a framebuffer object of its own, each after one change of the scene.
void FramesIntoFramebuffer(benchmark::State& state, const std::function<void(StartedGame&)>& change) {
    StartedGame g;
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    QOpenGLContext context;
    context.setFormat(format);
    context.create();
    QOffscreenSurface surface;
    surface.setFormat(format);
    surface.create();
    context.makeCurrent(&surface);
    QOpenGLFramebufferObject target(WIDTH, HEIGHT, QOpenGLFramebufferObject::CombinedDepthStencil);
    target.bind();
    SceneRenderer renderer;
    QString problem;
    if (!renderer.initialize(&problem)) state.SkipWithError(problem.toStdString().c_str());
    renderer.syncResources(g.scene);
    const QSize size(WIDTH, HEIGHT);
    // The whole picture as one part, as the view draws a tile.
    const auto draw = [&] {
        const CameraView view = cameraView(g.scene, WIDTH, HEIGHT);
        const QRect changed = renderer.changedArea(g.scene, view, size);
        if (!changed.isEmpty()) renderer.drawPart(g.scene, view, size, QRect(QPoint(0, 0), size), changed);
    };
    draw(); // prepares the textures' samples
    context.functions()->glFinish();
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) {
        change(g);
        draw();
        context.functions()->glFinish();
    }
    reportCpuPerFrame(state, cpuStart);
    renderer.release();
    context.doneCurrent();
}

// A drag with the right button: the camera turns a degree a frame, to and fro within ten degrees of
// the playing view, and every frame sees the whole scene from a new place and is drawn whole.
void swingCamera(StartedGame& g) {
    CameraRig rig(g.scene);
    static double step = 1;
    if (std::abs(rig.turn() + step) > 10) step = -step;
    rig.orbit(step, 0);
}

void GlideFrameIntoFramebuffer(benchmark::State& state) {
    FramesIntoFramebuffer(state, [](StartedGame& g) { g.glideStep(); });
}

void CameraFrameIntoFramebuffer(benchmark::State& state) {
    FramesIntoFramebuffer(state, swingCamera);
}

// Waits until the X server has carried out every request sent so far, the picture's among them.
void waitForXServer() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return;
    xcb_connection_t* connection = x11->connection();
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// Events run until the picture is fine: the first showing and every large change are drawn
// quick, then fine tile by tile.
void waitUntilFine(const SceneView& view) {
    while (view.refining()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    waitForXServer();
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A shown view at the full size, each frame drawn after one change and waited for on screen.
void FramesThroughTheWindow(benchmark::State& state, const std::function<void(StartedGame&)>& change) {
    StartedGame g;
    SceneView view(g.scene);
    int frames = 0;
    QObject::connect(&view, &SceneView::frameShown, [&] { ++frames; });
    view.resize(WIDTH, HEIGHT);
    view.show();
    while (frames == 0) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    waitUntilFine(view);
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) {
        const int before = frames;
        change(g);
        while (frames == before) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        waitForXServer();
    }
    reportCpuPerFrame(state, cpuStart);
}

void GlideFrameThroughTheWindow(benchmark::State& state) {
    FramesThroughTheWindow(state, [](StartedGame& g) { g.glideStep(); });
}

void CameraFrameThroughTheWindow(benchmark::State& state) {
    FramesThroughTheWindow(state, swingCamera);
}

// The camera moved and the picture made fine at once, every tile anti-aliased, as the view shows
// it once the camera has been still for a moment.
void FineCameraFrame(benchmark::State& state) {
    StartedGame g;
    SceneView view(g.scene);
    view.resize(WIDTH, HEIGHT);
    view.show();
    view.grabFramebuffer();
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) {
        swingCamera(g);
        benchmark::DoNotOptimize(view.grabFramebuffer());
    }
    reportCpuPerFrame(state, cpuStart);
}

// The glide as a game shows it: 30 ticks of a 20 ms timer, as Timer5 gives them, and the last
// frame on screen. Designed to take 0.6 s. Each frame is timed from its tick to the X server's
// having it: the worst and the mean of every glide.
void WholeGlideOnScreen(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    StartedGame g;
    SceneView view(g.scene);
    int frames = 0;
    QObject::connect(&view, &SceneView::frameShown, [&] { ++frames; });
    view.resize(WIDTH, HEIGHT);
    view.show();
    while (frames == 0) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    waitUntilFine(view);
    double worst = 0, total = 0;
    int timed = 0;
    for (auto _ : state) {
        QTimer timer;
        timer.setInterval(20);
        bool arrived = false;
        int framesBeforeLast = 0;
        Clock::time_point ticked = Clock::now();
        QObject::connect(&timer, &QTimer::timeout, [&] {
            ticked = Clock::now();
            if (g.glide.tick(g.scene) == MoveAnimation::Tick::Gliding) return;
            arrived = true;
            framesBeforeLast = frames;
            timer.stop();
        });
        g.glideStep();
        frames = 0;
        timer.start();
        int seen = 0;
        while (!arrived || frames == framesBeforeLast) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (frames == seen) continue;
            seen = frames;
            waitForXServer();
            const double ms = millisecondsSince(ticked);
            worst = std::max(worst, ms);
            total += ms;
            ++timed;
        }
        state.counters["frames"] = frames;
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["mean_frame_ms"] = total / std::max(timed, 1);
}

// A drag with the right button through the camera mouse, as the main window has it: a press, ten
// moves of 6 pixels, each waited for on screen (the quick frames), then the time from the last move
// to the fine picture on screen. The quick frames' worst and mean are counters.
void FinePictureAfterDrag(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    StartedGame g;
    SceneView view(g.scene);
    CameraMouse mouse(view, g.scene);
    int frames = 0;
    bool fineShown = false;
    QObject::connect(&view, &SceneView::frameShown, [&] {
        ++frames;
        fineShown = !view.refining();
    });
    view.resize(WIDTH, HEIGHT);
    view.show();
    while (frames == 0) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    waitUntilFine(view);
    const QPointF centre(WIDTH / 2.0, HEIGHT / 2.0);
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, view.mapToGlobal(at), Qt::RightButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    };
    double worstQuick = 0, totalQuick = 0;
    int quick = 0;
    double step = 6;
    for (auto _ : state) {
        send(QEvent::MouseButtonPress, centre, Qt::RightButton);
        QPointF at = centre;
        Clock::time_point lastMove;
        for (int move = 0; move < 10; ++move) {
            at += QPointF(step, 0);
            const int before = frames;
            lastMove = Clock::now();
            send(QEvent::MouseMove, at, Qt::RightButton);
            while (frames == before) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            waitForXServer();
            const double ms = millisecondsSince(lastMove);
            worstQuick = std::max(worstQuick, ms);
            totalQuick += ms;
            ++quick;
        }
        send(QEvent::MouseButtonRelease, at, Qt::NoButton);
        fineShown = false;
        while (!fineShown) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        waitForXServer();
        state.SetIterationTime(millisecondsSince(lastMove) / 1000);
        step = -step; // the next drag turns the camera back
    }
    state.counters["worst_quick_frame_ms"] = worstQuick;
    state.counters["mean_quick_frame_ms"] = totalQuick / std::max(quick, 1);
}

void StartUpToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        StartedGame g;
        SceneView view(g.scene);
        bool shown = false;
        QObject::connect(&view, &SceneView::frameShown, [&] { shown = true; });
        view.resize(WIDTH, HEIGHT);
        view.show();
        while (!shown) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        waitForXServer();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}

} // namespace

BENCHMARK(GlideFrameIntoFramebuffer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CameraFrameIntoFramebuffer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GlideFrameThroughTheWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CameraFrameThroughTheWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FineCameraFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WholeGlideOnScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(FinePictureAfterDrag)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

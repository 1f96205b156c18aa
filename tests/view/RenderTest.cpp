// Real OpenGL under Xvfb with Mesa: the scene drawn by the view, read back and checked where it
// matters: the board and every piece where the camera says, each side's pieces, the red face of a
// promoted piece, pieces in hand, the last-move marker and a sign. The pictures are kept in the
// build folder (screenshots/) for a person to look at.
#include "board/BoardModel.h"
#include "board/MoveAnimation.h"
#include "tests/view/ViewTestSupport.h"
#include "view/CameraPresets.h"
#include "view/MaterialSets.h"
#include "view/SceneSetup.h"
#include "view/SceneView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScreen>
#include <gtest/gtest.h>

#include <functional>

using namespace kesuramo;

namespace {

using PixelTest = std::function<bool(QColor)>;

bool ink(QColor c) {
    return std::max({c.red(), c.green(), c.blue()}) < 90;
}
bool red(QColor c) {
    return c.red() > 150 && c.green() < 80 && c.blue() < 80;
}

// One scene and one view for all the pictures: loading the assets and making the textures is
// what takes the time.
struct World {
    Scene scene;
    BoardModel board;
    AssetFolder assets{kesuramo::testing::programFolder()};
    CameraRig rig{scene};
    AssetProblems problems;
    std::unique_ptr<SceneView> view;

    World() {
        placeStartObjects(scene);
        problems = BanLoad(scene, assets);
        const AssetProblems koma = KomaLoad(scene, assets);
        problems.insert(problems.end(), koma.begin(), koma.end());
        for (int group = MATERIAL_BAN; group <= MATERIAL_TATAMI; ++group)
            applyMaterial(scene, assets, group, 0);
        view = std::make_unique<SceneView>(scene);
    }
};

class Rendering : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { world = new World; }
    static void TearDownTestSuite() {
        delete world;
        world = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(world->problems.empty()) << world->problems.front().message();
        world->board.setOutEvenGame(scene());
        scene().hideSign();
        viewFrom(SENTE);
    }

    Scene& scene() { return world->scene; }

    void viewFrom(int side) {
        const CameraPreset preset = side == SENTE ? CameraPreset::Sente1 : CameraPreset::Gote1;
        loadCameraPreset(world->rig, preset, "/nonexistent/Camera.INI");
    }

    void parkAllPieces() {
        for (int n = 1; n <= PIECE_OBJECT_COUNT; ++n) scene().setPosition(n, {-0.35, -1.0, 0.38});
    }

    // Draws the scene at the given size; a name keeps the picture.
    QImage render(int width, int height, const char* name = nullptr) {
        SceneView& view = *world->view;
        view.resize(width, height);
        view.show();
        QApplication::processEvents();
        const QImage image = view.grabFramebuffer();
        EXPECT_TRUE(view.renderingProblem().isEmpty()) << view.renderingProblem().toStdString();
        EXPECT_EQ(image.size(), QSize(width, height));
        camera = cameraView(scene(), width, height);
        if (name) {
            const std::string folder = KESURAMO_SCREENSHOTS;
            std::filesystem::create_directories(folder);
            image.save(QString::fromStdString(folder + "/" + name + ".png"));
        }
        return image;
    }

    // Pixels passing the test in a square of the given half size around where a scene point shows.
    int count(const QImage& image, Vec3d point, int half, const PixelTest& test) const {
        const auto centre = camera.pixelOf(point);
        if (!centre) return -1;
        int n = 0;
        for (int dy = -half; dy <= half; ++dy)
            for (int dx = -half; dx <= half; ++dx) {
                const QPoint p(int(centre->x) + dx, int(centre->y) + dy);
                if (image.rect().contains(p) && test(image.pixelColor(p))) ++n;
            }
        return n;
    }

    static Vec3d onSquare(int suji, int dan, double y = 0.05) {
        const Vec3 c = squareCentre(suji, dan);
        return {c.x, y, c.z};
    }

    static World* world;
    CameraView camera;
};

World* Rendering::world = nullptr;

} // namespace

TEST_F(Rendering, StartPositionFromSenteShowsEveryPieceOnItsSquare) {
    parkAllPieces();
    const QImage empty = render(1015, 736, "empty-board-sente");
    world->board.setOutEvenGame(scene());
    const QImage start = render(1015, 736, "start-sente");
    for (int suji = 1; suji <= 9; ++suji)
        for (int dan = 1; dan <= 9; ++dan) {
            SCOPED_TRACE(std::to_string(suji) + std::to_string(dan));
            EXPECT_EQ(count(empty, onSquare(suji, dan, 0), 7, ink), 0);
            // A piece's character is ink on wood; an empty square's middle is plain wood.
            const bool occupied = world->board.objectAt({uint8_t(suji), uint8_t(dan)}) != 0;
            const int inked = count(start, onSquare(suji, dan), 7, ink);
            if (occupied)
                EXPECT_GT(inked, 15);
            else
                EXPECT_EQ(inked, 0);
        }
    // The grid line between files 5 and 4 runs where the camera puts it.
    for (double z = 1.75; z < 2.05; z += 0.05) EXPECT_GT(count(empty, {-1.575, 0, z}, 2, ink), 0) << z;
    // Empty stands show no ink.
    EXPECT_EQ(count(start, {0.52, 0, 3.05}, 10, ink), 0);
    EXPECT_EQ(count(start, {-4.02, 0, 0.73}, 10, ink), 0);
}

// A piece darkens the wood just past its edges, softly: darkest next to it, plain wood a little
// farther out on the lamp's side; away from the lamp its cast shadow reaches farther. Squares away
// from any piece keep their colour.
TEST_F(Rendering, PiecesCastSoftContactShadowsOnTheBoard) {
    parkAllPieces();
    const QImage empty = render(1015, 736);
    world->board.setOutEvenGame(scene());
    const QImage start = render(1015, 736);
    const auto brightness = [&](const QImage& image, Vec3d at) {
        const auto p = camera.pixelOf(at);
        return qGray(image.pixel(int(p->x), int(p->y)));
    };
    // Sente's pawn on 5g: its base edge lies about 0.135 below the square's centre.
    const Vec3 centre = squareCentre(5, 7);
    const Vec3d near{centre.x, 0, centre.z + 0.146}, between{centre.x, 0, centre.z + 0.155},
        farther{centre.x, 0, centre.z + 0.168};
    EXPECT_LT(brightness(start, near), brightness(empty, near) - 15);
    EXPECT_LT(brightness(start, near), brightness(start, between));
    EXPECT_LT(brightness(start, between), brightness(empty, between));
    EXPECT_NEAR(brightness(start, farther), brightness(empty, farther), 3);
    // Lifted, the pawn's shadow from the lamp falls away from under it, toward sente's right.
    const Vec3 middle = squareCentre(5, 5);
    scene().setPosition(world->board.objectAt({5, 7}), {middle.x, 0.7, middle.z});
    const QImage lifted = render(1015, 736);
    const Vec3d cast{middle.x + 0.8 * 0.5, 0, middle.z - 0.6 * 0.5};
    EXPECT_LT(brightness(lifted, cast), brightness(empty, cast) - 8);
    EXPECT_NEAR(brightness(start, onSquare(5, 5, 0)), brightness(empty, onSquare(5, 5, 0)), 2);
}

// The characters are what a player reads: from every preset each king shows full-strength ink
// beside pale wood, which a picture shrunk at load or averaged by mipmaps at these distances
// loses. The view samples the piece picture at its generated size, linearly, without mipmaps.
TEST_F(Rendering, PieceCharactersStayCrispFromEveryPreset) {
    const Texture& face = scene().object(komaName(1)).material().texture;
    ASSERT_TRUE(face.picture);
    EXPECT_EQ(QSize(face.picture->width, face.picture->height), QSize(512, 256));
    EXPECT_EQ(face.minFilter, MinFilter::Linear);
    EXPECT_EQ(face.magFilter, MagFilter::Linear);
    const auto darkInk = [](QColor c) { return std::max({c.red(), c.green(), c.blue()}) < 60; };
    const auto paleWood = [](QColor c) { return c.red() > 200 && c.green() > 160; };
    const std::pair<CameraPreset, const char*> presets[] = {{CameraPreset::Sente1, "sente1"},
                                                            {CameraPreset::Sente2, "sente2"},
                                                            {CameraPreset::Gote1, "gote1"},
                                                            {CameraPreset::Gote2, "gote2"}};
    // The reset views straight down, then the perspectives a first start writes.
    for (const bool perspective : {false, true})
        for (const auto& [preset, presetName] : presets) {
            const std::string name = std::string(perspective ? "crisp-perspective-" : "crisp-") + presetName;
            SCOPED_TRACE(name);
            loadCameraPreset(world->rig, preset, "/nonexistent/Camera.INI");
            if (perspective) world->rig.setPose(perspectivePose(preset));
            const QImage image = render(1280, 720, name.c_str());
            for (const int dan : {1, 9}) {
                EXPECT_GT(count(image, onSquare(5, dan), 5, darkInk), 4) << dan;
                EXPECT_GT(count(image, onSquare(5, dan), 7, paleWood), 4) << dan;
            }
        }
}

// From a tilted camera an arrow lies over the pieces it crosses in its own colour, the king in
// check glows red round its edges, and the square the last move left is marked; all go again.
TEST_F(Rendering, ArrowsAndMarksShowOverTheBoardAndGoAgain) {
    world->rig.setPose(perspectivePose(CameraPreset::Sente1));
    const auto blue = [](QColor c) { return c.blue() > 150 && c.red() < 80 && c.green() < 120; };
    const auto reddish = [](QColor c) { return c.red() > 150 && c.green() < 110 && c.blue() < 90; };
    const auto yellowish = [](QColor c) { return c.red() > 120 && c.green() > 120 && c.blue() < 90; };
    const QImage before = render(1280, 720, "marks-before");
    // Across sente's pawn on 2g and up the file: the arrow shows over the pawn.
    scene().setArrows({Arrow{squareCentre(2, 8), squareCentre(2, 4), 0.07f, rgba255(0, 60, 255), 1.0f}});
    scene().markCheck(squareCentre(5, 9));
    scene().markLastMoveFrom(squareCentre(5, 5));
    const QImage marked = render(1280, 720, "marks-shown");
    for (const int dan : {7, 6, 5}) EXPECT_GT(count(marked, onSquare(2, dan, 0.075), 2, blue), 20) << dan;
    EXPECT_EQ(count(before, onSquare(2, 7, 0.075), 2, blue), 0);
    // The king covers the middle of its square; the mark shows at the square's ends.
    const Vec3 king = squareCentre(5, 9);
    EXPECT_GT(count(marked, {king.x, 0.002, king.z - 0.165}, 3, reddish), 4);
    EXPECT_GT(count(marked, onSquare(5, 5, 0.002), 4, yellowish), 40);
    scene().setArrows({});
    scene().markCheck(std::nullopt);
    scene().markLastMoveFrom(std::nullopt);
    const QImage cleared = render(1280, 720);
    EXPECT_EQ(cleared, before);
}

TEST_F(Rendering, GotesViewTurnsTheBoardRound) {
    viewFrom(GOTE);
    const QImage image = render(1920, 1080, "start-gote");
    // Gote's back rank at the bottom, file 1 on the left.
    EXPECT_GT(camera.pixelOf(onSquare(5, 1))->y, camera.pixelOf(onSquare(5, 9))->y);
    EXPECT_LT(camera.pixelOf(onSquare(1, 5))->x, camera.pixelOf(onSquare(9, 5))->x);
    for (int n = 1; n <= PIECE_OBJECT_COUNT; ++n) {
        const Square at = world->board.object(n).place.square;
        EXPECT_GT(count(image, onSquare(at.file, at.rank), 5, ink), 8) << n;
    }
    EXPECT_EQ(count(image, onSquare(5, 5), 5, ink), 0);
}

TEST_F(Rendering, PromotedPiecesShowTheirRedFaceAndCapturesLieOnTheStands) {
    const QImage before = render(1024, 765);
    // Sente's pawn takes on 3c and promotes; gote's rook takes on 8g and promotes.
    scene().setPosition(23, {0.12, 0, 3.45});
    scene().poseUpright(23, SENTE);
    scene().setPosition(22, {0.14, 0.05, 3.45});
    scene().poseUpright(22, SENTE);
    scene().posePromoted(3);
    scene().setPosition(3, {-1.05, 0.05, 1.14});
    scene().setPosition(8, {-3.62, 0, 0.33});
    scene().poseUpright(8, GOTE);
    scene().posePromoted(39);
    scene().setPosition(39, {-2.8, 0.05, 2.66});
    scene().showLastMoveMarker({8, 7});
    const QImage after = render(1024, 765, "promoted-and-in-hand");
    for (auto [suji, dan] : {std::pair{3, 3}, std::pair{8, 7}}) {
        EXPECT_GT(count(after, onSquare(suji, dan, 0.1), 12, red), 20) << suji << dan;
        EXPECT_EQ(count(before, onSquare(suji, dan, 0.05), 12, red), 0) << suji << dan;
    }
    for (int n : {1, 10, 20, 21, 40}) {
        const Square at = world->board.object(n).place.square;
        EXPECT_EQ(count(after, onSquare(at.file, at.rank), 12, red), 0) << n;
    }
    // Pieces in hand: both of sente's pawns on its stand, sente's pawn on gote's.
    EXPECT_GT(count(after, {0.13, 0.1, 3.45}, 8, ink), 15);
    EXPECT_GT(count(after, {-3.62, 0.05, 0.33}, 8, ink), 15);
    // The marker tints the destination square olive: less blue than plain wood. The rook covers
    // its middle, so look beside it.
    const Vec3d beside{-2.8 + 0.14, 0.0011, 2.66 + 0.15};
    const auto tinted = camera.pixelOf(beside);
    const QColor plain = before.pixelColor(int(tinted->x), int(tinted->y));
    const QColor marked = after.pixelColor(int(tinted->x), int(tinted->y));
    EXPECT_LT(marked.blue(), plain.blue() - 20)
        << plain.name().toStdString() << " " << marked.name().toStdString();
}

TEST_F(Rendering, SignFacesTheCameraWithItsBackgroundClear) {
    viewFrom(SENTE);
    world->rig.setTilt(-30);
    const QImage plain = render(1024, 765, "tilted-sente");
    EXPECT_TRUE(showSignPicture(scene(), world->assets, "DATA/oute.bmp", 1, 0.55f).empty());
    const QImage sign = render(1024, 765, "sign-oute");
    EXPECT_GT(count(sign, {-1.75, 0.3, 1.89}, 60, red), 500);
    EXPECT_EQ(count(plain, {-1.75, 0.3, 1.89}, 60, red), 0);
    // The picture's background colour is see-through: near the sign's corner the board shows.
    const auto corner = camera.pixelOf({-1.75 - 0.47, 0.3, 1.89});
    EXPECT_EQ(sign.pixelColor(int(corner->x), int(corner->y)),
              plain.pixelColor(int(corner->x), int(corner->y)));
    scene().hideSign();
    const QImage hidden = render(1024, 765);
    EXPECT_EQ(count(hidden, {-1.75, 0.3, 1.89}, 60, red), 0);
}

// While a piece glides only it is drawn anew over the kept background; every frame must still
// be the picture a whole redraw gives.
TEST_F(Rendering, GlideFramesMatchAWholeRedraw) {
    world->rig.setTilt(-20);
    render(1024, 765);
    MoveAnimation animation;
    animation.start(scene(), 39, {8, 6});
    QImage glide;
    for (int tick = 0; tick < 12; ++tick) {
        animation.tick(scene());
        glide = render(1024, 765, tick == 11 ? "glide" : nullptr);
    }
    SceneView fresh(scene());
    fresh.resize(1024, 765);
    fresh.show();
    QApplication::processEvents();
    const QImage whole = fresh.grabFramebuffer();
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x) {
            const QColor a = glide.pixelColor(x, y), b = whole.pixelColor(x, y);
            differing += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                             std::abs(a.blue() - b.blue()) >
                         6;
        }
    EXPECT_EQ(differing, 0);
    // The lifted rook floats on its way, leaning back 35 degrees.
    EXPECT_GT(count(glide, scene().koma(39).absolutePosition() + Vec3d{0, 0.05, 0}, 6, ink), 5);
}

TEST_F(Rendering, AnIdleViewDrawsNothingAndAChangeDrawsAtOnce) {
    render(800, 600);
    int frames = 0;
    const auto counter = QObject::connect(world->view.get(), &SceneView::frameShown, [&] { ++frames; });
    // Events run until `done` holds or the deadline passes; a loaded machine may be slow to draw.
    const auto waitUntil = [](int ms, const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms && !done()) QApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    const auto settle = [&] {
        for (int seen = -1; seen != frames;) {
            seen = frames;
            waitUntil(300, [] { return false; });
        }
    };
    settle(); // frames the first showing may still owe
    frames = 0;
    waitUntil(300, [] { return false; });
    EXPECT_EQ(frames, 0);
    scene().setPosition(1, squareCentre(1, 6));
    waitUntil(10000, [&] { return frames > 0; });
    settle();
    EXPECT_EQ(frames, 1);
    QObject::disconnect(counter);
}

// The view owns its OpenGL context: shown in one window and then another, it draws in both, and
// it goes after the first window without anything of it left behind (a sanitizer build checks it).
TEST_F(Rendering, AViewMovedToAnotherWindowDrawsThereAndGoesCleanly) {
    auto first = std::make_unique<QWidget>();
    auto* view = new SceneView(scene(), first.get());
    first->resize(1024, 765);
    view->resize(1024, 765);
    first->show();
    QApplication::processEvents();
    const QImage before = view->grabFramebuffer();
    camera = view->currentCameraView();
    EXPECT_GT(count(before, onSquare(5, 9), 5, ink), 8);

    QWidget second;
    second.resize(1024, 765);
    view->setParent(&second);
    view->show();
    second.show();
    first.reset();
    scene().setPosition(20, squareCentre(5, 8));
    QApplication::processEvents();
    const QImage after = view->grabFramebuffer();
    EXPECT_EQ(count(after, onSquare(5, 9), 5, ink), 0);
    EXPECT_GT(count(after, onSquare(5, 8), 5, ink), 8);
    delete view;
}

// Once a view's textures hold the pictures their bytes go; a view made later decodes them again
// from the files and shows the same picture.
TEST_F(Rendering, PicturesLetGoAfterUploadAreDecodedAgainForANewView) {
    const QImage first = render(640, 480);
    const auto& board = scene().object("GLFBAN").material().texture.picture;
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->rgb.empty());
    EXPECT_TRUE(scene().object(komaName(1)).material().texture.picture->rgb.empty());

    SceneView second(scene());
    second.resize(640, 480);
    second.show();
    QApplication::processEvents();
    EXPECT_EQ(second.grabFramebuffer(), first);
}

// A view's first picture is fine at once. Once still, the picture's pixels go (the window keeps
// what it shows); a part the window asks for again, and the whole picture after it, come back
// exactly as they were drawn.
TEST_F(Rendering, APictureLetGoIsDrawnAgainTheSame) {
    SceneView fresh(scene());
    bool shown = false;
    QObject::connect(&fresh, &SceneView::frameShown, [&] { shown = true; });
    fresh.resize(1024, 765);
    fresh.show();
    QElapsedTimer clock;
    clock.start();
    while (!shown && clock.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(fresh.refining());
    const QImage before = fresh.grabFramebuffer();
    fresh.releaseTargetsWhenFine();
    fresh.repaint(QRect(300, 200, 400, 300));
    EXPECT_EQ(fresh.grabFramebuffer(), before);
}

// A window far larger than the screen keeps a picture no larger than the screen: it neither
// waits for seconds nor takes gigabytes. The part of it on the screen, its top left, is drawn.
TEST_F(Rendering, AHugeViewKeepsItsPictureToTheScreen) {
    SceneView& view = *world->view;
    view.resize(6000, 5000);
    view.show();
    QApplication::processEvents();
    EXPECT_EQ(view.framePixelSize(), view.screen()->virtualSize());
    const QImage image = view.grabFramebuffer();
    EXPECT_EQ(image.size(), view.screen()->virtualSize());
    // Around the board in the middle of the window lies the floor, far off to the top left.
    camera = view.currentCameraView();
    EXPECT_NE(image.pixelColor(10, 10), QColor(Qt::black));
    view.resize(1024, 765);
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

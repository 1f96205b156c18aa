/*
 * Tests the start-up scene and the view helpers around it. StartedScene places the start objects,
 * then loads board and piece assets either from the program folder or from an empty scratch
 * folder, so the tests see both fully dressed objects and bare ones. The tests check where pieces
 * and board parts stand, and how missing, broken, cut-off or unreachable files come back as
 * AssetProblems rather than exceptions. They also check picture scaling, letter-case lookup, piece
 * poses, the sign and marker planes, change listeners, angle wrapping, texture alpha modes, the
 * move glide and the legal-move marks.
 */
#include "board/BoardModel.h"
#include "board/MoveAnimation.h"
#include "tests/view/ViewTestSupport.h"
#include "view/Camera.h"
#include "view/ImageAlpha.h"
#include "view/SceneSetup.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>

using namespace kesuramo;
using kesuramo::testing::programFolder;
using kesuramo::testing::scratchFolder;

namespace {

// A scene whose start objects are placed first and then dressed by both loaders, with every
// problem the loaders reported kept in one list.
struct StartedScene {
    Scene scene;
    BoardModel board;
    AssetProblems problems;

    explicit StartedScene(const std::filesystem::path& folder) {
        const AssetFolder assets(folder);
        placeStartObjects(scene);
        // Board problems come first and piece problems are appended after them, so front() names a
        // board file whenever the board load failed.
        problems = BanLoad(scene, assets);
        const AssetProblems koma = KomaLoad(scene, assets);
        problems.insert(problems.end(), koma.begin(), koma.end());
    }
};

// True if any problem names the file, whatever its reason.
bool reported(const AssetProblems& problems, const std::string& file) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const AssetProblem& p) { return p.file == file; });
}

// Compares each component separately against an absolute tolerance, 1e-6 unless told otherwise.
void expectNear(Vec3d actual, Vec3d expected, double tolerance = 1e-6) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Two bases match only if all three axis vectors match within the default tolerance.
void expectSameOrientation(const Basis& a, const Basis& b) {
    expectNear(a.x, b.x);
    expectNear(a.y, b.y);
    expectNear(a.z, b.z);
}

// Where the model's own axes point in the world once the piece stands in its pose.
Vec3d faceNormal(const SceneObject& koma) {
    return koma.orientation().apply({0, 0, 1});
}
Vec3d tip(const SceneObject& koma) {
    return koma.orientation().apply({0, 1, 0});
}

} // namespace

TEST(SceneStartUp, FortyPiecesWithKindsAndScalesParkedUnderTheBoard) {
    StartedScene s(programFolder());
    // The streamed message is only built when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(s.problems.empty()) << s.problems.front().message();
    int pieces = 0;
    const SceneObject& group = s.scene.object("GLDummyCube3");
    // rfind with position 0 is a starts-with test: every object named GLFKOMA… must hang under
    // GLDummyCube3.
    for (const auto& o : s.scene.objects())
        if (o->name().rfind("GLFKOMA", 0) == 0) {
            ++pieces;
            EXPECT_EQ(o->parent(), &group) << o->name();
        }
    EXPECT_EQ(pieces, 40);
    // Indexed by piece number, so slot 0 is unused; pieces 1–20 and 21–40 follow the same pattern
    // of kinds.
    const uint8_t kinds[41] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7, 8,
                               1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7, 8};
    // Indexed by kind. For example, piece 12 has kind 3, so across is 0.89, and piece 20 has kind
    // 8, so all three axes are 1.
    const float scales[9] = {0, 0.81f, 0.89f, 0.89f, 0.94f, 0.94f, 0.97f, 0.97f, 1};
    for (int n = 1; n <= 40; ++n) {
        SCOPED_TRACE(n);
        const SceneObject& koma = s.scene.object(komaName(n));
        EXPECT_EQ(&koma, &s.scene.koma(n));
        EXPECT_EQ(static_cast<int>(objectKind(n)), kinds[n]);
        const float across = scales[kinds[n]];
        // Only the kind equal to PieceKind::Pawn has different y and z scales (0.85); every other
        // kind is scaled evenly.
        const float other = kinds[n] == static_cast<int>(PieceKind::Pawn) ? 0.85f : across;
        EXPECT_EQ(koma.scale(), (Vec3f{across, other, other}));
        // Before any game is set out, all forty pieces share one spot below the board (y = -1).
        EXPECT_EQ(koma.position(), (Vec3f{-0.35f, -1.0f, 0.38f}));
        EXPECT_EQ(koma.pitchAngle(), 5);
        ASSERT_TRUE(koma.mesh());
        ASSERT_TRUE(koma.material().texture.picture);
    }
    // Pieces 20 and 40 share a kind but use different models and pictures.
    EXPECT_EQ(s.scene.koma(20).mesh()->source, "DATA/koma_gyoku.3ds");
    EXPECT_EQ(s.scene.koma(40).mesh()->source, "DATA/koma_ou.3ds");
    EXPECT_EQ(s.scene.koma(40).material().texture.picture->source, "DATA/koma_ou.bmp");
    EXPECT_EQ(s.scene.koma(33).material().texture.picture->source, "DATA/koma_keima.bmp");
    // The pieces take GLFKOMA40's material, its picture replaced by their own.
    EXPECT_EQ(s.scene.koma(5).material().diffuse, rgba255(64, 64, 64));
    EXPECT_EQ(s.scene.koma(5).material().texture.imageAlpha, tiaAlphaFromIntensity);
}

TEST(SceneStartUp, BoardPartsStandWhereTheyBelong) {
    StartedScene s(programFolder());
    struct Row {
        const char* name;
        Vec3f position;
        const char* picture;
        int pictureWidth = 0; // loaded at the size the views show it
    };
    // A null picture means the object must carry no texture at all; positions are compared
    // exactly, so they must be stored verbatim.
    const Row rows[] = {
        {"GLFBAN", {-1.75f, 0, 1.89f}, "DATA/ban.jpg", 1024},
        {"GLFBAN_M", {-1.75f, -0.001f, 1.89f}, "DATA/BAN_M.JPG", 1024},
        {"GLFBAN_A", {-1.75f, 0, 1.89f}, "DATA/BAN_A.jpg", 512},
        {"GLFDAI1", {0.52f, 0, 3.04f}, "DATA/koma_Dai.JPG", 512},
        {"GLFDAI2", {-4.02f, 0, 0.74f}, "DATA/koma_Dai.JPG", 512},
        {"GLFYUKA", {-1.75f, -3, 1.89f}, nullptr},
        {"GLFKABE_F", {-1.75f, -3, 1.89f}, nullptr},
        {"GLFKABE_R", {-1.75f, -3, 1.89f}, nullptr},
        {"GLPlane1", {-0.35f, -1, 0.38f}, nullptr},
        {"GLPlane2", {-1.75f, -1, 1.89f}, nullptr},
        {"GLDummyCube2", {-1.75f, 0, 1.89f}, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SceneObject& o = s.scene.object(row.name);
        EXPECT_EQ(o.position(), row.position);
        const auto& picture = o.material().texture.picture;
        if (row.picture) {
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->source, row.picture);
            EXPECT_EQ(picture->width, row.pictureWidth);
        } else {
            EXPECT_FALSE(picture);
        }
    }
    // The stands show their own picture in the board's colours.
    const Material& dai = s.scene.object("GLFDAI2").material();
    const Material& ban = s.scene.object("GLFBAN").material();
    EXPECT_EQ(dai.diffuse, ban.diffuse);
    EXPECT_EQ(dai.texture.imageAlpha, tiaSuperBlackTransparent);
    EXPECT_EQ(dai.texture.minFilter, MinFilter::Linear);
    // The model's own z axis points up and its y axis toward gote: (x, y, z) lands at (x, z, -y).
    expectNear(s.scene.object("GLFBAN").orientation().apply({1, 2, 3}), {1, 3, -2});
}

TEST(SceneStartUp, MissingAssetsAreNamedAndTheSceneStillHoldsEveryObject) {
    // An empty folder: every load fails, yet the objects still exist.
    const auto empty = scratchFolder();
    StartedScene s(empty);
    // Board, stand, wall and piece files are all expected among the problems.
    for (const char* file : {"DATA/BAN.3ds", "DATA/ban.jpg", "DATA/koma_Dai.3ds", "DATA/kabe_r.3ds",
                             "DATA/koma_ou.bmp", "DATA/koma_hu.3ds", "DATA/koma_gyoku.bmp"})
        EXPECT_TRUE(reported(s.problems, file)) << file;
    // Each file once, however many objects wanted it.
    EXPECT_EQ(std::count_if(s.problems.begin(), s.problems.end(),
                            [](const AssetProblem& p) { return p.file == "DATA/koma_hu.3ds"; }),
              1);
    // The board model heads the list because the board loads first; the message reads
    // 「file」を読み込めません: followed by the reason.
    EXPECT_EQ(s.problems.front().message(), "「DATA/BAN.3ds」を読み込めません: ファイルがありません");
    // Pieces stay parked even though none of their assets loaded.
    for (int n = 1; n <= 40; ++n) EXPECT_EQ(s.scene.koma(n).position(), (Vec3f{-0.35f, -1.0f, 0.38f}));
    std::filesystem::remove_all(empty);
}

TEST(SceneStartUp, BrokenModelIsReported) {
    const auto folder = scratchFolder();
    std::filesystem::create_directories(folder / "DATA");
    kesuramo::testing::writeFile(folder / "DATA" / "BAN.3ds", "not a model");
    AssetProblems problems;
    // The name is asked for with a backslash, and the problem reports it with forward slashes.
    EXPECT_FALSE(AssetFolder(folder).loadMesh("DATA\\BAN.3ds", problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, "DATA/BAN.3ds");
    // Unreadable contents must give a reason other than the one for an absent file.
    EXPECT_NE(problems[0].reason, "ファイルがありません");
    std::filesystem::remove_all(folder);
}

// A name the file system cannot even look up (a part longer than a file name may be) is reported,
// never thrown: the loaders run from the windows' handlers.
TEST(SceneStartUp, NameThatCannotBeLookedUpIsReported) {
    const auto folder = scratchFolder();
    std::filesystem::create_directories(folder / "DATA");
    // A 300-letter file name inside DATA.
    const std::string tooLong = "DATA/" + std::string(300, 'a') + ".bmp";
    AssetProblems problems;
    EXPECT_FALSE(AssetFolder(folder).loadPicture(tooLong, problems));
    EXPECT_FALSE(AssetFolder(folder).loadMesh(tooLong, problems));
    // Each loader adds its own problem to the shared list, one each.
    ASSERT_EQ(problems.size(), 2u);
    for (const AssetProblem& problem : problems) {
        EXPECT_EQ(problem.file, tooLong);
        // Only the fixed prefix is checked; the rest of the reason may vary.
        EXPECT_TRUE(problem.reason.starts_with("ファイルを調べられません（")) << problem.reason;
    }
    std::filesystem::remove_all(folder);
}

TEST(SceneStartUp, CutOffPicturesAreNamedAndNotShownHalfDrawn) {
    const auto folder = scratchFolder();
    std::filesystem::create_directories(folder / "DATA");
    for (const char* name : {"DATA/ban.jpg", "DATA/oute.bmp"}) {
        SCOPED_TRACE(name);
        // Uses a real asset from the program folder as the whole file.
        const std::string whole = kesuramo::testing::readFile(kesuramo::testing::programFolder() / name);
        AssetProblems problems;
        kesuramo::testing::writeFile(folder / name, whole);
        // The whole copy loads cleanly and leaves the list empty.
        EXPECT_TRUE(AssetFolder(folder).loadPicture(name, problems));
        EXPECT_TRUE(problems.empty());
        // Keeps only the first third of the bytes.
        kesuramo::testing::writeFile(folder / name, whole.substr(0, whole.size() / 3));
        EXPECT_FALSE(AssetFolder(folder).loadPicture(name, problems));
        // The list is shared with the clean load, which added nothing, so exactly one problem
        // means the cut-off file was reported once.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].message(),
                  std::string("「") + name + "」を読み込めません: ファイルが途中で切れています");
    }
    std::filesystem::remove_all(folder);
}

// Pictures larger than any view shows are scaled down at load, keeping their shape and their
// look (the board lines stay dark where they were); smaller ones come as they are.
TEST(SceneStartUp, LargePicturesAreScaledDownAtLoad) {
    struct Case {
        const char* file;
        int width, height;
    };
    const AssetFolder assets(programFolder());
    // BAN_M and ban come out at 1024 square and tatami_Y at 512×1024, keeping its 1:2 shape.
    for (const Case& c : {Case{"DATA\\BAN_M.JPG", 1024, 1024}, Case{"DATA\\tatami_Y.jpg", 512, 1024},
                          Case{"DATA\\ban.jpg", 1024, 1024}, Case{"DATA\\koma_hu.bmp", 512, 256}}) {
        SCOPED_TRACE(c.file);
        AssetProblems problems;
        const auto picture = assets.loadPicture(c.file, problems);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, c.width);
        EXPECT_EQ(picture->height, c.height);
        // Three bytes per pixel with no row padding.
        EXPECT_EQ(picture->rgb.size(), size_t(c.width) * size_t(c.height) * 3);
    }
    // The wood keeps its colour: the scaled picture's mean matches the file's.
    AssetProblems problems;
    const auto wood = assets.loadPicture("DATA\\BAN_M.JPG", problems);
    ASSERT_TRUE(wood);
    const std::string file = kesuramo::testing::readFile(programFolder() / "DATA" / "BAN_M.JPG");
    // Decodes the file independently with Qt to get the unscaled reference.
    const QImage original = QImage::fromData(reinterpret_cast<const uchar*>(file.data()), int(file.size()))
                                .convertToFormat(QImage::Format_RGB888);
    for (int channel = 0; channel < 3; ++channel) {
        double scaled = 0, whole = 0;
        // Every third byte, starting at the channel's offset, belongs to that channel.
        for (size_t i = size_t(channel); i < wood->rgb.size(); i += 3) scaled += wood->rgb[i];
        for (int y = 0; y < original.height(); ++y)
            for (int x = 0; x < original.width(); ++x) whole += original.constScanLine(y)[x * 3 + channel];
        // The divisors assume the file is 2048 square and the load 1024 square; the means must
        // agree within 2 levels out of 255.
        EXPECT_NEAR(scaled / (1024.0 * 1024), whole / (2048.0 * 2048), 2.0) << "channel " << channel;
    }
}

TEST(SceneStartUp, FileNamesMatchWhateverTheirLetterCase) {
    const auto folder = scratchFolder();
    std::filesystem::create_directories(folder / "data");
    kesuramo::testing::writeFile(folder / "data" / "Ban.JPG", "x");
    // Both the folder and the file differ in case from the name asked for, and find returns the
    // path as it is on disk.
    EXPECT_EQ(AssetFolder(folder).find("DATA\\ban.jpg"), folder / "data" / "Ban.JPG");
    std::filesystem::remove_all(folder);
}

TEST(PiecePoses, EvenGameSetUpPointsEachSideAtTheOther) {
    StartedScene s(scratchFolder());
    // Shown first so the next step can be seen to hide it again.
    s.scene.showLastMoveMarker({7, 6});
    s.board.setOutEvenGame(s.scene);
    EXPECT_EQ(s.scene.object("GLPlane1").position().y, -1.0f);
    for (int n = 1; n <= 40; ++n) {
        SCOPED_TRACE(n);
        const SceneObject& koma = s.scene.koma(n);
        const Square at = s.board.object(n).place.square;
        // Each square maps to x = -0.35·file, y = 0, z = 0.38·rank; for example, file 7 rank 6
        // lands at (-2.45, 0, 2.28).
        EXPECT_EQ(koma.position(), (Vec3f{float(-0.35 * at.file), 0, float(0.38 * at.rank)}));
        EXPECT_EQ(koma.pitchAngle(), 5);
        // Pieces 1–20 and 21–40 belong to opposite sides, so their tips point along opposite z.
        const double towardOpponent = n <= 20 ? -1 : 1;
        // Face up, leaning back 5 degrees away from its owner, its tip toward the opponent.
        expectNear(faceNormal(koma), {0, std::cos(radians(5)), towardOpponent * std::sin(radians(5))});
        // The tip is perpendicular to the face normal: -cos5·sin5 + sin5·cos5 = 0.
        expectNear(tip(koma), {0, -std::sin(radians(5)), towardOpponent * std::cos(radians(5))});
    }
}

TEST(PiecePoses, PromotedPieceLiesFaceDownStillPointingAtTheOpponent) {
    StartedScene s(scratchFolder());
    s.board.setOutEvenGame(s.scene);
    for (int n : {3, 23}) {
        // Promotion turns the piece 180 degrees and flips its pitch to -5.
        s.scene.posePromoted(n);
        const SceneObject& koma = s.scene.koma(n);
        EXPECT_EQ(koma.turnAngle(), 180);
        EXPECT_EQ(koma.pitchAngle(), -5);
        // cos 5° ≈ 0.996, so the face points almost straight down.
        EXPECT_LT(faceNormal(koma).y, -0.99);
        // The tip keeps the z direction it had while upright.
        EXPECT_NEAR(tip(koma).z, n <= 20 ? -std::cos(radians(5)) : std::cos(radians(5)), 1e-6);
        // The promoted face leans back like an upright piece.
        EXPECT_NEAR(-faceNormal(koma).z, n <= 20 ? -std::sin(radians(5)) : std::sin(radians(5)), 1e-6);
    }
}

// Whatever poses a piece went through, its last pose alone decides how it looks.
TEST(PiecePoses, AnySequenceEndsInItsLastPose) {
    // Reference orientations come from a separate pass on one fresh scene; goteFaceDown is a gote
    // piece promoted.
    Scene fresh;
    placeStartObjects(fresh);
    // The empty folder leaves the pieces without assets, and the problems are ignored.
    KomaLoad(fresh, AssetFolder(scratchFolder()));
    fresh.poseUpright(7, SENTE);
    const Basis sente = fresh.koma(7).orientation();
    fresh.poseUpright(7, GOTE);
    const Basis gote = fresh.koma(7).orientation();
    fresh.posePromoted(7);
    const Basis goteFaceDown = fresh.koma(7).orientation();

    struct Case {
        const char* name;
        std::vector<std::function<void(Scene&)>> steps;
        Basis expected;
    };
    auto upright = [](int side) { return [side](Scene& s) { s.poseUpright(7, side); }; };
    auto promoted = [](Scene& s) { s.posePromoted(7); };
    // Multiplies the current pitch by seven, so 5 becomes 35 and -5 becomes -35, the same lift the
    // glide uses.
    auto lift = [](Scene& s) { s.setPitch(7, 7 * s.pitch(7)); };
    auto restore = [](double pitch) { return [pitch](Scene& s) { s.setPitch(7, pitch); }; };
    // The cases run one after another on the same scene with no reset, so each starts from the
    // pose the previous case left.
    const Case cases[] = {
        {"promoted, lifted, put down, captured by gote",
         {upright(SENTE), promoted, lift, restore(-5), upright(GOTE)},
         gote},
        {"captured twice", {upright(GOTE), upright(SENTE), upright(GOTE), upright(SENTE)}, sente},
        {"gote piece promoted after a lift", {upright(GOTE), lift, restore(5), promoted}, goteFaceDown},
        {"promoted twice", {upright(GOTE), promoted, lift, restore(-5), promoted}, goteFaceDown},
        {"lifted while promoted, set up again", {upright(SENTE), promoted, lift, upright(SENTE)}, sente},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& step : c.steps) step(fresh);
        // Only the final orientation is compared, not the steps in between.
        expectSameOrientation(fresh.koma(7).orientation(), c.expected);
    }
}

TEST(PiecePoses, LastMoveMarkerSitsJustAboveTheDestination) {
    Scene scene;
    scene.showLastMoveMarker({3, 4});
    // Square (3, 4) gives x = -1.05 and z = 1.52, with y = 0.0011 just above the board surface.
    EXPECT_EQ(scene.object("GLPlane1").position(), (Vec3f{-1.05f, 0.0011f, 1.52f}));
    scene.hideLastMoveMarker();
    // Hiding parks it under the board again.
    EXPECT_EQ(scene.object("GLPlane1").position().y, -1.0f);
}

TEST(SignPlane, FacesTheCameraAndHidesAgain) {
    Scene scene;
    placeStartObjects(scene);
    CameraRig rig(scene);
    // With the camera turned to gote and tilted -30, the sign takes roll -180 and pitch -30.
    rig.turnToSide(GOTE);
    rig.setTilt(-30);
    auto picture = std::make_shared<Picture>();
    scene.showSign(picture, 2.3f, 0.55f);
    const SceneObject& sign = scene.object("GLPlane2");
    EXPECT_EQ(sign.width(), 2.3f);
    EXPECT_EQ(sign.height(), 0.55f);
    EXPECT_EQ(sign.rollAngle(), -180);
    EXPECT_EQ(sign.pitchAngle(), -30);
    // The sign stands over the board centre (the same x and z as GLFBAN), raised 0.3.
    EXPECT_EQ(sign.position(), (Vec3f{-1.75f, 0.3f, 1.89f}));
    EXPECT_EQ(sign.material().texture.picture, picture);
    // Its face looks straight at the camera.
    const Vec3d toCamera = normalized(scene.camera().absolutePosition() - toVec3d(sign.position()));
    const Vec3d normal = sign.orientation().apply({0, 0, 1});
    // A dot product above 0.99 allows about 8 degrees off the line to the camera.
    EXPECT_GT(dot(normal, toCamera), 0.99);
    scene.hideSign();
    EXPECT_EQ(sign.position().y, -1.0f);
}

TEST(SignPlane, MissingPictureShowsNoSign) {
    Scene scene;
    placeStartObjects(scene);
    // A picture that is absent gives one problem and leaves the sign parked.
    const AssetProblems problems =
        showSignPicture(scene, AssetFolder(scratchFolder()), "DATA/oute.bmp", 1, 0.55f);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, "DATA/oute.bmp");
    EXPECT_EQ(scene.object("GLPlane2").position().y, -1.0f);
}

TEST(SceneChanges, EveryChangeIsTold) {
    Scene scene;
    int pictures = 0, resources = 0;
    // Picture changes and all other changes are counted apart.
    const int token =
        scene.addListener([&](SceneChange c) { ++(c == SceneChange::Picture ? pictures : resources); });
    // Moving an object counts as a Picture change, and changing its alpha mode counts as the other
    // kind.
    scene.object("GLFBAN").setX(1);
    scene.object("GLFBAN").setImageAlpha(tiaDefault);
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(resources, 1);
    scene.removeListener(token);
    // Once removed, the listener hears nothing more.
    scene.object("GLFBAN").setX(2);
    EXPECT_EQ(pictures, 1);
}

TEST(Angles, KeptBetweenMinus180And180) {
    EXPECT_EQ(normalizeDegrees(182), -178);
    EXPECT_EQ(normalizeDegrees(-182), 178);
    // Both ends can come out: -180 stays as it is, while 540 wraps to 180.
    EXPECT_EQ(normalizeDegrees(-180), -180);
    EXPECT_EQ(normalizeDegrees(540), 180);
}

TEST(ImageAlpha, IntegerSquareRootTruncates) {
    // The rows fit a truncated sqrt(v·255); for example, 64·255 = 16320, whose root is 127.7,
    // giving 127.
    const std::pair<int, int> rows[] = {{0, 0}, {1, 15}, {64, 127}, {128, 180}, {254, 254}, {255, 255}};
    for (auto [v, s] : rows) EXPECT_EQ(luminanceSqrt(v), s) << v;
}

TEST(ImageAlpha, EachModeDerivesAlphaFromThePictureAsLoaded) {
    // Two texels: the lower-left one (first in the picture) and one of intensity (10 + 20 + 90) / 3 = 40.
    Picture picture{2, 1, {7, 8, 9, 10, 20, 90}, "", 1, {}};
    // The corner's intensity is (7 + 8 + 9) / 3 = 8; the inverse modes give 255 - 8 = 247 and 255
    // - 40 = 215.
    struct Row {
        TextureImageAlpha mode;
        uint8_t corner, other;
    };
    // Neither texel is black, so super-black gives 255 to both; only the texel matching the
    // corner's colour gets 0 in the top-left-point mode.
    const Row rows[] = {
        {tiaDefault, 255, 255},
        {tiaAlphaFromIntensity, 8, 40},
        {tiaSuperBlackTransparent, 255, 255},
        {tiaLuminanceSqrt, uint8_t(luminanceSqrt(8)), uint8_t(luminanceSqrt(40))},
        {tiaTopLeftPointColorTransparent, 0, 255},
        {tiaInverseLuminance, 247, 215},
        {tiaInverseLuminanceSqrt, uint8_t(255 - luminanceSqrt(8)), uint8_t(255 - luminanceSqrt(40))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.mode));
        const auto texels = texelsWithAlpha(picture, row.mode);
        // Two texels of four bytes each, with alpha at indices 3 and 7.
        ASSERT_EQ(texels.size(), 8u);
        EXPECT_EQ(texels[3], row.corner);
        EXPECT_EQ(texels[7], row.other);
        EXPECT_EQ(texels[4], 10); // colours stay
        EXPECT_EQ(texels[6], 90);
    }
    const uint8_t black[3] = {0, 0, 0};
    // Pure black is the case that super-black makes transparent.
    EXPECT_EQ(texelAlpha(tiaSuperBlackTransparent, black, black), 0);
}

TEST(MoveGlide, ThirtyTicksEndOverTheSquareAndArriveOnce) {
    ScenePoses scene;
    scene.poseUpright(21, GOTE);
    scene.setPosition(21, squareCentre(3, 3));
    MoveAnimation glide;
    // Starting lifts the piece to y = 0.7 and multiplies its pitch by seven, 5 to 35.
    glide.start(scene, 21, {7, 7});
    EXPECT_EQ(scene.position(21).y, 0.7);
    EXPECT_EQ(scene.pitch(21), 35);
    EXPECT_TRUE(glide.running());
    // Ticks 1 to 29 glide; the thirtieth reports arrival.
    for (int tick = 1; tick < 30; ++tick) ASSERT_EQ(glide.tick(scene), MoveAnimation::Tick::Gliding);
    EXPECT_EQ(glide.tick(scene), MoveAnimation::Tick::Arrived);
    // It ends over square (7, 7), at x = -2.45 and z = 2.66, and is still at the lifted height.
    EXPECT_NEAR(scene.position(21).x, -0.35 * 7, 1e-9);
    EXPECT_NEAR(scene.position(21).z, 0.38 * 7, 1e-9);
    EXPECT_EQ(scene.position(21).y, 0.7);
    EXPECT_FALSE(glide.running());
    // Ticks after arrival report Idle and do not move the piece.
    EXPECT_EQ(glide.tick(scene), MoveAnimation::Tick::Idle);
    EXPECT_NEAR(scene.position(21).x, -0.35 * 7, 1e-9);
}

TEST(MoveGlide, SinglePrecisionSceneEndsWithinAHairOfTheCentre) {
    StartedScene s(scratchFolder());
    s.board.setOutEvenGame(s.scene);
    // Promoted, so its pitch is -5 and the lift gives -35.
    s.scene.posePromoted(19);
    MoveAnimation glide;
    glide.start(s.scene, 19, {8, 2});
    EXPECT_EQ(s.scene.pitch(19), -35);
    while (glide.tick(s.scene) != MoveAnimation::Tick::Arrived) {
    }
    // Square (8, 2) is at x = -2.8, z = 0.76; the 1e-5 tolerance leaves room for single-precision
    // storage.
    EXPECT_NEAR(s.scene.position(19).x, -2.8, 1e-5);
    EXPECT_NEAR(s.scene.position(19).z, 0.76, 1e-5);
}

// The marks of the squares a held piece may go to: one plane a square, just over the surface,
// parked under the board when hidden and used again next time.
TEST(LegalMarks, ShownOnTheSquaresAndParkedWhenHidden) {
    Scene scene;
    // The three squares are shown in this order, which numbers the marks LegalMark1 to LegalMark3.
    const std::vector<Vec3> three = {squareCentre(7, 6), squareCentre(1, 8), squareCentre(5, 5)};
    scene.showLegalMarks(three);
    for (int n = 1; n <= 3; ++n) {
        const SceneObject& mark = scene.object("LegalMark" + std::to_string(n));
        const Vec3 at = three[size_t(n - 1)];
        // Marks sit at the square centre, raised by MARKER_LIFT.
        EXPECT_EQ(mark.position(), (Vec3f{float(at.x), float(PieceScene::MARKER_LIFT), float(at.z)}));
        EXPECT_EQ(mark.material().blending, Blending::Transparency);
    }
    scene.hideLegalMarks();
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(scene.object("LegalMark" + std::to_string(n)).position().y, PARKED_Y);
    // A shorter list reuses LegalMark1 and leaves the rest parked.
    scene.showLegalMarks({squareCentre(2, 2)});
    EXPECT_EQ(scene.object("LegalMark1").position().x, float(squareCentre(2, 2).x));
    EXPECT_EQ(scene.object("LegalMark2").position().y, PARKED_Y);
    // No fourth mark was ever made, because at most three were shown at once; find returns null
    // where object() would need the name to exist.
    EXPECT_EQ(scene.find("LegalMark4"), nullptr);
}

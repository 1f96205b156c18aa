/*
 * Tests the camera rig, which turns, tilts and moves the view around a pivot, and the preset files
 * that save and restore its pose as text lines. A fixture builds a scene with the start objects
 * and a rig bound to that scene. Tests drive the rig through setters, tilt buttons and pad moves,
 * then read its pose back. Preset tests write lines, reload them with loadCameraPreset, and check
 * missing files, blank lines and bad lines. Picking tests project known scene points to pixels and
 * pick them back, checking that the view, the board squares and the stand cells agree.
 */
#include "view/Camera.h"
#include "board/BoardCells.h"
#include "board/StandLayout.h"
#include "tests/view/ViewTestSupport.h"
#include "view/CameraPresets.h"
#include "view/SceneSetup.h"

#include <gtest/gtest.h>

using namespace kesuramo;
using kesuramo::testing::readFile;
using kesuramo::testing::scratchFolder;
using kesuramo::testing::writeFile;

namespace {

class CameraTest : public ::testing::Test {
  protected:
    // The rig can take the scene in the initializer list because scene is declared before rig and
    // so is constructed first; placeStartObjects then runs with both in place.
    CameraTest() : rig(scene) { placeStartObjects(scene); }
    Scene scene;
    CameraRig rig;
};

} // namespace

TEST_F(CameraTest, PresetLinesOfTheStartView) {
    // The four lines are pivot x, distance, pivot z and tilt, each as generalFloatText writes a
    // float, so 7.1f reads back as 7.09999990463257.
    const std::vector<std::string> expected = {"-1.75", "7.09999990463257", "1.88999998569489", "0"};
    EXPECT_EQ(cameraPresetLines(rig), expected);
}

// A view the mouse turned keeps its turn as a fifth line, counted from the nearer side's straight
// view; one not turned writes the four lines it always did.
TEST_F(CameraTest, ATurnedViewKeepsItsTurnFromThePresetsSide) {
    const auto file = cameraPresetFile(scratchFolder(), CameraPreset::Gote1);
    for (const float turned : {0.0f, 30.0f, -60.0f}) {
        SCOPED_TRACE(turned);
        // A turn of -180 is gote's straight view, so the offset is what the file must keep; with
        // an offset of 0 only the usual four lines are written.
        rig.setTurn(-180 + turned);
        rig.setTilt(-30);
        const auto lines = cameraPresetLines(rig);
        EXPECT_EQ(lines.size(), turned == 0 ? 4u : 5u);
        std::string text;
        // Lines are joined with CRLF, as the preset files are written elsewhere.
        for (const std::string& line : lines) text += line + "\r\n";
        writeFile(file, text);
        // The turn is cleared before loading, so the checked turn can only come from the file and
        // the preset's side.
        rig.setTurn(0);
        EXPECT_EQ(loadCameraPreset(rig, CameraPreset::Gote1, file), "");
        // Compared through normalizeDegrees, because -180 - 60 = -240 must match however the rig
        // wraps it.
        EXPECT_FLOAT_EQ(rig.turn(), normalizeDegrees(-180 + turned));
        EXPECT_EQ(rig.tilt(), -30);
    }
}

TEST(GeneralFloatText, WritesSinglePrecisionValuesInGeneralFormat) {
    // Each float is widened and written with up to 15 significant digits, with no trailing zeros
    // or decimal point for whole values, and with a capital E exponent without sign padding for
    // very small or very large values.
    const std::pair<float, const char*> rows[] = {
        {-1.75f, "-1.75"},
        {7.1f, "7.09999990463257"},
        {0, "0"},
        {-0.5f, "-0.5"},
        {1e-5f, "9.99999974737875E-6"},
        {-3.5f, "-3.5"},
        {12.0f, "12"},
        {178, "178"},
        {1e20f, "1.00000002004088E20"},
    };
    for (auto [value, text] : rows) EXPECT_EQ(generalFloatText(value), text) << value;
}

TEST_F(CameraTest, LoadingAMissingPresetGivesTheResetViewOfItsSide) {
    const auto folder = scratchFolder();
    // Tilt, pivot and distance are moved off the reset view first, so the load must visibly
    // restore each of them.
    rig.setTilt(-20);
    rig.setPivotX(3);
    rig.setDistance(2);
    // A fresh scratch folder has no Camera_G2.INI; loading still succeeds with an empty error and
    // gives gote's reset view: turn -180, tilt 0, pivot (-1.75, 1.89), distance 7.1.
    EXPECT_EQ(loadCameraPreset(rig, CameraPreset::Gote2, cameraPresetFile(folder, CameraPreset::Gote2)), "");
    EXPECT_EQ(rig.turn(), -180);
    EXPECT_EQ(rig.tilt(), 0);
    EXPECT_EQ(rig.pivotX(), -1.75f);
    EXPECT_EQ(rig.pivotZ(), 1.89f);
    EXPECT_EQ(rig.distance(), 7.1f);
    EXPECT_EQ(loadCameraPreset(rig, CameraPreset::Gote1, cameraPresetFile(folder, CameraPreset::Gote1)), "");
    EXPECT_EQ(rig.turn(), -180);
    // The same missing-file load for a sente preset turns the view back to 0.
    EXPECT_EQ(loadCameraPreset(rig, CameraPreset::Sente1, cameraPresetFile(folder, CameraPreset::Sente1)),
              "");
    EXPECT_EQ(rig.turn(), 0);
}

TEST_F(CameraTest, PresetFileValuesAreAppliedInOrder) {
    const auto folder = scratchFolder();
    const auto file = cameraPresetFile(folder, CameraPreset::Sente2);
    // The file name carries the side letter and the preset number.
    EXPECT_EQ(file, folder / "Camera_S2.INI");
    struct Row {
        const char* name;
        const char* text;
        float x, distance, z, tilt;
        bool error;
    };
    // The loader starts from the reset view and reads lines in order; it skips blank lines and
    // ignores text after a number. At end of file the unread values become 0, while a bad line
    // stops reading, returns an error and leaves later values at reset: distance 7.1, z 1.89, tilt
    // 0.
    const Row rows[] = {
        {"as written", "-1.5\r\n6.25\r\n2\r\n-35\r\n", -1.5f, 6.25f, 2, -35, false},
        {"blank lines and trailing text", "\r\n\r\n-1.5 left\r\n6.25\r\n\r\n2 x\r\n-35", -1.5f, 6.25f, 2, -35,
         false},
        {"short file reads zeros", "-1.5\r\n6.25\r\n", -1.5f, 6.25f, 0, 0, false},
        {"bad line stops there", "-1.5\r\nfar\r\n2\r\n-35\r\n", -1.5f, 7.1f, 1.89f, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeFile(file, row.text);
        const std::string error = loadCameraPreset(rig, CameraPreset::Sente2, file);
        EXPECT_EQ(!error.empty(), row.error) << error;
        if (row.error) {
            EXPECT_NE(error.find("Camera_S2.INI"), std::string::npos);
        }
        EXPECT_EQ(rig.pivotX(), row.x);
        EXPECT_EQ(rig.distance(), row.distance);
        EXPECT_EQ(rig.pivotZ(), row.z);
        EXPECT_EQ(rig.tilt(), row.tilt);
        // Four-line files carry no turn, so a sente preset keeps sente's straight view of 0.
        EXPECT_EQ(rig.turn(), 0);
    }
}

TEST_F(CameraTest, TiltButtonsSnapToLevel) {
    struct Row {
        const char* name;
        float from;
        bool up;
        std::initializer_list<double> steps;
        float to;
    };
    // Steps are added in order and the result snaps to 0 when it reaches or crosses level. For
    // example, -5 + 0.5 + 3 = -1.5, but -3 + 3.5 = 0.5 snaps to 0, and -178.5 - 3.5 = -182 wraps
    // to 178. From 178 going up, the tilt levels at 0.
    const Row rows[] = {
        {"fine up near level snaps", -0.15f, true, {0.1}, 0},
        {"fine up at -0.1 snaps", -0.1f, true, {0.1}, 0},
        {"coarse up", -5, true, {0.5, 3.0}, -1.5f},
        {"coarse up past level snaps", -3, true, {0.5, 3.0}, 0},
        {"up from level stays level", 0, true, {0.5, 3.0}, 0},
        {"fine down", 0, false, {0.1}, -0.1f},
        {"coarse down past -180 turns positive", -178.5f, false, {0.5, 3.0}, 178},
        {"up from the far side levels", 178, true, {0.1}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        rig.setTilt(row.from);
        if (row.up)
            rig.tiltUp(row.steps);
        else
            rig.tiltDown(row.steps);
        EXPECT_FLOAT_EQ(rig.tilt(), row.to);
    }
}

TEST_F(CameraTest, PadKeepsItsSenseOnScreenInGotesView) {
    // In sente's view the pad adds directly: z 1.89 + 0.05 = 1.94 and x -1.75 + 0.05 = -1.70.
    rig.movePivotZ(0.05);
    rig.movePivotX(0.05);
    EXPECT_FLOAT_EQ(rig.pivotZ(), 1.94f);
    EXPECT_FLOAT_EQ(rig.pivotX(), -1.70f);
    // Reset restores the start pivot, so the gote half starts from the same values.
    rig.reset();
    rig.turnToSide(GOTE);
    rig.movePivotZ(0.05); // Λ
    rig.movePivotX(0.05); // ＜
    // Turned to gote, the same presses subtract: 1.89 - 0.05 = 1.84 and -1.75 - 0.05 = -1.80, so
    // the on-screen direction stays the same.
    EXPECT_FLOAT_EQ(rig.pivotZ(), 1.84f);
    EXPECT_FLOAT_EQ(rig.pivotX(), -1.80f);
    rig.moveDistance(-0.05); // the distance column never reverses
    EXPECT_FLOAT_EQ(rig.distance(), 7.05f);
}

TEST_F(CameraTest, ResetKeepsTheTurn) {
    rig.turnToSide(GOTE);
    rig.setTilt(-40);
    rig.setDistance(-3);
    // Reset restores tilt and distance but leaves the turn of -180 set by turnToSide.
    rig.reset();
    EXPECT_EQ(rig.turn(), -180);
    EXPECT_EQ(rig.tilt(), 0);
    EXPECT_EQ(rig.distance(), 7.1f);
}

TEST_F(CameraTest, TiltLeansTheCameraTowardTheViewersEnd) {
    rig.setTilt(-30);
    const Vec3d offset = scene.camera().absolutePosition() - scene.pivot().absolutePosition();
    // The expected offset is the point (y = d, z = 0.001) rotated by 30 degrees, with d taken from
    // 7.1f to match the rig's float distance.
    const double t = radians(30), d = 7.1f;
    EXPECT_NEAR(offset.y, d * std::cos(t) - 0.001 * std::sin(t), 1e-5);
    EXPECT_NEAR(offset.z, d * std::sin(t) + 0.001 * std::cos(t), 1e-5);
    rig.setTilt(0);
    rig.turnToSide(GOTE);
    rig.setTilt(-30);
    // From gote's side the same tilt leans toward -z, about 7.1 * sin 30 = 3.55 away, so the
    // offset passes -3.
    EXPECT_LT((scene.camera().absolutePosition() - scene.pivot().absolutePosition()).z, -3);
}

TEST(NearestEven, HalvesGoToTheEvenNeighbour) {
    // Ties round to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -0.5 gives 0; a value off
    // the tie, such as 3.49, rounds normally.
    EXPECT_EQ(nearestEven(2.5), 2);
    EXPECT_EQ(nearestEven(3.5), 4);
    EXPECT_EQ(nearestEven(3.49), 3);
    EXPECT_EQ(nearestEven(-0.5), 0);
}

// Where a capture lays a piece and where a click looks for one agree for every slot of every kind.
TEST(Areas, EveryPieceLyingOnAStandIsPickedAsItsKind) {
    // Slot counts indexed by the kind's numeric value; the loop reads entries from Pawn up to
    // Rook.
    constexpr int MOST[8] = {0, 18, 4, 4, 4, 4, 2, 2};
    for (int side : {SENTE, GOTE})
        for (int kind = static_cast<int>(PieceKind::Pawn); kind <= static_cast<int>(PieceKind::Rook); ++kind)
            for (int slot = 1; slot <= MOST[kind]; ++slot) {
                const Vec3 at = standSlotPosition(side, static_cast<PieceKind>(kind), slot);
                const auto cell = standCellAt(side, at.x, at.z);
                // ASSERT ends the test here, so *cell below is never read from an empty optional.
                ASSERT_TRUE(cell) << side << kind << slot;
                EXPECT_EQ(standCellKind(side, *cell), kind) << side << kind << slot;
            }
}

TEST(Areas, BoundsAreExclusiveAndCellsNumberFromOne) {
    // Board x runs negative toward file 9. Square (1,1) has its centre at (-0.35, 0.38), and a
    // point exactly on an edge, such as x = -0.175, belongs to no square.
    EXPECT_EQ(boardSquareAt(-0.35, 0.38), (Square{1, 1}));
    EXPECT_EQ(boardSquareAt(-3.15, 3.42), (Square{9, 9}));
    EXPECT_FALSE(boardSquareAt(-0.175, 1));
    EXPECT_FALSE(boardSquareAt(-1, 3.58));
    EXPECT_EQ(standCellAt(SENTE, 0.12, 3.45), (StandCell{1, 3}));
    // Each side has its own stand area, so sente's stand point is not a cell of gote's stand.
    EXPECT_FALSE(standCellAt(GOTE, 0.12, 3.45));
    EXPECT_EQ(standCellAt(GOTE, -4.42, 1.13), (StandCell{3, 3}));
    EXPECT_FALSE(standCellAt(SENTE, 1.11, 3));
    // The same cell holds different kinds on each side: cell {1,1} is Rook on sente's stand and
    // Pawn on gote's.
    EXPECT_EQ(standCellKind(SENTE, {1, 1}), static_cast<int>(PieceKind::Rook));
    EXPECT_EQ(standCellKind(SENTE, {3, 2}), static_cast<int>(PieceKind::Lance));
    EXPECT_EQ(standCellKind(SENTE, {2, 3}), static_cast<int>(PieceKind::Pawn));
    EXPECT_EQ(standCellKind(GOTE, {1, 1}), static_cast<int>(PieceKind::Pawn));
    EXPECT_EQ(standCellKind(GOTE, {2, 2}), static_cast<int>(PieceKind::Knight));
    EXPECT_EQ(standCellKind(GOTE, {3, 3}), static_cast<int>(PieceKind::Gold));
}

namespace {

struct PickCase {
    int side;
    int width, height;
};

// Produces parameter names such as Sente1024x765, which are built only from letters and digits as
// gtest needs.
std::string pickCaseName(const ::testing::TestParamInfo<PickCase>& info) {
    return std::string(info.param.side == SENTE ? "Sente" : "Gote") + std::to_string(info.param.width) + "x" +
           std::to_string(info.param.height);
}

class Picking : public ::testing::TestWithParam<PickCase> {
  protected:
    Picking() : rig(scene) {
        placeStartObjects(scene);
        const CameraPreset preset = GetParam().side == SENTE ? CameraPreset::Sente1 : CameraPreset::Gote1;
        // The file does not exist, so the load applies the side's reset view; the view is then
        // captured at that pose and the case's size.
        loadCameraPreset(rig, preset, scratchFolder() / "none.INI");
        view = cameraView(scene, GetParam().width, GetParam().height);
    }

    // The mouse on the pixel where a scene point shows.
    Vec3d pickAt(Vec3d point) const {
        const auto pixel = view.pixelOf(point);
        EXPECT_TRUE(pixel);
        EXPECT_GE(pixel->x, 0);
        EXPECT_LT(pixel->x, view.width);
        EXPECT_GE(pixel->y, 0);
        EXPECT_LT(pixel->y, view.height);
        // Flooring gives the whole pixel a mouse would report for the point.
        const auto hit = pickPoint(view, {std::floor(pixel->x), std::floor(pixel->y)});
        EXPECT_TRUE(hit);
        return hit.value_or(Vec3d{});
    }

    Scene scene;
    CameraRig rig;
    CameraView view;
};

} // namespace

TEST_P(Picking, EverySquareCentrePicksItsSquare) {
    for (int suji = 1; suji <= 9; ++suji)
        for (int dan = 1; dan <= 9; ++dan) {
            const Vec3 c = squareCentre(suji, dan);
            const Vec3d hit = pickAt({c.x, 0, c.z});
            EXPECT_EQ(boardSquareAt(hit.x, hit.z), (Square{uint8_t(suji), uint8_t(dan)})) << suji << dan;
        }
}

TEST_P(Picking, EveryStandCellCentrePicksItsCell) {
    for (int side : {SENTE, GOTE})
        for (int column = 1; column <= 3; ++column)
            for (int row = 1; row <= 3; ++row) {
                // Stand cell centres are spaced 0.4 apart: sente's column 1, row 1 lies at (0.12,
                // 2.65), and gote's at (-3.62, 0.33).
                const double x = side == SENTE ? 0.4 * column - 0.28 : -0.4 * column - 3.22;
                const double z = side == SENTE ? 0.4 * row + 2.25 : 0.4 * row - 0.07;
                const Vec3d hit = pickAt({x, 0, z});
                EXPECT_EQ(standCellAt(side, hit.x, hit.z), (StandCell{column, row})) << side << column << row;
                EXPECT_FALSE(boardSquareAt(hit.x, hit.z));
            }
}

TEST_P(Picking, ViewShowsEachSidesEndAtTheBottom) {
    const auto rank1file1 = view.pixelOf({-0.35, 0, 0.38});
    const auto rank9file9 = view.pixelOf({-3.15, 0, 3.42});
    const bool sente = GetParam().side == SENTE;
    // These points are the centres of squares 1-1 and 9-9, so their screen order shows which end
    // faces the viewer.
    EXPECT_EQ(rank1file1->y < rank9file9->y, sente); // rank 1 at the top in sente's view
    EXPECT_EQ(rank1file1->x > rank9file9->x, sente); // file 1 on the right in sente's view
    // The board centre shows in the middle of the view.
    const auto centre = view.pixelOf({-1.75, 0, 1.89});
    // The pivot at the board centre projects to within one pixel of the window's middle at every
    // size.
    EXPECT_NEAR(centre->x, view.width / 2, 1);
    EXPECT_NEAR(centre->y, view.height / 2, 1);
}

INSTANTIATE_TEST_SUITE_P(DefaultCameras, Picking,
                         ::testing::Values(PickCase{SENTE, 1024, 765}, PickCase{GOTE, 1024, 765},
                                           PickCase{SENTE, 1920, 1080}, PickCase{GOTE, 1920, 1080}),
                         pickCaseName);

TEST(PickingBeyondTheHorizon, FindsNothing) {
    Scene scene;
    placeStartObjects(scene);
    CameraRig rig(scene);
    // At -80 the view is steep enough that the top row's ray misses the board plane, while the
    // bottom row still hits it.
    rig.setTilt(-80);
    const CameraView view = cameraView(scene, 1000, 800);
    EXPECT_FALSE(pickPoint(view, {500, 0}));
    EXPECT_TRUE(pickPoint(view, {500, 799}));
}

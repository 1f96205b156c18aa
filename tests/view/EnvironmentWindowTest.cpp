// EnvironmentDialog "環境設定" on a real scene: camera buttons, preset files, looks, settings, OK.
#include "tests/view/ViewTestSupport.h"
#include "view/SceneSetup.h"
#include "windows/EnvironmentDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <gtest/gtest.h>

using namespace kesuramo;
using kesuramo::testing::readFile;
using kesuramo::testing::writeFile;
namespace fs = std::filesystem;

namespace {

// A program folder of its own per test, with the generated DATA beside it.
class EnvironmentWindow : public ::testing::Test {
  protected:
    // folder is declared before assets, so it is set before assets is built from it. The DATA
    // symlink gives each test the program's assets without copying them.
    EnvironmentWindow() : folder(kesuramo::testing::scratchFolder()), assets(folder) {
        fs::create_directory_symlink(kesuramo::testing::programFolder() / "DATA", folder / "DATA");
        placeStartObjects(scene);
        BanLoad(scene, assets);
        KomaLoad(scene, assets);
    }
    // remove_all deletes the symlink itself, not the DATA folder it points to.
    ~EnvironmentWindow() override { fs::remove_all(folder); }

    std::unique_ptr<EnvironmentDialog> createForm() {
        // Every problem the dialog reports is collected, so tests can count the problems and read
        // their text.
        return std::make_unique<EnvironmentDialog>(scene, assets, folder / "Config",
                                                   [this](const QString& p) { problems << p; });
    }
    // A preset loaded glides there: the glide's last step is taken at once.
    void click(EnvironmentDialog& form, int button) {
        form.button(button)->click();
        // A tick of the full duration completes a glide started by the click; clicks that start no
        // glide are unaffected.
        form.glideTick(CameraGlide::DURATION_MS);
    }
    void clickItem(EnvironmentDialog& form, int group, int item) {
        // Item indexes are zero-based positions among the group's radio buttons.
        form.radioGroup(group)->findChildren<QRadioButton*>().at(item)->click();
    }
    TextureImageAlpha look(const char* object) { return scene.object(object).material().texture.imageAlpha; }

    fs::path folder;
    AssetFolder assets;
    Scene scene;
    QStringList problems;
};

} // namespace

TEST_F(EnvironmentWindow, SavingRightAfterStartUpWritesTheStartView) {
    auto form = createForm();
    // Button 13 writes Camera_S1.INI straight from the start pose.
    click(*form, 13);
    EXPECT_EQ(readFile(folder / "Config" / "Camera_S1.INI"),
              "-1.75\r\n7.09999990463257\r\n1.88999998569489\r\n0\r\n");
    EXPECT_TRUE(problems.isEmpty());
}

TEST_F(EnvironmentWindow, PresetsComeBackAsSaved) {
    auto form = createForm();
    CameraRig& rig = form->cameraRig();
    click(*form, 12); // ∨ tilt
    click(*form, 10); // ∨ distance
    click(*form, 23); // ＜
    click(*form, 26); // 後手2 保存
    EXPECT_EQ(readFile(folder / "Config" / "Camera_G2.INI"),
              "-1.70000004768372\r\n7.15000009536743\r\n1.88999998569489\r\n-3.5\r\n");
    click(*form, 19); // Reset
    EXPECT_EQ(rig.tilt(), 0);
    click(*form, 27); // 後手2 読込
    EXPECT_EQ(rig.turn(), -180);
    EXPECT_FLOAT_EQ(rig.pivotX(), -1.7f);
    EXPECT_FLOAT_EQ(rig.distance(), 7.15f);
    EXPECT_EQ(rig.tilt(), -3.5f);
    // Camera_S2.INI was never written, so loading it gives sente's reset view without a problem
    // being reported.
    click(*form, 16); // 先手2 読込, never saved: the reset view of sente
    EXPECT_EQ(rig.turn(), 0);
    EXPECT_EQ(rig.pivotX(), -1.75f);
    EXPECT_TRUE(problems.isEmpty());
}

TEST_F(EnvironmentWindow, UnreadablePresetIsReportedAndKeepsWhatWasRead) {
    auto form = createForm();
    // One good line, then a bad one: the load reports the file by name, keeps x at -2, and leaves
    // the distance at the reset value of 7.1.
    writeFile(folder / "Config" / "Camera_S1.INI", "-2\r\nnear\r\n");
    click(*form, 14);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains("Camera_S1.INI"));
    EXPECT_EQ(form->cameraRig().pivotX(), -2.0f);
    EXPECT_EQ(form->cameraRig().distance(), 7.1f);
}

TEST_F(EnvironmentWindow, PadReversesInGotesViewAndTiltSnaps) {
    auto form = createForm();
    CameraRig& rig = form->cameraRig();
    click(*form, 18); // 後手1 読込
    click(*form, 7);  // Λ
    click(*form, 24); // ＞
    // After a gote preset the pad presses are reversed, as in the rig tests: z goes to 1.84 and x
    // to -1.70.
    EXPECT_FLOAT_EQ(rig.pivotZ(), 1.84f);
    EXPECT_FLOAT_EQ(rig.pivotX(), -1.70f);
    rig.setTilt(-5);
    // A coarse tilt up from -5 gives -5 + 0.5 + 3 = -1.5.
    click(*form, 11);
    EXPECT_FLOAT_EQ(rig.tilt(), -1.5f);
    click(*form, 5);
    click(*form, 11);
    EXPECT_EQ(rig.tilt(), 0);
    click(*form, 6);
    EXPECT_FLOAT_EQ(rig.tilt(), -0.1f);
}

TEST_F(EnvironmentWindow, EachGroupChangesItsOwnObjects) {
    auto form = createForm();
    // Board looks reach GLFBAN and GLFBAN_M but not GLFBAN_A; stands, all 40 pieces and the floor
    // picture belong to the other groups.
    clickItem(*form, 1, 1);
    EXPECT_EQ(look("GLFBAN"), tiaLuminanceSqrt);
    EXPECT_EQ(look("GLFBAN_M"), tiaLuminanceSqrt);
    EXPECT_EQ(look("GLFBAN_A"), tiaDefault);
    clickItem(*form, 2, 1);
    EXPECT_EQ(look("GLFDAI1"), tiaInverseLuminance);
    EXPECT_EQ(look("GLFDAI2"), tiaInverseLuminance);
    clickItem(*form, 3, 4);
    for (int n = 1; n <= 40; ++n)
        EXPECT_EQ(scene.koma(n).material().texture.imageAlpha, tiaInverseLuminanceSqrt);
    clickItem(*form, 4, 1);
    EXPECT_EQ(scene.object("GLFYUKA").material().texture.picture->source, "DATA/tatami_G.jpg");
    clickItem(*form, 1, 0);
    EXPECT_EQ(look("GLFBAN"), tiaDefault);
    // Choosing item 0 restores the default look, and lookIndex reports the choice back.
    EXPECT_EQ(form->lookIndex(1), 0);
    EXPECT_TRUE(problems.isEmpty());
}

TEST_F(EnvironmentWindow, StartUpAppliesEveryGroup) {
    auto form = createForm();
    for (int group = 1; group <= 4; ++group) {
        // With no settings file, every group applies its item 0.
        form->applyLook(group);
    }
    EXPECT_EQ(look("GLFBAN"), tiaDefault);
    EXPECT_EQ(look("GLFDAI2"), tiaDefault);
    EXPECT_EQ(scene.koma(40).material().texture.imageAlpha, tiaDefault);
    EXPECT_EQ(scene.object("GLFYUKA").material().texture.picture->source, "DATA/tatami_Y.jpg");
}

TEST_F(EnvironmentWindow, SettingsFileIsAppliedAtCreation) {
    // Each line of kankyou.INI sets one value in order. Out-of-range values end up either on a
    // clamped item or on no item: the stands get -1, and the volume of 12 stops at the slider's
    // maximum of 10.
    writeFile(folder / "Config" / "kankyou.INI", "9\r\n-5\r\n2\r\n1\r\n7\r\n1\r\n12\r\n0\r\n");
    auto form = createForm();
    EXPECT_EQ(form->lookIndex(1), 4);
    EXPECT_EQ(look("GLFBAN"), tiaInverseLuminanceSqrt);
    EXPECT_EQ(form->lookIndex(2), -1);
    EXPECT_EQ(look("GLFDAI1"), tiaSuperBlackTransparent); // no item: the stands keep their look
    EXPECT_EQ(form->lookIndex(3), 2);
    EXPECT_EQ(scene.koma(17).material().texture.imageAlpha, tiaAlphaFromIntensity);
    EXPECT_EQ(scene.object("GLFYUKA").material().texture.picture->source, "DATA/tatami_G.jpg");
    EXPECT_FALSE(form->sentePreset1());
    EXPECT_FALSE(form->gotePreset1());
    EXPECT_EQ(form->startPreset(SENTE), CameraPreset::Sente2);
    EXPECT_EQ(form->startPreset(GOTE), CameraPreset::Gote2);
    EXPECT_EQ(form->ambienceVolume(), 10);
    EXPECT_EQ(form->ambienceInterval(), 0);
    const EnvironmentSettings s = form->kankyouSettings();
    EXPECT_EQ(s.board, 4);
    EXPECT_EQ(s.stands, -1);
    EXPECT_EQ(s.volume, 10);
    EXPECT_TRUE(form->countdownOn()) << "a file of eight lines keeps the countdown's defaults";
    EXPECT_EQ(form->countdownVolume(), 7);
    EXPECT_TRUE(problems.isEmpty());
}

// The board aids live in the two lines after the ambience; a file without them leaves them off.
TEST_F(EnvironmentWindow, BoardAidsAreReadFromTheirLinesAndKeptInTheSettings) {
    struct Case {
        const char* text;
        bool marked;
        AnimationSpeed speed;
    };
    // A file of eight lines leaves legal squares unmarked and keeps Normal speed; two more lines,
    // 1 and 2, mark the squares and switch the animation off.
    for (const Case& c :
         {Case{"0\r\n0\r\n0\r\n0\r\n1\r\n3\r\n7\r\n5\r\n", false, AnimationSpeed::Normal},
          Case{"0\r\n0\r\n0\r\n0\r\n1\r\n3\r\n7\r\n5\r\n1\r\n2\r\n", true, AnimationSpeed::Off}}) {
        writeFile(folder / "Config" / "kankyou.INI", c.text);
        auto form = createForm();
        EXPECT_EQ(form->legalSquaresMarked(), c.marked) << c.text;
        EXPECT_EQ(form->animationSpeed(), c.speed) << c.text;
        const EnvironmentSettings s = form->kankyouSettings();
        EXPECT_EQ(s.legalSquares, c.marked);
        EXPECT_EQ(s.animationSpeed, int(c.speed));
    }
    EXPECT_TRUE(problems.isEmpty());
}

TEST_F(EnvironmentWindow, CountdownSwitchAndVolumeComeFromTheirLines) {
    // The eleventh and twelfth lines turn the countdown off and set its volume to 3.
    writeFile(folder / "Config" / "kankyou.INI",
              "0\r\n0\r\n0\r\n0\r\n1\r\n3\r\n7\r\n5\r\n0\r\n0\r\n0\r\n3\r\n");
    auto form = createForm();
    EXPECT_FALSE(form->countdownBox->isChecked());
    EXPECT_FALSE(form->countdownVolumeSlider->isEnabled()) << "the volume waits while the countdown is off";
    EXPECT_EQ(form->countdownVolume(), 3);
    // Checking the box makes the slider usable, and kankyouSettings reads the live widgets rather
    // than the file.
    form->countdownBox->click();
    form->countdownVolumeSlider->setValue(9);
    const EnvironmentSettings s = form->kankyouSettings();
    EXPECT_TRUE(s.countdownOn);
    EXPECT_EQ(s.countdownVolume, 9);
}

TEST_F(EnvironmentWindow, WithoutSettingsFileTheFormsValuesStand) {
    auto form = createForm();
    const EnvironmentSettings s = form->kankyouSettings();
    EXPECT_EQ(s.board, 0);
    EXPECT_EQ(s.tatami, 0);
    EXPECT_TRUE(s.sentePreset1);
    EXPECT_TRUE(s.gotePreset1);
    EXPECT_EQ(s.volume, 7);
    EXPECT_EQ(s.interval, 5);
    EXPECT_EQ(form->ambienceVolumeSlider->maximum(), 10);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("環境設定"));
}

TEST_F(EnvironmentWindow, MissingFloorPictureIsNamedAndTheWindowStaysUsable) {
    // fs::remove deletes the symlink, and an empty DATA takes its place, so every picture is
    // missing.
    fs::remove(folder / "DATA");
    fs::create_directories(folder / "DATA");
    auto form = createForm();
    clickItem(*form, 4, 1);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains("DATA/tatami_G.jpg"));
    // A picture that fails to load leaves the floor with no picture at all instead of the previous
    // one.
    EXPECT_FALSE(scene.object("GLFYUKA").material().texture.picture);
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(EnvironmentWindow, OkHidesTheWindowAndTellsTheMainWindow) {
    auto form = createForm();
    form->show();
    QSignalSpy ok(form.get(), &EnvironmentDialog::closedWithOk);
    // Neither close nor reject hides the dialog; only the OK button does, and it signals exactly
    // once.
    form->close(); // the window system's close does nothing
    form->reject();
    EXPECT_TRUE(form->isVisible());
    click(*form, 20);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(ok.count(), 1);
}

// Loading a preset glides the camera there, eased, the turn the short way round, and ends on the
// preset exactly; with 動かさない, or the mouse taking the camera, there is no glide.
TEST_F(EnvironmentWindow, LoadingAPresetGlidesThereUnlessPiecesDoNotMove) {
    auto form = createForm();
    CameraRig& rig = form->cameraRig();
    writeFile(folder / "Config" / "Camera_G1.INI", "-1.75\r\n8.5\r\n1.69\r\n-38\r\n");
    const CameraPose start = rig.pose();
    form->button(18)->click(); // 後手1 読込
    ASSERT_TRUE(form->gliding());
    EXPECT_EQ(rig.pose(), start);
    // glideTick takes the time since the glide began: after a quarter, then a half, the tilt is at
    // its midpoint of -19.
    form->glideTick(CameraGlide::DURATION_MS / 4);
    const CameraPose quarter = rig.pose();
    EXPECT_LT(quarter.tilt, 0);
    EXPECT_GT(quarter.tilt, -38.0f / 2);  // eased: slow at the start
    EXPECT_GT(std::abs(quarter.turn), 0); // 0 to -180 goes round one way, without a jump
    EXPECT_LT(std::abs(quarter.turn), 90);
    form->glideTick(CameraGlide::DURATION_MS / 2);
    EXPECT_NEAR(rig.tilt(), -19, 0.01);
    form->glideTick(CameraGlide::DURATION_MS);
    EXPECT_FALSE(form->gliding());
    EXPECT_EQ(rig.turn(), -180);
    EXPECT_EQ(rig.tilt(), -38);
    EXPECT_EQ(rig.distance(), 8.5f);

    form->button(16)->click(); // 先手2 読込: the reset view of sente
    ASSERT_TRUE(form->gliding());
    // A stopped glide leaves the rig where it is, and later ticks do not move it.
    form->stopGlide();
    const CameraPose stopped = rig.pose();
    form->glideTick(CameraGlide::DURATION_MS);
    EXPECT_EQ(rig.pose(), stopped);

    // With animation off, a preset load sets the pose at once and starts no glide.
    form->setAnimationSpeed(AnimationSpeed::Off);
    form->button(18)->click();
    EXPECT_FALSE(form->gliding());
    EXPECT_EQ(rig.turn(), -180);
    EXPECT_EQ(rig.tilt(), -38);
}

int main(int argc, char** argv) {
    // QApplication must exist before any widget is made, so it is created before gtest starts and
    // runs the tests.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

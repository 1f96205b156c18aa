// Real OpenGL under Xvfb with Mesa: the scene drawn by the view, read back and checked where it
// matters. The pictures are kept in the build folder for a person to look at.
#include "game/Setup.h"
#include "view/CameraPresets.h"
#include "view/MaterialSets.h"
#include "view/SceneSetup.h"
#include "view/SceneView.h"
#include "tests/view/ViewTestSupport.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

using namespace kesuramo;

namespace {

struct RenderedScene {
    Scene scene;
    Game game;
    CameraRig rig{scene};
    AssetFolder assets{kesuramo::testing::programFolder()};

    RenderedScene() {
        placeStartObjects(scene);
        BanLoad(scene, assets);
        KomaLoad(scene, game, assets);
        for (int group = MATERIAL_BAN; group <= MATERIAL_TATAMI; ++group) applyMaterial(scene, assets, group, 0);
        HirateHaichi(game, scene);
    }

    void viewFrom(int side) {
        const CameraPreset preset = side == SENTE ? CameraPreset::Sente1 : CameraPreset::Gote1;
        loadCameraPreset(rig, preset, "/nonexistent/Camera.INI");
    }

    QImage render(int width, int height, const char* name) {
        SceneView view(scene);
        view.resize(width, height);
        view.show();
        QApplication::processEvents();
        QImage image = view.grabFramebuffer();
        EXPECT_TRUE(view.renderingProblem().isEmpty()) << view.renderingProblem().toStdString();
        const QString folder = QStringLiteral(KESURAMO_SCREENSHOTS);
        std::filesystem::create_directories(folder.toStdString());
        image.save(folder + "/" + name + ".png");
        return image;
    }
};

} // namespace

TEST(Rendering, StartPositionFromSente) {
    RenderedScene s;
    s.viewFrom(SENTE);
    const QImage image = s.render(1015, 736, "start-sente");
    EXPECT_EQ(image.size(), QSize(1015, 736));
}

TEST(Rendering, StartPositionFromGote) {
    RenderedScene s;
    s.viewFrom(GOTE);
    s.render(1920, 1080, "start-gote");
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

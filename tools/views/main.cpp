// views: draws the scene as the program shows it, from the camera presets, into a PNG: a mid-game
// position with pieces on both stands, so that anyone can judge the look at a glance. With
// --preset, one viewpoint at the full size (a screenshot for the package's metainfo); without, a
// sheet of small views: the four presets, then every material look of the environment window
// (board, stands, pieces, tatami; each from sente's first preset, the other groups at their first
// look), each named in its corner. Needs an X display (Xvfb will do) for OpenGL.
//
//   views [--preset sente1|sente2|gote1|gote2] [--size WIDTHxHEIGHT] [--config FOLDER] OUT.png
#include "play/PlayMove.h"
#include "view/CameraPresets.h"
#include "view/MaterialSets.h"
#include "view/SceneSetup.h"
#include "view/SceneView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

using namespace kesuramo;

namespace {

// A few moves into a game: the bishops exchanged and sente's dropped again, so gote's stand holds
// one and both sides' pieces stand off their first squares.
constexpr const char* MID_GAME[] = {"7g7f", "3c3d", "8h2b+", "3a2b", "2g2f", "8c8d", "B*4e", "5a4b"};

const std::map<std::string, CameraPreset> PRESETS = {{"sente1", CameraPreset::Sente1},
                                                     {"sente2", CameraPreset::Sente2},
                                                     {"gote1", CameraPreset::Gote1},
                                                     {"gote2", CameraPreset::Gote2}};

// The environment window's material groups, as its frames name them.
const std::pair<int, const char*> MATERIAL_GROUPS[] = {
    {MATERIAL_BAN, "盤"}, {MATERIAL_DAI, "駒台"}, {MATERIAL_KOMA, "駒"}, {MATERIAL_TATAMI, "畳"}};

// The four presets and the seventeen looks in five rows of five.
constexpr int SHEET_COLUMNS = 5;

struct Options {
    std::optional<CameraPreset> preset;
    int width = 1920, height = 1080;
    std::filesystem::path config;
    std::string out;
};

int usage() {
    std::fprintf(stderr, "usage: views [--preset sente1|sente2|gote1|gote2] [--size WIDTHxHEIGHT] "
                         "[--config FOLDER] OUT.png\n");
    return 2;
}

std::optional<Options> readOptions(const QStringList& arguments, const std::filesystem::path& programFolder) {
    Options options;
    options.config = programFolder / "Config";
    for (int i = 1; i < arguments.size(); ++i) {
        const QString argument = arguments[i];
        const bool valued = argument.startsWith("--") && i + 1 < arguments.size();
        if (argument == "--preset" && valued) {
            const auto found = PRESETS.find(arguments[++i].toStdString());
            if (found == PRESETS.end()) return std::nullopt;
            options.preset = found->second;
        } else if (argument == "--size" && valued) {
            const QStringList sides = arguments[++i].split('x');
            if (sides.size() != 2) return std::nullopt;
            options.width = sides[0].toInt();
            options.height = sides[1].toInt();
            if (options.width < 16 || options.height < 16 || options.width > 8192 || options.height > 8192)
                return std::nullopt;
        } else if (argument == "--config" && valued) {
            options.config = arguments[++i].toStdString();
        } else if (!argument.startsWith("--") && options.out.empty()) {
            options.out = argument.toStdString();
        } else {
            return std::nullopt;
        }
    }
    if (options.out.empty()) return std::nullopt;
    return options;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::filesystem::path programFolder = std::filesystem::path(argv[0]).parent_path();
    const auto options = readOptions(app.arguments(), std::filesystem::absolute(programFolder));
    if (!options) return usage();

    Scene scene;
    Game game;
    BoardModel board;
    const AssetFolder assets(std::filesystem::absolute(programFolder));
    placeStartObjects(scene);
    AssetProblems problems = BanLoad(scene, assets);
    const AssetProblems koma = KomaLoad(scene, assets);
    problems.insert(problems.end(), koma.begin(), koma.end());
    for (int group = MATERIAL_BAN; group <= MATERIAL_TATAMI; ++group) applyMaterial(scene, assets, group, 0);
    for (const AssetProblem& problem : problems) std::fprintf(stderr, "%s\n", problem.message().c_str());
    if (!problems.empty()) return 1;
    setOutEvenGame(game, board, scene);
    SilentFeedback silent;
    for (const char* move : MID_GAME)
        if (const std::string problem = playUsiMove(game, board, scene, silent, move); !problem.empty()) {
            std::fprintf(stderr, "%s: %s\n", move, problem.c_str());
            return 1;
        }

    CameraRig rig(scene);
    SceneView view(scene);
    const auto draw = [&](CameraPreset preset, int width, int height) {
        // A preset without its file shows the perspective the program writes for it at first start.
        const std::filesystem::path file = cameraPresetFile(options->config, preset);
        if (std::filesystem::exists(file))
            loadCameraPreset(rig, preset, file);
        else
            rig.setPose(perspectivePose(preset));
        view.resize(width, height);
        return view.grabFramebuffer();
    };
    QImage picture;
    if (options->preset) {
        picture = draw(*options->preset, options->width, options->height);
    } else {
        // Each drawn at the full size and shrunk: a smaller view would show less of the scene.
        const int width = options->width / SHEET_COLUMNS, height = options->height / SHEET_COLUMNS;
        picture = QImage(options->width, options->height, QImage::Format_RGB32);
        picture.fill(Qt::black);
        QPainter painter(&picture);
        int cell = 0;
        const auto place = [&](const QImage& view, const QString& name) {
            const QPoint corner(cell % SHEET_COLUMNS * width, cell / SHEET_COLUMNS * height);
            painter.drawImage(corner,
                              view.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            painter.setPen(Qt::white);
            painter.drawText(QRect(corner + QPoint(4, 2), QSize(width - 8, height - 4)),
                             Qt::AlignLeft | Qt::AlignTop, name);
            ++cell;
        };
        for (const auto& [name, preset] : PRESETS)
            place(draw(preset, options->width, options->height), QString::fromStdString(name));
        for (const auto& [materialNo, group] : MATERIAL_GROUPS)
            for (int index = 0; index < materialItemCount(materialNo); ++index) {
                applyMaterial(scene, assets, materialNo, index);
                place(draw(CameraPreset::Sente1, options->width, options->height),
                      QStringLiteral("%1 %2").arg(QString::fromUtf8(group)).arg(index + 1));
                applyMaterial(scene, assets, materialNo, 0);
            }
    }
    if (!view.renderingProblem().isEmpty()) {
        std::fprintf(stderr, "%s\n", view.renderingProblem().toStdString().c_str());
        return 1;
    }
    if (!picture.save(QString::fromStdString(options->out), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", options->out.c_str());
        return 1;
    }
    return 0;
}

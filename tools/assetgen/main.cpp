// assetgen: writes every model, picture and sound of the program's DATA folder, or the program's
// icon in the folder layout of the desktop's icon theme.
// Usage: assetgen <DATA folder> | assetgen --icons <folder>. Needs no display (it sets the
// offscreen platform itself).

#include "tools/assetgen/AssetFiles.h"
#include "tools/assetgen/Icon.h"
#include "tools/assetgen/Models.h"
#include "tools/assetgen/Signs.h"
#include "tools/assetgen/Sounds.h"
#include "tools/assetgen/Textures.h"
#include "tools/assetgen/ThreeDSWriter.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <cstdio>
#include <string_view>

namespace {

using namespace assetgen;

// Fonts are named by absolute path; when either file is absent, loadFont reports it and main exits
// with status 1 before any asset is written.
constexpr const char* PIECE_FONT_FILE = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf";
constexpr const char* BRUSH_FONT_FILE = "/usr/share/fonts/truetype/kouzan-mouhitsu/kouzan-mouhitsu.ttf";

// Fonts are loaded from their files, not matched by name, so that every machine draws the same.
bool loadFont(const char* file, QFont& font) {
    // A negative id means the file could not be read or holds no usable font.
    int id = QFontDatabase::addApplicationFont(file);
    if (id < 0) {
        std::fprintf(stderr, "assetgen: cannot load font %s (install the package that has it)\n", file);
        return false;
    }
    // The first family the file registers; value(0) gives an empty name rather than failing when
    // the list is empty.
    font = QFont(QFontDatabase::applicationFontFamilies(id).value(0));
    // A pixel size does not depend on the screen's resolution, and without hinting the glyph
    // outlines are not snapped to the pixel grid.
    font.setPixelSize(200);
    font.setHintingPreference(QFont::PreferNoHinting);
    return true;
}

bool writeModels(AssetFiles& files) {
    // The chain of && stops at the first write that fails, so the models after it are neither
    // built nor written.
    bool ok = files.writeBytes("BAN.3ds", encodeThreeDS(boardSurfaceModel())) &&
              files.writeBytes("BAN_M.3ds", encodeThreeDS(boardBodyModel())) &&
              files.writeBytes("BAN_A.3ds", encodeThreeDS(boardLegsModel())) &&
              files.writeBytes("koma_Dai.3ds", encodeThreeDS(standModel())) &&
              files.writeBytes("Yuka_Tatami.3ds", encodeThreeDS(floorModel())) &&
              files.writeBytes("kabe_f.3ds", encodeThreeDS(frontWallModel())) &&
              files.writeBytes("kabe_r.3ds", encodeThreeDS(rightWallModel()));
    // Once ok is false, the right side of && is skipped, so no further piece model is built or
    // written.
    for (const PieceKind& kind : pieceKinds())
        ok = ok &&
             files.writeBytes(QString::fromStdString(kind.stem + ".3ds"), encodeThreeDS(pieceModel(kind)));
    return ok;
}

bool writePictures(AssetFiles& files, const QFont& pieceFont, const QFont& brushFont) {
    // The same short-circuit holds here; tatamiPicture is drawn twice, once with false and once
    // with true.
    bool ok = files.writeJpeg("ban.jpg", boardSurfacePicture()) &&
              files.writeJpeg("BAN_M.JPG", boardBodyPicture()) &&
              files.writeJpeg("BAN_A.jpg", boardLegsPicture()) &&
              files.writeJpeg("koma_Dai.JPG", standPicture()) &&
              files.writeJpeg("tatami_Y.jpg", tatamiPicture(false)) &&
              files.writeJpeg("tatami_G.jpg", tatamiPicture(true));
    for (const PieceKind& kind : pieceKinds())
        ok = ok && files.writeBitmap(QString::fromStdString(kind.stem + ".bmp"),
                                     piecePicture(kind, pieceFont, brushFont));
    // Each sign is written twice in the brush font: under its own file name with its text, and
    // under ENGLISH_SIGN_FOLDER with its English text.
    for (const SignDesign& sign : signSpecs())
        ok = ok && files.writeBitmap(sign.file, signPicture(sign, sign.text, brushFont)) &&
             files.writeBitmap(ENGLISH_SIGN_FOLDER + sign.file,
                               signPicture(sign, sign.englishText, brushFont));
    return ok;
}

// The build takes the last sound written as the mark that the folder is complete.
bool writeSounds(AssetFiles& files) {
    // Stops at the first sound that fails, so the last one, the completion mark, exists only when
    // every sound before it was written; main calls this only after all models and pictures were
    // written.
    for (const SoundRecipe& sound : soundSpecs())
        if (!files.writeWave(QString::fromStdString(sound.file), sound.make())) return false;
    return true;
}

// hicolor/scalable/apps/kesuramo.svg and hicolor/NxN/apps/kesuramo.png under the folder.
bool writeIcons(AssetFiles& files, const QFont& brushFont) {
    // Built once, then copied byte for byte into the vector that writeBytes takes.
    const QByteArray svg = iconSvg(brushFont);
    bool ok = files.writeBytes("hicolor/scalable/apps/kesuramo.svg",
                               std::vector<std::uint8_t>(svg.begin(), svg.end()));
    // One PNG for each entry of ICON_SIZES; %1 is filled twice with the same size, so 48 gives
    // hicolor/48x48/apps/kesuramo.png.
    for (int size : ICON_SIZES)
        ok = ok && files.writePng(QStringLiteral("hicolor/%1x%1/apps/kesuramo.png").arg(size),
                                  iconPicture(size, brushFont));
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    // Two arguments select the DATA mode, and three with --icons first select the icon mode; any
    // other count or first word gets the usage text and status 2.
    const bool icons = argc == 3 && std::string_view(argv[1]) == "--icons";
    if (argc != 2 && !icons) {
        std::fprintf(stderr, "usage: assetgen <DATA folder> | assetgen --icons <folder>\n");
        return 2;
    }
    // The platform is read when QGuiApplication is constructed, so it must be set before that; a
    // value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Needed before the font database and any painting are used.
    QGuiApplication application(argc, argv);
    QFont pieceFont, brushFont;
    // Both fonts are loaded in either mode, though the icon mode uses only the brush font, so a
    // missing piece font stops the icons too.
    if (!loadFont(PIECE_FONT_FILE, pieceFont) || !loadFont(BRUSH_FONT_FILE, brushFont)) return 1;
    // The output folder is the last argument in both modes.
    AssetFiles files(QString::fromLocal8Bit(argv[argc - 1]));
    if (icons) return writeIcons(files, brushFont) ? 0 : 1;
    // Models, then pictures, then sounds; the || chain stops at the first group that fails, so the
    // final sound, the completion mark, is never written after an earlier failure.
    if (!writeModels(files) || !writePictures(files, pieceFont, brushFont) || !writeSounds(files)) return 1;
    return 0;
}

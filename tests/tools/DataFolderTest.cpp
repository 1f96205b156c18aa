// The generated DATA folder: every file the program loads is there under its exact name and
// loads with the libraries the program uses; models fit the scene, signs key out cleanly,
// sounds are clean and normalised.

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::filesystem::path DATA = KESURAMO_DATA_DIR;

// ---- models -------------------------------------------------------------------

struct Box {
    aiVector3D low{1e9, 1e9, 1e9}, high{-1e9, -1e9, -1e9};
    void add(const aiVector3D& p) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
};

// The vertices as stored in the file (model space, z up): node transforms are not applied.
struct LoadedModel {
    Assimp::Importer importer;
    const aiScene* scene = nullptr;
    Box bounds;
    explicit LoadedModel(const std::string& file) {
        scene = importer.ReadFile((DATA / file).string(), aiProcess_Triangulate);
        if (!scene) return;
        for (unsigned m = 0; m < scene->mNumMeshes; ++m)
            for (unsigned v = 0; v < scene->mMeshes[m]->mNumVertices; ++v)
                bounds.add(scene->mMeshes[m]->mVertices[v]);
    }
};

struct ModelCase {
    const char* file;
    aiVector3D low, high; // expected bounds, model space
    double tolerance;
};

// Board: squares 0.35 x 0.38 centred 0.01 toward sente of the object's origin, a thin margin,
// the surface at z 0, the floor 3 below. Stand: top at 0 around the 3 x 3 cells, on the floor.
const ModelCase MODELS[] = {
    {"BAN.3ds", {-1.675f, -1.82f, 0.0f}, {1.675f, 1.80f, 0.0f}, 0.03},
    {"BAN_M.3ds", {-1.675f, -1.82f, -1.9f}, {1.675f, 1.80f, 0.0f}, 0.03},
    {"BAN_A.3ds", {-1.46f, -1.5f, -3.0f}, {1.46f, 1.52f, -1.9f}, 0.2},
    {"koma_Dai.3ds", {-0.575f, -0.66f, -3.0f}, {0.575f, 0.66f, 0.0f}, 0.05},
};

class ModelFiles : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ModelFiles, LoadWithTextureCoordinatesWithinTheirBounds) {
    const ModelCase& c = GetParam();
    LoadedModel model(c.file);
    ASSERT_NE(model.scene, nullptr) << model.importer.GetErrorString();
    ASSERT_GT(model.scene->mNumMeshes, 0u);
    for (unsigned m = 0; m < model.scene->mNumMeshes; ++m) {
        EXPECT_GT(model.scene->mMeshes[m]->mNumFaces, 0u);
        EXPECT_TRUE(model.scene->mMeshes[m]->HasTextureCoords(0));
    }
    const aiVector3D& low = model.bounds.low;
    const aiVector3D& high = model.bounds.high;
    EXPECT_NEAR(low.x, c.low.x, c.tolerance);
    EXPECT_NEAR(low.y, c.low.y, c.tolerance);
    EXPECT_NEAR(low.z, c.low.z, c.tolerance);
    EXPECT_NEAR(high.x, c.high.x, c.tolerance);
    EXPECT_NEAR(high.y, c.high.y, c.tolerance);
    EXPECT_NEAR(high.z, c.high.z, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Scene, ModelFiles, ::testing::ValuesIn(MODELS), [](const auto& info) {
    return std::filesystem::path(info.param.file).stem().string();
});

TEST(ModelFiles, StandsHoldTheirCellsAndClearTheBoard) {
    // Sente's stand stands at world x 0.52, its cells' centres at x 0.12..0.92 (0.4 apart);
    // the board's edge is at world x -1.75 + half its width.
    LoadedModel stand("koma_Dai.3ds"), board("BAN_M.3ds");
    ASSERT_NE(stand.scene, nullptr);
    ASSERT_NE(board.scene, nullptr);
    EXPECT_LT(stand.bounds.low.x, -0.4 - 0.1);
    EXPECT_GT(stand.bounds.high.x, 0.4 + 0.1);
    EXPECT_LT(stand.bounds.low.y, -0.4 - 0.1);
    EXPECT_GT(stand.bounds.high.y, 0.4 + 0.1);
    double boardEdge = -1.75 + board.bounds.high.x;
    EXPECT_GT(0.52 + stand.bounds.low.x, boardEdge);
    double goteBoardEdge = -1.75 + board.bounds.low.x;
    EXPECT_LT(-4.02 + stand.bounds.high.x, goteBoardEdge);
}

TEST(ModelFiles, FloorAndWallsFrameTheBoard) {
    LoadedModel floor("Yuka_Tatami.3ds"), front("kabe_f.3ds"), right("kabe_r.3ds");
    ASSERT_NE(floor.scene, nullptr);
    ASSERT_NE(front.scene, nullptr);
    ASSERT_NE(right.scene, nullptr);
    // The floor lies at the object's height (world y -3) and reaches well beyond the board.
    EXPECT_FLOAT_EQ(floor.bounds.low.z, 0.0f);
    EXPECT_FLOAT_EQ(floor.bounds.high.z, 0.0f);
    EXPECT_LT(floor.bounds.low.x, -10);
    EXPECT_GT(floor.bounds.high.x, 10);
    EXPECT_LT(floor.bounds.low.y, -10);
    EXPECT_GT(floor.bounds.high.y, 10);
    // kabe_f stands across the far (gote, model +y) end, kabe_r on sente's right (+x); both
    // rise from the floor, stand at its edges and span it.
    EXPECT_NEAR(front.bounds.low.y, floor.bounds.high.y, 0.01);
    EXPECT_LE(front.bounds.low.x, floor.bounds.low.x);
    EXPECT_GE(front.bounds.high.x, floor.bounds.high.x);
    EXPECT_NEAR(right.bounds.low.x, floor.bounds.high.x, 0.01);
    EXPECT_LE(right.bounds.low.y, floor.bounds.low.y);
    EXPECT_GE(right.bounds.high.y, floor.bounds.high.y);
    for (const LoadedModel* wall : {&front, &right}) {
        EXPECT_FLOAT_EQ(wall->bounds.low.z, 0.0f);
        EXPECT_GT(wall->bounds.high.z, 15.0f);
        for (unsigned m = 0; m < wall->scene->mNumMeshes; ++m)
            EXPECT_TRUE(wall->scene->mMeshes[m]->HasTextureCoords(0));
    }
}

const char* const PIECE_FILES[] = {"koma_hu.3ds",    "koma_kyo.3ds",   "koma_keima.3ds",
                                   "koma_gin.3ds",   "koma_kin.3ds",   "koma_kaku.3ds",
                                   "koma_hisya.3ds", "koma_gyoku.3ds", "koma_ou.3ds"};

class PieceModels : public ::testing::TestWithParam<const char*> {};

TEST_P(PieceModels, LieFaceUpInsideASquareWithTheTipAhead) {
    LoadedModel piece(GetParam());
    ASSERT_NE(piece.scene, nullptr) << piece.importer.GetErrorString();
    const Box& b = piece.bounds;
    // On the board at z 0, about 0.05 thick so that a piece turned over rests at 0.05.
    EXPECT_FLOAT_EQ(b.low.z, 0.0f);
    EXPECT_NEAR(b.high.z, 0.05, 0.005);
    // Centred on its square, fitting inside it (0.35 x 0.38) yet filling most of it.
    EXPECT_NEAR(b.low.x + b.high.x, 0.0, 1e-4);
    EXPECT_NEAR(b.low.y + b.high.y, 0.0, 1e-4);
    EXPECT_LT(b.high.x - b.low.x, 0.35);
    EXPECT_GT(b.high.x - b.low.x, 0.25);
    EXPECT_LT(b.high.y - b.low.y, 0.38);
    EXPECT_GT(b.high.y - b.low.y, 0.3);
    // The tip, the one point at the far end, lies on the centre line toward +y; the base is wide.
    const aiMesh* mesh = piece.scene->mMeshes[0];
    ASSERT_TRUE(mesh->HasTextureCoords(0));
    double widthAtBase = 0;
    for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
        const aiVector3D& p = mesh->mVertices[v];
        if (p.y > b.high.y - 1e-4) {
            EXPECT_NEAR(p.x, 0.0, 1e-4);
        }
        if (p.y < b.low.y + 1e-4) widthAtBase = std::max(widthAtBase, double(std::abs(p.x)) * 2);
    }
    EXPECT_GT(widthAtBase, 0.8 * (b.high.x - b.low.x));
}

TEST_P(PieceModels, NormalsPointOutOfFlatSides) {
    LoadedModel piece(GetParam());
    ASSERT_NE(piece.scene, nullptr);
    const aiMesh* mesh = piece.scene->mMeshes[0];
    ASSERT_TRUE(mesh->HasNormals());
    // Smoothing groups per flat side: the face normals stay straight up and down, not
    // averaged with the edges.
    for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
        const aiVector3D& p = mesh->mVertices[v];
        const aiVector3D& n = mesh->mNormals[v];
        if (p.z == 0.0f && std::abs(n.z) > 0.9f) {
            EXPECT_LT(n.z, -0.99f);
        }
        aiVector3D outward(p.x, p.y, p.z - 0.025f);
        EXPECT_GT(outward * n, 0.0f) << "vertex " << v;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PieceModels, ::testing::ValuesIn(PIECE_FILES),
                         [](const auto& info) { return std::filesystem::path(info.param).stem().string(); });

TEST(ModelFiles, BoxSidesKeepSharpEdges) {
    // Every side of the board block and of the stand is flat and faces outward.
    for (const char* file : {"BAN_M.3ds", "koma_Dai.3ds"}) {
        LoadedModel model(file);
        ASSERT_NE(model.scene, nullptr);
        aiVector3D centre = (model.bounds.low + model.bounds.high) * 0.5f;
        for (unsigned m = 0; m < model.scene->mNumMeshes; ++m) {
            const aiMesh* mesh = model.scene->mMeshes[m];
            ASSERT_TRUE(mesh->HasNormals());
            for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
                const aiVector3D& n = mesh->mNormals[v];
                float largest = std::max({std::abs(n.x), std::abs(n.y), std::abs(n.z)});
                EXPECT_GT(largest, 0.999f) << file << " vertex " << v;
            }
            if (std::string(file) != "BAN_M.3ds") continue;
            for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
                EXPECT_GT((mesh->mVertices[v] - centre) * mesh->mNormals[v], 0.0f);
            }
        }
    }
}

// ---- pictures -----------------------------------------------------------------

QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "asset_tests";
    static char* argv[] = {name, nullptr};
    // Pictures need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

QImage loadPicture(const std::string& file) {
    application();
    return QImage(QString::fromStdString((DATA / file).string()));
}

struct PictureCase {
    const char* file;
    int width, height;
};

const PictureCase PICTURES[] = {
    {"ban.jpg", 1024, 1024},      {"BAN_M.JPG", 2048, 2048},    {"BAN_A.jpg", 1024, 512},
    {"koma_Dai.JPG", 1024, 1024}, {"tatami_Y.jpg", 1024, 2048}, {"tatami_G.jpg", 1024, 2048},
    {"koma_hu.bmp", 512, 256},    {"koma_kyo.bmp", 512, 256},   {"koma_keima.bmp", 512, 256},
    {"koma_gin.bmp", 512, 256},   {"koma_kin.bmp", 512, 256},   {"koma_kaku.bmp", 512, 256},
    {"koma_hisya.bmp", 512, 256}, {"koma_gyoku.bmp", 512, 256}, {"koma_ou.bmp", 512, 256},
};

class PictureFiles : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureFiles, LoadAsPicturesWithDetail) {
    const PictureCase& c = GetParam();
    QImage image = loadPicture(c.file);
    ASSERT_FALSE(image.isNull()) << c.file;
    EXPECT_EQ(image.width(), c.width);
    EXPECT_EQ(image.height(), c.height);
    EXPECT_FALSE(image.hasAlphaChannel());
    // Not a flat fill: the brightness of the picture varies.
    int darkest = 255, brightest = 0;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7) {
            int g = qGray(image.pixel(x, y));
            darkest = std::min(darkest, g);
            brightest = std::max(brightest, g);
        }
    EXPECT_GT(brightest - darkest, 40);
}

INSTANTIATE_TEST_SUITE_P(Textures, PictureFiles, ::testing::ValuesIn(PICTURES), [](const auto& info) {
    std::string name = info.param.file;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
});

TEST(PictureFiles, BoardLinesLieOnTheSquareBordersOfTheModel) {
    // Where the board model puts the borders of the squares, the picture is dark; in the middle
    // of each square it is wood. Positions go through the model's own texture coordinates.
    LoadedModel board("BAN.3ds");
    ASSERT_NE(board.scene, nullptr);
    const aiMesh* mesh = board.scene->mMeshes[0];
    ASSERT_TRUE(mesh->HasTextureCoords(0));
    QImage picture = loadPicture("ban.jpg");
    ASSERT_FALSE(picture.isNull());
    const aiVector3D low = board.bounds.low, high = board.bounds.high;
    // The board quad maps linearly; find u at low.x and high.x, v at low.y and high.y.
    double uLow = 0, uHigh = 0, vLow = 0, vHigh = 0;
    for (unsigned i = 0; i < mesh->mNumVertices; ++i) {
        const aiVector3D& p = mesh->mVertices[i];
        const aiVector3D& t = mesh->mTextureCoords[0][i];
        (p.x == low.x ? uLow : uHigh) = t.x;
        (p.y == low.y ? vLow : vHigh) = t.y;
    }
    // World square (file, rank) centres at (-0.35 file, 0.38 rank); the board object stands at
    // (-1.75, 1.89); model (x, y) is world offset (x, -z).
    auto pixelAt = [&](double worldX, double worldZ) {
        double x = worldX + 1.75, y = -(worldZ - 1.89);
        double u = uLow + (uHigh - uLow) * (x - low.x) / (high.x - low.x);
        double v = vLow + (vHigh - vLow) * (y - low.y) / (high.y - low.y);
        // v = 0 is the bottom row of the picture in 3D Studio's convention.
        int column = std::clamp(int(u * picture.width()), 0, picture.width() - 1);
        int row = std::clamp(int((1.0 - v) * picture.height()), 0, picture.height() - 1);
        return qGray(picture.pixel(column, row));
    };
    for (int file = 1; file <= 9; ++file) {
        for (int rank = 1; rank <= 9; ++rank) {
            double cx = -0.35 * file, cz = 0.38 * rank;
            EXPECT_GT(pixelAt(cx, cz), 120) << "square " << file << rank;
            // Dark line on the border toward file + 1 and rank + 1 (and the outer borders).
            EXPECT_LT(pixelAt(cx - 0.175, cz + 0.1), 90) << "file border " << file << rank;
            EXPECT_LT(pixelAt(cx + 0.1, cz + 0.19), 90) << "rank border " << file << rank;
            if (file == 1) {
                EXPECT_LT(pixelAt(cx + 0.175, cz), 90);
            }
            if (rank == 1) {
                EXPECT_LT(pixelAt(cx, cz - 0.19), 90);
            }
        }
    }
    // 星: the four star points where files 3|4, 6|7 meet ranks 3|4, 6|7, a little off the lines.
    for (double x : {-0.35 * 3.5, -0.35 * 6.5})
        for (double z : {0.38 * 3.5, 0.38 * 6.5}) EXPECT_LT(pixelAt(x + 0.007, z + 0.007), 90);
    EXPECT_GT(pixelAt(-0.35 * 2.5 + 0.007, 0.38 * 2.5 + 0.007), 120); // no star elsewhere
}

// ---- signs --------------------------------------------------------------------

struct SignCase {
    std::string file;
    double planeWidth; // the plane is 0.55 deep
};

const SignCase SIGNS[] = {{"oute.bmp", 1.0},        {"Tumi.bmp", 1.0},       {"outehouchi.bmp", 2.3},
                          {"nifu.bmp", 2.3},        {"uchifutume.bmp", 2.3}, {"zikangire.bmp", 2.3},
                          {"kachi_Sente.bmp", 2.3}, {"kachi_Gote.bmp", 2.3}, {"sennichite.bmp", 2.3},
                          {"renzokuoute.bmp", 2.3}, {"jishogi.bmp", 2.3},    {"chudan.bmp", 2.3}};

// The English signs: the same names in the folder en, for the same planes.
std::vector<SignCase> englishSigns() {
    std::vector<SignCase> signs;
    for (const SignCase& sign : SIGNS) signs.push_back({"en/" + sign.file, sign.planeWidth});
    return signs;
}

class SignFiles : public ::testing::TestWithParam<SignCase> {};

// Key-coloured pixels form the background: large regions only. A lettering pixel that happened
// to equal the key would be a speck of transparency inside the letters.
int smallestKeyRegion(const QImage& image, QRgb key) {
    const int w = image.width(), h = image.height();
    std::vector<int> seen(std::size_t(w * h), 0);
    int smallest = w * h;
    for (int start = 0; start < w * h; ++start) {
        if (seen[std::size_t(start)] || image.pixel(start % w, start / w) != key) continue;
        int size = 0;
        std::vector<int> stack{start};
        seen[std::size_t(start)] = 1;
        while (!stack.empty()) {
            int at = stack.back();
            stack.pop_back();
            ++size;
            int x = at % w, y = at / w;
            const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
                int index = n[1] * w + n[0];
                if (!seen[std::size_t(index)] && image.pixel(n[0], n[1]) == key) {
                    seen[std::size_t(index)] = 1;
                    stack.push_back(index);
                }
            }
        }
        smallest = std::min(smallest, size);
    }
    return smallest;
}

TEST_P(SignFiles, LetteringOnAKeyBackgroundInThePlanesAspect) {
    const SignCase& c = GetParam();
    QImage image = loadPicture(c.file);
    ASSERT_FALSE(image.isNull()) << c.file;
    image = image.convertToFormat(QImage::Format_RGB32);
    EXPECT_NEAR(double(image.width()) / image.height(), c.planeWidth / 0.55, 0.02 * c.planeWidth / 0.55);
    // The program keys out the colour of the lower-left pixel; all four corners are background.
    const QRgb key = image.pixel(0, image.height() - 1);
    EXPECT_EQ(image.pixel(0, 0), key);
    EXPECT_EQ(image.pixel(image.width() - 1, 0), key);
    EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), key);
    long lettering = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) lettering += image.pixel(x, y) != key;
    double share = double(lettering) / (image.width() * image.height());
    EXPECT_GT(share, 0.15);
    EXPECT_LT(share, 0.8);
    EXPECT_GE(smallestKeyRegion(image, key), 20);
}

INSTANTIATE_TEST_SUITE_P(Signs, SignFiles, ::testing::ValuesIn(SIGNS), [](const auto& info) {
    return std::filesystem::path(info.param.file).stem().string();
});
INSTANTIATE_TEST_SUITE_P(EnglishSigns, SignFiles, ::testing::ValuesIn(englishSigns()), [](const auto& info) {
    return std::filesystem::path(info.param.file).stem().string();
});

// ---- sounds -------------------------------------------------------------------

const char* const SOUNDS[] = {
    "SOUND/koma1.wav",
    "SOUND/koma2.wav",
    "SOUND/koma3.wav",
    "SOUND/komaT.wav",
    "SOUND/koma_oute1.wav",
    "SOUND/koma_oute2.wav",
    "SOUND/koma_tumi.wav",
    "SOUND/koma_make.wav",
    "SOUND/kachi.wav",
    "SOUND/make.wav",
    "SOUND/kankyou/hototogisu1.wav",
    "SOUND/kankyou/kaeru1.wav",
    "SOUND/kankyou/kakkou1.wav",
    "SOUND/kankyou/kohrogi2.wav",
    "SOUND/kankyou/semi_minmin.wav",
    "SOUND/kankyou/semi_tukutuku2.wav",
    "SOUND/kankyou/sisiodoshi1.wav",
    "SOUND/kankyou/suzumushi.wav",
    "SOUND/kankyou/tobi1.wav",
    "SOUND/kankyou/uguisu2.wav",
    "SOUND/byoyomi_tick.wav",
    "SOUND/byoyomi30.wav",
    "SOUND/byoyomi20.wav",
    "SOUND/byoyomi10.wav",
    "SOUND/sennichite.wav",
    "SOUND/jishogi.wav",
    "SOUND/nyugyoku_kachi.wav",
    "SOUND/hansoku_make.wav",
};

class SoundFiles : public ::testing::TestWithParam<const char*> {};

TEST_P(SoundFiles, ShortCleanAndNormalised) {
    SF_INFO info{};
    SNDFILE* file = sf_open((DATA / GetParam()).string().c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(info.samplerate, 44100);
    std::vector<short> samples(std::size_t(info.frames * info.channels));
    sf_read_short(file, samples.data(), sf_count_t(samples.size()));
    sf_close(file);
    double seconds = double(info.frames) / info.samplerate;
    EXPECT_GT(seconds, 0.2);
    EXPECT_LT(seconds, 6.0);
    int peak = 0;
    double energy = 0;
    for (short s : samples) {
        peak = std::max(peak, std::abs(int(s)));
        energy += double(s) * s;
    }
    double peakDb = 20 * std::log10(peak / 32768.0);
    double rmsDb = 10 * std::log10(energy / double(samples.size()) / (32768.0 * 32768.0));
    EXPECT_NEAR(peakDb, -1.0, 0.5); // normalised, and far from clipping
    EXPECT_GT(rmsDb, -40.0);        // not silent
    // Faded in and out: no click at either end.
    EXPECT_LT(std::abs(int(samples.front())), 100);
    EXPECT_LT(std::abs(int(samples.back())), 100);
}

INSTANTIATE_TEST_SUITE_P(Waves, SoundFiles, ::testing::ValuesIn(SOUNDS),
                         [](const auto& info) { return std::filesystem::path(info.param).stem().string(); });

} // namespace

#include "view/Assets.h"

#include "game/Translation.h"

#include <QImage>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace kesuramo {
uint64_t nextAssetId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

namespace {

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Appends a node's meshes and its children's under their transforms. The caller passes the root
// without its transform: the root carries assimp's own turn from z up to y up, which the program
// gives every model itself, so the vertices stay in the file's axes.
void appendNode(const aiScene& scene, const aiNode& node, const aiMatrix4x4& transform, MeshData& out) {
    aiMatrix3x3 normalTransform(transform);
    normalTransform.Inverse().Transpose();
    for (unsigned i = 0; i < node.mNumMeshes; ++i) {
        const aiMesh& mesh = *scene.mMeshes[node.mMeshes[i]];
        const auto base = uint32_t(out.vertices.size() / MeshData::FLOATS_PER_VERTEX);
        for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
            const aiVector3D p = transform * mesh.mVertices[v];
            aiVector3D n = mesh.HasNormals() ? normalTransform * mesh.mNormals[v] : aiVector3D(0, 0, 1);
            n.Normalize();
            const aiVector3D uv = mesh.HasTextureCoords(0) ? mesh.mTextureCoords[0][v] : aiVector3D();
            out.vertices.insert(out.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
        }
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            const aiFace& face = mesh.mFaces[f];
            if (face.mNumIndices != 3) continue; // points and lines left by triangulation
            for (unsigned k = 0; k < 3; ++k) out.indices.push_back(base + face.mIndices[k]);
        }
    }
    for (unsigned c = 0; c < node.mNumChildren; ++c)
        appendNode(scene, *node.mChildren[c], transform * node.mChildren[c]->mTransformation, out);
}

uint32_t littleEndian(const std::string& bytes, size_t at, size_t width) {
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i) value |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
    return value;
}

// A bitmap holds the pixel rows its header promises (or, compressed, the size it gives itself).
bool bitmapComplete(const std::string& bytes) {
    constexpr size_t HEADERS = 34; // file header and the info header up to its compression field
    if (bytes.size() < HEADERS) return false;
    const uint64_t pixelsAt = littleEndian(bytes, 10, 4);
    const auto width = int32_t(littleEndian(bytes, 18, 4));
    const auto height = int32_t(littleEndian(bytes, 22, 4));
    const uint64_t bitsPerPixel = littleEndian(bytes, 28, 2);
    const uint32_t compression = littleEndian(bytes, 30, 4);
    if (compression != 0) return littleEndian(bytes, 2, 4) <= bytes.size();
    const uint64_t rowBytes = (uint64_t(std::abs(int64_t(width))) * bitsPerPixel + 31) / 32 * 4;
    return pixelsAt + rowBytes * uint64_t(std::abs(int64_t(height))) <= bytes.size();
}

// QImage shows what it could decode of a cut-off JPEG or bitmap and says nothing: a JPEG is whole
// when it ends with its end-of-image marker, a bitmap when it holds what its header promises.
bool pictureComplete(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // Read through the stream, which turns a read error (a folder in place of the file) into a
    // failed state where an iterator would throw.
    std::ostringstream content;
    content << file.rdbuf();
    const std::string bytes = content.str();
    if (bytes.starts_with("\xFF\xD8")) return bytes.ends_with("\xFF\xD9");
    if (bytes.starts_with("BM")) return bitmapComplete(bytes);
    return true;
}

// Why a file cannot be loaded before it is opened: it is not there, or it cannot be looked at.
std::string missingFileProblem(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::exists(path, error)) return {};
    return error ? fillIn(translate("Assets", "ファイルを調べられません（%1）"), {error.message()})
                 : translate("Assets", "ファイルがありません");
}

// The picture as a texture takes it: rows from bottom to top, RGB. No view of the scene shows
// more than MAX_PICTURE_SIDE texels of a picture across: the largest pictures are filtered down
// once here rather than by the renderer at every pixel, which on a software renderer costs a
// quarter of a frame, and their memory is a quarter.
QImage textureImage(const std::filesystem::path& path, int maxSide) {
    QImage image(QString::fromStdString(path.string()));
    if (image.isNull()) return image;
    if (std::max(image.width(), image.height()) > maxSide)
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_RGB888).mirrored();
}

std::vector<uint8_t> rgbBytes(const QImage& image) {
    const size_t rowBytes = size_t(image.width()) * 3;
    std::vector<uint8_t> rgb(rowBytes * size_t(image.height()));
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(&rgb[rowBytes * size_t(y)], image.constScanLine(y), rowBytes);
    return rgb;
}

} // namespace

std::string AssetProblem::message() const {
    return fillIn(translate("Assets", "「%1」を読み込めません: %2"), {file, reason});
}

std::string portableName(std::string_view name) {
    std::string result(name);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

AssetFolder::AssetFolder(std::filesystem::path programFolder) : folder_(std::move(programFolder)) {}

std::filesystem::path AssetFolder::find(std::string_view name) const {
    namespace fs = std::filesystem;
    const fs::path relative(portableName(name));
    // A folder that cannot be read counts as one without the file: the loaders say so.
    std::error_code error;
    fs::path exact = folder_ / relative;
    if (fs::exists(exact, error)) return exact;
    fs::path found = folder_;
    for (const fs::path& part : relative) {
        fs::path next = found / part;
        if (!fs::exists(next, error)) {
            for (fs::directory_iterator entry(found, error), end; !error && entry != end;
                 entry.increment(error))
                if (sameIgnoringCase(entry->path().filename().string(), part.string())) next = entry->path();
        }
        found = next;
    }
    return fs::exists(found, error) ? found : exact;
}

std::shared_ptr<const MeshData> AssetFolder::loadMesh(std::string_view name, AssetProblems& problems) const {
    const std::filesystem::path path = find(name);
    if (const std::string missing = missingFileProblem(path); !missing.empty()) {
        problems.push_back({portableName(name), missing});
        return nullptr;
    }
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(
        path.string(), aiProcess_Triangulate | aiProcess_JoinIdenticalVertices | aiProcess_GenNormals);
    if (!scene || !scene->mRootNode || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE)) {
        problems.push_back({portableName(name), importer.GetErrorString()});
        return nullptr;
    }
    auto mesh = std::make_shared<MeshData>();
    appendNode(*scene, *scene->mRootNode, aiMatrix4x4(), *mesh);
    if (mesh->indices.empty()) {
        problems.push_back({portableName(name), translate("Assets", "形状がありません")});
        return nullptr;
    }
    mesh->source = portableName(name);
    mesh->id = nextAssetId();
    return mesh;
}

std::shared_ptr<const Picture> AssetFolder::loadPicture(std::string_view name, AssetProblems& problems,
                                                        int maxSide) const {
    const std::filesystem::path path = find(name);
    if (const std::string missing = missingFileProblem(path); !missing.empty()) {
        problems.push_back({portableName(name), missing});
        return nullptr;
    }
    const QImage image = textureImage(path, maxSide);
    if (image.isNull()) {
        problems.push_back({portableName(name), translate("Assets", "画像として読めません")});
        return nullptr;
    }
    if (!pictureComplete(path)) {
        problems.push_back({portableName(name), translate("Assets", "ファイルが途中で切れています")});
        return nullptr;
    }
    auto picture = std::make_shared<Picture>();
    picture->width = image.width();
    picture->height = image.height();
    picture->rgb = rgbBytes(image);
    picture->source = portableName(name);
    picture->id = nextAssetId();
    // The same size again, or nothing: the texture is made for the size first read.
    picture->decodeAgain = [path, maxSide, size = image.size()] {
        const QImage again = textureImage(path, maxSide);
        return again.size() == size ? rgbBytes(again) : std::vector<uint8_t>();
    };
    return picture;
}

} // namespace kesuramo

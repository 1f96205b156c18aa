#pragma once
// Draws the scene with OpenGL 3.3 core: lit meshes with their textures combined in decal
// fashion, blended planes last. It keeps one GPU buffer per mesh and one texture per picture and
// image-alpha mode, made by syncResources when the scene's pictures or meshes change; draw only
// issues draw calls. Every call needs the renderer's OpenGL context current.
//
// A software renderer pays for every pixel, so a frame redraws only the rectangle where something
// changed: where the objects that changed stood and where they stand now, on screen; a new camera,
// size or resource set redraws all. The picture is drawn in parts (tiles), each into a framebuffer
// of its own size. Row 0 of a framebuffer is the top row of its part, as images keep it, so the
// pixels read back need no turning over.

#include "view/Camera.h"

#include <QOpenGLExtraFunctions>
#include <QRect>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QOpenGLShaderProgram;

namespace kesuramo {

class SceneRenderer : protected QOpenGLExtraFunctions {
  public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles and links the shaders and makes the fixed buffers; false with the reason when the
    // context cannot do it.
    bool initialize(QString* problem);
    bool ready() const { return opaque_.program != nullptr; }

    // GPU copies of every mesh and texture the scene now uses; the rest are freed.
    void syncResources(const Scene& scene);

    // The pixels of a picture of `viewport` pixels that differ from the last picture asked about:
    // empty when nothing changed, all of them the first time.
    QRect changedArea(const Scene& scene, const CameraView& view, QSize viewport);
    // The next changedArea is the whole picture.
    void forgetLastPicture() { last_.valid = false; }
    // Draws the pixels `part` of the picture, which lie inside `tile`, into the bound framebuffer:
    // its pixel (0, 0) shows the tile's top left pixel, and it has a depth buffer and at least the
    // tile's size. With `shrink` above 1 the framebuffer holds the tile at 1/shrink of its pixels.
    void drawPart(const Scene& scene, const CameraView& view, QSize viewport, const QRect& tile,
                  const QRect& part, int shrink = 1);

    // Frees everything while the context is still current.
    void release();

  private:
    struct GpuMesh {
        unsigned vao = 0, vertexBuffer = 0, indexBuffer = 0;
        int indexCount = 0;
        Vec3d low, high; // the model's bounding box
    };

    // A texture used with mipmapping filters gets its mipmaps; the others need none.
    struct TextureKey {
        uint64_t picture;
        TextureImageAlpha imageAlpha;
        bool mipmaps;
        auto operator<=>(const TextureKey&) const = default;
    };
    static TextureKey keyOf(const Texture& texture);

    // What the last frame was drawn with, to tell what a new frame must redraw.
    struct LastFrame {
        Mat4 viewProjection;
        QSize viewport;
        bool valid = false;
    };
    struct Drawn {
        uint64_t revision = 0;
        QRect area;
    };

    GpuMesh upload(const MeshData& mesh);
    unsigned upload(const Picture& picture, TextureImageAlpha mode, bool mipmaps);
    void freeMesh(const GpuMesh& mesh);
    unsigned sampler(const Texture& texture) const;
    void drawObject(const SceneObject& object, const Mat4& viewProjection);
    void setFrameUniforms(const Scene& scene, const CameraView& view);
    const GpuMesh* meshOf(const SceneObject& object) const;
    QRect screenArea(const SceneObject& object, const Mat4& viewProjection, QSize viewport) const;
    static QRect boxArea(Vec3d low, Vec3d high, const Mat4& m, QSize viewport);

    // A soft shadow: the unit quad placed on the surface under its caster (a contact shadow) or
    // cast from it away from the room's main lamp.
    struct Shadow {
        Mat4 model;
        std::pair<float, float> core;
        float strength = 0;
    };
    std::vector<Shadow> shadowsOf(const SceneObject& object) const;
    void drawShadows(const Scene& scene, const Mat4& viewProjection);
    static Mat4 pictureMatrix(const CameraView& view);

    struct Uniforms {
        int model, normalMatrix, viewProjection;
        int lightPositions, lightAmbient, lightDiffuse, lightSpecular, sceneAmbient, eye;
        int ambient, diffuse, emission, specular, shininess;
        int textured, replaceTexture, picture;
    };
    struct Pass {
        std::unique_ptr<QOpenGLShaderProgram> program;
        Uniforms uniforms{};
    };
    void usePass(Pass& pass, const Scene& scene, const CameraView& view);
    void dropPrograms();

    Pass opaque_, lacquered_, blended_;
    std::unique_ptr<QOpenGLShaderProgram> shadow_;
    const SceneObject* floor_ = nullptr;
    Pass* pass_ = &opaque_;
    GpuMesh quad_;
    unsigned samplers_[3][2][2] = {};
    std::map<uint64_t, GpuMesh> meshes_;
    std::map<TextureKey, unsigned> textures_;
    LastFrame last_;
    std::map<const SceneObject*, Drawn> drawn_;
};

} // namespace kesuramo

#pragma once
// Draws the scene with OpenGL 3.3 core: lit meshes with their textures combined in decal
// fashion, blended planes last. It keeps one GPU buffer per mesh and one texture per picture and
// image-alpha mode, made by syncResources when the scene's pictures or meshes change; draw only
// issues draw calls. Every call needs the renderer's OpenGL context current.
//
// A software renderer pays for every pixel, so the still part of the picture is kept: the opaque
// objects that did not move are drawn into a background buffer once, and while only the objects
// in motion change (a gliding or carried piece) a frame is that background copied plus the moving
// objects and the planes. An object counts as in motion once it changed in two changes running.

#include "view/Camera.h"

#include <QOpenGLExtraFunctions>
#include <QString>

#include <map>
#include <memory>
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
    bool ready() const { return program_ != nullptr; }

    // GPU copies of every mesh and texture the scene now uses; the rest are freed.
    void syncResources(const Scene& scene);

    // One frame into the bound framebuffer of pixelWidth × pixelHeight, which must have a depth
    // buffer of 24 bits with 8 of stencil (as Qt's widgets and framebuffer objects make it).
    void draw(const Scene& scene, const CameraView& view, int pixelWidth, int pixelHeight);

    // Frees everything while the context is still current.
    void release();

  private:
    struct GpuMesh {
        unsigned vao = 0, vertexBuffer = 0, indexBuffer = 0;
        int indexCount = 0;
    };

    // A texture used with mipmapping filters gets its mipmaps; the others need none.
    struct TextureKey {
        uint64_t picture;
        TextureImageAlpha imageAlpha;
        bool mipmaps;
        auto operator<=>(const TextureKey&) const = default;
    };
    static TextureKey keyOf(const Texture& texture);

    struct Background {
        unsigned framebuffer = 0, colour = 0, depth = 0;
        int width = 0, height = 0;
        Mat4 viewProjection;
        bool valid = false;
        bool copies = true; // the target took the copy; when not, every frame is drawn whole
    };

    GpuMesh upload(const MeshData& mesh);
    unsigned upload(const Picture& picture, TextureImageAlpha mode, bool mipmaps);
    void freeMesh(const GpuMesh& mesh);
    unsigned sampler(const Texture& texture) const;
    void drawObject(const SceneObject& object, const Mat4& viewProjection);
    void setFrameUniforms(const Scene& scene, const CameraView& view);
    std::vector<const SceneObject*> changedSinceLastFrame(const Scene& scene);
    bool backgroundStillHolds(const std::vector<const SceneObject*>& changed, const Mat4& viewProjection,
                              int width, int height) const;
    void drawBackground(const Scene& scene, const Mat4& viewProjection, int width, int height);
    void resizeBackground(int width, int height);

    struct Uniforms {
        int model, normalMatrix, viewProjection;
        int lightPositions, lightAmbient, lightDiffuse, lightSpecular, sceneAmbient, eye;
        int ambient, diffuse, emission, specular, shininess;
        int textured, replaceTexture, alphaTest, picture;
    };

    std::unique_ptr<QOpenGLShaderProgram> program_;
    Uniforms uniforms_{};
    GpuMesh quad_;
    unsigned samplers_[3][2][2] = {};
    std::map<uint64_t, GpuMesh> meshes_;
    std::map<TextureKey, unsigned> textures_;
    Background background_;
    std::map<const SceneObject*, uint64_t> drawnRevision_;
    std::set<const SceneObject*> lastChanged_;
    std::set<const SceneObject*> moving_;
};

} // namespace kesuramo

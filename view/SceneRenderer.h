#pragma once
// Draws the scene with OpenGL 3.3 core: lit meshes with their textures combined in decal
// fashion, blended planes last. It keeps one GPU buffer per mesh and one texture per picture and
// image-alpha mode, made by syncResources when the scene's pictures or meshes change; draw only
// issues draw calls. Every call needs the renderer's OpenGL context current.

#include "view/Camera.h"

#include <QOpenGLExtraFunctions>
#include <QString>

#include <map>
#include <memory>
#include <utility>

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

    // One frame into the bound framebuffer of pixelWidth × pixelHeight.
    void draw(const Scene& scene, const CameraView& view, int pixelWidth, int pixelHeight);

    // Frees everything while the context is still current.
    void release();

private:
    struct GpuMesh {
        unsigned vao = 0, vertexBuffer = 0, indexBuffer = 0;
        int indexCount = 0;
    };
    using TextureKey = std::pair<uint64_t, TextureImageAlpha>;

    GpuMesh upload(const MeshData& mesh);
    unsigned upload(const Picture& picture, TextureImageAlpha mode);
    void freeMesh(GpuMesh& mesh);
    unsigned sampler(const Texture& texture) const;
    void drawObject(const SceneObject& object, const Mat4& viewProjection);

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
};

} // namespace kesuramo

#include "view/SceneRenderer.h"

#include "view/ImageAlpha.h"

#include <QOpenGLContext>
#include <QOpenGLShaderProgram>

#include <algorithm>

namespace kesuramo {
namespace {

// Lighting as fixed-function OpenGL computes it, per vertex: emission, the scene's ambient, and
// per light its ambient, diffuse and specular parts. The fragments only combine the lit colour
// with the texture, which keeps a software renderer fast at full-screen sizes.
const char* const VERTEX_SHADER = R"(#version 330 core
const int LIGHTS = 6;
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 texCoord;
uniform mat4 model;
uniform mat3 normalMatrix;
uniform mat4 viewProjection;
uniform vec3 lightPositions[LIGHTS];
uniform vec3 lightAmbient;
uniform vec3 lightDiffuse;
uniform vec3 lightSpecular;
uniform vec3 sceneAmbient;
uniform vec3 eye;
uniform vec3 ambient;
uniform vec4 diffuse;
uniform vec3 emission;
uniform vec3 specular;
uniform float shininess;
out vec4 litColour;
out vec2 uv;
void main() {
    vec4 p = model * vec4(position, 1.0);
    vec3 n = normalize(normalMatrix * normal);
    vec3 toEye = normalize(eye - p.xyz);
    vec3 lit = emission + sceneAmbient * ambient;
    for (int i = 0; i < LIGHTS; ++i) {
        vec3 toLight = normalize(lightPositions[i] - p.xyz);
        float facing = max(dot(n, toLight), 0.0);
        lit += lightAmbient * ambient + facing * lightDiffuse * diffuse.rgb;
        if (facing > 0.0) {
            float highlight = max(dot(n, normalize(toLight + toEye)), 0.0);
            if (highlight > 0.0) lit += pow(highlight, shininess) * lightSpecular * specular;
        }
    }
    litColour = vec4(min(lit, vec3(1.0)), diffuse.a);
    uv = texCoord;
    gl_Position = viewProjection * p;
}
)";

const char* const FRAGMENT_SHADER = R"(#version 330 core
in vec4 litColour;
in vec2 uv;
uniform bool textured;
uniform bool replaceTexture;
uniform bool alphaTest;
uniform sampler2D picture;
out vec4 colour;
void main() {
    if (textured) {
        vec4 texel = texture(picture, uv);
        colour = replaceTexture ? texel : vec4(mix(litColour.rgb, texel.rgb, texel.a), litColour.a);
    } else {
        colour = litColour;
    }
    if (alphaTest && colour.a <= 0.0) discard;
}
)";

constexpr int LIGHT_COUNT = 6;

void toFloats(const Mat4& m, float out[16]) {
    for (int i = 0; i < 16; ++i) out[i] = float(m.m[i]);
}

// The inverse transpose of the upper 3×3, which carries normals through non-uniform scales.
void normalMatrix(const Mat4& m, float out[9]) {
    const double a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    const double d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    const double g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    const double s = det == 0 ? 0 : 1 / det;
    // The inverse transposed is the cofactor matrix over the determinant, here column by column.
    const double cofactors[9] = {e * i - f * h, c * h - b * i, b * f - c * e, f * g - d * i, a * i - c * g,
                                 c * d - a * f, d * h - e * g, b * g - a * h, a * e - b * d};
    for (int k = 0; k < 9; ++k) out[k] = float(cofactors[k] * s);
}

Mat4 planeSize(const SceneObject& plane) {
    Mat4 m;
    m.at(0, 0) = plane.width();
    m.at(1, 1) = plane.height();
    return m;
}

constexpr float QUAD[] = {
    -0.5f, -0.5f, 0, 0, 0, 1, 0, 0, //
    0.5f,  -0.5f, 0, 0, 0, 1, 1, 0, //
    0.5f,  0.5f,  0, 0, 0, 1, 1, 1, //
    -0.5f, 0.5f,  0, 0, 0, 1, 0, 1, //
};
constexpr uint32_t QUAD_INDICES[] = {0, 1, 2, 0, 2, 3};

} // namespace

SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::initialize(QString* problem) {
    initializeOpenGLFunctions();
    const QSurfaceFormat format = QOpenGLContext::currentContext()->format();
    if (format.version() < qMakePair(3, 3)) {
        *problem = QStringLiteral("OpenGL 3.3 が使えません (%1.%2)")
                       .arg(format.majorVersion())
                       .arg(format.minorVersion());
        return false;
    }
    auto program = std::make_unique<QOpenGLShaderProgram>();
    if (!program->addShaderFromSourceCode(QOpenGLShader::Vertex, VERTEX_SHADER) ||
        !program->addShaderFromSourceCode(QOpenGLShader::Fragment, FRAGMENT_SHADER) || !program->link()) {
        *problem = QStringLiteral("シェーダーを作れません: ") + program->log();
        return false;
    }
    program_ = std::move(program);
    auto location = [this](const char* name) { return program_->uniformLocation(name); };
    uniforms_ = {location("model"),          location("normalMatrix"), location("viewProjection"),
                 location("lightPositions"), location("lightAmbient"), location("lightDiffuse"),
                 location("lightSpecular"),  location("sceneAmbient"), location("eye"),
                 location("ambient"),        location("diffuse"),      location("emission"),
                 location("specular"),       location("shininess"),    location("textured"),
                 location("replaceTexture"), location("alphaTest"),    location("picture")};

    MeshData quad;
    quad.vertices.assign(std::begin(QUAD), std::end(QUAD));
    quad.indices.assign(std::begin(QUAD_INDICES), std::end(QUAD_INDICES));
    quad_ = upload(quad);

    const GLenum MIN[3] = {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_NEAREST};
    const GLenum MAG[2] = {GL_LINEAR, GL_NEAREST};
    const GLenum WRAP[2] = {GL_REPEAT, GL_CLAMP_TO_EDGE};
    for (int min = 0; min < 3; ++min)
        for (int mag = 0; mag < 2; ++mag)
            for (int wrap = 0; wrap < 2; ++wrap) {
                GLuint s;
                glGenSamplers(1, &s);
                glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, GLint(MIN[min]));
                glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GLint(MAG[mag]));
                glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GLint(WRAP[wrap]));
                glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GLint(WRAP[wrap]));
                samplers_[min][mag][wrap] = s;
            }
    return true;
}

SceneRenderer::GpuMesh SceneRenderer::upload(const MeshData& mesh) {
    GpuMesh gpu;
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(float)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &gpu.indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = MeshData::FLOATS_PER_VERTEX * sizeof(float);
    const int sizes[3] = {3, 3, 2};
    size_t offset = 0;
    for (GLuint attribute = 0; attribute < 3; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += size_t(sizes[attribute]);
    }
    glBindVertexArray(0);
    gpu.indexCount = int(mesh.indices.size());
    return gpu;
}

unsigned SceneRenderer::upload(const Picture& picture, TextureImageAlpha mode, bool mipmaps) {
    const std::vector<uint8_t> texels = texelsWithAlpha(picture, mode);
    GLuint texture;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texels.data());
    if (mipmaps)
        glGenerateMipmap(GL_TEXTURE_2D);
    else
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    return texture;
}

void SceneRenderer::freeMesh(const GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
}

void SceneRenderer::syncResources(const Scene& scene) {
    std::set<uint64_t> usedMeshes;
    std::set<TextureKey> usedTextures;
    for (const auto& object : scene.objects()) {
        if (const auto& mesh = object->mesh()) {
            usedMeshes.insert(mesh->id);
            if (!meshes_.count(mesh->id)) meshes_[mesh->id] = upload(*mesh);
        }
        const Texture& texture = object->material().texture;
        if (texture.picture && texture.picture->width > 0) {
            const TextureKey key = keyOf(texture);
            usedTextures.insert(key);
            if (!textures_.count(key)) textures_[key] = upload(*texture.picture, key.imageAlpha, key.mipmaps);
        }
    }
    std::erase_if(meshes_, [&](const auto& entry) {
        if (usedMeshes.count(entry.first)) return false;
        freeMesh(entry.second);
        return true;
    });
    std::erase_if(textures_, [&](const auto& entry) {
        if (usedTextures.count(entry.first)) return false;
        glDeleteTextures(1, &entry.second);
        return true;
    });
    background_.valid = false;
}

SceneRenderer::TextureKey SceneRenderer::keyOf(const Texture& texture) {
    return {texture.picture->id, texture.imageAlpha, texture.minFilter == MinFilter::LinearMipmapLinear};
}

unsigned SceneRenderer::sampler(const Texture& texture) const {
    return samplers_[int(texture.minFilter)][int(texture.magFilter)][texture.clampToEdge ? 1 : 0];
}

void SceneRenderer::setFrameUniforms(const Scene& scene, const CameraView& view) {
    float lightPositions[LIGHT_COUNT * 3] = {};
    int light = 0;
    for (const SceneObject* source : scene.lights()) {
        if (light == LIGHT_COUNT) break;
        const Vec3d p = source->absolutePosition();
        lightPositions[light * 3 + 0] = float(p.x);
        lightPositions[light * 3 + 1] = float(p.y);
        lightPositions[light * 3 + 2] = float(p.z);
        ++light;
    }
    program_->setUniformValueArray(uniforms_.lightPositions, lightPositions, LIGHT_COUNT, 3);
    const LightColours& colours = Scene::LIGHT_COLOURS;
    program_->setUniformValue(uniforms_.lightAmbient, colours.ambient.r, colours.ambient.g,
                              colours.ambient.b);
    program_->setUniformValue(uniforms_.lightDiffuse, colours.diffuse.r, colours.diffuse.g,
                              colours.diffuse.b);
    program_->setUniformValue(uniforms_.lightSpecular, colours.specular.r, colours.specular.g,
                              colours.specular.b);
    program_->setUniformValue(uniforms_.sceneAmbient, Scene::AMBIENT.r, Scene::AMBIENT.g, Scene::AMBIENT.b);
    program_->setUniformValue(uniforms_.eye, float(view.eye.x), float(view.eye.y), float(view.eye.z));
    program_->setUniformValue(uniforms_.picture, 0);
}

std::vector<const SceneObject*> SceneRenderer::changedSinceLastFrame(const Scene& scene) {
    std::vector<const SceneObject*> changed;
    for (const auto& object : scene.objects()) {
        const auto [drawn, first] = drawnRevision_.try_emplace(object.get(), object->revision());
        if (!first && drawn->second == object->revision()) continue;
        drawn->second = object->revision();
        changed.push_back(object.get());
    }
    return changed;
}

bool SceneRenderer::backgroundStillHolds(const std::vector<const SceneObject*>& changed,
                                         const Mat4& viewProjection, int width, int height) const {
    if (!background_.valid || background_.width != width || background_.height != height) return false;
    if (!std::equal(std::begin(viewProjection.m), std::end(viewProjection.m),
                    std::begin(background_.viewProjection.m)))
        return false;
    // Blended objects are drawn over the background every frame; any other change must be one
    // of the objects in motion, which the background leaves out.
    return std::all_of(changed.begin(), changed.end(), [this](const SceneObject* o) {
        return o->material().blending == Blending::Transparency || moving_.count(o);
    });
}

void SceneRenderer::resizeBackground(int width, int height) {
    if (!background_.framebuffer) {
        glGenFramebuffers(1, &background_.framebuffer);
        glGenTextures(1, &background_.colour);
        glGenRenderbuffers(1, &background_.depth);
    }
    glBindTexture(GL_TEXTURE_2D, background_.colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, background_.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, background_.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, background_.colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              background_.depth);
    background_.width = width;
    background_.height = height;
}

void SceneRenderer::drawBackground(const Scene& scene, const Mat4& viewProjection, int width, int height) {
    if (background_.width != width || background_.height != height) resizeBackground(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, background_.framebuffer);
    glViewport(0, 0, width, height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    for (const auto& object : scene.objects())
        if (object->material().blending == Blending::Opaque && !moving_.count(object.get()))
            drawObject(*object, viewProjection);
    background_.viewProjection = viewProjection;
    background_.valid = true;
}

void SceneRenderer::draw(const Scene& scene, const CameraView& view, int pixelWidth, int pixelHeight) {
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    const Rgba background = Scene::BACKGROUND;
    glClearColor(background.r, background.g, background.b, background.a);
    glViewport(0, 0, pixelWidth, pixelHeight);
    if (!ready()) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    program_->bind();
    setFrameUniforms(scene, view);
    program_->setUniformValue(uniforms_.alphaTest, false);

    const Mat4 viewProjection = view.projectionMatrix() * view.viewMatrix();
    const std::vector<const SceneObject*> changed = changedSinceLastFrame(scene);
    if (background_.copies && !backgroundStillHolds(changed, viewProjection, pixelWidth, pixelHeight)) {
        moving_.clear();
        for (const SceneObject* o : changed)
            if (lastChanged_.count(o) && o->material().blending == Blending::Opaque) moving_.insert(o);
        drawBackground(scene, viewProjection, pixelWidth, pixelHeight);
    }
    if (!changed.empty()) lastChanged_ = {changed.begin(), changed.end()};

    if (background_.copies) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, background_.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(target));
        glBlitFramebuffer(0, 0, pixelWidth, pixelHeight, 0, 0, pixelWidth, pixelHeight,
                          GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
        // A target of another depth format cannot take the copy: from now on draw it all there.
        if (glGetError() != GL_NO_ERROR) {
            background_.copies = false;
            moving_.clear();
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    glViewport(0, 0, pixelWidth, pixelHeight);
    if (!background_.copies) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const auto& object : scene.objects())
            if (object->material().blending == Blending::Opaque) drawObject(*object, viewProjection);
    }
    for (const SceneObject* object : moving_) drawObject(*object, viewProjection);

    // Blended objects last, over what lies behind them; a fully transparent texel leaves no trace.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_->setUniformValue(uniforms_.alphaTest, true);
    for (const auto& object : scene.objects())
        if (object->material().blending == Blending::Transparency) drawObject(*object, viewProjection);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glBindSampler(0, 0);
    program_->release();
}

void SceneRenderer::drawObject(const SceneObject& object, const Mat4& viewProjection) {
    const GpuMesh* mesh = nullptr;
    Mat4 model = object.worldMatrix();
    if (object.kind() == ObjectKind::Plane) {
        mesh = &quad_;
        model = model * planeSize(object);
    } else if (object.mesh()) {
        const auto found = meshes_.find(object.mesh()->id);
        if (found != meshes_.end()) mesh = &found->second;
    }
    if (!mesh) return;

    float matrix[16], normals[9];
    toFloats(model, matrix);
    glUniformMatrix4fv(uniforms_.model, 1, GL_FALSE, matrix);
    normalMatrix(model, normals);
    glUniformMatrix3fv(uniforms_.normalMatrix, 1, GL_FALSE, normals);
    toFloats(viewProjection, matrix);
    glUniformMatrix4fv(uniforms_.viewProjection, 1, GL_FALSE, matrix);

    const Material& m = object.material();
    program_->setUniformValue(uniforms_.ambient, m.ambient.r, m.ambient.g, m.ambient.b);
    program_->setUniformValue(uniforms_.diffuse, m.diffuse.r, m.diffuse.g, m.diffuse.b, m.diffuse.a);
    program_->setUniformValue(uniforms_.emission, m.emission.r, m.emission.g, m.emission.b);
    program_->setUniformValue(uniforms_.specular, m.specular.r, m.specular.g, m.specular.b);
    program_->setUniformValue(uniforms_.shininess, m.shininess);

    unsigned texture = 0;
    if (m.texture.picture) {
        const auto found = textures_.find(keyOf(m.texture));
        if (found != textures_.end()) texture = found->second;
    }
    program_->setUniformValue(uniforms_.textured, texture != 0);
    program_->setUniformValue(uniforms_.replaceTexture, m.texture.mode == TextureMode::Replace);
    if (texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindSampler(0, sampler(m.texture));
    }
    glBindVertexArray(mesh->vao);
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
}

void SceneRenderer::release() {
    if (!program_) return;
    for (const auto& [id, mesh] : meshes_) freeMesh(mesh);
    meshes_.clear();
    for (auto& [key, texture] : textures_) glDeleteTextures(1, &texture);
    textures_.clear();
    freeMesh(quad_);
    quad_ = {};
    if (background_.framebuffer) {
        glDeleteFramebuffers(1, &background_.framebuffer);
        glDeleteTextures(1, &background_.colour);
        glDeleteRenderbuffers(1, &background_.depth);
    }
    background_ = {};
    drawnRevision_.clear();
    lastChanged_.clear();
    moving_.clear();
    for (auto& byMin : samplers_)
        for (auto& byMag : byMin)
            for (unsigned& s : byMag) glDeleteSamplers(1, &s);
    program_.reset();
}

} // namespace kesuramo

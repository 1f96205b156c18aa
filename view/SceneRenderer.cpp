/*
 * Draws a scene with OpenGL 3.3 core. initialize builds three variants of one shader program plus
 * a contact-shadow program, and it also uploads a unit quad and creates a grid of samplers.
 * syncResources uploads the meshes and textures the scene's objects use and frees those no object
 * uses any more. changedArea compares each object's revision and projected screen rectangle with
 * the previous call to find the pixels to redraw. drawPart then redraws one part of a tile in a
 * fixed order: pieces, other opaque objects, shadows, blended objects. All calls need the context
 * current; release gives the GPU objects back.
 */
#include "view/SceneRenderer.h"

#include "view/ImageAlpha.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QOpenGLShaderProgram>

#include <algorithm>
#include <cmath>

namespace kesuramo {
namespace {

// Lighting as fixed-function OpenGL computes it: emission, the scene's ambient, and per light its
// ambient, diffuse and specular parts.
const char* const LIGHTING = R"(
const int LIGHTS = 6;
// Toward the room's main lamp, high behind sente's left.
const vec3 MAIN_LAMP = normalize(vec3(-0.8 / 1.4, 1.0, 0.6 / 1.4));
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
vec3 lighting(vec3 p, vec3 n) {
    vec3 toEye = normalize(eye - p);
    vec3 lit = emission + sceneAmbient * ambient;
    for (int i = 0; i < LIGHTS; ++i) {
        vec3 toLight = normalize(lightPositions[i] - p);
        float facing = max(dot(n, toLight), 0.0);
        lit += lightAmbient * ambient + facing * lightDiffuse * diffuse.rgb;
        if (facing > 0.0) {
            float highlight = max(dot(n, normalize(toLight + toEye)), 0.0);
            if (highlight > 0.0) lit += pow(highlight, shininess) * lightSpecular * specular;
        }
    }
    return min(lit, vec3(1.0));
}
// The pieces' lacquer: a clear coat over the wood and the ink, so its faint highlight of the
// lights is added after the picture, as a separate specular colour would be.
vec3 lacquerSheen(vec3 p, vec3 n) {
    const float STRENGTH = 0.09;
    const float SHININESS = 36.0;
    vec3 toEye = normalize(eye - p);
    float sheen = 0.0;
    for (int i = 0; i < LIGHTS; ++i) {
        vec3 toLight = normalize(lightPositions[i] - p);
        if (dot(n, toLight) > 0.0) sheen += pow(max(dot(n, normalize(toLight + toEye)), 0.0), SHININESS);
    }
    return STRENGTH * sheen * lightDiffuse;
}
)";

// Most objects are lit per vertex and the fragments only combine the lit colour with the
// texture, which keeps a software renderer fast at full-screen sizes. The pieces are lit per
// fragment (PER_PIXEL): their faces are two triangles each, too coarse for a highlight, and they
// cover little of the picture.
const char* const VERTEX_SHADER = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 texCoord;
uniform mat4 model;
uniform mat3 normalMatrix;
uniform mat4 viewProjection;
out vec2 uv;
out float faceUp;
#if PER_PIXEL
out vec3 worldPosition;
out vec3 worldNormal;
out float lacquered;
#else
out vec4 litColour;
#endif
void main() {
    vec4 p = model * vec4(position, 1.0);
    vec3 n = normalize(normalMatrix * normal);
#if PER_PIXEL
    worldPosition = p.xyz;
    worldNormal = n;
    // The faces and their bevels, turned up or down in the piece's own frame, are lacquered; the
    // sawn edges stay matte.
    lacquered = smoothstep(0.4, 0.7, abs(normal.z));
#else
    litColour = vec4(lighting(p.xyz, n), diffuse.a);
#endif
    uv = texCoord;
    faceUp = 0.5 + 0.5 * n.y;
    gl_Position = viewProjection * p;
}
)";

// Opaque objects are built without the alpha test, so that a software renderer can test depth
// before it shades (a shader that may discard is shaded first), blended ones with it.
const char* const FRAGMENT_SHADER = R"(
in vec2 uv;
in float faceUp;
#if PER_PIXEL
in vec3 worldPosition;
in vec3 worldNormal;
in float lacquered;
#else
in vec4 litColour;
#endif
uniform bool textured;
uniform bool replaceTexture;
uniform sampler2D picture;
out vec4 colour;
void main() {
#if PER_PIXEL
    vec3 n = normalize(worldNormal);
    vec4 litColour = vec4(lighting(worldPosition, n), diffuse.a);
#endif
    float ink = 0.0;
    if (textured) {
        vec4 texel = texture(picture, uv);
        colour = replaceTexture ? texel : vec4(mix(litColour.rgb, texel.rgb, texel.a), litColour.a);
        ink = 1.0 - dot(texel.rgb, vec3(1.0 / 3.0));
    } else {
        colour = litColour;
    }
    // Faces turned from the ceiling are in the room's shade: a board's edge, the legs, a piece's
    // sides; what faces up keeps its colour.
    colour.rgb *= mix(0.62, 1.0, clamp(faceUp, 0.0, 1.0));
#if PER_PIXEL
    // The lacquered characters catch the main lamp where the wood around them does not.
    vec3 toEye = normalize(eye - worldPosition);
    float glint = pow(max(dot(n, normalize(MAIN_LAMP + toEye)), 0.0), 40.0);
    colour.rgb = min(colour.rgb + lacquered * (lacquerSheen(worldPosition, n) + 0.35 * ink * glint), vec3(1.0));
#endif
#if ALPHA_TEST
    if (colour.a <= 0.0) discard;
#endif
}
)";

// Contact shadows: a soft dark patch on the surface under an object, darkest under its middle
// and fading out past its edges, computed per fragment rather than kept as a picture. `uv` runs
// from -1 to 1 across the patch; `core` is the part of it that is fully dark.
const char* const SHADOW_VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 model;
uniform mat4 viewProjection;
out vec2 uv;
void main() {
    uv = position.xy * 2.0;
    gl_Position = viewProjection * model * vec4(position, 1.0);
}
)";

// Worked example with core.x = 0.7 and uv.y inside the core: uv.x = 0.85 gives outside = 0.15 /
// 0.3 = 0.5 and fade = 1 - smoothstep(0, 1, 0.5) = 0.5, and at |uv.x| = 1 the fade reaches 0. The
// 1e-3 floor keeps a core of 1 from dividing by zero.
const char* const SHADOW_FRAGMENT_SHADER = R"(#version 330 core
in vec2 uv;
uniform vec2 core;
uniform float strength;
out vec4 colour;
void main() {
    vec2 outside = max(abs(uv) - core, 0.0) / max(vec2(1.0) - core, vec2(1e-3));
    float fade = 1.0 - smoothstep(0.0, 1.0, length(outside));
    colour = vec4(0.0, 0.0, 0.0, strength * fade);
}
)";

// Must equal LIGHTS in the LIGHTING shader source. setFrameUniforms fills at most this many
// positions and always uploads this many.
constexpr int LIGHT_COUNT = 6;

// The playing surface, board and stands alike, and how far above it a shadow lies: under the
// last-move marker, over the wood.
constexpr double SURFACE_Y = 0.0;
// Lifting the patch above the surface keeps it from fighting the surface in the depth test, where
// it would flicker in and out.
constexpr double SHADOW_LIFT = 0.0006;
// The room's main lamp hangs high behind sente's left: its light comes down at a slope of 1.4
// (about 54 degrees) and the pieces' shadows fall toward sente's right and toward gote.
constexpr double MAIN_LAMP_SLOPE = 1.4;
// The horizontal direction away from the lamp has length 1 (0.8² + 0.6² = 1), so a cast shadow's
// offset is exactly its reach. MAIN_LAMP in the shader is the opposite direction with the slope
// folded in: (-0.8 / 1.4, 1, 0.6 / 1.4).
constexpr double MAIN_LAMP_AWAY_X = 0.8, MAIN_LAMP_AWAY_Z = -0.6;
constexpr double CAST_BLUR = 0.015, CAST_STRENGTH = 0.35;

// Copies the 16 doubles in their storage order. Every caller uploads them to GL untransposed.
void toFloats(const Mat4& m, float out[16]) {
    for (int i = 0; i < 16; ++i) out[i] = float(m.m[i]);
}

// The inverse transpose of the upper 3×3, which carries normals through non-uniform scales.
void normalMatrix(const Mat4& m, float out[9]) {
    // The nine entries a..i are the upper 3×3 read row by row.
    const double a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    const double d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    const double g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A singular matrix, such as a plane of width 0, gives an all-zero result instead of a
    // division by zero.
    const double s = det == 0 ? 0 : 1 / det;
    // The inverse transposed is the cofactor matrix over the determinant, here column by column.
    const double cofactors[9] = {e * i - f * h, c * h - b * i, b * f - c * e, f * g - d * i, a * i - c * g,
                                 c * d - a * f, d * h - e * g, b * g - a * h, a * e - b * d};
    for (int k = 0; k < 9; ++k) out[k] = float(cofactors[k] * s);
}

// A piece is recognised only by its parent's exact name. Nothing else about the object is checked.
bool isKoma(const SceneObject& object) {
    return object.parent() && object.parent()->name() == "GLDummyCube3";
}

// Scales the shared quad, which spans -0.5..0.5, to the plane's width and height along its own x
// and y. Callers multiply it on the right of the world matrix, so the scale works in the plane's
// own frame.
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
// Two counterclockwise triangles sharing the diagonal from corner 0 to corner 2.
constexpr uint32_t QUAD_INDICES[] = {0, 1, 2, 0, 2, 3};

QString shaderProblem(const QString& log) {
    return QCoreApplication::translate("SceneRenderer", "シェーダーを作れません: %1").arg(log);
}

} // namespace

SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() = default;

// Needs a current context. problem must point somewhere, because it is written on every failure.
bool SceneRenderer::initialize(QString* problem) {
    initializeOpenGLFunctions();
    const QSurfaceFormat format = QOpenGLContext::currentContext()->format();
    // QPair compares major first and then minor, so 4.0 passes and 3.2 fails.
    if (format.version() < qMakePair(3, 3)) {
        *problem = QCoreApplication::translate("SceneRenderer", "OpenGL 3.3 が使えません (%1.%2)")
                       .arg(format.majorVersion())
                       .arg(format.minorVersion());
        return false;
    }
    // The three passes share one source and differ only in the defines. The lacquered pass lights
    // per fragment, and the blended pass alone may discard. The #version line must come first, so
    // it leads the defines, and LIGHTING follows them because both stages may call lighting().
    for (Pass* pass : {&opaque_, &lacquered_, &blended_}) {
        const QByteArray defines = QByteArray("#version 330 core\n#define PER_PIXEL ") +
                                   (pass == &lacquered_ ? "1" : "0") + "\n#define ALPHA_TEST " +
                                   (pass == &blended_ ? "1" : "0") + LIGHTING;
        auto program = std::make_unique<QOpenGLShaderProgram>();
        if (!program->addShaderFromSourceCode(QOpenGLShader::Vertex, defines + VERTEX_SHADER) ||
            !program->addShaderFromSourceCode(QOpenGLShader::Fragment, defines + FRAGMENT_SHADER) ||
            !program->link()) {
            *problem = shaderProblem(program->log());
            // Passes built before the failure are dropped too, so a failed initialize leaves no
            // programs behind.
            dropPrograms();
            return false;
        }
        pass->program = std::move(program);
        auto location = [pass](const char* name) { return pass->program->uniformLocation(name); };
        // Aggregate initialisation: the order must match the fields of Uniforms. A uniform that
        // one variant's compiler removed gets location -1, and GL ignores values set at -1.
        pass->uniforms = {location("model"),          location("normalMatrix"), location("viewProjection"),
                          location("lightPositions"), location("lightAmbient"), location("lightDiffuse"),
                          location("lightSpecular"),  location("sceneAmbient"), location("eye"),
                          location("ambient"),        location("diffuse"),      location("emission"),
                          location("specular"),       location("shininess"),    location("textured"),
                          location("replaceTexture"), location("picture")};
    }

    shadow_ = std::make_unique<QOpenGLShaderProgram>();
    if (!shadow_->addShaderFromSourceCode(QOpenGLShader::Vertex, SHADOW_VERTEX_SHADER) ||
        !shadow_->addShaderFromSourceCode(QOpenGLShader::Fragment, SHADOW_FRAGMENT_SHADER) ||
        !shadow_->link()) {
        *problem = shaderProblem(shadow_->log());
        dropPrograms();
        return false;
    }

    // The quad is uploaded once and serves every plane and every shadow patch. Its bounds,
    // -0.5..0.5, are what screenArea projects for shadows.
    MeshData quad;
    quad.vertices.assign(std::begin(QUAD), std::end(QUAD));
    quad.indices.assign(std::begin(QUAD_INDICES), std::end(QUAD_INDICES));
    quad_ = upload(quad);

    // Twelve samplers indexed the way sampler() indexes them: min filter, mag filter, clamp. The
    // enum orders of MinFilter and MagFilter must match these arrays. The mipmapped min filter
    // pairs with keyOf, which gives mipmaps exactly to textures using that filter.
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

// The vertex array object records the element buffer and the attribute layout. Both are therefore
// set up while it is bound, and it is unbound last so later buffer binds do not change it.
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
    // Attributes are interleaved: 0 is position, 1 is normal, 2 is texture coordinate, matching
    // the locations the vertex shader declares.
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
    // Builds the mesh's bounding box in model space from the first three floats of each vertex.
    // The first vertex seeds both low and high; an empty mesh leaves them as default-constructed.
    for (size_t v = 0; v + 2 < mesh.vertices.size(); v += MeshData::FLOATS_PER_VERTEX) {
        const Vec3d p{mesh.vertices[v], mesh.vertices[v + 1], mesh.vertices[v + 2]};
        gpu.low =
            v == 0 ? p : Vec3d{std::min(gpu.low.x, p.x), std::min(gpu.low.y, p.y), std::min(gpu.low.z, p.z)};
        gpu.high =
            v == 0 ? p
                   : Vec3d{std::max(gpu.high.x, p.x), std::max(gpu.high.y, p.y), std::max(gpu.high.z, p.z)};
    }
    return gpu;
}

// The returned texture stays bound to GL_TEXTURE_2D, and the sampler chosen at draw time supplies
// the filters and wrapping.
unsigned SceneRenderer::upload(const Picture& picture, TextureImageAlpha mode, bool mipmaps) {
    const std::vector<uint8_t> texels = texelsWithAlpha(picture, mode);
    GLuint texture;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texels.data());
    // Without mipmaps, capping the levels at 0 keeps the texture complete with only its base
    // level.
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

// floor_ ends as the last object named GLFYUKA, or null if there is none. shadowsOf needs it for
// the board's and stands' shadows.
void SceneRenderer::syncResources(const Scene& scene) {
    floor_ = nullptr;
    for (const auto& object : scene.objects())
        if (object->name() == "GLFYUKA") floor_ = object.get();
    std::set<uint64_t> usedMeshes;
    std::set<TextureKey> usedTextures;
    for (const auto& object : scene.objects()) {
        if (const auto& mesh = object->mesh()) {
            usedMeshes.insert(mesh->id);
            // Meshes are shared by id: the first object with a new id uploads it, and later ones
            // reuse it.
            if (!meshes_.count(mesh->id)) meshes_[mesh->id] = upload(*mesh);
        }
        const Texture& texture = object->material().texture;
        // Textures are keyed by picture, alpha mode and mipmaps, so one picture can give two
        // textures. A picture whose bytes are already gone makes no new texture, and drawObject
        // then draws that object untextured.
        if (texture.picture && texture.picture->width > 0) {
            const TextureKey key = keyOf(texture);
            usedTextures.insert(key);
            if (!textures_.count(key) && !texture.picture->pixels().empty())
                textures_[key] = upload(*texture.picture, key.imageAlpha, key.mipmaps);
        }
    }
    // The textures hold the pictures now: their bytes go, once every texture of them is made.
    for (const auto& object : scene.objects())
        if (const auto& picture = object->material().texture.picture) picture->releasePixels();
    // Any mesh or texture no current object refers to is deleted from the GPU and from the cache,
    // for example after an object's mesh is replaced.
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
    // Forces the next changedArea to report the whole view, since any object's look may have
    // changed.
    last_.valid = false;
}

// Needs a non-null picture. Only LinearMipmapLinear asks for mipmaps, so other filters share one
// texture per picture and alpha mode.
SceneRenderer::TextureKey SceneRenderer::keyOf(const Texture& texture) {
    return {texture.picture->id, texture.imageAlpha, texture.minFilter == MinFilter::LinearMipmapLinear};
}

unsigned SceneRenderer::sampler(const Texture& texture) const {
    return samplers_[int(texture.minFilter)][int(texture.magFilter)][texture.clampToEdge ? 1 : 0];
}

// pass_ is what setFrameUniforms and drawObject write to. Each program keeps its own uniforms, so
// the frame's values are set again for every pass.
void SceneRenderer::usePass(Pass& pass, const Scene& scene, const CameraView& view) {
    pass_ = &pass;
    pass.program->bind();
    setFrameUniforms(scene, view);
}

void SceneRenderer::setFrameUniforms(const Scene& scene, const CameraView& view) {
    QOpenGLShaderProgram& program = *pass_->program;
    const Uniforms& uniforms = pass_->uniforms;
    float lightPositions[LIGHT_COUNT * 3] = {};
    int light = 0;
    // Only the first LIGHT_COUNT lights are used, and their world positions come from the parent
    // chain.
    for (const SceneObject* source : scene.lights()) {
        if (light == LIGHT_COUNT) break;
        const Vec3d p = source->absolutePosition();
        lightPositions[light * 3 + 0] = float(p.x);
        lightPositions[light * 3 + 1] = float(p.y);
        lightPositions[light * 3 + 2] = float(p.z);
        ++light;
    }
    program.setUniformValueArray(uniforms.lightPositions, lightPositions, LIGHT_COUNT, 3);
    const LightColours& colours = Scene::LIGHT_COLOURS;
    program.setUniformValue(uniforms.lightAmbient, colours.ambient.r, colours.ambient.g, colours.ambient.b);
    program.setUniformValue(uniforms.lightDiffuse, colours.diffuse.r, colours.diffuse.g, colours.diffuse.b);
    program.setUniformValue(uniforms.lightSpecular, colours.specular.r, colours.specular.g,
                            colours.specular.b);
    program.setUniformValue(uniforms.sceneAmbient, Scene::AMBIENT.r, Scene::AMBIENT.g, Scene::AMBIENT.b);
    program.setUniformValue(uniforms.eye, float(view.eye.x), float(view.eye.y), float(view.eye.z));
    // Sampler unit 0, the unit drawObject activates before it binds a texture.
    program.setUniformValue(uniforms.picture, 0);
}

// Every plane draws the shared quad. An object whose mesh has not been synced yet gets null and is
// skipped.
const SceneRenderer::GpuMesh* SceneRenderer::meshOf(const SceneObject& object) const {
    if (object.kind() == ObjectKind::Plane) return &quad_;
    if (!object.mesh()) return nullptr;
    const auto found = meshes_.find(object.mesh()->id);
    return found == meshes_.end() ? nullptr : &found->second;
}

// The pixels an object covers: its bounding box's corners projected, widened by a pixel for the
// samples at the edges; with a contact shadow, the shadow's too. Reaching behind the camera, it
// may cover anything.
QRect SceneRenderer::screenArea(const SceneObject& object, const Mat4& viewProjection, QSize viewport) const {
    const GpuMesh* mesh = meshOf(object);
    if (!mesh) return {};
    Mat4 model = object.worldMatrix();
    // Same model matrix as drawObject, so the box projected here is the one drawn.
    if (object.kind() == ObjectKind::Plane) model = model * planeSize(object);
    QRect area = boxArea(mesh->low, mesh->high, viewProjection * model, viewport);
    for (const Shadow& shadow : shadowsOf(object))
        area |= boxArea(quad_.low, quad_.high, viewProjection * shadow.model, viewport);
    return area;
}

// Projects the box's eight corners through m and maps x and y from -1..1 onto 0..viewport size.
// Example: with a width of 800, x = 0.5 lands at 600. The result is not clipped to the viewport;
// changedArea does that.
QRect SceneRenderer::boxArea(Vec3d low, Vec3d high, const Mat4& m, QSize viewport) {
    double left = viewport.width(), top = viewport.height(), right = 0, bottom = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const double x = corner & 1 ? high.x : low.x;
        const double y = corner & 2 ? high.y : low.y;
        const double z = corner & 4 ? high.z : low.z;
        const double w = m.at(3, 0) * x + m.at(3, 1) * y + m.at(3, 2) * z + m.at(3, 3);
        // A corner at or behind the eye has no sensible projection, so the whole viewport is
        // reported instead.
        if (w <= 1e-6) return QRect(QPoint(0, 0), viewport);
        const double px = ((m.at(0, 0) * x + m.at(0, 1) * y + m.at(0, 2) * z + m.at(0, 3)) / w + 1) / 2;
        const double py = ((m.at(1, 0) * x + m.at(1, 1) * y + m.at(1, 2) * z + m.at(1, 3)) / w + 1) / 2;
        left = std::min(left, px * viewport.width());
        right = std::max(right, px * viewport.width());
        top = std::min(top, py * viewport.height());
        bottom = std::max(bottom, py * viewport.height());
    }
    if (right < left || bottom < top) return {};
    // The floor, ceiling and extra pixel on each side cover samples that touch the box's edges.
    return QRect(QPoint(int(std::floor(left)) - 1, int(std::floor(top)) - 1),
                 QPoint(int(std::ceil(right)) + 1, int(std::ceil(bottom)) + 1));
}

// Pieces on the board or a stand cast a small sharp shadow; lifted, the shadow stays on the
// surface, grows and fades. The board and the stands cast a wide soft one on the floor.
std::vector<SceneRenderer::Shadow> SceneRenderer::shadowsOf(const SceneObject& object) const {
    // These defaults are the values for a piece. The board and the stands replace them below.
    double surface = SURFACE_Y, lift = SHADOW_LIFT, blur = 0.03, strength = 0.45;
    if (isKoma(object)) {
        // A piece below half of PARKED_Y casts no shadow.
        if (object.position().y < PARKED_Y / 2) return {};
    } else if (object.name() == "GLFBAN_M" || object.name() == "GLFDAI1" || object.name() == "GLFDAI2") {
        const SceneObject* floor = floor_;
        // Until syncResources has found a floor with a mesh, the board and stands cast nothing.
        if (!floor || !floor->mesh()) return {};
        surface = floor->position().y;
        lift = 0.002;
        blur = object.name() == "GLFBAN_M" ? 0.7 : 0.35;
        strength = 0.6;
    } else {
        return {};
    }
    const GpuMesh* mesh = meshOf(object);
    if (!mesh) return {};
    const Mat4 world = object.worldMatrix();
    // The world-space box around the eight transformed corners of the mesh's bounding box.
    double left = 1e9, right = -1e9, near = 1e9, far = -1e9, bottom = 1e9, top = -1e9;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3d p{corner & 1 ? mesh->high.x : mesh->low.x, corner & 2 ? mesh->high.y : mesh->low.y,
                      corner & 4 ? mesh->high.z : mesh->low.z};
        const double x = world.at(0, 0) * p.x + world.at(0, 1) * p.y + world.at(0, 2) * p.z + world.at(0, 3);
        const double y = world.at(1, 0) * p.x + world.at(1, 1) * p.y + world.at(1, 2) * p.z + world.at(1, 3);
        const double z = world.at(2, 0) * p.x + world.at(2, 1) * p.y + world.at(2, 2) * p.z + world.at(2, 3);
        left = std::min(left, x);
        right = std::max(right, x);
        near = std::min(near, z);
        far = std::max(far, z);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    }
    // How far the object's lowest point is above the surface. Example: a piece lifted 0.1 gets
    // blur 0.03 + 0.015 = 0.045 and strength 0.45 / 1.4 ≈ 0.32.
    const double height = std::max(0.0, bottom - surface);
    blur += height * 0.15;
    strength /= 1 + 4 * height;
    // The patch reaches one blur width past the box on each side. The core is 0.7 of the box's
    // share of the patch: a box 0.03 wide with blur 0.03 gives a width of 0.09 and core.x ≈ 0.23.
    const double width = right - left + 2 * blur, depth = far - near + 2 * blur;
    Shadow shadow;
    // The unit quad lies in its x, y plane: x along the world's x, y along the world's z.
    shadow.model.at(0, 0) = width;
    // Quad x goes to world x scaled by the width, quad y to world z scaled by the depth, and quad
    // z to world y. Clearing the diagonal's y and z entries makes the quad's normal point up and
    // lays it flat.
    shadow.model.at(1, 1) = 0;
    shadow.model.at(2, 1) = depth;
    shadow.model.at(1, 2) = 1;
    shadow.model.at(2, 2) = 0;
    shadow.model.at(0, 3) = (left + right) / 2;
    shadow.model.at(1, 3) = surface + lift;
    shadow.model.at(2, 3) = (near + far) / 2;
    shadow.core = {float((right - left) / width * 0.7), float((far - near) / depth * 0.7)};
    shadow.strength = float(strength);
    if (!isKoma(object)) return {shadow};
    // The lamp's shadow falls from the piece's top away from the lamp: longer the higher the
    // piece, wider and fainter than the contact shadow.
    const double reach = (top - surface) / MAIN_LAMP_SLOPE;
    Shadow cast = shadow;
    const double dx = MAIN_LAMP_AWAY_X * reach, dz = MAIN_LAMP_AWAY_Z * reach;
    const double castWidth = right - left + std::abs(dx) + 2 * CAST_BLUR;
    const double castDepth = far - near + std::abs(dz) + 2 * CAST_BLUR;
    cast.model.at(0, 0) = castWidth;
    cast.model.at(2, 1) = castDepth;
    cast.model.at(0, 3) += dx / 2;
    cast.model.at(2, 3) += dz / 2;
    cast.core = {float((right - left) / castWidth * 0.6), float((far - near) / castDepth * 0.6)};
    // The cast shadow fades with height at half the contact shadow's rate (2 against 4), so it
    // stays visible longer as a piece is lifted.
    cast.strength = float(CAST_STRENGTH / (1 + 2 * height));
    return {cast, shadow};
}

void SceneRenderer::drawShadows(const Scene& scene, const Mat4& viewProjection) {
    glEnable(GL_BLEND);
    // The source colour is ignored and the destination is multiplied by 1 - alpha. Overlapping
    // patches therefore darken each other: two of alpha 0.5 leave 0.25.
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
    // Patches write no depth, so they neither hide one another nor the blended objects drawn after
    // them. LEQUAL lets them pass where they lie at the surface's own depth.
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    shadow_->bind();
    float matrix[16];
    toFloats(viewProjection, matrix);
    glUniformMatrix4fv(shadow_->uniformLocation("viewProjection"), 1, GL_FALSE, matrix);
    const int model = shadow_->uniformLocation("model"), core = shadow_->uniformLocation("core"),
              strength = shadow_->uniformLocation("strength");
    glBindVertexArray(quad_.vao);
    for (const auto& object : scene.objects())
        for (const Shadow& shadow : shadowsOf(*object)) {
            toFloats(shadow.model, matrix);
            glUniformMatrix4fv(model, 1, GL_FALSE, matrix);
            shadow_->setUniformValue(core, shadow.core.first, shadow.core.second);
            shadow_->setUniformValue(strength, shadow.strength);
            glDrawElements(GL_TRIANGLES, quad_.indexCount, GL_UNSIGNED_INT, nullptr);
        }
    shadow_->release();
    // Restores the depth state drawPart set for the opaque objects.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
}

// Row 0 at the top: the picture turned over, as images keep it.
Mat4 SceneRenderer::pictureMatrix(const CameraView& view) {
    Mat4 flip;
    flip.at(1, 1) = -1;
    // changedArea and drawPart both use this matrix, so their rectangles are in picture pixels
    // with y counting down.
    return flip * view.projectionMatrix() * view.viewMatrix();
}

// Returns the picture pixels to redraw. The whole view is returned on the first call, after
// syncResources, when the view or viewport changes, or when an object is new. A changed object
// adds the bounding rectangle of its old and new areas. A change of revision alone also counts,
// even with the same area.
QRect SceneRenderer::changedArea(const Scene& scene, const CameraView& view, QSize viewport) {
    const Mat4 viewProjection = pictureMatrix(view);
    const QRect whole(QPoint(0, 0), viewport);
    // Exact comparison: any change in the matrix, however small, counts as a new view.
    const bool sameView = last_.valid && last_.viewport == viewport &&
                          std::equal(std::begin(viewProjection.m), std::end(viewProjection.m),
                                     std::begin(last_.viewProjection.m));
    QRect area = sameView ? QRect() : whole;
    std::map<const SceneObject*, Drawn> drawn;
    for (const auto& object : scene.objects()) {
        const Drawn now{object->revision(), screenArea(*object, viewProjection, viewport)};
        const auto before = drawn_.find(object.get());
        if (before == drawn_.end())
            area = whole;
        else if (before->second.revision != now.revision || before->second.area != now.area)
            area |= before->second.area | now.area;
        drawn[object.get()] = now;
    }
    drawn_ = std::move(drawn);
    last_ = {viewProjection, viewport, true};
    return area & whole;
}

// The tile's own projection: the picture's pixels of `tile` fill the framebuffer's viewport. It
// depends on the tile alone, so a part drawn again matches the pixels drawn with it before.
void SceneRenderer::drawPart(const Scene& scene, const CameraView& view, QSize viewport, const QRect& tile,
                             const QRect& part, int shrink) {
    // Maps the tile's part of picture space onto -1..1. Example: with a viewport 800 wide and a
    // tile at x 200 and 200 wide, the scale is 4 and the offset (800 - 400) / 200 - 1 = 1, so
    // picture pixel 200 (ndc -0.5) goes to -1 and pixel 400 (ndc 0) goes to 1.
    Mat4 toTile;
    toTile.at(0, 0) = double(viewport.width()) / tile.width();
    toTile.at(0, 3) = double(viewport.width() - 2 * tile.x()) / tile.width() - 1;
    toTile.at(1, 1) = double(viewport.height()) / tile.height();
    toTile.at(1, 3) = double(viewport.height() - 2 * tile.y()) / tile.height() - 1;
    const Mat4 viewProjection = toTile * pictureMatrix(view);

    const Rgba background = Scene::BACKGROUND;
    glClearColor(background.r, background.g, background.b, 1);
    // Rounds up when dividing by shrink. With shrink 2, a tile 201 pixels wide is drawn 101 pixels
    // wide.
    const auto shrunk = [shrink](int pixels) { return (pixels + shrink - 1) / shrink; };
    glViewport(0, 0, shrunk(tile.width()), shrunk(tile.height()));
    glEnable(GL_SCISSOR_TEST);
    // Because of the flip, framebuffer row 0 holds the tile's top row, so the scissor counts down
    // from the tile's top like the picture's rows. The part's left and top are rounded down and
    // its far edges up.
    const int left = (part.x() - tile.x()) / shrink, top = (part.y() - tile.y()) / shrink;
    glScissor(left, top, shrunk(part.right() + 1 - tile.x()) - left,
              shrunk(part.bottom() + 1 - tile.y()) - top);
    // glClear obeys the write masks, and a previous part left alpha masked, so both masks are
    // opened first. The scissor confines the clear to the part.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // When ready() is false, the part is only cleared to the background.
    if (!ready()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // The picture stays opaque whatever alpha the materials write.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Pieces first: what they hide of the board is never shaded. Objects that meet keep their order.
    for (bool pieces : {true, false}) {
        usePass(pieces ? lacquered_ : opaque_, scene, view);
        for (const auto& object : scene.objects())
            if (object->material().blending == Blending::Opaque && isKoma(*object) == pieces)
                drawObject(*object, viewProjection);
    }

    // Shadows come after the opaque objects so the depth test lays them on the surfaces, and
    // before the blended ones so they never darken those.
    drawShadows(scene, viewProjection);

    // Blended objects last, over what lies behind them; a fully transparent texel leaves no trace.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    usePass(blended_, scene, view);
    // Blended objects are drawn in the scene's order, not sorted by depth.
    for (const auto& object : scene.objects())
        if (object->material().blending == Blending::Transparency) drawObject(*object, viewProjection);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Leaves no vertex array, sampler or program bound. Unit 0's sampler would otherwise override
    // the filters of any later texture on that unit.
    glBindVertexArray(0);
    glBindSampler(0, 0);
    pass_->program->release();
}

// Uses the program of the pass chosen by usePass, which must be bound. Objects without a drawable
// mesh are skipped.
void SceneRenderer::drawObject(const SceneObject& object, const Mat4& viewProjection) {
    const GpuMesh* mesh = meshOf(object);
    if (!mesh) return;
    QOpenGLShaderProgram& program = *pass_->program;
    const Uniforms& uniforms = pass_->uniforms;
    Mat4 model = object.worldMatrix();
    if (object.kind() == ObjectKind::Plane) model = model * planeSize(object);

    float matrix[16], normals[9];
    toFloats(model, matrix);
    glUniformMatrix4fv(uniforms.model, 1, GL_FALSE, matrix);
    // Built from the full model matrix, including a plane's size, so the normals stay
    // perpendicular under non-uniform scales.
    normalMatrix(model, normals);
    glUniformMatrix3fv(uniforms.normalMatrix, 1, GL_FALSE, normals);
    toFloats(viewProjection, matrix);
    glUniformMatrix4fv(uniforms.viewProjection, 1, GL_FALSE, matrix);

    const Material& m = object.material();
    program.setUniformValue(uniforms.ambient, m.ambient.r, m.ambient.g, m.ambient.b);
    program.setUniformValue(uniforms.diffuse, m.diffuse.r, m.diffuse.g, m.diffuse.b, m.diffuse.a);
    program.setUniformValue(uniforms.emission, m.emission.r, m.emission.g, m.emission.b);
    program.setUniformValue(uniforms.specular, m.specular.r, m.specular.g, m.specular.b);
    program.setUniformValue(uniforms.shininess, m.shininess);

    // A missing picture, or one that has no texture, leaves texture at 0. The object is then drawn
    // with its lit colour alone.
    unsigned texture = 0;
    if (m.texture.picture) {
        const auto found = textures_.find(keyOf(m.texture));
        if (found != textures_.end()) texture = found->second;
    }
    program.setUniformValue(uniforms.textured, texture != 0);
    program.setUniformValue(uniforms.replaceTexture, m.texture.mode == TextureMode::Replace);
    if (texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindSampler(0, sampler(m.texture));
    }
    glBindVertexArray(mesh->vao);
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
}

// Needs the context current. All caches and the change tracking are emptied too, so a later
// initialize and syncResources start from nothing.
void SceneRenderer::release() {
    if (!ready()) return;
    for (const auto& [id, mesh] : meshes_) freeMesh(mesh);
    meshes_.clear();
    for (auto& [key, texture] : textures_) glDeleteTextures(1, &texture);
    textures_.clear();
    freeMesh(quad_);
    quad_ = {};
    last_ = {};
    drawn_.clear();
    for (auto& byMin : samplers_)
        for (auto& byMag : byMin)
            for (unsigned& s : byMag) glDeleteSamplers(1, &s);
    dropPrograms();
}

// Resetting a pass destroys its program through the owning pointer, along with its uniform
// locations.
void SceneRenderer::dropPrograms() {
    opaque_ = {};
    lacquered_ = {};
    blended_ = {};
    shadow_.reset();
}

} // namespace kesuramo

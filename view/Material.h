#pragma once
// What a scene object looks like: lit colours, one texture and how its texels get their alpha.
// Pictures and meshes are immutable once loaded and shared between the objects that use them;
// replacing one swaps the pointer, so a copied material never changes with its original.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kesuramo {

// A picture as loaded: RGB bytes, rows from bottom to top as a texture stores them, so texel
// (0, 0) is the picture's lower-left pixel and texture coordinate v = 0 its bottom row.
//
// Its bytes are wanted only until a texture is made of them: a renderer lets them go once its
// texture holds them (a quarter of the program's memory otherwise), and a picture read from a file
// decodes the file again should another texture of it be wanted later.
struct Picture {
    int width = 0, height = 0;
    mutable std::vector<uint8_t> rgb;
    std::string source;
    uint64_t id = 0; // distinct for every loaded picture; the renderer keys its textures on it
    std::function<std::vector<uint8_t>()> decodeAgain; // none for a picture made in memory

    // The bytes, decoded again if they were let go; empty if the file no longer reads.
    const std::vector<uint8_t>& pixels() const {
        if (rgb.empty() && decodeAgain) rgb = decodeAgain();
        return rgb;
    }
    void releasePixels() const {
        if (decodeAgain) std::vector<uint8_t>().swap(rgb);
    }
};

// Triangles with position (3), normal (3) and texture coordinates (2) per vertex, in the model's
// own axes as the 3D Studio file stores them (z up).
// A new number for a mesh or a picture: the renderer keeps its GPU copies by these numbers.
uint64_t nextAssetId();

struct MeshData {
    static constexpr int FLOATS_PER_VERTEX = 8;
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
    std::string source;
    uint64_t id = 0;
};

// How a texel's alpha is derived from the picture. The colour channels always stay as loaded.
enum TextureImageAlpha {
    tiaDefault,
    tiaAlphaFromIntensity,
    tiaSuperBlackTransparent,
    tiaLuminanceSqrt,
    tiaTopLeftPointColorTransparent,
    tiaInverseLuminance,
    tiaInverseLuminanceSqrt,
};

// Decal: lit colour × (1 − texel alpha) + texel colour × texel alpha, alpha of the surface.
// Replace: the texel as it is, unlit.
enum class TextureMode { Decal, Replace };
enum class MinFilter { LinearMipmapLinear, Linear, Nearest };
enum class MagFilter { Linear, Nearest };
enum class Blending { Opaque, Transparency };

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Rgba&) const = default;
};

// Colours as the material tables give them: channels 0..255, alpha 0..1.
constexpr Rgba rgba255(int r, int g, int b, float a = 1) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

struct Texture {
    std::shared_ptr<const Picture> picture; // none: the lit colour shows alone
    TextureImageAlpha imageAlpha = tiaDefault;
    TextureMode mode = TextureMode::Decal;
    MinFilter minFilter = MinFilter::LinearMipmapLinear;
    MagFilter magFilter = MagFilter::Linear;
    bool clampToEdge = false; // wrap none
};

struct Material {
    Rgba ambient = rgba255(51, 51, 51);
    Rgba diffuse = rgba255(204, 204, 204);
    Rgba emission = rgba255(0, 0, 0);
    Rgba specular = rgba255(0, 0, 0);
    float shininess = 0;
    Texture texture;
    Blending blending = Blending::Opaque;
};

} // namespace kesuramo

/*
 * Turns a picture's RGB bytes into RGBA texels: the colour is copied and the alpha comes from that
 * texel alone by the mode, with the first texel as the corner colour.
 */
#include "view/ImageAlpha.h"

#include <cmath>

namespace kesuramo {

int luminanceSqrt(int v) {
    // Example: v = 64 gives 255·√0.251 ≈ 127.7, truncated to 127; 0 gives 0 and 255 gives 255.
    return int(255.0f * std::sqrt(float(v) / 255.0f));
}

uint8_t texelAlpha(TextureImageAlpha mode, const uint8_t* rgb, const uint8_t* corner) {
    // Integer mean of the three channels, 0..255: (255, 0, 1) gives 256/3 = 85.
    const int intensity = (rgb[0] + rgb[1] + rgb[2]) / 3;
    switch (mode) {
    case tiaDefault:
        return 255;
    case tiaAlphaFromIntensity:
        return uint8_t(intensity);
    case tiaSuperBlackTransparent:
        return rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0 ? 0 : 255;
    case tiaLuminanceSqrt:
        return uint8_t(luminanceSqrt(intensity));
    case tiaTopLeftPointColorTransparent:
        return rgb[0] == corner[0] && rgb[1] == corner[1] && rgb[2] == corner[2] ? 0 : 255;
    case tiaInverseLuminance:
        return uint8_t(255 - intensity);
    case tiaInverseLuminanceSqrt:
        return uint8_t(255 - luminanceSqrt(intensity));
    }
    return 255;
}

std::vector<uint8_t> texelsWithAlpha(const Picture& picture, TextureImageAlpha mode) {
    const std::vector<uint8_t>& pixels = picture.pixels();
    // A trailing byte short of a whole texel is dropped, and an empty picture gives no texels.
    const size_t count = pixels.size() / 3;
    std::vector<uint8_t> rgba(count * 4);
    // Rows run bottom to top, so the first three bytes are the lower-left texel.
    const uint8_t* corner = pixels.data();
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* rgb = &pixels[i * 3];
        rgba[i * 4 + 0] = rgb[0];
        rgba[i * 4 + 1] = rgb[1];
        rgba[i * 4 + 2] = rgb[2];
        rgba[i * 4 + 3] = texelAlpha(mode, rgb, corner);
    }
    return rgba;
}

} // namespace kesuramo

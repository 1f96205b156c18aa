#pragma once
// The texel alpha of each image-alpha mode, computed from the picture as loaded, so switching
// modes is never cumulative.

#include "view/Material.h"

#include <cstdint>
#include <vector>

namespace kesuramo {

// S(v): the integer part of 255·√(v/255), in single precision.
int luminanceSqrt(int v);

// The alpha of one texel of colour (r, g, b); corner is the picture's lower-left texel.
uint8_t texelAlpha(TextureImageAlpha mode, const uint8_t* rgb, const uint8_t* corner);

// RGBA texels, rows bottom to top like the picture.
std::vector<uint8_t> texelsWithAlpha(const Picture& picture, TextureImageAlpha mode);

} // namespace kesuramo

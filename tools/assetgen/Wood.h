#pragma once
// Solid wood: a colour for every point of a log, so that a board cut from it shows straight
// grain on one face, figured grain on another and growth rings on its ends, all matching.

#include "tools/assetgen/Mesh.h"
#include "tools/assetgen/Noise.h"

#include <QColor>

namespace assetgen {

struct WoodStyle {
    QColor early;       // light wood grown in spring
    QColor late;        // dark band at the end of each growth ring
    double ringSpacing; // model units from ring to ring
    Vec3 pith;          // a point on the log's axis
    Vec3 axis;          // direction of the log (unit length)
    double wobble;      // how far rings stray from circles, in ring spacings
    double fibre;       // strength of the fine streaks along the grain
    double blotch;      // strength of broad colour variation
    std::uint32_t seed;
};

class Wood {
  public:
    explicit Wood(WoodStyle style);
    // Colour components in 0..1.
    struct Rgb {
        double r, g, b;
    };
    Rgb at(Vec3 p) const;

  private:
    WoodStyle style_;
    ValueNoise rings_, fibres_, blotches_;
};

// Shading baked into pictures that are shown unlit: scale a colour by `light`.
inline Wood::Rgb shade(Wood::Rgb c, double light) {
    return {c.r * light, c.g * light, c.b * light};
}
inline Wood::Rgb mix(Wood::Rgb a, Wood::Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
QRgb toPixel(Wood::Rgb c);

} // namespace assetgen

#include "tools/assetgen/Wood.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

Wood::Wood(WoodStyle style)
    : style_(style), rings_(style.seed), fibres_(style.seed * 7 + 1), blotches_(style.seed * 13 + 5) {}

Wood::Rgb Wood::at(Vec3 p) const {
    Vec3 rel = p - style_.pith;
    double along = dot(rel, style_.axis);
    Vec3 radial = rel - style_.axis * along;
    double r = std::sqrt(dot(radial, radial));
    double angle = std::atan2(radial.y + radial.z, radial.x);

    // Rings stray slowly along the log and around it; their spacing varies from year to year.
    double wander = rings_.fractal(along * 0.35, angle * 1.7 + r * 0.25, 4);
    double radius = r + style_.wobble * style_.ringSpacing * wander * 3.0;
    // Good years and lean years: ring widths wander from about half to about twice the mean.
    double year = radius / style_.ringSpacing;
    year += 2.2 * rings_.fractal(year * 0.09, 7.7, 2);
    double yearWidth = 1.0 + 0.35 * rings_.at(std::floor(year) * 0.37, 3.1);
    double ring = year - std::floor(year);
    ring = std::pow(ring, yearWidth);
    // Latewood darkens toward the end of the ring and stops sharply where the next year starts.
    double late = smoothstep(0.55, 0.97, ring) * (1.0 - smoothstep(0.97, 1.0, ring));
    late = std::pow(late, 1.4);

    // Fine fibres: streaks long along the axis and narrow across it; on an end, where the axis
    // is cut across, they show as pores.
    double streak = fibres_.fractal(along * 1.5 + angle * r * 260.0, radius * 260.0, 3, 0.6);
    double broad = blotches_.fractal(along * 0.25 + 11.0, radius * 0.9 + angle * 0.3, 3);

    Rgb early{style_.early.redF(), style_.early.greenF(), style_.early.blueF()};
    Rgb lateColour{style_.late.redF(), style_.late.greenF(), style_.late.blueF()};
    Rgb c = mix(early, lateColour, std::clamp(late, 0.0, 1.0));
    double light = 1.0 + style_.fibre * streak + style_.blotch * broad;
    return shade(c, light);
}

QRgb toPixel(Wood::Rgb c) {
    auto channel = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return qRgb(channel(c.r), channel(c.g), channel(c.b));
}

} // namespace assetgen

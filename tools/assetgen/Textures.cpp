#include "tools/assetgen/Textures.h"

#include "tools/assetgen/Noise.h"
#include "tools/assetgen/Wood.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <numbers>

namespace assetgen {
namespace {

// 榧 (kaya), the classic board wood: pale gold with quiet, straight grain on the playing surface.
WoodStyle boardWood() {
    // The pith lies level with the block, far to one side: quarter-sawn (柾目), so the rings
    // cross the playing surface as straight lines and stand upright on the ends.
    return {
        QColor(238, 198, 124), QColor(196, 136, 66), 0.03, {-7.5, 0, -1.0}, {0, 1, 0}, 0.5, 0.05, 0.06, 11};
}

// Paint every pixel of a region from the model point under it.
void paintRegion(QImage& image, const AtlasRegion& region,
                 const std::function<QRgb(Vec3, double s, double t)>& colour) {
    int x0 = int(std::lround(region.u0 * image.width())), x1 = int(std::lround(region.u1 * image.width()));
    int y0 = int(std::lround((1 - region.v1) * image.height())),
        y1 = int(std::lround((1 - region.v0) * image.height()));
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    for (int y = y0; y < y1; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        double t = 1.0 - (y + 0.5 - y0) / (y1 - y0);
        if (region.v1 < region.v0) t = 1.0 - t;
        for (int x = x0; x < x1; ++x) {
            double s = (x + 0.5 - x0) / (x1 - x0);
            if (region.u1 < region.u0) s = 1.0 - s;
            line[x] = colour(region.pointAt(s, t), s, t);
        }
    }
}

QImage blankPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    return image;
}

// Darkening toward an edge, for the soft shadow where two parts meet.
double occlusion(double distance, double reach, double depth) {
    return 1.0 - depth * (1.0 - smoothstep(0.0, reach, distance));
}

} // namespace

QImage boardSurfacePicture() {
    QImage image = blankPicture(1024, 1024);
    Wood wood(boardWood());
    AtlasRegion top = boardBodyRegions()[4];
    top.u0 = 0, top.v0 = 0, top.u1 = 1, top.v1 = 1;
    paintRegion(image, top, [&](Vec3 p, double, double) { return toPixel(wood.at(p)); });

    // Lacquer lines on the square borders, exactly where the board model's squares are.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double scaleX = image.width() / (2 * BOARD_HALF_X), scaleY = image.height() / (2 * BOARD_HALF_Y);
    auto pixel = [&](double x, double y) {
        return QPointF((x + BOARD_HALF_X) * scaleX, (GRID_CENTRE_Y + BOARD_HALF_Y - y) * scaleY);
    };
    const QColor ink(28, 18, 12);
    painter.setPen(QPen(ink, 2.6, Qt::SolidLine, Qt::FlatCap));
    for (int k = 0; k <= 9; ++k) {
        double x = -GRID_HALF_X + k * FILE_PITCH, y = GRID_CENTRE_Y - GRID_HALF_Y + k * RANK_PITCH;
        double extra = 1.3 / scaleX; // lines overlap at the corners instead of leaving a notch
        painter.drawLine(pixel(x, GRID_CENTRE_Y - GRID_HALF_Y - extra),
                         pixel(x, GRID_CENTRE_Y + GRID_HALF_Y + extra));
        painter.drawLine(pixel(-GRID_HALF_X - extra, y), pixel(GRID_HALF_X + extra, y));
    }
    // 星 (star points) where the borders of files 3|4, 6|7 cross those of ranks 3|4, 6|7.
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    for (double sx : {-1.0, 1.0})
        for (double sy : {-1.0, 1.0})
            painter.drawEllipse(pixel(sx * 1.5 * FILE_PITCH, GRID_CENTRE_Y + sy * 1.5 * RANK_PITCH), 5.5,
                                5.5);
    return image;
}

QImage boardBodyPicture() {
    QImage image = blankPicture(2048, 2048);
    Wood wood(boardWood());
    const auto regions = boardBodyRegions();
    // Light from above: the top is brightest, the long sides a little darker, the ends darker
    // still; a soft shadow gathers toward the bottom edge.
    const double light[6] = {0.8, 0.8, 0.66, 0.66, 1.0, 0.45};
    for (int i = 0; i < 6; ++i) {
        paintRegion(image, regions[i], [&](Vec3 p, double, double t) {
            double l = light[i];
            if (i < 4) l *= occlusion(t * -BOARD_BODY_BOTTOM, 0.35, 0.3) * (0.94 + 0.06 * t);
            return toPixel(shade(wood.at(p), l));
        });
    }
    return image;
}

QImage boardLegsPicture() {
    QImage image = blankPicture(1024, 512);
    // Turned from a block whose grain runs straight up the leg.
    Wood wood({QColor(234, 192, 118),
               QColor(196, 136, 66),
               0.035,
               {-4.0, -1.5, 0},
               {0, 0, 1},
               0.4,
               0.05,
               0.05,
               23});
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        double v = 1.0 - (y + 0.5) / image.height(), h = v * LEG_HEIGHT;
        // Slope of the profile gives the shading: surfaces turned up catch the light.
        double dh = 0.004, slope = (legRadius(h + dh, 0.3) - legRadius(h - dh, 0.3)) / (2 * dh);
        double facingUp = -slope / std::sqrt(1 + slope * slope);
        double light =
            (0.78 + 0.3 * facingUp) * occlusion(h, 0.12, 0.35) * occlusion(LEG_HEIGHT - h, 0.1, 0.45);
        for (int x = 0; x < image.width(); ++x) {
            double theta = 2 * std::numbers::pi * (x + 0.5) / image.width();
            double r = legRadius(h, 0.5); // between the ribs: the grain does not follow them
            Vec3 p{r * std::cos(theta), r * std::sin(theta), h};
            double rib = 0.96 + 0.04 * std::cos(6 * theta);
            line[x] = toPixel(shade(wood.at(p), light * rib));
        }
    }
    return image;
}

QImage standPicture() {
    QImage image = blankPicture(1024, 1024);
    // Darker, redder wood than the board, as stands often are (桑, mulberry).
    Wood wood({QColor(196, 128, 70),
               QColor(162, 98, 50),
               0.028,
               {-5.0, 0.4, -2.5},
               {0, 1, 0},
               0.7,
               0.05,
               0.08,
               37});
    const auto regions = standRegions();
    for (int i : {0, 2, 4}) {
        paintRegion(image, regions[i], [&](Vec3 p, double, double t) {
            double l = 1.0;
            if (i != 4) {
                double h = t * -FLOOR_Z; // height above the floor
                l = 0.74 * occlusion(h, 0.25, 0.35) *
                    occlusion(-FLOOR_Z - STAND_TOP_THICKNESS - h, 0.12, 0.4);
                if (h > -FLOOR_Z - STAND_TOP_THICKNESS) l = 0.86;
            }
            return toPixel(shade(wood.at(p), l));
        });
    }
    return image;
}

QImage tatamiPicture(bool green) {
    const int width = 1024, height = 2048;
    QImage image = blankPicture(width, height);
    Random random(green ? 71 : 73);
    ValueNoise sheen(green ? 5 : 6), fleck(green ? 8 : 9);
    const Wood::Rgb base = green ? Wood::Rgb{0.60, 0.66, 0.36} : Wood::Rgb{0.78, 0.70, 0.45};
    const Wood::Rgb dry = green ? Wood::Rgb{0.70, 0.70, 0.42} : Wood::Rgb{0.72, 0.60, 0.34};
    const int border = 36;    // 縁 (heri): the cloth binding along each long side
    const int rushPitch = 3;  // rows per rush stalk
    const int warpPitch = 30; // columns between the warp threads
    // Each rush stalk gets its own tint; a stalk runs across the whole mat.
    std::vector<double> stalkTint(height / rushPitch + 1), stalkDry(height / rushPitch + 1);
    for (std::size_t i = 0; i < stalkTint.size(); ++i) {
        stalkTint[i] = random.range(-0.06, 0.06);
        stalkDry[i] = std::pow(random.uniform(), 3.0);
    }
    ValueNoise stalkShade(green ? 15 : 16);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        int stalk = y / rushPitch, within = y % rushPitch;
        // A stalk is round: bright along its middle, shaded where it meets the next.
        double roundness = within == 1 ? 1.03 : (within == 0 ? 0.99 : 0.9);
        for (int x = 0; x < width; ++x) {
            if (x < border || x >= width - border) {
                int inset = x < border ? x : width - 1 - x;
                // Dark cloth with a fine twill and a lighter fold line along its inner edge.
                double twill = ((x + y) % 4 < 2) ? 1.0 : 0.88;
                double fold = inset > border - 5 ? 0.75 : (inset < 3 ? 0.6 : 1.0);
                double g = 0.15 * twill * fold + 0.015 * fleck.at(x * 0.2, y * 0.2);
                line[x] = toPixel(Wood::Rgb{g * 1.05, g, g * 0.92});
                continue;
            }
            // The warp threads press the rushes into rows of little eyes (目), each a slight bulge.
            int warpPhase = (x - border) % warpPitch;
            double eye = 0.96 + 0.06 * std::sin(std::numbers::pi * (warpPhase + 0.5) / warpPitch);
            Wood::Rgb c = mix(base, dry, stalkDry[std::size_t(stalk)] * 0.6);
            double along = stalkShade.fractal(x * 0.012, stalk * 7.31, 3);
            double light = roundness * eye * (1.0 + stalkTint[std::size_t(stalk)] + 0.05 * along);
            light *=
                1.0 + 0.05 * sheen.fractal(x * 0.004, y * 0.0015, 3) + 0.03 * fleck.at(x * 0.5, stalk * 0.9);
            // Cut rush ends darken the short edges of the mat.
            int fromEnd = std::min(y, height - 1 - y);
            if (fromEnd < 6) light *= 0.55 + 0.075 * fromEnd;
            line[x] = toPixel(shade(c, light));
        }
    }
    return image;
}

QImage piecePicture(const PieceKind& kind, const QFont& frontFont, const QFont& backFont) {
    QImage image = blankPicture(PIECE_PICTURE_WIDTH, PIECE_PICTURE_HEIGHT);
    // 黄楊 (boxwood): pale, close-grained, straight.
    Wood wood({QColor(240, 206, 140),
               QColor(220, 180, 108),
               0.02,
               {-3.0, 0, -1.0},
               {0, 1, 0},
               0.4,
               0.03,
               0.04,
               std::uint32_t(101 + kind.stem.size() * 7 + kind.front[0])});
    const std::vector<Vec2> outline = pieceOutline(kind.widthFactor);

    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            bool back = x >= image.width() / 2;
            double mx = back ? (3 * image.width() / 4.0 - (x + 0.5)) / PIECE_PIXELS_PER_UNIT
                             : (x + 0.5 - image.width() / 4.0) / PIECE_PIXELS_PER_UNIT;
            double my = (PIECE_CENTRE_ROW - (y + 0.5)) / PIECE_PIXELS_PER_UNIT;
            if (y >= PIECE_EDGE_STRIP_TOP - 2) {
                // The sawn edges: the same wood cut across its grain, which drinks the light, clearly
                // darker than the face, with the fine pores of the end grain across the strip, so
                // that the piece's thickness reads against the pale board.
                const double pores = 0.93 + 0.07 * std::sin(x * 0.9 + 3 * std::sin(x * 0.13));
                line[x] = toPixel(shade(wood.at({x / 600.0, 0.3, y / 900.0}), 0.6 * pores));
                continue;
            }
            line[x] = toPixel(wood.at({back ? -mx : mx, my, back ? 0.0 : 0.05}));
        }
    }

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    auto polygonAt = [](const std::vector<Vec2>& points, bool back) {
        QPolygonF polygon;
        for (Vec2 p : points) {
            Vec2 pixel = piecePixel(p.u, p.v, back);
            polygon << QPointF(pixel.u, pixel.v);
        }
        return polygon;
    };
    for (bool back : {false, true}) {
        // The bevel above and the chamfer below, a little darker so the face stands out from them.
        QPainterPath band;
        band.setFillRule(Qt::OddEvenFill); // the ring between the outline and the face
        band.addPolygon(polygonAt(outline, back));
        band.closeSubpath();
        band.addPolygon(polygonAt(insetPolygon(outline, back ? PIECE_CHAMFER : PIECE_BEVEL), back));
        band.closeSubpath();
        painter.fillPath(band, QColor(120, 80, 30, 70));

        std::u16string text = back ? kind.back : kind.front;
        if (text.empty()) continue;
        QPainterPath glyph;
        glyph.addText(0, 0, back ? backFont : frontFont, QString::fromStdU16String(text));
        QRectF bounds = glyph.boundingRect();
        // The character sits in the broad body of the piece, below the shoulders.
        double size = 0.66 * PIECE_BASE_WIDTH * kind.widthFactor * PIECE_PIXELS_PER_UNIT;
        double scale = size / std::max(bounds.width(), bounds.height());
        Vec2 centre = piecePixel(0, -0.018, back);
        QTransform place;
        place.translate(centre.u, centre.v);
        place.scale(scale, scale);
        place.translate(-bounds.center().x(), -bounds.center().y());
        QPainterPath placed = place.map(glyph);
        QColor ink = back ? QColor(178, 26, 20) : QColor(22, 14, 8);
        painter.setPen(QPen(ink, back ? 2.0 : 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(ink);
        painter.drawPath(placed);
    }
    return image;
}

} // namespace assetgen

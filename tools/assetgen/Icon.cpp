/*
 * Draws the program icon, a five-sided piece with a brush-lettered character on it, either as a
 * raster picture at any size or as an SVG document. Both outputs take their shapes from the same
 * helpers. pieceShape and faceShape map the piece outline and its inset onto a 256-unit canvas.
 * letterShape fits the glyph into a box on the face, and woodGradient spans the face's height.
 * iconPicture paints these paths after scaling the canvas to the requested size, while iconSvg
 * writes the same paths out with coordinates rounded to two decimals.
 */
#include "tools/assetgen/Icon.h"

#include "tools/assetgen/SceneGeometry.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace assetgen {
namespace {

// Outlines in a 256 x 256 square, y down.
constexpr double CANVAS = 256;
constexpr double PIECE_PIXELS = 700; // piece units to canvas pixels: the piece fills the height
constexpr double RIM = 0.010;        // the bevel seen around the face, in piece units
constexpr double INK_WEIGHT = 6;     // the brush strokes thickened, so that 48 pixels still read

const QColor RIM_COLOUR(150, 100, 48);
const QColor WOOD_TOP(246, 218, 156);
const QColor WOOD_BOTTOM(214, 168, 96);
const QColor INK(38, 22, 14);

QPainterPath polygonPath(const std::vector<Vec2>& points) {
    QPainterPath path;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Piece v points up and canvas y points down, so v is subtracted. The extra 6 moves the
        // piece 6 canvas pixels below the centre.
        const QPointF at(CANVAS / 2 + points[i].u * PIECE_PIXELS,
                         CANVAS / 2 + 6 - points[i].v * PIECE_PIXELS);
        if (i == 0)
            path.moveTo(at);
        else
            path.lineTo(at);
    }
    // Closes the polygon back to its first corner.
    path.closeSubpath();
    return path;
}

QPainterPath pieceShape() {
    return polygonPath(pieceOutline(1.0));
}

QPainterPath faceShape() {
    // The face is the outline pulled in by RIM, so the rim shows as a band RIM × PIECE_PIXELS = 7
    // canvas pixels wide.
    return polygonPath(insetPolygon(pieceOutline(1.0), RIM));
}

// 将 scaled into the lower, wider part of the face.
QPainterPath letterShape(const QFont& brushFont) {
    QPainterPath glyph;
    // With the winding rule, overlapping strokes of the glyph stay filled instead of cancelling
    // where they cross.
    glyph.setFillRule(Qt::WindingFill);
    glyph.addText(0, 0, brushFont, QString::fromUtf8("将"));
    const QRectF box = glyph.boundingRect();
    const QRectF target(CANVAS / 2 - 66, 84, 132, 140);
    // One scale for both axes keeps the glyph's proportions. The tighter of the two ratios
    // decides, so the glyph fits inside the 132 × 140 target.
    const double scale = std::min(target.width() / box.width(), target.height() / box.height());
    // Read the transform bottom up: the glyph's centre moves to the origin, is scaled, then moves
    // to the target's centre.
    QTransform place;
    place.translate(target.center().x(), target.center().y());
    place.scale(scale, scale);
    place.translate(-box.center().x(), -box.center().y());
    QPainterPath placed = place.map(glyph);
    placed.setFillRule(Qt::WindingFill);
    return placed;
}

QLinearGradient woodGradient() {
    // The gradient runs vertically over the face's bounding box, so its ends sit on the face's top
    // and bottom in both outputs.
    const QRectF face = faceShape().boundingRect();
    QLinearGradient wood(0, face.top(), 0, face.bottom());
    wood.setColorAt(0, WOOD_TOP);
    wood.setColorAt(1, WOOD_BOTTOM);
    return wood;
}

QString number(double value) {
    return QString::number(value, 'f', 2);
}

QString svgPathData(const QPainterPath& path) {
    QString data;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            // Each new subpath closes the previous one, and the Z after the loop closes the last.
            if (i > 0) data += QLatin1String("Z");
            data += QLatin1String("M") + number(e.x) + ' ' + number(e.y);
        } else if (e.isLineTo()) {
            data += QLatin1String("L") + number(e.x) + ' ' + number(e.y);
        } else if (e.isCurveTo()) {
            // Qt stores a cubic as a CurveTo element holding the first control point, followed by
            // two data elements for the second control point and the end point. The i += 2 skips
            // those two.
            const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
            data += QLatin1String("C") + number(e.x) + ' ' + number(e.y) + ' ' + number(c2.x) + ' ' +
                    number(c2.y) + ' ' + number(end.x) + ' ' + number(end.y);
            i += 2;
        }
    }
    return data + QLatin1String("Z");
}

} // namespace

QImage iconPicture(int size, const QFont& brushFont) {
    // Starts fully transparent so everything outside the piece stays see-through.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scales the 256-unit drawing to the pixel size; at 48 pixels the factor is 0.1875.
    painter.scale(size / CANVAS, size / CANVAS);
    // The rim is filled first and the face over it, so only the band between the outline and its
    // inset keeps the rim colour.
    painter.fillPath(pieceShape(), RIM_COLOUR);
    painter.fillPath(faceShape(), woodGradient());
    const QPainterPath letter = letterShape(brushFont);
    painter.fillPath(letter, INK);
    // The pen width is scaled along with the painter. INK_WEIGHT 6 becomes 1.125 pixels at size
    // 48, which thickens each glyph edge by half of that.
    painter.strokePath(letter, QPen(INK, INK_WEIGHT, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.end();
    // Returned as plain, unpremultiplied ARGB.
    return image.convertToFormat(QImage::Format_ARGB32);
}

QByteArray iconSvg(const QFont& brushFont) {
    const QLinearGradient wood = woodGradient();
    // The gradient ends use user-space units on the same 256-unit canvas as the path data, so it
    // lines up with the face as in the painted picture. %8 appears twice, and both places get the
    // ink colour.
    const QString svg =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                       "viewBox=\"0 0 256 256\">\n"
                       "  <defs>\n"
                       "    <linearGradient id=\"wood\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"%1\" "
                       "x2=\"0\" y2=\"%2\">\n"
                       "      <stop offset=\"0\" stop-color=\"%3\"/>\n"
                       "      <stop offset=\"1\" stop-color=\"%4\"/>\n"
                       "    </linearGradient>\n"
                       "  </defs>\n"
                       "  <path fill=\"%5\" d=\"%6\"/>\n"
                       "  <path fill=\"url(#wood)\" d=\"%7\"/>\n"
                       "  <path fill=\"%8\" fill-rule=\"nonzero\" stroke=\"%8\" stroke-width=\"%9\" "
                       "stroke-linejoin=\"round\" stroke-linecap=\"round\" d=\"%10\"/>\n"
                       "</svg>\n")
            .arg(number(wood.start().y()), number(wood.finalStop().y()), WOOD_TOP.name(), WOOD_BOTTOM.name(),
                 RIM_COLOUR.name(), svgPathData(pieceShape()), svgPathData(faceShape()), INK.name(),
                 number(INK_WEIGHT), svgPathData(letterShape(brushFont)));
    return svg.toUtf8();
}

} // namespace assetgen

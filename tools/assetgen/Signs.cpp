#include "tools/assetgen/Signs.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen {
namespace {

const QColor EDGE(44, 22, 12);   // the thin dark outline that bounds the lettering
const QColor RIM(255, 250, 236); // the light rim between the ink and the outline

// Fills the path grown by half of `width` all round (its stroke and its inside; painting both is
// the union, and much cheaper than computing it).
void fillGrown(QPainter& painter, const QPainterPath& path, double width, const QBrush& brush) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setCapStyle(Qt::RoundCap);
    painter.fillPath(stroker.createStroke(path), brush);
    painter.fillPath(path, brush);
}

// Little islands of background enclosed by the lettering (a sliver inside a stroke) would show as
// specks of transparency: they become outline.
void fillSpecks(QImage& sign, QRgb key, int largestSpeck) {
    const int w = sign.width(), h = sign.height();
    std::vector<char> seen(std::size_t(w * h), 0);
    for (int start = 0; start < w * h; ++start) {
        if (seen[std::size_t(start)] || sign.pixel(start % w, start / w) != key) continue;
        std::vector<int> region{start}, stack{start};
        seen[std::size_t(start)] = 1;
        while (!stack.empty()) {
            int at = stack.back();
            stack.pop_back();
            int x = at % w, y = at / w;
            const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
                int index = n[1] * w + n[0];
                if (seen[std::size_t(index)] || sign.pixel(n[0], n[1]) != key) continue;
                seen[std::size_t(index)] = 1;
                stack.push_back(index);
                region.push_back(index);
            }
        }
        if (int(region.size()) > largestSpeck) continue;
        for (int index : region) sign.setPixel(index % w, index / w, EDGE.rgb());
    }
}

} // namespace

const std::vector<SignDesign>& signSpecs() {
    static const QColor redTop(236, 52, 34), redBottom(150, 8, 8);
    static const QColor indigoTop(70, 70, 150), indigoBottom(20, 18, 60);
    static const QColor goldTop(255, 214, 90), goldBottom(196, 110, 10);
    static const std::vector<SignDesign> designs{
        {"oute.bmp", QString::fromUtf8("王手"), "Check", false, redTop, redBottom},
        {"Tumi.bmp", QString::fromUtf8("詰み"), "Mate", false, QColor(200, 20, 30), QColor(90, 0, 10)},
        {"outehouchi.bmp", QString::fromUtf8("王手放置"), "Left in check", true, indigoTop, indigoBottom},
        {"nifu.bmp", QString::fromUtf8("二歩"), "Two pawns", true, indigoTop, indigoBottom},
        {"uchifutume.bmp", QString::fromUtf8("打ち歩詰め"), "Pawn-drop mate", true, indigoTop, indigoBottom},
        {"zikangire.bmp", QString::fromUtf8("時間切れ"), "Time out", true, indigoTop, indigoBottom},
        {"kachi_Sente.bmp", QString::fromUtf8("先手の勝ち"), "Sente wins", true, goldTop, goldBottom},
        {"kachi_Gote.bmp", QString::fromUtf8("後手の勝ち"), "Gote wins", true, goldTop, goldBottom},
        {"sennichite.bmp", QString::fromUtf8("千日手"), "Repetition", true, indigoTop, indigoBottom},
        {"renzokuoute.bmp", QString::fromUtf8("連続王手の千日手"), "Perpetual check", true, indigoTop,
         indigoBottom},
        {"jishogi.bmp", QString::fromUtf8("持将棋"), "Impasse", true, indigoTop, indigoBottom},
        {"chudan.bmp", QString::fromUtf8("中断"), "Broken off", true, indigoTop, indigoBottom},
    };
    return designs;
}

QRgb signKeyColour() {
    // Next to the outline's colour, so that texture filtering at the edge of the lettering
    // blends in no visible fringe; distinct from every lettering pixel all the same.
    return qRgb(EDGE.red(), EDGE.green(), EDGE.blue() + 1);
}

QImage signPicture(const SignDesign& design, const QString& lettering, const QFont& brushFont) {
    // 2.3 x 0.55 and 1 x 0.55: the planes that show the signs.
    const int width = design.wide ? 1024 : 512;
    const int height = int(std::lround(width * 0.55 / (design.wide ? 2.3 : 1.0)));

    QPainterPath text;
    text.addText(0, 0, brushFont, lettering);
    QRectF bounds = text.boundingRect();
    const double rimWidth = height * 0.12, edgeWidth = height * 0.035;
    const double margin = rimWidth / 2 + edgeWidth / 2 + height * 0.04;
    double scale = std::min((width - 2 * margin) / bounds.width(), (height - 2 * margin) / bounds.height());
    QTransform place;
    place.translate(width / 2.0, height / 2.0);
    place.scale(scale, scale);
    place.translate(-bounds.center().x(), -bounds.center().y());
    text = place.map(text);

    // The letters are drawn with antialiasing over the outline colour only: blends stay inside.
    QImage letters(width, height, QImage::Format_RGB32);
    letters.fill(EDGE);
    {
        QPainter painter(&letters);
        painter.setRenderHint(QPainter::Antialiasing);
        fillGrown(painter, text, rimWidth, RIM);
        QLinearGradient ink(0, text.boundingRect().top(), 0, text.boundingRect().bottom());
        ink.setColorAt(0, design.inkTop);
        ink.setColorAt(1, design.inkBottom);
        // A little wider than the font draws it: bold strokes read from afar.
        painter.setPen(QPen(QBrush(ink), height * 0.018, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(ink);
        painter.drawPath(text);
    }
    // Where the outline covers at least half a pixel, the pixel is lettering; elsewhere the key.
    QImage coverage(width, height, QImage::Format_Grayscale8);
    coverage.fill(0);
    {
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing);
        fillGrown(painter, text, rimWidth + 2 * edgeWidth, Qt::white);
    }
    const QRgb key = signKeyColour();
    QImage sign(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const auto* cover = coverage.constScanLine(y);
        const auto* source = reinterpret_cast<const QRgb*>(letters.constScanLine(y));
        auto* target = reinterpret_cast<QRgb*>(sign.scanLine(y));
        for (int x = 0; x < width; ++x) {
            QRgb pixel = cover[x] >= 128 ? source[x] | 0xFF000000u : key;
            if (cover[x] >= 128 && pixel == key) pixel = EDGE.rgb();
            target[x] = pixel;
        }
    }
    fillSpecks(sign, key, 40);
    return sign;
}

} // namespace assetgen

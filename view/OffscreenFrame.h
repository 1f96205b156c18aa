#pragma once
// The view's picture, drawn off screen tile by tile and read back into an image that the widget
// paints like any other. Only the tiles a change touches are drawn, and of each only the changed
// pixels are resolved and read, so a gliding piece costs its own few pixels, never the window.
// Tiles keep the memory small whatever the window's size (a picture larger than the driver's
// largest framebuffer is no problem) and the tile grid is fixed, so a part drawn again matches the
// pixels around it exactly.
//
// Two qualities: quick, one sample a pixel, and fine, four samples (anti-aliased) where the driver
// offers them. A quick area is drawn in one pass into a framebuffer of half its size and enlarged,
// freed with the others once the picture is fine: a software renderer shades every vertex again for
// every tile and pays for every pixel, and a quick area is a large one (a new camera or size). Every call
// needs the view's context current.

#include <QImage>
#include <QOpenGLExtraFunctions>
#include <QRect>

#include <functional>

namespace kesuramo {

class OffscreenFrame : protected QOpenGLExtraFunctions {
  public:
    static constexpr int TILE = 512;
    static constexpr int WANTED_SAMPLES = 4;
    enum class Quality { Quick, Fine };
    // A quick area is drawn at 1/QUICK_SHRINK of its pixels across and enlarged: a camera turn or a
    // resize shades a quarter of the pixels, and the picture is drawn fine once it is still.
    static constexpr int QUICK_SHRINK = 2;
    // Draws the pixels `part` of the picture, inside `tile`, into the bound framebuffer, which holds
    // the tile at 1/shrink of its pixels.
    using TileDrawing = std::function<void(const QRect& tile, const QRect& part, int shrink)>;

    void initialize();

    // A picture of that size, nothing drawn yet.
    void resize(QSize size);
    QSize size() const { return size_; }
    // The pixels drawn so far; null before the first drawing and after releasePicture. Pixels not
    // drawn since are undefined.
    const QImage& image() const { return image_; }
    // Lets the picture's pixels go: 8 MiB at 1920 x 1080, of no use while the window shows them
    // and nothing changes. The next drawing makes the image again.
    void releasePicture() { image_ = QImage(); }

    // Draws the area tile by tile and copies it into the image; false when the driver makes no
    // framebuffer for the tiles.
    bool draw(const QRect& area, Quality quality, const TileDrawing& drawTile);
    // Samples a pixel of the fine quality: 1 without anti-aliasing.
    int fineSamples();
    // Frees the framebuffers until the next drawing; the picture stays. The anti-aliased tile alone
    // holds 8 MiB, of no use while the picture is still.
    void releaseTargets();

    void release();

  private:
    struct Target {
        unsigned framebuffer = 0, colour = 0, depth = 0;
        int samples = 0;
        QSize size;
    };
    bool make(Target& target, QSize size, int samples, bool withDepth);
    void free(Target& target);
    Target* targetFor(Quality quality, QSize quickSize);
    void readBack(const Target& target, const QRect& tile, const QRect& part);
    void dropDriverHold();

    int maxSamples_ = 0;
    Target quick_, enlarged_, fine_, resolved_;
    bool fineMade_ = false;
    QSize size_;
    QImage image_;
};

} // namespace kesuramo

#include "view/OffscreenFrame.h"

#include <algorithm>

namespace kesuramo {

void OffscreenFrame::initialize() {
    initializeOpenGLFunctions();
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
}

void OffscreenFrame::resize(QSize size) {
    size_ = size;
    image_ = QImage();
}

bool OffscreenFrame::make(Target& target, QSize size, int samples, bool withDepth) {
    free(target);
    target.samples = samples;
    target.size = size;
    glGenRenderbuffers(1, &target.colour);
    glBindRenderbuffer(GL_RENDERBUFFER, target.colour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.width(), size.height());
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.colour);
    if (withDepth) {
        glGenRenderbuffers(1, &target.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.width(),
                                         size.height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    }
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A refused format leaves an error behind; the next try starts clean.
    while (glGetError() != GL_NO_ERROR) complete = false;
    if (!complete) free(target);
    return complete;
}

void OffscreenFrame::free(Target& target) {
    glDeleteFramebuffers(1, &target.framebuffer);
    const unsigned renderbuffers[2] = {target.colour, target.depth};
    glDeleteRenderbuffers(2, renderbuffers);
    target = {};
}

// Made when first needed; a driver without multisampling, or refusing it, draws fine tiles with
// one sample. The quick framebuffer grows to the largest quick area asked for.
OffscreenFrame::Target* OffscreenFrame::targetFor(Quality quality, QSize quickSize) {
    if (quality == Quality::Quick) {
        if (quick_.framebuffer && quick_.size.expandedTo(quickSize) == quick_.size) return &quick_;
        return make(quick_, quick_.size.expandedTo(quickSize), 0, true) ? &quick_ : nullptr;
    }
    if (!fineMade_) {
        fineMade_ = true;
        const int samples = std::min(WANTED_SAMPLES, maxSamples_);
        const QSize tile(TILE, TILE);
        if (samples > 1 && (!make(fine_, tile, samples, true) || !make(resolved_, tile, 0, false)))
            free(fine_);
        if (!fine_.framebuffer) make(fine_, tile, 0, true);
    }
    return fine_.framebuffer ? &fine_ : nullptr;
}

int OffscreenFrame::fineSamples() {
    const Target* fine = targetFor(Quality::Fine, {});
    return fine && fine->samples > 0 ? fine->samples : 1;
}

void OffscreenFrame::releaseTargets() {
    for (Target* target : {&quick_, &enlarged_, &fine_, &resolved_}) free(*target);
    fineMade_ = false;
    dropDriverHold();
}

// Mesa keeps the last framebuffer it drew into until it next sets up drawing, deleted or not: a
// one-pixel clear of the surface's own framebuffer, never shown, makes it let go of the freed ones.
// A surface without a framebuffer of its own refuses the clear; its error is not left for later.
void OffscreenFrame::dropDriverHold() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glFlush();
    while (glGetError() != GL_NO_ERROR) {
    }
}

// Copies the pixels `part` of the target, which shows `tile`, into the image.
void OffscreenFrame::readBack(const Target& target, const QRect& tile, const QRect& part) {
    const QRect inTile = part.translated(-tile.topLeft());
    const int x0 = inTile.left(), y0 = inTile.top(), x1 = inTile.right() + 1, y1 = inTile.bottom() + 1;
    if (target.samples > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.framebuffer);
        glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_.framebuffer);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
    }
    uchar* corner = image_.bits() + part.top() * image_.bytesPerLine() + part.left() * 4;
    glReadPixels(x0, y0, part.width(), part.height(), GL_BGRA, GL_UNSIGNED_BYTE, corner);
}

bool OffscreenFrame::draw(const QRect& area, Quality quality, const TileDrawing& drawTile) {
    const QRect wanted = area & QRect(QPoint(0, 0), size_);
    if (wanted.isEmpty()) return true;
    // Not filled: only the pages of the rows drawn into take memory.
    if (image_.isNull()) image_ = QImage(size_, QImage::Format_RGB32);
    if (image_.isNull()) return false;
    const QSize quickSize((wanted.width() + QUICK_SHRINK - 1) / QUICK_SHRINK,
                          (wanted.height() + QUICK_SHRINK - 1) / QUICK_SHRINK);
    Target* target = targetFor(quality, quickSize);
    if (!target) return false;
    // The image's rows run top down like the framebuffer's; its pixels are B, G, R, A bytes, the
    // window system's own order, so painting it is a plain copy.
    glPixelStorei(GL_PACK_ROW_LENGTH, image_.width());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    if (quality == Quality::Quick) {
        glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
        const QRect tile(wanted.topLeft(), target->size * QUICK_SHRINK);
        drawTile(tile, wanted, QUICK_SHRINK);
        const QSize enlargedSize = quickSize * QUICK_SHRINK;
        if (!enlarged_.framebuffer || enlarged_.size.expandedTo(enlargedSize) != enlarged_.size)
            if (!make(enlarged_, enlarged_.size.expandedTo(enlargedSize), 0, false)) return false;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target->framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, enlarged_.framebuffer);
        glBlitFramebuffer(0, 0, quickSize.width(), quickSize.height(), 0, 0, enlargedSize.width(),
                          enlargedSize.height(), GL_COLOR_BUFFER_BIT, GL_LINEAR);
        readBack(enlarged_, QRect(wanted.topLeft(), enlarged_.size), wanted);
    } else {
        for (int top = wanted.top() / TILE * TILE; top <= wanted.bottom(); top += TILE)
            for (int left = wanted.left() / TILE * TILE; left <= wanted.right(); left += TILE) {
                const QRect tile(left, top, TILE, TILE);
                const QRect part = tile & wanted;
                glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
                drawTile(tile, part, 1);
                readBack(*target, tile, part);
            }
    }
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void OffscreenFrame::release() {
    releaseTargets();
    releasePicture();
}

} // namespace kesuramo

#pragma once
// Writing asset files: byte-for-byte reproducible (no time stamps, fixed JPEG quality).

#include "tools/assetgen/Synth.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace assetgen {

class AssetFiles {
  public:
    explicit AssetFiles(QString root) : root_(std::move(root)) {}
    // Each writer creates missing folders; false with a message on stderr when writing fails.
    bool writeBytes(const QString& name, const std::vector<std::uint8_t>& bytes);
    bool writeJpeg(const QString& name, const QImage& image);
    bool writePng(const QString& name, const QImage& image);
    bool writeBitmap(const QString& name, const QImage& image); // 24-bit Windows bitmap
    bool writeWave(const QString& name, const Signal& signal);  // 16-bit PCM, mono

  private:
    QString pathOf(const QString& name) const;
    QString root_;
};

std::vector<std::uint8_t> encodeBitmap(const QImage& image);

} // namespace assetgen

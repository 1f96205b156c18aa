/*
 * Turns pictures, raw bytes and sampled signals into files under one root folder. Every writer
 * reaches the disk through pathOf, which joins the name to the root and creates any missing parent
 * folders. JPEG and PNG are first encoded into memory, so writeBytes does the one file write.
 * Bitmaps are encoded by hand into 24-bit BMP bytes, and waves go through libsndfile as 16-bit
 * mono PCM. A failure prints one line on stderr and returns false.
 */
#include "tools/assetgen/AssetFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace assetgen {
namespace {

// JPEG output uses one fixed quality, so the bytes depend only on the picture.
constexpr int JPEG_QUALITY = 92;

// Appends the low `bytes` bytes of value, least significant first: 0x0102 with 2 bytes gives 02
// then 01.
void littleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(value >> (8 * i)));
}

// Returns false so that callers can report and bail out in a single `return fail(...)`.
bool fail(const QString& path, const QString& why) {
    std::fprintf(stderr, "assetgen: cannot write %s: %s\n", qPrintable(path), qPrintable(why));
    return false;
}

} // namespace

QString AssetFiles::pathOf(const QString& name) const {
    QString path = root_ + '/' + name;
    // Creates every missing parent folder of the file. Its result is ignored, so a failure here
    // only shows up when the file is opened.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

bool AssetFiles::writeBytes(const QString& name, const std::vector<std::uint8_t>& bytes) {
    QString path = pathOf(name);
    QFile file(path);
    // Truncate makes a shorter file replace an older, longer one without leftover bytes.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return fail(path, file.errorString());
    auto written = file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    // A short write and a failed flush both count as failure.
    if (written != qint64(bytes.size()) || !file.flush()) return fail(path, file.errorString());
    return true;
}

bool AssetFiles::writeJpeg(const QString& name, const QImage& image) {
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(JPEG_QUALITY);
    writer.setOptimizedWrite(true);
    // Encoding failed in memory, so no file or folder has been created yet.
    if (!writer.write(image)) return fail(root_ + '/' + name, writer.errorString());
    return writeBytes(name, std::vector<std::uint8_t>(encoded.begin(), encoded.end()));
}

bool AssetFiles::writePng(const QString& name, const QImage& image) {
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) return fail(root_ + '/' + name, writer.errorString());
    return writeBytes(name, std::vector<std::uint8_t>(encoded.begin(), encoded.end()));
}

std::vector<std::uint8_t> encodeBitmap(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int width = image.width(), height = image.height();
    // Each BMP row is padded to a multiple of four bytes. Width 5 gives 15 bytes, which rounds up
    // to 16.
    const int rowBytes = (width * 3 + 3) & ~3;
    const std::uint32_t pixelBytes = std::uint32_t(rowBytes * height);
    std::vector<std::uint8_t> out{'B', 'M'};
    // Total file size: the 14-byte file header, the 40-byte info header, then the pixels.
    littleEndian(out, 14 + 40 + pixelBytes, 4);
    littleEndian(out, 0, 4);
    // Offset of the pixel data from the start of the file.
    littleEndian(out, 14 + 40, 4);
    littleEndian(out, 40, 4); // BITMAPINFOHEADER
    littleEndian(out, std::uint32_t(width), 4);
    littleEndian(out, std::uint32_t(height), 4); // positive: rows from bottom to top
    littleEndian(out, 1, 2);
    littleEndian(out, 24, 2);
    littleEndian(out, 0, 4); // uncompressed
    littleEndian(out, pixelBytes, 4);
    littleEndian(out, 2835, 4); // 72 dots per inch
    littleEndian(out, 2835, 4);
    littleEndian(out, 0, 4);
    littleEndian(out, 0, 4);
    // Rows go out last to first to match the positive height, and each pixel is written as blue,
    // green, red.
    for (int y = height - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            out.push_back(std::uint8_t(qBlue(line[x])));
            out.push_back(std::uint8_t(qGreen(line[x])));
            out.push_back(std::uint8_t(qRed(line[x])));
        }
        // Zero bytes fill the row up to rowBytes.
        for (int pad = width * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    return out;
}

bool AssetFiles::writeBitmap(const QString& name, const QImage& image) {
    return writeBytes(name, encodeBitmap(image));
}

bool AssetFiles::writeWave(const QString& name, const Signal& signal) {
    QString path = pathOf(name);
    std::vector<short> pcm(signal.size());
    // Samples are clamped to [-1, 1] and scaled by 32767, so 0.5 becomes lround(16383.5) = 16384
    // and 1.5 becomes 32767.
    std::transform(signal.begin(), signal.end(), pcm.begin(),
                   [](double s) { return short(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0)); });
    SF_INFO info{};
    info.samplerate = SAMPLE_RATE;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    // A failed open yields no handle, so the library's global error text is reported.
    if (!file) return fail(path, sf_strerror(nullptr));
    sf_count_t written = sf_write_short(file, pcm.data(), sf_count_t(pcm.size()));
    bool ok = written == sf_count_t(pcm.size());
    // The error text is read before sf_close releases the handle.
    QString error = sf_strerror(file);
    sf_close(file);
    // A full write returns true; otherwise fail prints the message and yields false.
    return ok || fail(path, error);
}

} // namespace assetgen

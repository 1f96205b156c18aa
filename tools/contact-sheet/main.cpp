// contact-sheet: lays every texture and sign picture of a DATA folder into one PNG, labelled,
// to judge them at a glance. Sign pictures are shown over a checkerboard with their key colour
// (the lower-left pixel's) made transparent, as the program shows them.
// Usage: contact-sheet <DATA folder> <output.png>

#include <QColor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <cstdio>

namespace {

// Cells follow the order of TEXTURES + SIGNS, left to right and then row by row; these textures
// are drawn as they are.
const QStringList TEXTURES{"ban.jpg",        "BAN_M.JPG",      "BAN_A.jpg",    "koma_Dai.JPG",
                           "tatami_Y.jpg",   "tatami_G.jpg",   "koma_hu.bmp",  "koma_kyo.bmp",
                           "koma_keima.bmp", "koma_gin.bmp",   "koma_kin.bmp", "koma_kaku.bmp",
                           "koma_hisya.bmp", "koma_gyoku.bmp", "koma_ou.bmp"};
// Only these names get the checkerboard and have their key colour made transparent.
const QStringList SIGNS{"oute.bmp",       "Tumi.bmp",      "outehouchi.bmp",  "nifu.bmp",
                        "uchifutume.bmp", "zikangire.bmp", "kachi_Sente.bmp", "kachi_Gote.bmp"};

// In pixels: each picture gets a CELL by CELL square with a LABEL-high text strip below it. With
// 23 names in 5 columns there are 5 rows, so the sheet is 2600 by 2740.
constexpr int CELL = 520, LABEL = 28, COLUMNS = 5;

QImage keyedOut(const QImage& picture) {
    // In ARGB32 each pixel is one QRgb, so a scan line can be walked as an array and each pixel
    // compared with the key as a single value.
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    // Only pixels exactly equal to the lower-left one are cleared; colours that are merely close
    // stay opaque.
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == key) line[x] = 0;
    }
    return image;
}

void drawChecker(QPainter& painter, const QRect& area) {
    // Squares of 16 pixels are coloured by the parity of their column plus row, counted from the
    // area's corner, so the pattern starts the same way in every cell; intersected trims the
    // squares at the right and bottom edges.
    for (int y = area.top(); y < area.bottom(); y += 16)
        for (int x = area.left(); x < area.right(); x += 16)
            painter.fillRect(QRect(x, y, 16, 16).intersected(area),
                             ((x - area.left()) / 16 + (y - area.top()) / 16) % 2 ? QColor(150, 150, 150)
                                                                                  : QColor(105, 105, 105));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: contact-sheet <DATA folder> <output.png>\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QStringList names = TEXTURES + SIGNS;
    // Rounds up: 23 names give (23 + 4) / 5 = 5 rows.
    const int rows = int((names.size() + COLUMNS - 1) / COLUMNS);
    QImage sheet(COLUMNS * CELL, rows * (CELL + LABEL), QImage::Format_RGB32);
    sheet.fill(QColor(40, 40, 44));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::white);
    QFont font("DejaVu Sans");
    font.setPixelSize(18);
    painter.setFont(font);
    int missing = 0;
    for (int i = 0; i < names.size(); ++i) {
        // The cell spans both the picture square and the label strip under it.
        const QRect cell((i % COLUMNS) * CELL, (i / COLUMNS) * (CELL + LABEL), CELL, CELL + LABEL);
        // A file that is absent or cannot be decoded gives a null image, which is counted as
        // missing.
        QImage picture(folder + '/' + names[i]);
        QString label = names[i];
        if (picture.isNull()) {
            ++missing;
            label += "  (missing)";
        } else {
            label += QString("  %1x%2").arg(picture.width()).arg(picture.height());
            // Scaled to fit CELL - 16 with its shape kept, then centred, which leaves at least 8
            // pixels on each side; 1024 by 512 becomes 504 by 252, placed 8 pixels from the left
            // and 134 from the top.
            QSize fitted = picture.size().scaled(CELL - 16, CELL - 16, Qt::KeepAspectRatio);
            QRect target(cell.left() + (CELL - fitted.width()) / 2, cell.top() + (CELL - fitted.height()) / 2,
                         fitted.width(), fitted.height());
            if (SIGNS.contains(names[i])) {
                // The checker is painted first, under the target, so the cleared pixels of the
                // keyed picture let it show through.
                drawChecker(painter, target);
                picture = keyedOut(picture);
            }
            // Scaled into target with the smooth filtering set by the render hint above.
            painter.drawImage(target, picture);
        }
        // The label shows the file's own size in pixels, not the size drawn.
        painter.drawText(QRect(cell.left(), cell.top() + CELL, CELL, LABEL), Qt::AlignCenter, label);
    }
    // The painter must be ended before the sheet it paints on is saved.
    painter.end();
    if (!sheet.save(QString::fromLocal8Bit(argv[2]), "png")) {
        std::fprintf(stderr, "contact-sheet: cannot write %s\n", argv[2]);
        return 1;
    }
    // The sheet is still written when pictures are missing, but the status is then 1.
    return missing == 0 ? 0 : 1;
}

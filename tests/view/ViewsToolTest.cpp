// The views tool as a person runs it: one preset at a chosen size, and the sheet of all four,
// each a PNG of the scene (board, pieces, floor), not a black or blank picture; bad arguments are
// refused with the usage.
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

int runViews(const std::string& arguments) {
    const int status = std::system((std::string(VIEWS_PATH) + " " + arguments + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Many colours across the picture, and none of its quarters black.
void expectAScene(const QImage& image, size_t leastColours = 200) {
    std::set<QRgb> colours;
    const int step = std::max(1, std::min(image.width(), image.height()) / 60);
    for (int y = 0; y < image.height(); y += step)
        for (int x = 0; x < image.width(); x += step) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), leastColours);
    for (int quarter = 0; quarter < 4; ++quarter) {
        const int left = quarter % 2 * image.width() / 2, top = quarter / 2 * image.height() / 2;
        double gray = 0;
        int samples = 0;
        for (int y = top; y < top + image.height() / 2; y += step)
            for (int x = left; x < left + image.width() / 2; x += step, ++samples)
                gray += qGray(image.pixel(x, y));
        EXPECT_GT(gray / std::max(samples, 1), 40) << quarter;
    }
}

std::filesystem::path scratch(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string("kesuramo-views-") + name);
}

} // namespace

TEST(ViewsTool, DrawsOnePresetAtTheAskedSize) {
    const auto out = scratch("sente1.png");
    ASSERT_EQ(runViews("--preset sente1 --size 800x450 --config /nonexistent " + out.string()), 0);
    const QImage image(QString::fromStdString(out.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(800, 450));
    expectAScene(image);
    std::filesystem::remove(out);
}

// Four presets and the seventeen material looks, five to a row: every one a scene.
TEST(ViewsTool, DrawsEveryPresetAndMaterialLookIntoOneSheet) {
    const auto out = scratch("sheet.png");
    ASSERT_EQ(runViews("--size 960x540 --config /nonexistent " + out.string()), 0);
    const QImage image(QString::fromStdString(out.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(960, 540));
    constexpr int COLUMNS = 5, VIEWS = 4 + 5 + 5 + 5 + 2;
    const int width = image.width() / COLUMNS, height = image.height() / COLUMNS;
    for (int cell = 0; cell < VIEWS; ++cell) {
        SCOPED_TRACE(cell);
        expectAScene(image.copy(cell % COLUMNS * width, cell / COLUMNS * height, width, height), 40);
    }
    std::filesystem::remove(out);
}

TEST(ViewsTool, RefusesWhatItCannotRead) {
    for (const char* arguments : {"", "--preset sente3 out.png", "--size 10 out.png", "a.png b.png"})
        EXPECT_EQ(runViews(arguments), 2) << arguments;
}

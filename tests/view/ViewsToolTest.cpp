// The views tool as a person runs it: one preset at a chosen size, and the sheet of all four,
// each a PNG of the scene (board, pieces, floor), not a black or blank picture; bad arguments are
// refused with the usage.
#include <QImage>
#include <gtest/gtest.h>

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
void expectAScene(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 9)
        for (int x = 0; x < image.width(); x += 9) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 200u);
    for (int quarter = 0; quarter < 4; ++quarter) {
        const int x = (quarter % 2 * 2 + 1) * image.width() / 4,
                  y = (quarter / 2 * 2 + 1) * image.height() / 4;
        EXPECT_GT(qGray(image.pixel(x, y)), 40) << quarter;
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

TEST(ViewsTool, DrawsEveryPresetIntoOneSheet) {
    const auto out = scratch("sheet.png");
    ASSERT_EQ(runViews("--size 960x540 --config /nonexistent " + out.string()), 0);
    const QImage image(QString::fromStdString(out.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(960, 540));
    expectAScene(image);
    std::filesystem::remove(out);
}

TEST(ViewsTool, RefusesWhatItCannotRead) {
    for (const char* arguments : {"", "--preset sente3 out.png", "--size 10 out.png", "a.png b.png"})
        EXPECT_EQ(runViews(arguments), 2) << arguments;
}

// The translation hook of the layers without Qt: texts pass through the installed translator, and
// patterns are filled in after translation, each value in its numbered place.

#include "game/Translation.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kesuramo;

namespace {

// One filling case: a pattern with %n markers, one to three values and the text expected after
// filling.
struct FillCase {
    const char* name;
    const char* pattern;
    std::vector<std::string> values;
    const char* filled;
};

class FillIn : public ::testing::TestWithParam<FillCase> {};

} // namespace

TEST_P(FillIn, PutsEachValueInItsPlace) {
    const FillCase& c = GetParam();
    std::string filled;
    // fillIn takes its values as a braced list, so the vector is spread by size; every case holds
    // one to three values and the default branch covers three.
    switch (c.values.size()) {
    case 1:
        filled = fillIn(c.pattern, {c.values[0]});
        break;
    case 2:
        filled = fillIn(c.pattern, {c.values[0], c.values[1]});
        break;
    default:
        filled = fillIn(c.pattern, {c.values[0], c.values[1], c.values[2]});
    }
    EXPECT_EQ(filled, c.filled);
}

// Each %n is replaced by the n-th value wherever it stands, inserted values are never scanned
// again, a marker with no value stays as written, and a percent sign not followed by a marker
// number is kept.
INSTANTIATE_TEST_SUITE_P(
    Patterns, FillIn,
    ::testing::Values(FillCase{"InOrder", "%1 の %2 行目", {"a.INI", "3"}, "a.INI の 3 行目"},
                      FillCase{"ReorderedByATranslation", "line %2 of %1", {"a.INI", "3"}, "line 3 of a.INI"},
                      FillCase{"UsedTwice", "%1-%1", {"x"}, "x-x"},
                      FillCase{"AValueHoldingAMarkerStaysAsItIs", "%1 (%2)", {"100%2", "ok"}, "100%2 (ok)"},
                      FillCase{"AMarkerWithoutAValueStays", "%1 %3", {"a", "b"}, "a %3"},
                      FillCase{"PercentSignsThatAreNoMarkers", "50% %1%", {"done"}, "50% done%"},
                      FillCase{"MultibyteText",
                               "エンジンの指し手 \"%1\" は指せません（%2）",
                               {"7g7f", "理由"},
                               "エンジンの指し手 \"7g7f\" は指せません（理由）"},
                      FillCase{"ThreeValues", "%3/%2/%1", {"a", "b", "c"}, "c/b/a"}),
    [](const auto& info) { return std::string(info.param.name); });

// With no translator installed translate returns the text unchanged; an installed one receives
// context and text, and passing nullptr removes it, restoring the untranslated behaviour for later
// tests.
TEST(TextTranslator, TextsStayAsWrittenUntilOneIsInstalledAndAfterItIsRemoved) {
    EXPECT_EQ(translate("Referee", "盤が9段9升ではありません"), "盤が9段9升ではありません");
    setTextTranslator([](const char* context, const char* text) {
        return std::strcmp(context, "Referee") == 0 && std::strcmp(text, "盤が9段9升ではありません") == 0
                   ? std::string("the board is not 9 by 9")
                   : std::string(text);
    });
    EXPECT_EQ(translate("Referee", "盤が9段9升ではありません"), "the board is not 9 by 9");
    EXPECT_EQ(translate("Other", "盤が9段9升ではありません"), "盤が9段9升ではありません");
    setTextTranslator(nullptr);
    EXPECT_EQ(translate("Referee", "盤が9段9升ではありません"), "盤が9段9升ではありません");
}

// kesuramo-csa's command line, and the names its records get from what the server says.

#include "csa/CsaBridge.h"

#include <gtest/gtest.h>

namespace kesuramo {
namespace {

using Arguments = std::vector<std::string>;

// Every option the bridge requires, so that a case adds only what it tests; the two Missing cases
// below each leave out one of these, the password in one and the server in the other.
const Arguments BASE = {"--server", "example.org", "--user", "bot", "--password", "pw", "--engine", "/e"};

// The base goes first and the case's own arguments last, so a repeated option overrides the base,
// as "[::1]" below replaces the base server, and back() labels each case.
Arguments with(Arguments more, const Arguments& base = BASE) {
    more.insert(more.begin(), base.begin(), base.end());
    return more;
}

TEST(BridgeArguments, AllTheOptionsAreRead) {
    // The second argument is the password taken from the environment; this command line gives
    // none, so that one is used. The engine value splits at commas into a path and Name=Value
    // options, kept in their order.
    const BridgeCommand command =
        readBridgeArguments({"--server", "shogi.example:4000", "--user", "bot", "--engine",
                             "/usr/games/fairy-stockfish,Skill Level=3,Hash=64", "--games", "5", "--records",
                             "out", "--comments"},
                            "from-the-environment");
    ASSERT_TRUE(std::holds_alternative<BridgeOptions>(command));
    const BridgeOptions& options = std::get<BridgeOptions>(command);
    EXPECT_EQ(options.host, "shogi.example");
    EXPECT_EQ(options.port, 4000);
    EXPECT_EQ(options.password, "from-the-environment");
    EXPECT_EQ(options.engine.path, "/usr/games/fairy-stockfish");
    EXPECT_EQ(options.engine.options, (std::vector<OptionValue>{{"Skill Level", "3"}, {"Hash", "64"}}));
    EXPECT_EQ(options.games, 5);
    EXPECT_EQ(options.records, "out");
    EXPECT_TRUE(options.comments);

    // Brackets around an IPv6 host are removed; with no port the default is taken, and games
    // defaults to 1.
    const BridgeOptions plain =
        std::get<BridgeOptions>(readBridgeArguments(with({"--server", "[::1]"}), nullptr));
    EXPECT_EQ(plain.host, "::1");
    EXPECT_EQ(plain.port, CSA_DEFAULT_PORT);
    EXPECT_EQ(plain.games, 1);
    // The command line's password wins over the environment's.
    EXPECT_EQ(std::get<BridgeOptions>(readBridgeArguments(BASE, "env")).password, "pw");
}

TEST(BridgeArguments, BadUsageIsNamed) {
    // Ports 0 and 70000 fall outside the TCP range, an empty host is refused, a count of zero or
    // with trailing letters is a bad number, and an engine needs a path and '=' in every option.
    struct Case {
        Arguments arguments;
        BridgeArgumentError error;
    } cases[] = {
        {with({"--colour", "x"}), BridgeArgumentError::UnknownOption},
        {with({"--games"}), BridgeArgumentError::MissingValue},
        {with({"--games", "0"}), BridgeArgumentError::BadNumber},
        {with({"--games", "2x"}), BridgeArgumentError::BadNumber},
        {with({"--server", "host:0"}), BridgeArgumentError::BadServer},
        {with({"--server", "host:70000"}), BridgeArgumentError::BadServer},
        {with({"--server", ":4081"}), BridgeArgumentError::BadServer},
        {with({"--engine", ",Hash=1"}), BridgeArgumentError::BadEngine},
        {with({"--engine", "/e,Hash"}), BridgeArgumentError::BadEngine},
        {{"--server", "h", "--user", "u", "--engine", "/e"}, BridgeArgumentError::Missing},
        {{"--user", "u", "--password", "p", "--engine", "/e"}, BridgeArgumentError::Missing},
    };
    for (const Case& c : cases) {
        const BridgeCommand command = readBridgeArguments(c.arguments, nullptr);
        ASSERT_TRUE(std::holds_alternative<BridgeArgumentProblem>(command)) << c.arguments.back();
        EXPECT_EQ(std::get<BridgeArgumentProblem>(command).error, c.error) << c.arguments.back();
    }
    // --help alone is answered even though the required options are absent.
    EXPECT_TRUE(std::holds_alternative<BridgeHelp>(readBridgeArguments({"--help"}, nullptr)));
}

// Nothing the server says becomes a path: the game id keeps only harmless characters.
TEST(BridgeRecords, TheFileNameKeepsTheGameIdHarmless) {
    struct Case {
        const char* id;
        const char* name;
    } cases[] = {
        {"local+csatest-60-10F+alice+bob+20261216051234",
         "20261216-051234 local+csatest-60-10F+alice+bob+20261216051234.kifu"},
        {"../../etc/passwd", "20261216-051234 .._.._etc_passwd.kifu"},
        {"..", "20261216-051234 game...kifu"},
        {"a/b\\c d\ne", "20261216-051234 a_b_c_d_e.kifu"},
    };
    // Slashes, backslashes, blanks and line ends in the id become '_' while dots stay, a bare '..'
    // id gets a "game" prefix, and the timestamp leads the name without its separators.
    for (const Case& c : cases) EXPECT_EQ(recordFileName("2026/12/16 05:12:34", c.id), c.name) << c.id;
    // A long id is cut so that the whole name stays within 150 bytes.
    EXPECT_LE(recordFileName("2026/12/16 05:12:34", std::string(5000, 'a')).size(), 150u);
}

} // namespace
} // namespace kesuramo

// The login's state machine on recorded exchanges, and the faults of the network, against a
// stand-in server on the loopback: the real server cannot be made to send a broken summary, a
// line of 10 MB, drop the connection mid-game or fall silent.

#include "csa/CsaSession.h"
#include "game/Notation.h"
#include "tests/csa/CsaTestSupport.h"
#include "tests/support/EngineTestSupport.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>

namespace kesuramo {
namespace {

using namespace std::chrono_literals;
using testing::LineSocket;
using testing::Listener;

// What the session told its listener, as words a table can hold.
struct EventLog : SessionListener {
    // Set by Connected before any event can arrive; gameProposed calls agree through it, so it
    // must point at a live session whenever agreeing is true.
    CsaSession* session = nullptr;
    // When true, each proposal is answered with agree at once, which is why the session sends
    // "AGREE g1" without the test asking for it.
    bool agreeing = true;
    // One entry per callback, in order of arrival; the exchange table compares the whole vector,
    // so an extra or missing event fails the case.
    std::vector<std::string> events;
    void loggedIn() override { events.push_back("login"); }
    void loginRefused() override { events.push_back("login refused"); }
    void gameProposed(const GameSummary& summary) override {
        events.push_back("proposed " + summary.gameId);
        if (agreeing) session->agree();
    }
    void summaryRefused(const SummaryReading& reading) override {
        events.push_back("summary refused at " + std::to_string(reading.line));
    }
    void gameStarted() override { events.push_back("start"); }
    void gameRejected(const std::string& by) override { events.push_back("rejected " + by); }
    // Side, USI move, ms charged and main time left. With the default 60 s and 10 s increment,
    // "+7776FU,T3" gives 60000 - 3000 + 10000 = 67000.
    void moveArrived(int side, const Move& move, const ChargedTime& charged) override {
        events.push_back("move " + std::to_string(side) + " " + usiText(move) + " " +
                         std::to_string(charged.ms) + " " + std::to_string(charged.mainLeftMs));
    }
    // Winner 0 stands for no winner, as in the crash, max-moves and broken-off cases.
    void gameEnded(const ServerEnding& ending) override {
        events.push_back("ended " + std::to_string(ending.reported.winner) + " " +
                         std::string(reasonName(ending.reported.reason)));
    }
    // The problem as its integer value, so tests build the expected text the same way.
    void connectionLost(ConnectionProblem problem) override {
        events.push_back("lost " + std::to_string(static_cast<int>(problem)));
    }
};

// A summary for the start position (PI) with sente to move; ourSide is "+" or "-", and the time
// lines default to 60 s main with a 10 s increment per move.
std::string summary(const std::string& id, const std::string& ourSide,
                    const std::string& time = "Total_Time:60\nIncrement:10") {
    return "BEGIN Game_Summary\nProtocol_Version:1.2\nGame_ID:" + id +
           "\nName+:alice\nName-:bob\nYour_Turn:" + ourSide + "\nTo_Move:+\nBEGIN Time\nTime_Unit:1sec\n" +
           time + "\nEND Time\nBEGIN Position\nPI\n+\nEND Position\nEND Game_Summary";
}

// A session connected to the stand-in server, with the server's end of the connection.
struct Connected {
    Listener listener;
    // The clock the session reads; tests move it forward by hand rather than waiting.
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    std::vector<std::string> log;
    // Declared after now and log, so both are initialised before the session's lambdas can use
    // them; the logger keeps every line of traffic for the password check.
    CsaSession session{[this] { return now; },
                       [this](Traffic, std::string_view line) { log.emplace_back(line); }};
    EventLog events;
    LineSocket server;

    // The listener is set before connecting so no event is missed; accept runs after connect so
    // the server's end exists once the constructor returns.
    Connected() {
        events.session = &session;
        session.setListener(&events);
        EXPECT_EQ(session.connect("127.0.0.1", listener.port(), 5000), ConnectionProblem::None);
        server = listener.accept();
    }

    // Reads what has arrived until the server's lines stop coming for a moment.
    void pump(int quietMs = 30) {
        // Keeps reading while lines come; it stops when poll finds nothing within quietMs or the
        // session has closed its descriptor.
        for (;;) {
            pollfd fd{session.descriptor(), POLLIN, 0};
            if (fd.fd < 0 || ::poll(&fd, 1, quietMs) <= 0) return;
            session.outputArrived();
        }
    }

    void serverSays(const std::string& text) {
        // sendRaw sends the bytes as given, so the newline that ends a CSA line is added here;
        // pumping afterwards puts the events in before the caller checks them.
        server.sendRaw(text + "\n");
        pump();
    }
};

// Each case gets a fresh connection and login; lines the session cannot use (unknown, malformed,
// unplayable, or before any game) must leave no event or end the game as crash.
TEST(CsaSessionExchanges, RecordedExchangesGiveTheirEvents) {
    struct Case {
        const char* name;
        std::vector<std::string> lines; // after the login's answer
        std::vector<std::string> events;
    } cases[] = {
        {"a game with a Fischer clock to a resignation",
         {summary("g1", "+"), "START:g1", "+7776FU,T3", "-3334FU,T12", "%TORYO", "#RESIGN", "#WIN"},
         {"login", "proposed g1", "start", "move 1 7g7f 3000 67000", "move 2 3c3d 12000 58000",
          "ended 1 resign"}},
        {"a summary that cannot be read is refused and the next one taken",
         {"BEGIN Game_Summary", "Your_Turn:?", "END Game_Summary", summary("g2", "-"), "START:g2"},
         {"login", "summary refused at 2", "proposed g2", "start"}},
        {"unknown and malformed lines are skipped and the game goes on",
         {summary("g3", "-"), "START:g3", "##[ERROR] nonsense", "+77FU,T1", "hello", "+7776FU,T1", "#TIME_UP",
          "#WIN"},
         {"login", "proposed g3", "start", "move 1 7g7f 1000 69000", "ended 2 time"}},
        {"a move that cannot be played breaks the game off",
         {summary("g4", "-"), "START:g4", "+7775FU,T1"},
         {"login", "proposed g4", "start", "ended 0 crash"}},
        {"the move limit",
         {summary("g5", "+"), "START:g5", "#MAX_MOVES", "#CENSORED"},
         {"login", "proposed g5", "start", "ended 0 max-moves"}},
        {"a declaration",
         {summary("g6", "+"), "START:g6", "%KACHI", "#JISHOGI", "#LOSE"},
         {"login", "proposed g6", "start", "ended 2 declaration"}},
        {"broken off",
         {summary("g7", "+"), "START:g7", "#CHUDAN"},
         {"login", "proposed g7", "start", "ended 0 crash"}},
        {"the game rejected",
         {summary("g8", "+"), "REJECT:g8 by bob"},
         {"login", "proposed g8", "rejected g8 by bob"}},
        {"a game line before any game", {"START:g9", "+7776FU,T1"}, {"login"}},
    };
    for (const Case& c : cases) {
        Connected connected;
        connected.session.login("alice", "secret");
        // Consumes the client's LOGIN line before answering it.
        connected.server.readLine();
        connected.serverSays("LOGIN:alice OK");
        for (const std::string& line : c.lines) connected.serverSays(line);
        EXPECT_EQ(connected.events.events, c.events) << c.name;
    }
}

// Checks each line the client writes, and that no part of the password reaches the traffic log.
TEST(CsaSessionExchanges, WhatTheClientSendsAndThePasswordNeverLogged) {
    Connected connected;
    connected.session.login("alice", "floodgate-300-10F,trip");
    EXPECT_EQ(connected.server.readLine(), "LOGIN alice floodgate-300-10F,trip");
    connected.serverSays("LOGIN:alice OK");
    connected.serverSays(summary("g1", "+"));
    EXPECT_EQ(connected.server.readLine(), "AGREE g1");
    connected.serverSays("START:g1");
    // The comment is appended after ",'" to the move's CSA text.
    connected.session.sendMove(*readUsiMove("7g7f").move, "* 30 -3334FU");
    EXPECT_EQ(connected.server.readLine(), "+7776FU,'* 30 -3334FU");
    // The server echoes our move with its time, then gote replies; both are needed before the
    // declaration.
    connected.serverSays("+7776FU,T1");
    connected.serverSays("-3334FU,T1");
    connected.session.declare();
    EXPECT_EQ(connected.server.readLine(), "%KACHI");
    connected.session.resign();
    EXPECT_EQ(connected.server.readLine(), "%TORYO");
    connected.serverSays("#ILLEGAL_MOVE");
    connected.serverSays("#LOSE");
    connected.session.logout();
    EXPECT_EQ(connected.server.readLine(), "LOGOUT");
    // "trip" is the part of the password after the game name; it must appear in no logged line.
    for (const std::string& line : connected.log) EXPECT_EQ(line.find("trip"), std::string::npos) << line;
    // The login line is logged with the password replaced by asterisks.
    EXPECT_EQ(connected.log.at(1), "LOGIN alice ********");
}

TEST(CsaSessionFaults, ARefusedLoginEndsQuietly) {
    Connected connected;
    // A refused login gives its one event and no "lost" event once the server closes.
    connected.session.login("alice", "wrong");
    connected.serverSays("LOGIN:incorrect");
    connected.server.close();
    connected.pump();
    EXPECT_EQ(connected.events.events, std::vector<std::string>{"login refused"});
    EXPECT_EQ(connected.session.state(), SessionState::Disconnected);
}

TEST(CsaSessionFaults, TheConnectionDroppedMidGameIsReported) {
    Connected connected;
    connected.session.login("alice", "pw");
    connected.serverSays("LOGIN:alice OK");
    connected.serverSays(summary("g1", "+"));
    connected.serverSays("START:g1");
    connected.server.close();
    connected.pump();
    // Closed, or reset when the server had not read all we sent.
    const std::string lost = connected.events.events.back();
    EXPECT_TRUE(lost == "lost " + std::to_string(static_cast<int>(ConnectionProblem::Closed)) ||
                lost == "lost " + std::to_string(static_cast<int>(ConnectionProblem::Failed)))
        << lost;
    // The session gives up its descriptor after the loss, which also ends pump's loop.
    EXPECT_EQ(connected.session.descriptor(), -1);
}

// The keep-alive goes out after 35 s of quiet; a server that then says nothing for a minute is
// gone, one that answers is not. The clock is driven by hand.
TEST(CsaSessionFaults, TheKeepAliveNoticesASilentServer) {
    // The same script twice: once with a server that answers the keep-alive, once with one that
    // stays silent.
    for (const bool answers : {true, false}) {
        Connected connected;
        connected.session.login("alice", "pw");
        connected.server.readLine();
        connected.serverSays("LOGIN:alice OK");
        connected.now += 34s;
        connected.session.tick();
        // 36 s of quiet in all, past the 35 s limit, so the keep-alive, an empty line, goes out on
        // this tick and not the one before.
        connected.now += 2s;
        connected.session.tick();
        EXPECT_EQ(connected.server.readLine(1s), "");
        // An empty line back counts as hearing from the server and resets the silence.
        if (answers) connected.serverSays("");
        // More than a minute after the keep-alive with no answer marks the server gone.
        connected.now += 61s;
        connected.session.tick();
        EXPECT_EQ(connected.session.state() == SessionState::Disconnected, !answers);
        if (!answers) {
            EXPECT_EQ(connected.events.events.back(),
                      "lost " + std::to_string(static_cast<int>(ConnectionProblem::Silent)));
        }
    }
}

long maxResidentKb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the peak resident size, in kilobytes on Linux; being a peak, the test only
    // looks at its growth.
    return usage.ru_maxrss;
}

// A line of 10 MB is refused without being kept, and the lines after it are read.
TEST(CsaSessionFaults, ATenMegabyteLineIsCutAndRefused) {
    Connected connected;
    connected.session.login("alice", "pw");
    connected.serverSays("LOGIN:alice OK");
    connected.serverSays(summary("g1", "-"));
    connected.serverSays("START:g1");
    const long before = maxResidentKb();
    // 160 chunks of 64 KiB make 10 MiB with no newline; pumping between sends lets the session
    // read as it goes, so the socket buffers never fill and block the sender.
    const std::string chunk(64 * 1024, 'x');
    for (int sent = 0; sent < 160; ++sent) {
        connected.server.sendRaw(chunk);
        connected.pump(1);
    }
    // The leading newline ends the long line, so the move after it arrives as a line of its own.
    connected.serverSays("\n+7776FU,T2");
    for (int waited = 0; waited < 100 && connected.events.events.back() == "start"; ++waited)
        connected.pump(50);
    // Growth under 4 MB, well below the 10 MB sent, shows the line was not kept whole.
    EXPECT_LT(maxResidentKb() - before, 4 * 1024);
    // T2 against 60 s plus 10 s increment: 60000 - 2000 + 10000 = 68000.
    EXPECT_EQ(connected.events.events.back(), "move 1 7g7f 2000 68000");
    EXPECT_EQ(connected.session.state(), SessionState::Playing);
}

TEST(CsaSessionFaults, AServerThatCannotBeReached) {
    const std::set<int> before = testing::openDescriptors();
    CsaSession session;
    // A free port has no listener, so the connection is refused; a name under .invalid never
    // resolves, so the host is unreachable.
    EXPECT_EQ(session.connect("127.0.0.1", testing::freePort(), 2000), ConnectionProblem::Refused);
    EXPECT_EQ(session.connect("no-such-host.invalid", 4081, 2000), ConnectionProblem::Unreachable);
    // Neither failed attempt may leave a descriptor open.
    EXPECT_EQ(testing::openDescriptors(), before);
}

} // namespace
} // namespace kesuramo

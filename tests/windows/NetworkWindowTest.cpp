// ネットワーク対局 in the real windows under the X server, against the real CSA server (shogi-server,
// started once for this binary; skipped, saying so, where its folder is absent): the human by
// clicks on the board against a scripted client, resigning by 投了; the engine on our side against
// the program's own bridge kesuramo-csa; a refused login; and, against a stand-in server, the
// connection dropped mid-game. The keyring's absence is met as it is under Xvfb.

#include "board/BoardCells.h"
#include "csa/CsaBridge.h"
#include "records/RecordFiles.h"
#include "tests/csa/CsaTestSupport.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/windows/ProgramWindows.h"
#include "view/Camera.h"
#include "view/SceneView.h"
#include "windows/CommandWindow.h"
#include "windows/EngineChooser.h"
#include "windows/EnvironmentDialog.h"
#include "windows/GameControlWindow.h"
#include "windows/GameSettingsDialog.h"
#include "windows/MainWindow.h"
#include "windows/NetworkGameWindow.h"
#include "windows/PasswordKeeper.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace kesuramo;
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using kesuramo::testing::LineSocket;
using kesuramo::testing::RealServer;

namespace {

using kesuramo::testing::ProgramFolder;

// Drives the network game window through a fixture that, for each test, makes a fresh program
// folder, optionally writes a Taikyoku.INI naming an engine, opens the program's windows, shows
// the main window and opens the network window. The engine path must be set before
// NetworkWindowTest::SetUp runs, because that is where the INI is written, so EngineOnServerTest
// sets it first and then calls down through RealServerTest, which fetches the shared server or
// skips before any window opens. Tests steer the window through its accessors, click the 3D board
// through the camera's projection, and check the outcome in the saved record, the received log and
// the command window's traffic. main fixes the environment before the QApplication exists and
// registers StopServer, so the shared server is stopped once after the last test.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class NetworkWindowTest : public ::testing::Test, protected kesuramo::testing::ProgramWindows {
  protected:
    void SetUp() override {
        folder = std::make_unique<ProgramFolder>("network");
        // An empty engine writes no INI, so the program starts with its own settings; the INI
        // lines end in CRLF.
        if (!engine.empty()) {
            fs::create_directories(folder->path / "Config");
            std::ofstream(folder->path / "Config" / "Taikyoku.INI", std::ios::binary)
                << "0\r\n60\r\n10\r\n60\r\n10\r\n"
                << engine << "\r\n";
        }
        openWindows(folder->path);
        form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
        // One tick is run by hand after exposure, before the network window is opened.
        form1->windowTick();
        form1->openNetworkWindow();
        network = form1->networkWindow();
        ASSERT_NE(network, nullptr);
    }
    void TearDown() override {
        closeWindows();
        folder.reset();
    }

    // The login as the player types it, then 接続.
    void login(uint16_t port, const QString& name, const QString& password) {
        network->serverBox()->setEditText(QStringLiteral("127.0.0.1"));
        network->portBox()->setValue(port);
        network->nameField()->setText(name);
        network->passwordField()->setText(password);
        network->connectClicked();
    }
    bool waitFor(const std::function<bool()>& done, int ms = 60000) { return QTest::qWaitFor(done, ms); }
    SessionState state() { return network->session().state(); }

    // A world point the camera cannot project becomes (-1, -1), so a click there lands off the
    // board rather than on some square.
    QPoint pixelOf(Vec3 world) const {
        const CameraView camera = form1->view()->currentCameraView();
        const auto pixel = camera.pixelOf({world.x, world.y, world.z});
        return pixel ? QPoint(int(pixel->x), int(pixel->y)) : QPoint(-1, -1);
    }
    void click(Vec3 world) { QTest::mouseClick(form1->view(), Qt::LeftButton, {}, pixelOf(world)); }
    void humanMove(int fromFile, int fromRank, int toFile, int toRank) {
        click(squareCentre(fromFile, fromRank));
        // Passing first through a point 3 pixels off, and then onto the centre, gives the view a
        // real motion onto the target square before the second click.
        QTest::mouseMove(form1->view(), pixelOf(squareCentre(toFile, toRank)) + QPoint(3, 3));
        QTest::mouseMove(form1->view(), pixelOf(squareCentre(toFile, toRank)));
        click(squareCentre(toFile, toRank));
    }
    // Requiring the move count as well as the phase keeps a HumanToMove left over from before the
    // opponent's reply from satisfying the wait; for example, after our 7776 and their 3334 the
    // count must be 2.
    bool humanToMoveAfter(int moves) {
        return waitFor([&] {
            return form1->flow().phase() == GamePhase::HumanToMove && form1->game().movesPlayed() == moves;
        });
    }
    // The one record saved automatically, read back.
    Record savedRecord(fs::path* file = nullptr) {
        // Every entry in Config/Kifu is counted, so any extra file, not only a second record,
        // fails the check of exactly one.
        std::vector<fs::path> saved;
        for (const auto& entry : fs::directory_iterator(folder->path / "Config" / "Kifu"))
            saved.push_back(entry.path());
        EXPECT_EQ(saved.size(), 1u);
        // With no file, or a file that fails to parse, an empty Record is returned so the caller's
        // own checks fail instead of crashing; the reading's error is printed with the failure.
        if (saved.empty()) return {};
        if (file) *file = saved.front();
        const RecordReading reading = readRecordFile(saved.front().string());
        EXPECT_TRUE(reading.record) << reading.error;
        return reading.record.value_or(Record{});
    }
    // Matches a whole line of the received log exactly, not a substring.
    bool logged(const std::string& words) {
        const TextLines& log = form1->game().records.receivedLog;
        return std::find(log.begin(), log.end(), words) != log.end();
    }

    std::string engine; // 対局設定's engine list holds it
    std::unique_ptr<ProgramFolder> folder;
    NetworkGameWindow* network = nullptr;
};

class RealServerTest : public NetworkWindowTest {
  protected:
    void SetUp() override {
        std::string why;
        server = RealServer::get(why);
        // Skipping here, before the base SetUp, means no folder or windows are made for a test
        // that cannot run.
        if (!server) GTEST_SKIP() << why;
        NetworkWindowTest::SetUp();
    }
    RealServer* server = nullptr;
};

// The human agrees to the summary shown, plays by clicks on the board, finds 戻る, 進む and 続行
// without effect while the game runs, and resigns with 投了: the server hears %TORYO, and the
// record is saved under the date and the game id with the server's names and times.
TEST_F(RealServerTest, TheHumanPlaysByClicksAndResigns) {
    // The 60 and 10 in the game name reappear below as the summary's 1 minute and 10 seconds and
    // as the record's mainSeconds and byoyomiSeconds.
    const QString password = QStringLiteral("csaclick-60-10-b");
    login(server->port(), QStringLiteral("human"), password);
    ASSERT_TRUE(waitFor([&] { return state() == SessionState::Waiting; }))
        << network->statusText().toStdString();
    EXPECT_FALSE(network->connectButton()->isEnabled());
    EXPECT_TRUE(network->logoutButton()->isEnabled());

    // The scripted client uses the same game name without the trailing part, so the server pairs
    // it with our login.
    LineSocket client = kesuramo::testing::loginScripted(server->port(), "scripted", "csaclick-60-10");
    ASSERT_TRUE(client.readUntil("END Game_Summary", 60s));
    ASSERT_TRUE(waitFor([&] { return state() == SessionState::Proposed; }));
    EXPECT_TRUE(network->agreeButton()->isVisible());
    const std::string summary = network->summaryBox()->toPlainText().toStdString();
    for (const char* shown : {"先手 human（こちら）", "後手 scripted", "持ち時間 1分、秒読み 10秒"})
        EXPECT_NE(summary.find(shown), std::string::npos) << shown << "\n" << summary;

    network->agreeButton()->click();
    client.send("AGREE");
    ASSERT_TRUE(client.readUntil("START:", 60s));
    // Zero moves played with the human to move shows the window took our side as sente.
    ASSERT_TRUE(humanToMoveAfter(0));
    EXPECT_TRUE(form1->flow().remoteGameRunning());
    humanMove(7, 7, 7, 6);
    ASSERT_TRUE(client.readUntil("+7776FU", 60s));
    client.send("-3334FU");
    ASSERT_TRUE(humanToMoveAfter(2));

    // The signals are emitted directly rather than by clicking; the checks after them require the
    // move count and phase to be untouched.
    emit form5->backClicked();
    emit form5->continueClicked();
    EXPECT_EQ(form1->game().movesPlayed(), 2) << "the game on the server is not stepped through";
    EXPECT_EQ(form1->flow().phase(), GamePhase::HumanToMove);

    emit form5->resignClicked();
    // On failure the phase, session state, side to move and last received line are printed to show
    // where the resignation stuck.
    ASSERT_TRUE(client.readUntil("%TORYO", 10s))
        << int(form1->flow().phase()) << " " << int(state()) << " " << form1->game().sideToMove() << "\n"
        << form1->game().records.receivedLog.back();
    ASSERT_TRUE(client.readUntil("#WIN", 60s));
    ASSERT_TRUE(waitFor([&] { return form1->flow().phase() == GamePhase::GameOver; }));
    EXPECT_TRUE(logged("投了：後手の勝ち"));
    EXPECT_TRUE(network->statusText().contains(QStringLiteral("投了：後手の勝ち")));

    fs::path file;
    const Record record = savedRecord(&file);
    EXPECT_EQ(record.mainLineLength(), 2u);
    EXPECT_EQ(record.ending, RecordEnding::TORYO);
    EXPECT_EQ(record.senteName, "human");
    EXPECT_EQ(record.goteName, "scripted");
    EXPECT_EQ(record.mainSeconds, 60);
    EXPECT_EQ(record.byoyomiSeconds, 10);
    const std::string name = file.filename().string();
    // The game id, which contains the game name, is part of the file name.
    EXPECT_TRUE(name.find(" local+csaclick-60-10+") != std::string::npos && name.ends_with(".kifu")) << name;

    // The traffic is in the command information window, the password masked.
    const QString traffic = form3->trafficBox->toPlainText();
    EXPECT_TRUE(traffic.contains(QStringLiteral("> LOGIN human ********"))) << traffic.toStdString();
    EXPECT_TRUE(traffic.contains(QStringLiteral("> %TORYO")));
    // The password text must not appear anywhere in the traffic, masked or not.
    EXPECT_FALSE(traffic.contains(password));
    // The server is kept without the password.
    EXPECT_EQ(readFile(folder->path / "Config" / SERVERS_FILE),
              "127.0.0.1 " + std::to_string(server->port()) + " human\r\n");

    // shogi-server ends the login with the game: the window says so beside the ending.
    ASSERT_TRUE(waitFor([&] { return network->connectButton()->isEnabled(); }));
    EXPECT_TRUE(network->statusText().contains(QStringLiteral("投了：後手の勝ち")))
        << network->statusText().toStdString();
}

TEST_F(RealServerTest, ALogoutARefusedLoginAndAnUnreachableServerLeaveTheFieldsOpen) {
    login(server->port(), QStringLiteral("early"), QStringLiteral("csalogout-60-0"));
    ASSERT_TRUE(waitFor([&] { return network->logoutButton()->isEnabled(); }));
    network->logoutButton()->click();
    ASSERT_TRUE(waitFor([&] { return network->connectButton()->isEnabled(); }));
    EXPECT_EQ(network->statusText(), QStringLiteral("ログアウトしました"));

    // The exclamation mark makes the name one the server refuses.
    login(server->port(), QStringLiteral("bad!name"), QStringLiteral("csarefused-60-0"));
    ASSERT_TRUE(waitFor([&] {
        return state() == SessionState::Disconnected && network->connectButton()->isEnabled();
    })) << network->statusText().toStdString()
        << " " << int(state()) << "\n"
        << form3->trafficBox->toPlainText().toStdString();
    EXPECT_TRUE(network->statusText().contains(QStringLiteral("ログインが拒否されました")))
        << network->statusText().toStdString();
    // Only the earlier accepted login is kept in the server list; the refused name adds no entry.
    EXPECT_EQ(readServerList(folder->path / "Config" / SERVERS_FILE).servers,
              (std::vector<ServerEntry>{{"127.0.0.1", server->port(), "early"}}))
        << "a refused login is not kept";

    // freePort gives a port with nothing listening, so the connection itself fails and the status
    // is the Refused problem text exactly.
    login(kesuramo::testing::freePort(), QStringLiteral("human"), QStringLiteral("csaunreachable-60-0"));
    ASSERT_TRUE(waitFor([&] { return network->connectButton()->isEnabled(); }));
    EXPECT_EQ(network->statusText().toStdString(), connectionProblemText(ConnectionProblem::Refused));
}

class EngineOnServerTest : public RealServerTest {
  protected:
    void SetUp() override {
        // Set before the base SetUp so the INI written there lists this engine.
        engine = "/usr/games/fairy-stockfish";
        if (!fs::exists(engine)) GTEST_SKIP() << engine << " is not installed";
        RealServerTest::SetUp();
    }
};

// The engine of 対局設定's list plays our side through the window against the program's own bridge,
// to the end of a game on a Fischer clock; our moves carry the engine's evaluation as comments.
TEST_F(EngineOnServerTest, TheEngineOnOurSidePlaysAWholeGameAgainstTheBridge) {
    const std::string game = "csawindowengine-10-1F";
    network->show();
    // findData gives -1 when the engine is absent; requiring more than 0 also rules out the list's
    // first entry.
    const int index = network->playerBox()->findData(QByteArray::fromStdString(engine));
    ASSERT_GT(index, 0) << "the engines of 対局設定 are offered";
    network->playerBox()->setCurrentIndex(index);
    // With comments on, our moves carry the engine's evaluation to the server, which is checked in
    // the server's record below.
    network->commentsBox()->setChecked(true);
    login(server->port(), QStringLiteral("windowengine"), QString::fromStdString(game));
    ASSERT_TRUE(waitFor([&] { return state() == SessionState::Waiting; }));

    kesuramo::testing::TempFolder bridgeFolder("bridge");
    // The bridge logs in with the same game name under another user, so the server pairs it with
    // our waiting login.
    std::vector<std::string> arguments = {KESURAMO_CSA_TOOL,
                                          "--server",
                                          "127.0.0.1:" + std::to_string(server->port()),
                                          "--user",
                                          "bridge",
                                          "--engine",
                                          engine + ",Slow Mover=10,Minimum Thinking Time=0",
                                          "--records",
                                          bridgeFolder.path().string()};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The bridge's standard output and error go to files in its own folder; the first word of the
    // output is read back below as the game id.
    posix_spawn_file_actions_addopen(&actions, 1, (bridgeFolder.path() / "out").c_str(), O_WRONLY | O_CREAT,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, (bridgeFolder.path() / "err").c_str(), O_WRONLY | O_CREAT,
                                     0644);
    // The password reaches the bridge through its environment, not its arguments; envp holds only
    // this variable, so the bridge inherits nothing else.
    std::string environment = "KESURAMO_CSA_PASSWORD=" + game;
    char* envp[] = {environment.data(), nullptr};
    pid_t bridge = 0;
    ASSERT_EQ(posix_spawn(&bridge, argv[0], &actions, nullptr, argv.data(), envp), 0);
    posix_spawn_file_actions_destroy(&actions);

    // A whole engine game may take minutes, hence the 240 second limit instead of the default 60.
    const bool ended = waitFor([&] { return form1->flow().phase() == GamePhase::GameOver; }, 240000);
    int status = 0;
    // The bridge is reaped before the assertion on the game's end, so a failing wait does not
    // leave the child unreaped.
    EXPECT_EQ(::waitpid(bridge, &status, 0), bridge);
    ASSERT_TRUE(ended) << readFile(bridgeFolder.path() / "err");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(bridgeFolder.path() / "err");

    const Record record = savedRecord();
    EXPECT_GT(record.mainLineLength(), 10u);
    EXPECT_NE(record.ending, RecordEnding::NONE);
    EXPECT_EQ(record.mainSeconds, 10);
    EXPECT_EQ(record.incrementSeconds, 1);
    EXPECT_EQ(std::set<std::string>({record.senteName, record.goteName}),
              (std::set<std::string>{"windowengine", "bridge"}));
    // The bridge saw the same game to the same end.
    std::istringstream printed(readFile(bridgeFolder.path() / "out"));
    std::string gameId;
    printed >> gameId;
    EXPECT_EQ(gameId, network->session().gameId());
    // Our moves reached the server's own record with the engine's evaluation.
    bool commented = false;
    // The server's own records lie in a shogi-server folder beside the server program; the search
    // stops at the first file named after the game id.
    const fs::path serverFolder = fs::path(KESURAMO_CSA_SERVER).parent_path() / "shogi-server";
    for (const auto& entry : fs::recursive_directory_iterator(serverFolder))
        if (entry.path().filename() == gameId + ".csa") {
            // A comment line beginning "'** " in the server's CSA record is taken as our engine's
            // evaluation reaching the server.
            commented = readFile(entry.path()).find("\n'** ") != std::string::npos;
            break;
        }
    EXPECT_TRUE(commented);
    // A mate on the board ends the game here before the server's ending arrives, which ends the engine.
    EXPECT_TRUE(waitFor([&] { return !form1->game().engineRunning; }, 10000))
        << "our engine ends with the game";
}

// A stand-in server, since the real one does not drop a game: the game ends as broken off, the
// reason is shown, and the record keeps the moves played.
TEST_F(NetworkWindowTest, TheConnectionDroppedMidGameEndsItAndKeepsTheRecord) {
    // The listener plays the server by hand: it reads our lines and sends summary, start, moves
    // and the close itself.
    kesuramo::testing::Listener standIn;
    login(standIn.port(), QStringLiteral("human"), QStringLiteral("any"));
    LineSocket server = standIn.accept();
    ASSERT_TRUE(server.valid());
    ASSERT_TRUE(waitFor([&] { return state() == SessionState::LoggingIn; }));
    ASSERT_TRUE(server.readUntil("LOGIN human any"));
    server.send("LOGIN:human OK");
    // Your_Turn:+ makes us sente and To_Move:+ puts the first move with us; the slashes in the
    // game id are checked below to be made safe in the file name.
    server.send("BEGIN Game_Summary\nGame_ID:dropped/../x\nName+:human\nName-:them\nYour_Turn:+\nTo_Move:+\n"
                "BEGIN Time\nTime_Unit:1sec\nTotal_Time:60\nByoyomi:0\nEND Time\n"
                "BEGIN Position\nPI\n+\nEND Position\nEND Game_Summary");
    ASSERT_TRUE(waitFor([&] { return state() == SessionState::Proposed; }));
    network->agreeClicked();
    ASSERT_TRUE(server.readUntil("AGREE", 5s)) << network->statusText().toStdString() << "\n"
                                               << form3->trafficBox->toPlainText().toStdString();
    server.send("START:dropped");
    ASSERT_TRUE(humanToMoveAfter(0));
    humanMove(7, 7, 7, 6);
    ASSERT_TRUE(server.readUntil("+7776FU"));
    // The listener echoes our move with its time, then sends the reply, so two moves are played
    // before the drop.
    server.send("+7776FU,T1");
    server.send("-3334FU,T2");
    ASSERT_TRUE(humanToMoveAfter(2));
    // Closing mid-game, with the human to move, is what must end the game as broken off.
    server.close();

    ASSERT_TRUE(waitFor([&] { return form1->flow().phase() == GamePhase::GameOver; }));
    // The reason is the Closed problem text wrapped in 中断（…）, and must appear both in the received
    // log and in the status.
    const std::string reason = "中断（" + connectionProblemText(ConnectionProblem::Closed) + "）";
    EXPECT_TRUE(logged(reason));
    EXPECT_TRUE(network->statusText().contains(QString::fromStdString(reason)))
        << network->statusText().toStdString();
    EXPECT_TRUE(waitFor([&] { return network->connectButton()->isEnabled(); }));
    fs::path file;
    const Record record = savedRecord(&file);
    EXPECT_EQ(record.mainLineLength(), 2u);
    EXPECT_EQ(record.ending, RecordEnding::CHUDAN);
    EXPECT_EQ(file.parent_path(), folder->path / "Config" / "Kifu");
    // The id dropped/../x becomes dropped_.._x, each slash replaced, so the record stays directly
    // in Config/Kifu as the check above it requires.
    EXPECT_TRUE(file.filename().string().ends_with(" dropped_.._x.kifu")) << file;
}

// Under Xvfb no keyring service runs: the keeper says so once, keeps nothing, and writes the
// password nowhere; the window then asks for it each time.
TEST_F(NetworkWindowTest, WithoutAKeyringThePasswordIsAskedEachTimeAndWrittenNowhere) {
    // A keeper of its own, apart from the window's, so its signals can be counted from the first
    // call.
    PasswordKeeper keeper(QStringLiteral("kesuramo-test"));
    QSignalSpy missing(&keeper, &PasswordKeeper::keyringMissing);
    QSignalSpy nothing(&keeper, &PasswordKeeper::nothingKept);
    QSignalSpy read(&keeper, &PasswordKeeper::passwordRead);
    const QString key = PasswordKeeper::keyOf({"127.0.0.1", 4081, "human"});
    EXPECT_EQ(key, QStringLiteral("human@127.0.0.1:4081"));
    keeper.store(key, QStringLiteral("secret-password-1"));
    keeper.read(key);
    // Each read ends in nothingKept, even right after a store, since nothing can be kept without a
    // keyring.
    ASSERT_TRUE(waitFor([&] { return nothing.count() == 1; }, 30000));
    keeper.read(key);
    ASSERT_TRUE(waitFor([&] { return nothing.count() == 2; }, 30000));
    // keyringMissing comes once although the keeper was asked three times.
    EXPECT_EQ(missing.count(), 1) << "said once";
    EXPECT_EQ(read.count(), 0);
    EXPECT_FALSE(keeper.available());

    // The window says so and leaves "remember" off.
    network->serverBox()->setEditText(QStringLiteral("127.0.0.1"));
    // The window's own keeper is asked as well, so it learns there is no keyring.
    network->keeper().read(key);
    ASSERT_TRUE(waitFor([&] { return !network->keeper().available(); }, 30000));
    EXPECT_FALSE(network->rememberBox()->isEnabled());
    EXPECT_FALSE(network->rememberBox()->isChecked());

    const char* home = std::getenv("XDG_CONFIG_HOME");
    // An unset XDG_CONFIG_HOME gives an empty path, which is skipped, as is a place that does not
    // exist.
    for (const fs::path& place : {folder->path, fs::path(home ? home : "")}) {
        if (place.empty() || !fs::exists(place)) continue;
        for (const auto& entry :
             fs::recursive_directory_iterator(place, fs::directory_options::skip_permission_denied))
            if (entry.is_regular_file()) {
                EXPECT_EQ(readFile(entry.path()).find("secret-password-1"), std::string::npos)
                    << entry.path();
            }
    }
}

// Stops the shared server once, after every test has run, rather than after each test.
struct StopServer : ::testing::Environment {
    void TearDown() override { RealServer::stop(); }
};

} // namespace

int main(int argc, char** argv) {
    // No keyring service and no settings of the user's: the session bus is one that is not there.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kesuramo-test-bus", 1);
    // A configuration folder per process id, so parallel runs do not share settings; it is removed
    // after the run.
    const fs::path config =
        fs::temp_directory_path() / ("kesuramo-network-config-" + std::to_string(::getpid()));
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // Both variables are set before the QApplication is made, so everything the program starts
    // reads them.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new StopServer);
    const int result = RUN_ALL_TESTS();
    fs::remove_all(config);
    return result;
}

#pragma once
// NetworkGameWindow "ネットワーク対局": the login on a CSA server (server, port, name, password, who
// plays our side), the status while connecting and waiting, the Game_Summary the server proposes
// with 承諾 and 拒否, and the session itself, whose descriptor it watches. The game runs on the
// board through the game flow; the window hands the server's lines to the flow while a game runs
// there and hears them itself between games.

#include "csa/CsaSession.h"
#include "csa/ServerList.h"
#include "play/GameFlow.h"
#include "windows/PasswordKeeper.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSocketNotifier;
class QSpinBox;
class QTimer;

namespace kesuramo {

class GameSettingsDialog;

// What the window asks of the main window.
struct NetworkGameHost {
    // Starts the game on the board; false while another game is played there.
    std::function<bool(RemoteGame)> startGame;
    // The server's descriptor is readable: true when the game on the board read it.
    std::function<bool()> gameReads;
    // A line of the traffic, the password masked, for the command information window.
    std::function<void(const QString&)> logTraffic;
};

class NetworkGameWindow : public QWidget, private SessionListener {
    Q_OBJECT
  public:
    NetworkGameWindow(const std::filesystem::path& config, const GameSettingsDialog* gameSettings,
                      NetworkGameHost host, QWidget* parent = nullptr);
    ~NetworkGameWindow() override;

    // 接続: connects without waiting for the server (the connection is made beside the window's
    // thread), then logs in.
    void connectClicked();
    void logoutClicked();
    void agreeClicked();
    void rejectClicked();
    // The game on the board has ended in these words: the window hears the server again.
    void gameOver(const QString& words);

    CsaSession& session() { return session_; }
    const std::vector<ServerEntry>& servers() const { return servers_; }
    QComboBox* serverBox() const { return server_; }
    QSpinBox* portBox() const { return port_; }
    QLineEdit* nameField() const { return name_; }
    QLineEdit* passwordField() const { return password_; }
    QCheckBox* rememberBox() const { return remember_; }
    // 0: the human at the board; then the engines of 対局設定's list.
    QComboBox* playerBox() const { return player_; }
    QCheckBox* commentsBox() const { return comments_; }
    QString statusText() const;
    QPlainTextEdit* summaryBox() const { return summary_; }
    QPushButton* agreeButton() const { return agree_; }
    QPushButton* rejectButton() const { return reject_; }
    QPushButton* connectButton() const { return connect_; }
    QPushButton* logoutButton() const { return logout_; }
    PasswordKeeper& keeper() { return keeper_; }
    // The keep-alive's tick, one a second; tests call it.
    void tick();

  signals:
    void statusChanged(const QString& text);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // SessionListener
    void loggedIn() override;
    void loginRefused() override;
    void gameProposed(const GameSummary& summary) override;
    void summaryRefused(const SummaryReading& reading) override;
    void gameRejected(const std::string& by) override;
    void gameEnded(const ServerEnding& ending) override;
    void connectionLost(ConnectionProblem problem) override;

    void build();
    void listEngines();
    void serverChosen(int index);
    std::optional<ServerEntry> serverTyped() const;
    void connected(ConnectionProblem problem);
    void outputArrived();
    void watchSession();
    void setStatus(const QString& text);
    void enableFields();
    void startGame(const GameSummary& summary);
    void rememberServer();

    std::filesystem::path config_;
    const GameSettingsDialog* gameSettings_;
    NetworkGameHost host_;
    CsaSession session_;
    PasswordKeeper keeper_;
    std::vector<ServerEntry> servers_;
    std::thread connecting_; // the connection being made
    bool playing_ = false;   // a game of this login runs on the board
    bool loggingOut_ = false;
    QString lastEnding_; // the words of the game ended last on this login
    QSocketNotifier* notifier_ = nullptr;
    QTimer* tickTimer_ = nullptr;
    QComboBox* server_ = nullptr;
    QSpinBox* port_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* password_ = nullptr;
    QCheckBox* remember_ = nullptr;
    QComboBox* player_ = nullptr;
    QCheckBox* comments_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* keyringNote_ = nullptr;
    QPlainTextEdit* summary_ = nullptr;
    QPushButton* connect_ = nullptr;
    QPushButton* logout_ = nullptr;
    QPushButton* agree_ = nullptr;
    QPushButton* reject_ = nullptr;
};

} // namespace kesuramo

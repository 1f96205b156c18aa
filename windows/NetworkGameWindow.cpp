/*
 * Drives a CSA login from the form to a game on the board and back. connectClicked checks the
 * typed server and password and runs session_.connect on connecting_; the result returns to the
 * window's thread through a queued call to connected, which logs in, starts the one-second tick
 * and watches the session's descriptor. After that the session calls the SessionListener methods,
 * and each one sets the status and calls enableFields, which works out from the session state,
 * connecting_ and playing_ which fields and buttons are usable. While playing_ is set,
 * outputArrived lets the host read the socket first; gameOver makes the window the session's
 * listener again.
 */
#include "windows/NetworkGameWindow.h"

#include "csa/CsaBridge.h"
#include "csa/NetworkGame.h"
#include "game/GameState.h"
#include "windows/EngineChooser.h"
#include "windows/GameSettingsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace kesuramo {
namespace {

// The limit handed to session_.connect for resolving and connecting, in milliseconds.
constexpr int CONNECT_TIMEOUT_MS = 10000;
// Interval of tickTimer_, so session_.tick runs once a second while a descriptor is open.
constexpr int TICK_MS = 1000;

// The size is passed, so the whole std::string is converted and not only the part up to a NUL
// byte.
QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "> " marks a sent line, "< " a received one, and any other direction "# ". Only the first 300
// bytes are kept: a 500-byte line is logged as its mark and 300 bytes.
QString trafficLine(Traffic direction, std::string_view line) {
    const char* mark = direction == Traffic::Sent ? "> " : direction == Traffic::Received ? "< " : "# ";
    // A line is logged up to a length a window can show.
    return QString::fromLatin1(mark) +
           QString::fromUtf8(line.data(), qsizetype(std::min<size_t>(line.size(), 300)));
}

} // namespace

NetworkGameWindow::NetworkGameWindow(const std::filesystem::path& config,
                                     const GameSettingsDialog* gameSettings, NetworkGameHost host,
                                     QWidget* parent)
    : QWidget(parent, Qt::Window), config_(config), gameSettings_(gameSettings), host_(std::move(host)),
      session_({},
               [this](Traffic direction, std::string_view line) {
                   // Also from the thread that connects: the host hears it in the window's thread.
                   const QString text = trafficLine(direction, line);
                   // text is captured by value because the queued call may run after the
                   // callback's string_view has gone.
                   const auto logged = [this, text] {
                       if (host_.logTraffic) host_.logTraffic(text);
                   };
                   // thread() is the thread this window lives in. There the host is called at
                   // once; from any other thread the call is queued to this window's event loop.
                   if (QThread::currentThread() == thread())
                       logged();
                   else
                       QMetaObject::invokeMethod(this, logged, Qt::QueuedConnection);
               }),
      keeper_(QStringLiteral("kesuramo"), this) {
    setWindowTitle(tr("ネットワーク対局"));
    build();
    // Lines of the server list that cannot be read become messages, which replace 接続していません in the
    // status.
    const ServerListReading reading = readServerList(config_ / SERVERS_FILE);
    servers_ = reading.servers;
    QStringList problems;
    for (const ServerLineProblem& problem : reading.problems)
        problems << fromUtf8(serverLineProblemText(config_ / SERVERS_FILE, problem));
    for (const ServerEntry& entry : servers_) server_->addItem(fromUtf8(entry.host));
    // The first server fills in the port and name and asks the keyring for its password.
    if (!servers_.empty()) serverChosen(0);
    setStatus(problems.isEmpty() ? tr("接続していません") : problems.join(QLatin1Char('\n')));
    // The listener is set only once the widgets exist, since every listener method writes to them.
    session_.setListener(this);
    tickTimer_ = new QTimer(this);
    tickTimer_->setInterval(TICK_MS);
    connect(tickTimer_, &QTimer::timeout, this, &NetworkGameWindow::tick);
    // The password is taken only if its key is that of the server and name typed now and the field
    // is still empty. So a password the user typed, or one for another server, is not overwritten.
    connect(&keeper_, &PasswordKeeper::passwordRead, this,
            [this](const QString& key, const QString& password) {
                const std::optional<ServerEntry> typed = serverTyped();
                if (!typed || PasswordKeeper::keyOf(*typed) != key || !password_->text().isEmpty()) return;
                password_->setText(password);
                remember_->setChecked(true);
            });
    // Without a keyring the reason is shown and remembering is unchecked and disabled.
    connect(&keeper_, &PasswordKeeper::keyringMissing, this, [this](const QString& why) {
        keyringNote_->setText(why);
        keyringNote_->show();
        remember_->setChecked(false);
        remember_->setEnabled(false);
    });
    enableFields();
}

// The connecting thread is joined first, so nothing else uses session_ while it is torn down.
// Logout is sent only from Waiting on an open descriptor, then the session is closed.
NetworkGameWindow::~NetworkGameWindow() {
    if (connecting_.joinable()) connecting_.join();
    session_.setListener(nullptr);
    if (session_.descriptor() >= 0 && session_.state() == SessionState::Waiting) session_.logout();
    session_.close();
}

void NetworkGameWindow::build() {
    server_ = new QComboBox;
    server_->setEditable(true);
    // A typed host is not added to the list; the list changes only when rememberServer refills it.
    server_->setInsertPolicy(QComboBox::NoInsert);
    server_->setMinimumWidth(260);
    port_ = new QSpinBox;
    // The range fits the uint16_t that serverTyped casts the port to.
    port_->setRange(1, 65535);
    port_->setValue(CSA_DEFAULT_PORT);
    name_ = new QLineEdit;
    password_ = new QLineEdit;
    password_->setEchoMode(QLineEdit::Password);
    password_->setPlaceholderText(tr("floodgate では 対局名,トリップ（例 floodgate-300-10F,trip）"));
    remember_ = new QCheckBox(tr("パスワードをキーリングに保存する"));
    player_ = new QComboBox;
    comments_ = new QCheckBox(tr("エンジンの評価値と読み筋をコメントで送る"));
    auto* form = new QFormLayout;
    form->addRow(tr("サーバー"), server_);
    form->addRow(tr("ポート"), port_);
    form->addRow(tr("名前"), name_);
    form->addRow(tr("パスワード"), password_);
    form->addRow(QString(), remember_);
    form->addRow(tr("指す人"), player_);
    form->addRow(QString(), comments_);

    status_ = new QLabel;
    status_->setWordWrap(true);
    keyringNote_ = new QLabel;
    keyringNote_->setWordWrap(true);
    keyringNote_->hide();
    summary_ = new QPlainTextEdit;
    summary_->setReadOnly(true);
    summary_->setMinimumHeight(150);
    summary_->hide();

    connect_ = new QPushButton(tr("接続"));
    logout_ = new QPushButton(tr("ログアウト"));
    agree_ = new QPushButton(tr("承諾"));
    reject_ = new QPushButton(tr("拒否"));
    auto* close = new QPushButton(tr("閉じる"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {connect_, logout_, agree_, reject_, close}) buttons->addWidget(button);

    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(status_);
    column->addWidget(keyringNote_);
    column->addWidget(summary_);
    column->addLayout(buttons);

    connect(connect_, &QPushButton::clicked, this, &NetworkGameWindow::connectClicked);
    connect(logout_, &QPushButton::clicked, this, &NetworkGameWindow::logoutClicked);
    connect(agree_, &QPushButton::clicked, this, &NetworkGameWindow::agreeClicked);
    connect(reject_, &QPushButton::clicked, this, &NetworkGameWindow::rejectClicked);
    // 閉じる only hides the window; the login and any game go on.
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    // activated fires only when the user picks an entry, so the refill in rememberServer does not
    // overwrite the port and name.
    connect(server_, &QComboBox::activated, this, &NetworkGameWindow::serverChosen);
    // Picking the human or an engine enables or disables 評価値 comments.
    connect(player_, &QComboBox::currentIndexChanged, this, &NetworkGameWindow::enableFields);
}

void NetworkGameWindow::showEvent(QShowEvent* event) {
    // The engine list is refreshed only while no login exists, so the player cannot change while
    // one runs.
    if (!connecting_.joinable() && session_.state() == SessionState::Disconnected) listEngines();
    QWidget::showEvent(event);
}

// The human, then the engines 対局設定 lists, each with the options and 棋力 kept for it there.
void NetworkGameWindow::listEngines() {
    const QByteArray chosen = player_->currentData().toByteArray();
    // Blocks the index signals while the list is rebuilt; enableFields runs once at the end.
    const QSignalBlocker quiet(player_);
    player_->clear();
    player_->addItem(tr("人間（盤上で指す）"));
    if (gameSettings_) {
        const QListWidget* list = gameSettings_->engineList();
        for (int n = 0; n < list->count(); ++n) {
            const std::string path = EngineChooser::pathOf(list->item(n));
            player_->addItem(list->item(n)->text(), QByteArray(path.data(), qsizetype(path.size())));
        }
    }
    // The human has no data, so an empty choice gives 0. An engine no longer listed gives
    // findData's -1, and std::max turns it into 0, the human.
    const int index = chosen.isEmpty() ? 0 : player_->findData(chosen);
    player_->setCurrentIndex(std::max(index, 0));
    enableFields();
}

void NetworkGameWindow::serverChosen(int index) {
    // Guards against an index outside servers_, such as -1.
    if (index < 0 || static_cast<size_t>(index) >= servers_.size()) return;
    const ServerEntry& entry = servers_[static_cast<size_t>(index)];
    port_->setValue(entry.port);
    name_->setText(fromUtf8(entry.name));
    // The password stays empty and unchecked until the keyring answers through passwordRead.
    password_->clear();
    remember_->setChecked(false);
    keeper_.read(PasswordKeeper::keyOf(entry));
}

std::optional<ServerEntry> NetworkGameWindow::serverTyped() const {
    // Host and name are trimmed. keepableServer decides whether the entry can be used at all, and
    // the result also gives the keyring key.
    ServerEntry entry{server_->currentText().trimmed().toStdString(), static_cast<uint16_t>(port_->value()),
                      name_->text().trimmed().toStdString()};
    if (!keepableServer(entry)) return std::nullopt;
    return entry;
}

QString NetworkGameWindow::statusText() const {
    return status_->text();
}

void NetworkGameWindow::setStatus(const QString& text) {
    status_->setText(text);
    emit statusChanged(text);
}

void NetworkGameWindow::enableFields() {
    // While the connection is made beside this thread, the session is not this thread's to ask.
    const bool connecting = connecting_.joinable();
    const bool disconnected = !connecting && session_.state() == SessionState::Disconnected;
    for (QWidget* field :
         std::initializer_list<QWidget*>{server_, port_, name_, password_, player_, connect_})
        field->setEnabled(disconnected);
    remember_->setEnabled(disconnected && keeper_.available());
    // Comments can be sent only by an engine, player index above 0.
    comments_->setEnabled(disconnected && player_->currentIndex() > 0);
    // No logout while a game of this login runs on the board.
    logout_->setEnabled(!connecting && session_.state() == SessionState::Waiting && !playing_);
    const bool proposed = !connecting && session_.state() == SessionState::Proposed && !playing_;
    agree_->setVisible(proposed);
    reject_->setVisible(proposed);
    summary_->setVisible(proposed);
}

void NetworkGameWindow::connectClicked() {
    // Ignores a second click while connected or still connecting.
    if (session_.state() != SessionState::Disconnected || connecting_.joinable()) return;
    const std::optional<ServerEntry> server = serverTyped();
    if (!server) {
        setStatus(tr("サーバーと名前を空白なしで入力してください"));
        return;
    }
    if (password_->text().isEmpty()) {
        setStatus(tr("パスワードを入力してください"));
        return;
    }
    // Clears it so that connectionLost on this login does not repeat a previous game's ending.
    lastEnding_.clear();
    setStatus(tr("%1:%2 に接続しています…").arg(fromUtf8(server->host)).arg(server->port));
    // Resolving the name and connecting may take seconds: the window's thread goes on meanwhile.
    connecting_ = std::thread([this, host = server->host, port = server->port] {
        const ConnectionProblem problem = session_.connect(host, port, CONNECT_TIMEOUT_MS);
        QMetaObject::invokeMethod(
            this, [this, problem] { connected(problem); }, Qt::QueuedConnection);
    });
    // connecting_ is now joinable, so this disables the form and every session button.
    enableFields();
}

void NetworkGameWindow::connected(ConnectionProblem problem) {
    // The thread has already queued this call, so the join only waits for the end of its lambda.
    connecting_.join();
    if (problem != ConnectionProblem::None) {
        setStatus(fromUtf8(connectionProblemText(problem)));
        enableFields();
        return;
    }
    const std::optional<ServerEntry> server = serverTyped();
    // Logs in with the trimmed name when the entry can be kept, else with the name field as typed.
    session_.login(server ? server->name : name_->text().toStdString(), password_->text().toStdString());
    watchSession();
    tickTimer_->start();
    setStatus(tr("ログインしています…"));
    enableFields();
}

// The notifier follows the session's descriptor: made when it opens, gone when it closes.
void NetworkGameWindow::watchSession() {
    const int fd = session_.descriptor();
    // The same descriptor is still open, so the notifier stays.
    if (notifier_ && notifier_->socket() == fd) return;
    if (notifier_) {
        notifier_->setEnabled(false);
        // deleteLater, not delete, because this can run inside the notifier's own activated signal
        // through outputArrived.
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    // The session has closed. "ログアウトしました" appears only after logoutClicked; otherwise the last
    // status, such as a refusal, stays.
    if (fd < 0) {
        if (loggingOut_) setStatus(tr("ログアウトしました"));
        loggingOut_ = false;
        tickTimer_->stop();
        enableFields();
        return;
    }
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &NetworkGameWindow::outputArrived);
}

void NetworkGameWindow::outputArrived() {
    // gameReads is asked only while playing_. When the game on the board read the data, the
    // session does not read it again.
    if (!(playing_ && host_.gameReads && host_.gameReads())) session_.outputArrived();
    // Reading may have closed the descriptor, so the notifier is brought up to date.
    watchSession();
}

void NetworkGameWindow::tick() {
    // Skipped while the connecting thread owns the session or no descriptor is open.
    if (connecting_.joinable() || session_.descriptor() < 0) return;
    session_.tick();
    watchSession();
}

void NetworkGameWindow::loggedIn() {
    setStatus(tr("ログインしました。対局の申し込みを待っています"));
    // Only a server that accepted the login is written to the list and the keyring.
    rememberServer();
    enableFields();
}

// The server used goes first in Servers.INI; its password into the keyring when asked to.
void NetworkGameWindow::rememberServer() {
    const std::optional<ServerEntry> server = serverTyped();
    if (!server) return;
    servers_ = withServerUsed(servers_, *server);
    writeServerList(config_ / SERVERS_FILE, servers_);
    // Blocks the combo's signals while its items are replaced.
    const QSignalBlocker quiet(server_);
    const QString typed = server_->currentText();
    server_->clear();
    for (const ServerEntry& entry : servers_) server_->addItem(fromUtf8(entry.host));
    // clear() empties the edit text, so the text typed is put back.
    server_->setEditText(typed);
    const QString key = PasswordKeeper::keyOf(*server);
    if (remember_->isChecked())
        keeper_.store(key, password_->text());
    else if (keeper_.available())
        keeper_.forget(key);
}

// shogi-server keeps the connection open after a refusal: the window ends it.
void NetworkGameWindow::loginRefused() {
    // The next watchSession sees no descriptor, stops the tick and keeps this message.
    session_.close();
    setStatus(tr("ログインが拒否されました。名前とパスワードを確かめてください"));
}

void NetworkGameWindow::gameProposed(const GameSummary& summary) {
    // A new game on the same login has no previous ending to report yet.
    lastEnding_.clear();
    QStringList lines;
    for (const std::string& line : summaryLines(summary)) lines << fromUtf8(line);
    summary_->setPlainText(lines.join(QLatin1Char('\n')));
    // An engine agrees at once; the human reads the conditions first.
    if (player_->currentIndex() > 0) {
        startGame(summary);
        return;
    }
    setStatus(tr("対局の申し込みがあります。承諾しますか"));
    enableFields();
    // For the human the window comes to the front with the conditions and 承諾/拒否.
    show();
    raise();
    activateWindow();
}

void NetworkGameWindow::agreeClicked() {
    if (session_.state() != SessionState::Proposed || playing_) return;
    startGame(session_.summary());
}

void NetworkGameWindow::rejectClicked() {
    if (session_.state() != SessionState::Proposed || playing_) return;
    session_.reject();
    setStatus(tr("対局を断りました"));
    agree_->setVisible(false);
    reject_->setVisible(false);
}

void NetworkGameWindow::startGame(const GameSummary& summary) {
    const bool engine = player_->currentIndex() > 0;
    // Comments are asked for only when an engine plays and the box is checked.
    RemoteGame game = remoteGameOf(summary, session_, engine, engine && comments_->isChecked());
    if (engine) {
        // The engine's path, stored as bytes in the item's data by listEngines.
        const std::string path = player_->currentData().toByteArray().toStdString();
        game.engineSetup = {path, gameSettings_->engineChooser()->chosenOptions(path),
                            gameSettings_->engineChooser()->strength(path),
                            gameSettings_->timeFieldOrderOf(path)};
    }
    // A host with no startGame counts as a refusal, like a board that is busy.
    playing_ = host_.startGame && host_.startGame(std::move(game));
    if (!playing_) {
        session_.reject();
        setStatus(tr("盤で別の対局が進んでいるため、申し込みを断りました"));
        enableFields();
        return;
    }
    setStatus(tr("対局中: %1").arg(fromUtf8(summary.gameId)));
    enableFields();
    // The window hides while the game runs on the board.
    hide();
}

void NetworkGameWindow::gameOver(const QString& words) {
    playing_ = false;
    // This window becomes the session's listener again, to hear the server between games.
    session_.setListener(this);
    // A game our engine could not start is still proposed: the server hears no.
    if (session_.state() == SessionState::Proposed) session_.reject();
    lastEnding_ = words;
    // The second status line depends on whether the server still holds the connection.
    const QString then = session_.state() == SessionState::Disconnected
                             ? tr("接続は切れています")
                             : tr("次の対局の申し込みを待っています");
    setStatus(tr("対局終了: %1\n%2").arg(words, then));
    watchSession();
    enableFields();
}

void NetworkGameWindow::summaryRefused(const SummaryReading& reading) {
    setStatus(tr("読めない対局条件を断りました: %1").arg(fromUtf8(summaryErrorText(reading))));
}

void NetworkGameWindow::gameRejected(const std::string& by) {
    setStatus(
        tr("対局は成立しませんでした（%1 が断りました）。次の申し込みを待っています").arg(fromUtf8(by)));
    enableFields();
}

// The server's own ending of a game the board already ended (a mate, our resignation).
void NetworkGameWindow::gameEnded(const ServerEnding& ending) {
    // Only a non-empty result reaches the traffic log, marked "# " like trafficLine's other lines.
    if (host_.logTraffic && !ending.result.empty())
        host_.logTraffic(QStringLiteral("# ") + fromUtf8(ending.result));
    enableFields();
}

// shogi-server ends the login with each game: after a game that is no news.
void NetworkGameWindow::connectionLost(ConnectionProblem problem) {
    const QString lost = fromUtf8(connectionProblemText(problem));
    // After a game the status keeps its ending above the loss, as "対局終了: <words>" then the reason.
    setStatus(lastEnding_.isEmpty() ? lost : tr("対局終了: %1\n%2").arg(lastEnding_, lost));
}

void NetworkGameWindow::logoutClicked() {
    // Logout is refused while a game runs or when the session is not waiting.
    if (session_.state() != SessionState::Waiting || playing_) return;
    session_.logout();
    // Tells watchSession to report the logout once the descriptor closes.
    loggingOut_ = true;
    setStatus(tr("ログアウトしています…"));
    enableFields();
}

} // namespace kesuramo

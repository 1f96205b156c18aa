/*
 * Runs engine analysis for the position the main window shows and lists its lines, runs a mate
 * search on request, and plays a chosen line or mate line move by move. The shown_ and engine_
 * callbacks are asked for the current position and engine each time they are needed, so the window
 * holds no copy of the game. One timer polls both the analysis session and the mate search every
 * STEP_MS, and it stops once neither is running. A played line lives in played_ and goes out
 * through linePlayed as its start position plus the moves shown so far. returnFromLine, a change
 * of position or hiding the window drops it.
 */
#include "windows/AnalysisWindow.h"

#include "engine/EngineThinking.h"
#include "game/Sfen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kesuramo {
// Multipv number, score (or "-" without one), depth only when known, then each move after two
// spaces: for example "1  <score>  深さ 12  <move> <move>".
std::string analysisLineText(const AnalysisLine& line) {
    std::string text =
        std::to_string(line.multipv) + "  " + (line.senteScore ? evaluationText(*line.senteScore) : "-");
    if (line.depth) text += "  " + AnalysisWindow::tr("深さ %1").arg(*line.depth).toStdString();
    text += " ";
    for (const std::string& move : line.japanese) text += " " + move;
    return text;
}

// A heading line, then one move per line indented by two spaces; with no moves only the heading is
// left, and showBookMoves then hides it.
QString bookMovesCaption(const std::vector<std::string>& moves) {
    QStringList lines{AnalysisWindow::tr("定跡")};
    for (const std::string& move : moves) lines << QStringLiteral("  ") + QString::fromStdString(move);
    return lines.join(QLatin1Char('\n'));
}

AnalysisWindow::AnalysisWindow(std::function<ShownPosition()> shown, std::function<EngineSetup()> engine,
                               QWidget* parent)
    : QWidget(parent, Qt::Window), shown_(std::move(shown)), engine_(std::move(engine)) {
    setWindowTitle(tr("検討"));
    resize(560, 240);
    lineCount_ = new QSpinBox;
    lineCount_->setRange(1, AnalysisSettings::MAX_LINES);
    lineCount_->setPrefix(tr("読み筋 "));
    startStop_ = new QPushButton(tr("開始"));
    mateButton_ = new QPushButton(tr("詰み探索"));
    mateResult_ = new QLabel;
    mateResult_->setWordWrap(true);
    mateResult_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    mateLine_ = new QPushButton(tr("手順を再生"));
    // Disabled until a search finds a mate.
    mateLine_->setEnabled(false);
    recordAnalysis_ = new QPushButton(tr("棋譜解析…"));
    list_ = new QListWidget;
    list_->setToolTip(tr("クリックした読み筋を盤上で再生します"));
    message_ = new QLabel;
    message_->setWordWrap(true);
    bookMoves_ = new QLabel;
    bookMoves_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden until showBookMoves gets some moves.
    bookMoves_->hide();
    auto* controls = new QHBoxLayout;
    controls->addWidget(lineCount_);
    controls->addWidget(startStop_);
    controls->addStretch(1);
    controls->addWidget(mateButton_);
    controls->addWidget(recordAnalysis_);
    auto* mate = new QHBoxLayout;
    mate->addWidget(mateResult_, 1);
    mate->addWidget(mateLine_);
    auto* all = new QVBoxLayout(this);
    all->addLayout(controls);
    all->addWidget(list_, 1);
    all->addWidget(bookMoves_);
    all->addWidget(buildLineControls());
    all->addWidget(message_);
    all->addLayout(mate);
    // One button both starts and stops, depending on whether a session exists.
    connect(startStop_, &QPushButton::clicked, this, [this] { analysing() ? stop() : start(); });
    connect(mateButton_, &QPushButton::clicked, this, &AnalysisWindow::searchMate);
    connect(mateLine_, &QPushButton::clicked, this, &AnalysisWindow::playMateLine);
    connect(recordAnalysis_, &QPushButton::clicked, this, &AnalysisWindow::recordAnalysisWanted);
    // The row indexes listed_, which showLines fills in the same order as the list.
    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { playLine(list_->row(item)); });
    // A new number of lines takes a new search.
    connect(lineCount_, &QSpinBox::valueChanged, this, [this] {
        // While idle, the new count is only read at the next start.
        if (!analysing()) return;
        stop();
        start();
    });
    timer_.setInterval(STEP_MS);
    connect(&timer_, &QTimer::timeout, this, &AnalysisWindow::step);
}

void AnalysisWindow::showBookMoves(const std::vector<std::string>& moves) {
    bookMoves_->setText(bookMovesCaption(moves));
    bookMoves_->setVisible(!moves.empty());
}

// ◀ ▶ and 元の局面 under the lines, with the keys ← → and Esc.
QWidget* AnalysisWindow::buildLineControls() {
    lineBack_ = new QPushButton(tr("◀"));
    lineForward_ = new QPushButton(tr("▶"));
    return_ = new QPushButton(tr("元の局面"));
    playedMove_ = new QLabel;
    // Disabled until a line is played; showPlayed enables them.
    for (QPushButton* button : {lineBack_, lineForward_, return_}) button->setEnabled(false);
    connect(lineBack_, &QPushButton::clicked, this, &AnalysisWindow::lineBack);
    connect(lineForward_, &QPushButton::clicked, this, &AnalysisWindow::lineForward);
    connect(return_, &QPushButton::clicked, this, &AnalysisWindow::returnFromLine);
    // The keys call the same slots as the buttons; these do nothing when no line is played.
    connect(new QShortcut(Qt::Key_Left, this), &QShortcut::activated, this, &AnalysisWindow::lineBack);
    connect(new QShortcut(Qt::Key_Right, this), &QShortcut::activated, this, &AnalysisWindow::lineForward);
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this,
            &AnalysisWindow::returnFromLine);
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lineBack_);
    layout->addWidget(lineForward_);
    layout->addWidget(return_);
    layout->addWidget(playedMove_, 1);
    return row;
}

AnalysisWindow::~AnalysisWindow() {
    // Ends the engine session while the window still exists; the mate search goes with mate_.
    if (session_) session_->end();
}

// The position shown, as a mate search takes it: any position, a mate problem's included.
void AnalysisWindow::searchMate() {
    // Only one mate search runs at a time; the button is also disabled while it runs.
    if (mate_) return;
    const ShownPosition shown = shown_();
    const EngineSetup engine = engine_();
    const std::optional<Position> position = analysablePosition(shown);
    // The engine check wins when both fail: with no engine, that message is shown even for a
    // position that cannot be analysed.
    if (engine.path.empty() || !position) {
        mateResult_->setText(engine.path.empty() ? tr("対局設定で検討するエンジンを選んでください")
                                                 : tr("この局面は検討できません"));
        return;
    }
    mate_ = std::make_unique<MateSearch>(engine, *position, MATE_SEARCH_MS);
    mate_->start();
    // The start position is kept now, with no moves, so that mateFound can add the line; without
    // moves it cannot be played.
    mateFound_ = PlayedLine{*position, {}, {}, 0};
    mateLine_->setEnabled(false);
    mateButton_->setEnabled(false);
    mateResult_->setText(tr("詰みを探しています…"));
    // The shared timer polls the search through stepMate.
    timer_.start();
}

// The position shown, where the analysis may look at it.
std::optional<Position> AnalysisWindow::analysablePosition(const ShownPosition& shown) {
    // Gives nullopt when the position is marked not analysable or when its SFEN cannot be read; in
    // the second case the moves are skipped.
    if (!shown.analysable) return std::nullopt;
    std::optional<Position> position = readSfen(shown.startSfen).position;
    for (const Move& move : shown.moves)
        if (position) position->make(move);
    return position;
}

// The lines are those of the position the board shows; a list left from another position plays
// nothing.
bool AnalysisWindow::playLine(int row) {
    // Rows outside listed_ play nothing.
    if (row < 0 || static_cast<size_t>(row) >= listed_.size()) return false;
    const std::optional<Position> position = analysablePosition(shown_());
    // A list left from another position fails quietly; only a position that cannot be analysed
    // shows a message.
    if (!position || !(*position == listedIn_)) {
        if (!position) message_->setText(tr("対局中のエンジンの手番は検討できません"));
        return false;
    }
    const AnalysisLine& line = listed_[static_cast<size_t>(row)];
    return play(listedIn_, line.moves, line.japanese);
}

bool AnalysisWindow::playMateLine() {
    // Needs a found mate with moves; it plays from the position the search started in, not from
    // the one shown now.
    if (!mateFound_ || mateFound_->moves.empty()) return false;
    if (!analysablePosition(shown_())) {
        mateResult_->setText(tr("対局中のエンジンの手番は検討できません"));
        return false;
    }
    return play(mateFound_->start, mateFound_->moves, mateFound_->japanese);
}

bool AnalysisWindow::play(const Position& start, const std::vector<Move>& moves,
                          const std::vector<std::string>& japanese) {
    // Starts at move 1, so the first move is on the board at once.
    if (moves.empty()) return false;
    played_ = PlayedLine{start, moves, japanese, 1};
    showPlayed();
    return true;
}

void AnalysisWindow::lineForward() {
    // shown stays between 0 and the number of moves.
    if (!played_ || played_->shown == played_->moves.size()) return;
    ++played_->shown;
    showPlayed();
}

void AnalysisWindow::lineBack() {
    if (!played_ || played_->shown == 0) return;
    --played_->shown;
    showPlayed();
}

void AnalysisWindow::returnFromLine() {
    // Nothing played means nothing to undo, and no lineReturned is emitted.
    if (!played_) return;
    played_.reset();
    for (QPushButton* button : {lineBack_, lineForward_, return_}) button->setEnabled(false);
    playedMove_->clear();
    emit lineReturned();
}

void AnalysisWindow::showPlayed() {
    const PlayedLine& line = *played_;
    // Emits the first `shown` moves: with 5 moves and shown 2, two moves go out and the label
    // reads "2 / 5手  " followed by the second move's text.
    const auto shownEnd = line.moves.begin() + static_cast<long>(line.shown);
    emit linePlayed(line.start, std::vector<Move>(line.moves.begin(), shownEnd));
    lineBack_->setEnabled(line.shown > 0);
    lineForward_->setEnabled(line.shown < line.moves.size());
    return_->setEnabled(true);
    QString text = tr("%1 / %2手").arg(line.shown).arg(line.moves.size());
    // The text may be shorter than the moves; then only the count is shown.
    if (line.shown > 0 && line.shown <= line.japanese.size())
        text += QStringLiteral("  ") + QString::fromStdString(line.japanese[line.shown - 1]);
    playedMove_->setText(text);
}

void AnalysisWindow::start() {
    if (analysing()) return;
    const EngineSetup engine = engine_();
    if (engine.path.empty()) {
        message_->setText(tr("対局設定で検討するエンジンを選んでください"));
        return;
    }
    AnalysisSettings settings;
    settings.lines = lineCount_->value();
    // The line count is read from the spin box once, when the session starts.
    session_ = std::make_unique<AnalysisSession>(engine, settings);
    session_->start();
    // Clearing analysed_ lets follow normally treat the shown position as new and send it to the
    // new session.
    analysed_ = {};
    standingAside_ = false;
    message_->clear();
    startStop_->setText(tr("停止"));
    timer_.start();
    // Polls at once, without waiting STEP_MS for the first tick.
    step();
}

void AnalysisWindow::stop() {
    // A running mate search keeps the timer going.
    if (!mate_) timer_.stop();
    if (session_) session_->end();
    session_.reset();
    startStop_->setText(tr("開始"));
    // The list keeps its text and listed_ its lines, so a stopped analysis can still be played
    // while the position stays the same.
    emit linesChanged({}, Position());
}

void AnalysisWindow::step() {
    // The mate search is polled first, so stepAsNeeded sees whether it is still running.
    stepMate();
    stepAsNeeded();
    if (!session_) return;
    session_->pollOnce(0);
    if (session_->over()) {
        // ended reads the failure text before stop drops the session.
        ended();
        return;
    }
    // The position is updated before the lines are taken, so lines for an unanalysable position
    // are never shown.
    follow(shown_());
    if (standingAside_) return;
    if (const std::optional<std::vector<AnalysisLine>> lines = session_->takeLines()) showLines(*lines);
}

// A new position is analysed at once; one the analysis may not look at shows nothing.
void AnalysisWindow::follow(const ShownPosition& shown) {
    // Only a change of position reaches the session.
    if (shown == analysed_) return;
    analysed_ = shown;
    // A line played out belongs to the position it was found in.
    if (played_ && analysablePosition(shown) != played_->start) returnFromLine();
    // A position that cannot be analysed clears the list and keeps step from showing lines until
    // an analysable one follows.
    standingAside_ = !shown.analysable;
    if (standingAside_) {
        list_->clear();
        message_->setText(tr("対局中のエンジンの手番は検討できません"));
        emit linesChanged({}, Position());
        return;
    }
    message_->clear();
    // A position the session refuses leaves the analysis running and says so.
    if (!session_->setPosition(shown.startSfen, shown.moves))
        message_->setText(tr("この局面は検討できません"));
}

void AnalysisWindow::showLines(const std::vector<AnalysisLine>& lines) {
    list_->clear();
    for (const AnalysisLine& line : lines) list_->addItem(QString::fromStdString(analysisLineText(line)));
    listed_ = lines;
    // Records the position the lines belong to; playLine checks it against the board.
    listedIn_ = session_->position();
    emit linesChanged(lines, session_->position());
}

void AnalysisWindow::stepMate() {
    if (!mate_) return;
    mate_->pollOnce(0);
    // mateFound also resets mate_, so each result is handled once.
    if (const std::optional<MateResult> result = mate_->result()) mateFound(*result);
}

// The timer runs while an engine works for the window.
void AnalysisWindow::stepAsNeeded() {
    // Stops the timer only once both engines are gone; start and searchMate start it again.
    if (!session_ && !mate_) timer_.stop();
}

void AnalysisWindow::mateFound(const MateResult& result) {
    // Reset first, so the button can start a new search right away.
    mate_.reset();
    mateButton_->setEnabled(true);
    // Only a mate keeps the stored start; any other answer drops it and disables replay.
    if (result.answer == MateAnswer::Mate && mateFound_) {
        mateFound_->moves = result.line.moves;
        mateFound_->japanese = result.line.japanese;
    } else {
        mateFound_.reset();
    }
    mateLine_->setEnabled(mateFound_.has_value());
    QString line;
    for (const std::string& move : result.line.japanese) line += QString::fromStdString(move) + ' ';
    switch (result.answer) {
    case MateAnswer::Mate:
        mateResult_->setText(tr("%1手詰: %2").arg(result.line.moves.size()).arg(line.trimmed()));
        break;
    case MateAnswer::NoMate:
        mateResult_->setText(tr("不詰です"));
        break;
    case MateAnswer::Timeout:
        // Whole seconds, cut toward zero.
        mateResult_->setText(tr("%1 秒で詰みは見つかりませんでした").arg(MATE_SEARCH_MS / 1000));
        break;
    case MateAnswer::NotImplemented:
        mateResult_->setText(tr("このエンジンは詰み探索ができません"));
        break;
    case MateAnswer::Failed:
        mateResult_->setText(QString::fromStdString(result.detail));
        break;
    }
}

// What was found stays in the list; the reason the engine stopped is said under it.
void AnalysisWindow::ended() {
    // Read before stop, which resets session_.
    const QString why = QString::fromStdString(session_->failureText());
    stop();
    message_->setText(why);
}

void AnalysisWindow::hideEvent(QHideEvent* event) {
    // Drops a played line first, so lineReturned goes out, then stops the analysis. The timer,
    // which stop leaves running while mate_ exists, stops at its next step because neither engine
    // is left.
    returnFromLine();
    stop();
    mate_.reset();
    mateButton_->setEnabled(true);
    QWidget::hideEvent(event);
}

} // namespace kesuramo

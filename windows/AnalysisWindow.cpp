#include "windows/AnalysisWindow.h"

#include "engine/EngineThinking.h"
#include "game/Sfen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kesuramo {
std::string analysisLineText(const AnalysisLine& line) {
    std::string text =
        std::to_string(line.multipv) + "  " + (line.senteScore ? evaluationText(*line.senteScore) : "-");
    if (line.depth) text += "  " + AnalysisWindow::tr("深さ %1").arg(*line.depth).toStdString();
    text += " ";
    for (const std::string& move : line.japanese) text += " " + move;
    return text;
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
    list_ = new QListWidget;
    message_ = new QLabel;
    message_->setWordWrap(true);
    auto* controls = new QHBoxLayout;
    controls->addWidget(lineCount_);
    controls->addWidget(startStop_);
    controls->addStretch(1);
    controls->addWidget(mateButton_);
    auto* all = new QVBoxLayout(this);
    all->addLayout(controls);
    all->addWidget(list_, 1);
    all->addWidget(message_);
    all->addWidget(mateResult_);
    connect(startStop_, &QPushButton::clicked, this, [this] { analysing() ? stop() : start(); });
    connect(mateButton_, &QPushButton::clicked, this, &AnalysisWindow::searchMate);
    // A new number of lines takes a new search.
    connect(lineCount_, &QSpinBox::valueChanged, this, [this] {
        if (!analysing()) return;
        stop();
        start();
    });
    timer_.setInterval(STEP_MS);
    connect(&timer_, &QTimer::timeout, this, &AnalysisWindow::step);
}

AnalysisWindow::~AnalysisWindow() {
    if (session_) session_->end();
}

// The position shown, as a mate search takes it: any position, a mate problem's included.
void AnalysisWindow::searchMate() {
    if (mate_) return;
    const ShownPosition shown = shown_();
    const EngineSetup engine = engine_();
    std::optional<Position> position = readSfen(shown.startSfen).position;
    for (const Move& move : shown.moves)
        if (position) position->make(move);
    if (engine.path.empty() || !position || !shown.analysable) {
        mateResult_->setText(engine.path.empty() ? tr("対局設定で検討するエンジンを選んでください")
                                                 : tr("この局面は検討できません"));
        return;
    }
    mate_ = std::make_unique<MateSearch>(engine, *position, MATE_SEARCH_MS);
    mate_->start();
    mateButton_->setEnabled(false);
    mateResult_->setText(tr("詰みを探しています…"));
    timer_.start();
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
    session_ = std::make_unique<AnalysisSession>(engine, settings);
    session_->start();
    analysed_ = {};
    standingAside_ = false;
    message_->clear();
    startStop_->setText(tr("停止"));
    timer_.start();
    step();
}

void AnalysisWindow::stop() {
    if (!mate_) timer_.stop();
    if (session_) session_->end();
    session_.reset();
    startStop_->setText(tr("開始"));
    emit linesChanged({}, Position());
}

void AnalysisWindow::step() {
    stepMate();
    stepAsNeeded();
    if (!session_) return;
    session_->pollOnce(0);
    if (session_->over()) {
        ended();
        return;
    }
    follow(shown_());
    if (standingAside_) return;
    if (const std::optional<std::vector<AnalysisLine>> lines = session_->takeLines()) showLines(*lines);
}

// A new position is analysed at once; one the analysis may not look at shows nothing.
void AnalysisWindow::follow(const ShownPosition& shown) {
    if (shown == analysed_) return;
    analysed_ = shown;
    standingAside_ = !shown.analysable;
    if (standingAside_) {
        list_->clear();
        message_->setText(tr("対局中のエンジンの手番は検討できません"));
        emit linesChanged({}, Position());
        return;
    }
    message_->clear();
    if (!session_->setPosition(shown.startSfen, shown.moves))
        message_->setText(tr("この局面は検討できません"));
}

void AnalysisWindow::showLines(const std::vector<AnalysisLine>& lines) {
    list_->clear();
    for (const AnalysisLine& line : lines) list_->addItem(QString::fromStdString(analysisLineText(line)));
    emit linesChanged(lines, session_->position());
}

void AnalysisWindow::stepMate() {
    if (!mate_) return;
    mate_->pollOnce(0);
    if (const std::optional<MateResult> result = mate_->result()) mateFound(*result);
}

// The timer runs while an engine works for the window.
void AnalysisWindow::stepAsNeeded() {
    if (!session_ && !mate_) timer_.stop();
}

void AnalysisWindow::mateFound(const MateResult& result) {
    mate_.reset();
    mateButton_->setEnabled(true);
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
    const QString why = QString::fromStdString(session_->failureText());
    stop();
    message_->setText(why);
}

void AnalysisWindow::hideEvent(QHideEvent* event) {
    stop();
    mate_.reset();
    mateButton_->setEnabled(true);
    QWidget::hideEvent(event);
}

} // namespace kesuramo

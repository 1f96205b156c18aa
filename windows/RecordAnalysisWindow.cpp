/*
 * Drives one GameAnalysis at a time from a timer, in a window of limits, thresholds, progress, the
 * judged moves and a summary. start gets the engine, the record and the settings, checks them,
 * creates the analysis and starts the timer. Each step polls it once, passes the new judgements on
 * through moveJudged and the list, and updates the progress. When it is over, or on cancel, ended
 * reports why and drops it. A non-null analysis_ is what running() means, and handedOn_ counts the
 * judgements passed on in the current session.
 */
#include "windows/RecordAnalysisWindow.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace kesuramo {
namespace {

constexpr int MAX_LOSS = 2 * LOSS_CAP; // no move loses more

// A threshold box from 1 to MAX_LOSS in steps of 50; it gets its parent when its layout is placed
// in the window.
QSpinBox* thresholdBox(int value) {
    auto* box = new QSpinBox;
    box->setRange(1, MAX_LOSS);
    box->setSingleStep(50);
    box->setValue(value);
    return box;
}

} // namespace

QString judgementText(const MoveJudgement& judgement) {
    // The comment's last line is the analysis line where the analysis wrote one.
    const std::string_view comment = judgement.comment;
    // The text after the last newline, or the whole comment if there is none: "a\nb" has its
    // newline at 1, so the last line is "b".
    const std::string_view last =
        comment.substr(comment.rfind('\n') == std::string_view::npos ? 0 : comment.rfind('\n') + 1);
    QString text =
        QString::number(judgement.ply) + QStringLiteral("  ") + QString::fromStdString(judgement.playedText);
    // The analysis line is added only when the last line is one.
    if (isAnalysisLine(last))
        text += QStringLiteral("  ") + QString::fromUtf8(last.data(), qsizetype(last.size()));
    return text;
}

RecordAnalysisWindow::RecordAnalysisWindow(std::function<std::optional<Record>()> record,
                                           std::function<EngineSetup()> engine, QWidget* parent)
    : QWidget(parent, Qt::Window), record_(std::move(record)), engine_(std::move(engine)) {
    setWindowTitle(tr("棋譜解析"));
    resize(600, 480);
    const GameAnalysisSettings defaults;
    timePerMove_ = new QSpinBox;
    // 100 ms to 600000 ms a move, in steps of 100.
    timePerMove_->setRange(100, 600000);
    timePerMove_->setSingleStep(100);
    timePerMove_->setSuffix(tr(" ミリ秒"));
    timePerMove_->setValue(defaults.movetimeMs);
    depth_ = new QSpinBox;
    depth_->setRange(0, 99);
    // Depth 0 shows the special text instead of a number, and settings() passes 0 on as the depth.
    depth_->setSpecialValueText(tr("時間で"));
    // The boxes are indexed by label value minus one, which is how threshold() finds them.
    thresholds_[0] = thresholdBox(defaults.thresholds.dubious);
    thresholds_[1] = thresholdBox(defaults.thresholds.bad);
    thresholds_[2] = thresholdBox(defaults.thresholds.blunder);
    auto* limits = new QHBoxLayout;
    limits->addWidget(timePerMove_);
    limits->addWidget(new QLabel(tr("深さ")));
    limits->addWidget(depth_);
    limits->addStretch(1);
    auto* labels = new QHBoxLayout;
    for (const MoveLabel label : {MoveLabel::Dubious, MoveLabel::Bad, MoveLabel::Blunder}) {
        labels->addWidget(new QLabel(QString::fromStdString(moveLabelText(label))));
        labels->addWidget(threshold(label));
    }
    labels->addStretch(1);
    auto* form = new QFormLayout;
    form->addRow(tr("1手の時間"), limits);
    form->addRow(tr("損失（評価値）"), labels);

    startCancel_ = new QPushButton(tr("解析開始"));
    progress_ = new QProgressBar;
    // A range of 0 to 1 with an empty format shows an empty bar before any analysis.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setTextVisible(true);
    progress_->setFormat(QString());
    auto* controls = new QHBoxLayout;
    controls->addWidget(startCancel_);
    controls->addWidget(progress_, 1);
    list_ = new QListWidget;
    summary_ = new QLabel;
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message_ = new QLabel;
    message_->setWordWrap(true);
    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addLayout(controls);
    all->addWidget(list_, 1);
    all->addWidget(summary_);
    all->addWidget(message_);
    // One button both starts and cancels, depending on running().
    connect(startCancel_, &QPushButton::clicked, this, [this] { running() ? cancel() : start(); });
    timer_.setInterval(STEP_MS);
    connect(&timer_, &QTimer::timeout, this, &RecordAnalysisWindow::step);
}

RecordAnalysisWindow::~RecordAnalysisWindow() {
    // A running session is asked to cancel before the unique_ptr destroys it.
    if (analysis_) analysis_->cancel();
}

QSpinBox* RecordAnalysisWindow::threshold(MoveLabel label) const {
    // None has no box; every other label reads slot value minus one.
    return label == MoveLabel::None ? nullptr : thresholds_[static_cast<size_t>(label) - 1];
}

GameAnalysisSettings RecordAnalysisWindow::settings() const {
    GameAnalysisSettings settings;
    settings.movetimeMs = timePerMove_->value();
    settings.depth = depth_->value();
    settings.thresholds = {thresholds_[0]->value(), thresholds_[1]->value(), thresholds_[2]->value()};
    return settings;
}

void RecordAnalysisWindow::start() {
    if (running()) return;
    // All three callbacks are called before any check, and only the first failing check's message
    // is shown, with nothing started.
    const EngineSetup engine = engine_();
    const GameAnalysisSettings chosen = settings();
    const std::optional<Record> record = record_();
    if (engine.path.empty()) {
        message_->setText(tr("対局設定で解析するエンジンを選んでください"));
        return;
    }
    if (!chosen.thresholds.usable()) {
        message_->setText(tr("損失は 疑問手 ≦ 悪手 ≦ 大悪手 の順にしてください"));
        return;
    }
    if (!record || record->mainLineLength() == 0) {
        message_->setText(tr("終わった対局か読み込んだ棋譜を解析できます"));
        return;
    }
    // Emitted before the analysis is created, so listeners can stand aside before its engine
    // starts.
    emit started();
    analysis_ = std::make_unique<GameAnalysis>(engine, *record, chosen);
    analysis_->start();
    // Counters and views reset per session, so judgements are numbered from the new analysis's
    // first.
    handedOn_ = 0;
    failure_ = StudyFailure::None;
    list_->clear();
    summary_->clear();
    message_->clear();
    startCancel_->setText(tr("中止"));
    timer_.start();
    // One step at once shows progress without waiting STEP_MS for the first tick.
    step();
}

void RecordAnalysisWindow::cancel() {
    if (!analysis_) return;
    analysis_->cancel();
    // ended takes the last judgements and says the analysis was cancelled.
    ended();
}

void RecordAnalysisWindow::step() {
    if (!analysis_) return;
    analysis_->pollOnce(0);
    takeJudgements();
    showProgress();
    if (analysis_->over()) ended();
}

// Each move judged since the last look goes on to the game's record at once, so that a
// cancellation or a failure later loses none of it.
void RecordAnalysisWindow::takeJudgements() {
    const std::vector<MoveJudgement>& judgements = analysis_->judgements();
    // With nothing new, the list scroll and the summary are left as they are.
    if (handedOn_ == judgements.size()) return;
    // handedOn_ moves up to the count, so each judgement is emitted and listed once per session.
    for (; handedOn_ < judgements.size(); ++handedOn_) {
        emit moveJudged(judgements[handedOn_]);
        list_->addItem(judgementText(judgements[handedOn_]));
    }
    list_->scrollToBottom();
    showSummary();
}

void RecordAnalysisWindow::showProgress() {
    const AnalysisProgress progress = analysis_->progress();
    // At least 1 as the maximum, since a 0 to 0 range makes QProgressBar show a busy indicator.
    progress_->setRange(0, std::max(progress.total, 1));
    progress_->setValue(progress.done);
    const QString left = progress.secondsLeft ? tr("残り約 %1 秒").arg(*progress.secondsLeft) : QString();
    progress_->setFormat(tr("%1 / %2 局面").arg(progress.done).arg(progress.total) +
                         (left.isEmpty() ? QString() : QStringLiteral("　") + left));
}

void RecordAnalysisWindow::showSummary() {
    QStringList sides;
    for (const Side side : {Side::Sente, Side::Gote}) {
        const SideSummary summary = analysis_->summary(side);
        // The label counts are indexed by MoveLabel value, and the average loss is rounded to a
        // whole number.
        sides << tr("%1 %2手: 疑問手 %3  悪手 %4  大悪手 %5  平均損失 %6")
                     .arg(side == Side::Sente ? tr("▲先手") : tr("△後手"))
                     .arg(summary.moves)
                     .arg(summary.labels[static_cast<size_t>(MoveLabel::Dubious)])
                     .arg(summary.labels[static_cast<size_t>(MoveLabel::Bad)])
                     .arg(summary.labels[static_cast<size_t>(MoveLabel::Blunder)])
                     .arg(qRound(summary.averageLoss()));
    }
    summary_->setText(sides.join(QLatin1Char('\n')));
}

// What was judged stays in the list, the summary and the record; the reason the analysis ended is
// said under them.
void RecordAnalysisWindow::ended() {
    takeJudgements();
    showProgress();
    // Kept before the reset below, so failure() still answers after the session is gone.
    failure_ = analysis_->failure();
    QStringList said;
    // Complete, failed with its reason and the count kept, or else cancelled with the count kept.
    if (analysis_->complete())
        said << tr("解析が終わりました");
    else if (analysis_->failure() != StudyFailure::None)
        said << QString::fromStdString(analysis_->failureText())
             << tr("解析した %1 手は棋譜に残っています").arg(analysis_->judgements().size());
    else
        said << tr("中止しました。解析した %1 手は棋譜に残っています").arg(analysis_->judgements().size());
    for (const std::string& note : analysis_->notes()) said << QString::fromStdString(note);
    message_->setText(said.join(QLatin1Char('\n')));
    // Reset only after every read of the session; running() is false from here.
    analysis_.reset();
    timer_.stop();
    startCancel_->setText(tr("解析開始"));
}

void RecordAnalysisWindow::closeEvent(QCloseEvent* event) {
    cancel();
    // cancel does nothing when no analysis runs.
    QWidget::closeEvent(event);
}

} // namespace kesuramo

#pragma once
// "棋譜解析": the engine chosen in 対局設定 judges every move of the game on the board (a finished
// game or a loaded record) for a time or a depth a move, and labels each by the evaluation it lost
// at the thresholds set here. Each judged move is handed on as it comes (moveJudged), so that its
// comment and evaluation go into the game's record and the graph of 思考 while the rest is still
// searched; the list shows the moves judged, the progress bar the positions searched and the time
// left, and the summary each side's labels and average loss. The session is looked at on a timer,
// never waited for; 中止 and an engine that fails keep what was judged.

#include "records/Record.h"
#include "study/GameAnalysis.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace kesuramo {

class RecordAnalysisWindow : public QWidget {
    Q_OBJECT
  public:
    // How often the window looks at the engine while it analyses.
    static constexpr int STEP_MS = 50;

    // `record`: the game to analyse, none while a game is played or nothing is on the board.
    RecordAnalysisWindow(std::function<std::optional<Record>()> record, std::function<EngineSetup()> engine,
                         QWidget* parent = nullptr);
    ~RecordAnalysisWindow() override;

    // 解析開始 / 中止.
    void start();
    void cancel();
    bool running() const { return analysis_ != nullptr; }
    // Why the last analysis ended before its end; None when it ran through or was cancelled.
    StudyFailure failure() const { return failure_; }
    // One look at the engine: the timer calls it, tests may too.
    void step();

    QSpinBox* timePerMove() const { return timePerMove_; }
    QSpinBox* depth() const { return depth_; }
    // The thresholds of 疑問手, 悪手 and 大悪手 in centipawns.
    QSpinBox* threshold(MoveLabel label) const;
    QPushButton* startButton() const { return startCancel_; }
    QProgressBar* progress() const { return progress_; }
    QListWidget* judgedList() const { return list_; }
    QLabel* summary() const { return summary_; }
    QLabel* message() const { return message_; }

  signals:
    // The analysis is about to start its engine: another analysis had better stand aside.
    void started();
    // A move was judged; judgement.comment and .evaluation are what its record holds now.
    void moveJudged(const MoveJudgement& judgement);

  protected:
    // Closing the window cancels the analysis; what was judged stays.
    void closeEvent(QCloseEvent* event) override;

  private:
    GameAnalysisSettings settings() const;
    void takeJudgements();
    void showProgress();
    void showSummary();
    void ended();

    std::function<std::optional<Record>()> record_;
    std::function<EngineSetup()> engine_;
    std::unique_ptr<GameAnalysis> analysis_;
    size_t handedOn_ = 0; // the judgements passed on so far
    StudyFailure failure_ = StudyFailure::None;
    QSpinBox* timePerMove_;
    QSpinBox* depth_;
    QSpinBox* thresholds_[3];
    QPushButton* startCancel_;
    QProgressBar* progress_;
    QListWidget* list_;
    QLabel* summary_;
    QLabel* message_;
    QTimer timer_;
};

// A judged move as the list shows it: "4  △９四歩  大悪手（損失 2013） 最善手 △２二銀 評価値 +176".
QString judgementText(const MoveJudgement& judgement);

} // namespace kesuramo

#pragma once
// "検討": the engine chosen in 対局設定 analyses the position on the board without end, with 1 to 5
// lines (its MultiPV). Each line shows its evaluation from sente's side, its depth and its moves in
// Japanese notation; the first move of each becomes an arrow on the board, the best line's the
// thickest. The analysis follows the position shown (a move played, 戻る, 進む, a record loaded)
// and stands aside on the turn of an engine that plays a game, which must not share the machine
// with a second search. 詰み探索 asks the same engine for a mate from the position shown, checks the
// line it finds and shows it in Japanese. A click on a line, or 手順を再生 after a mate was found,
// plays the line out on the board move by move (▶ →, ◀ ←) without touching the game, and 元の局面
// (Esc) returns to the position analysed; not on the turn of an engine that plays a game. 棋譜解析
// opens the analysis of the whole game. The engines are ended when the window closes.

#include "engine/UsiDialogue.h"
#include "study/AnalysisSession.h"
#include "study/MateSearch.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace kesuramo {

// "定跡" and the book's moves one a line, as 検討 and 思考 show them.
QString bookMovesCaption(const std::vector<std::string>& moves);

// The position the board shows, as the analysis is given it.
struct ShownPosition {
    std::string startSfen;
    std::vector<Move> moves;
    bool analysable = true; // false on the turn of an engine that plays a game
    bool operator==(const ShownPosition&) const = default;
};

class AnalysisWindow : public QWidget {
    Q_OBJECT
  public:
    // How often the window looks at the board and the engine while it analyses.
    static constexpr int STEP_MS = 50;

    AnalysisWindow(std::function<ShownPosition()> shown, std::function<EngineSetup()> engine,
                   QWidget* parent = nullptr);
    ~AnalysisWindow() override;

    // 開始 / 停止.
    void start();
    void stop();
    bool analysing() const { return session_ != nullptr; }
    // 詰み探索 for MATE_SEARCH_MS.
    static constexpr int MATE_SEARCH_MS = 10000;
    void searchMate();
    bool searchingMate() const { return mate_ != nullptr; }
    // One look at the board and the engines: the timer calls it, tests may too.
    void step();

    QSpinBox* lineCount() const { return lineCount_; }
    QPushButton* startButton() const { return startStop_; }
    QListWidget* lineList() const { return list_; }
    QLabel* message() const { return message_; }
    QPushButton* mateButton() const { return mateButton_; }
    QLabel* mateResult() const { return mateResult_; }
    QPushButton* recordAnalysisButton() const { return recordAnalysis_; }
    // The book's moves for the position shown (bookMoveTexts), under the lines; none hides them.
    void showBookMoves(const std::vector<std::string>& moves);
    QLabel* bookMoves() const { return bookMoves_; }

    // A line played out on the board: the line of the list's row, or the mate found, from the
    // position it was found in, with its first move shown; false, and nothing shown, where the
    // analysis may not look (an engine's turn in a game) or there is no such line.
    bool playLine(int row);
    bool playMateLine();
    void lineForward();
    void lineBack();
    // The board shows the position analysed again.
    void returnFromLine();
    bool playingLine() const { return played_.has_value(); }
    // The moves of the line played shown on the board now.
    size_t lineMovesShown() const { return played_ ? played_->shown : 0; }
    QPushButton* lineForwardButton() const { return lineForward_; }
    QPushButton* lineBackButton() const { return lineBack_; }
    QPushButton* returnButton() const { return return_; }
    QPushButton* mateLineButton() const { return mateLine_; }

  signals:
    // The lines to show as arrows, for the position they were found in; none when the analysis
    // stopped or stands aside.
    void linesChanged(const std::vector<AnalysisLine>& lines, const Position& position);
    // A line played out: the board is to show `start` with `moves` played from it.
    void linePlayed(const Position& start, const std::vector<Move>& moves);
    // The board is to show the game's position again.
    void lineReturned();
    // 棋譜解析 was pressed.
    void recordAnalysisWanted();

  protected:
    void hideEvent(QHideEvent* event) override;

  private:
    // A line as it is played out: the position it starts from, its moves, how many are shown.
    struct PlayedLine {
        Position start;
        std::vector<Move> moves;
        std::vector<std::string> japanese;
        size_t shown = 0;
    };

    std::optional<Position> analysablePosition(const ShownPosition& shown);
    bool play(const Position& start, const std::vector<Move>& moves,
              const std::vector<std::string>& japanese);
    void showPlayed();
    QWidget* buildLineControls();
    void follow(const ShownPosition& shown);
    void showLines(const std::vector<AnalysisLine>& lines);
    void ended();
    void stepMate();
    void mateFound(const MateResult& result);
    void stepAsNeeded();

    std::function<ShownPosition()> shown_;
    std::function<EngineSetup()> engine_;
    std::unique_ptr<AnalysisSession> session_;
    std::unique_ptr<MateSearch> mate_;
    ShownPosition analysed_;
    bool standingAside_ = false;
    // The lines the list shows, and the position they were found in.
    std::vector<AnalysisLine> listed_;
    Position listedIn_;
    std::optional<PlayedLine> mateFound_;
    std::optional<PlayedLine> played_;
    QSpinBox* lineCount_;
    QPushButton* startStop_;
    QListWidget* list_;
    QLabel* message_;
    QLabel* bookMoves_;
    QPushButton* mateButton_;
    QLabel* mateResult_;
    QPushButton* mateLine_;
    QPushButton* recordAnalysis_;
    QPushButton* lineBack_;
    QPushButton* lineForward_;
    QPushButton* return_;
    QLabel* playedMove_;
    QTimer timer_;
};

// A line as the list shows it: "1  +123  深さ 18  ▲７六歩 △３四歩 …", the evaluation from sente's
// side as the 思考 window writes it.
std::string analysisLineText(const AnalysisLine& line);

} // namespace kesuramo

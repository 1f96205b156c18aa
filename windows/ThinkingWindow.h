#pragma once
// "思考": what the engine is thinking, as a player reads it — the evaluation from sente's side,
// depth, nodes, speed and the best line in Japanese notation — and the graph of the evaluation
// over the game with the move shown on the board marked. It repaints from the game's own record of
// the engine's thinking a few times a second at most, and only when something changed.

#include "engine/EngineThinking.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QChart;
class QChartView;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace kesuramo {

class ThinkingWindow : public QWidget {
    Q_OBJECT
  public:
    static constexpr int REFRESH_MS = 250;

    ThinkingWindow(const EngineThinking& thinking, const Game& game, QWidget* parent = nullptr);

    // Brings the window up to date when the thinking or the move shown has changed; the timer
    // calls it while the window is shown, tests may call it directly.
    void refresh();

    QLabel* evaluation() const { return evaluation_; }
    QLabel* search() const { return search_; }
    QLabel* bestLine() const { return bestLine_; }
    // The book's moves for the position on the board (bookMoveTexts); none hides them.
    void showBookMoves(const std::vector<std::string>& moves);
    QLabel* bookMoves() const { return bookMoves_; }
    QLineSeries* graph() const { return graph_; }
    QScatterSeries* marker() const { return marker_; }

  signals:
    // ヒント was pressed (the H key of the main window does the same).
    void hintRequested();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void showSummary(const ThinkingSummary& summary);
    void showGraph();

    const EngineThinking& thinking_;
    const Game& game_;
    QLabel* evaluation_;
    QLabel* search_;
    QLabel* bookMoves_ = nullptr;
    QLabel* bestLine_;
    QChart* chart_;
    QChartView* chartView_;
    QLineSeries* graph_;
    QScatterSeries* marker_;
    QValueAxis* movesAxis_;
    QTimer refreshTimer_;
    int shownRevision_ = -1;
    int shownMove_ = -1;
};

} // namespace kesuramo

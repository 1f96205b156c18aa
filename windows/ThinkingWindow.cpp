/*
 * Shows the engine's latest thinking in labels and its evaluations over the game as a line chart,
 * with a marker on the move the board shows. A 250 ms timer runs only while the window is shown
 * and calls refresh, which compares the thinking's revision and the game's move count with those
 * last shown. A new revision redraws the summary and the graph; a new move alone redraws only the
 * graph and the marker. The window holds references to the thinking and the game, so both must
 * outlive it.
 */
#include "windows/ThinkingWindow.h"

#include "windows/AnalysisWindow.h"

#include <QChart>
#include <QChartView>
#include <QFormLayout>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QPushButton>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <iterator>

namespace kesuramo {
namespace {

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Used to size the best-line label to a fixed three text lines.
constexpr int BEST_LINE_ROWS = 3;
// More than three rows hold in any width the window takes; the rest is not laid out at all.
constexpr qsizetype SHOWN_MOVES = 60;

// Formats with Japanese digit grouping, so 1234567 shows as "1,234,567". An empty value shows "-",
// the same as the labels' starting text.
template <typename Number> QString optionalNumber(const std::optional<Number>& value) {
    return value ? QLocale(QLocale::Japanese).toString(static_cast<qlonglong>(*value)) : QStringLiteral("-");
}

} // namespace

ThinkingWindow::ThinkingWindow(const EngineThinking& thinking, const Game& game, QWidget* parent)
    // A tool window stays above the main window, which raises itself after every engine move.
    : QWidget(parent, Qt::Tool), thinking_(thinking), game_(game) {
    setWindowTitle(tr("思考"));
    resize(560, 460);
    QFont windowFont(QStringLiteral("IPAPGothic"));
    windowFont.setPixelSize(13);
    setFont(windowFont);

    evaluation_ = new QLabel(QStringLiteral("-"));
    QFont large = windowFont;
    large.setPixelSize(20);
    large.setBold(true);
    evaluation_->setFont(large);
    search_ = new QLabel(QStringLiteral("-"));
    bestLine_ = new QLabel;
    bestLine_->setWordWrap(true);
    bestLine_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Three lines, however long the line: the graph neither jumps as the line grows nor is squeezed
    // by a line of thousands of moves, whose end is cut.
    bestLine_->setFixedHeight(BEST_LINE_ROWS * bestLine_->fontMetrics().lineSpacing());
    bestLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* form = new QFormLayout;
    form->addRow(tr("評価値（先手）"), evaluation_);
    form->addRow(tr("探索"), search_);
    form->addRow(tr("読み筋"), bestLine_);
    bookMoves_ = new QLabel;
    bookMoves_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bookMoves_->hide();
    form->addRow(bookMoves_);

    // The line joins every evaluation; the scatter series holds a single point, the marker for the
    // move on the board.
    graph_ = new QLineSeries;
    graph_->setName(tr("評価値"));
    graph_->setPointsVisible(true);
    marker_ = new QScatterSeries;
    marker_->setName(tr("表示中の局面"));
    marker_->setMarkerSize(11);
    chart_ = new QChart;
    chart_->addSeries(graph_);
    chart_->addSeries(marker_);
    chart_->legend()->hide();
    chart_->setMargins(QMargins(4, 4, 4, 4));
    movesAxis_ = new QValueAxis;
    movesAxis_->setLabelFormat(QStringLiteral("%d"));
    movesAxis_->setTitleText(tr("手数"));
    auto* scoreAxis = new QValueAxis;
    // Scores are passed through graphValue before plotting, so the axis range is the same whatever
    // the engine reports.
    scoreAxis->setRange(-GRAPH_LIMIT, GRAPH_LIMIT); // sente's advantage up
    scoreAxis->setLabelFormat(QStringLiteral("%d"));
    scoreAxis->setTickCount(7);
    chart_->addAxis(movesAxis_, Qt::AlignBottom);
    chart_->addAxis(scoreAxis, Qt::AlignLeft);
    for (QAbstractSeries* series :
         {static_cast<QAbstractSeries*>(graph_), static_cast<QAbstractSeries*>(marker_)}) {
        series->attachAxis(movesAxis_);
        series->attachAxis(scoreAxis);
    }
    chartView_ = new QChartView(chart_);
    chartView_->setRenderHint(QPainter::Antialiasing);

    auto* hint = new QPushButton(tr("ヒント"));
    hint->setToolTip(tr("自分の手番で、エンジンの指し手を盤上に示します（H キー）"));
    connect(hint, &QPushButton::clicked, this, &ThinkingWindow::hintRequested);
    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addWidget(hint, 0, Qt::AlignLeft);
    all->addWidget(chartView_, 1);

    refreshTimer_.setInterval(REFRESH_MS);
    connect(&refreshTimer_, &QTimer::timeout, this, &ThinkingWindow::refresh);
    // Fills the labels and graph before the first show. The shown revision and move start at -1,
    // so this draws unless both already match those values.
    refresh();
}

void ThinkingWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Draws at once rather than waiting up to REFRESH_MS for the first tick, because the timer did
    // not run while the window was hidden.
    refresh();
    refreshTimer_.start();
}

void ThinkingWindow::hideEvent(QHideEvent* event) {
    // A hidden window does no work; showEvent brings it up to date again.
    refreshTimer_.stop();
    QWidget::hideEvent(event);
}

void ThinkingWindow::refresh() {
    // Nothing changed since the last draw: the labels and chart are left alone.
    if (thinking_.revision() == shownRevision_ && game_.movesPlayed() == shownMove_) return;
    const bool thinkingChanged = thinking_.revision() != shownRevision_;
    shownRevision_ = thinking_.revision();
    shownMove_ = game_.movesPlayed();
    if (thinkingChanged) showSummary(thinking_.summary());
    showGraph();
}

void ThinkingWindow::showSummary(const ThinkingSummary& s) {
    evaluation_->setText(s.senteScore ? text(evaluationText(*s.senteScore)) : QStringLiteral("-"));
    QString depth = optionalNumber(s.depth);
    // The selective depth follows the depth after a slash, as "12/18"; it is left out entirely
    // when there is none.
    if (s.seldepth) depth += QStringLiteral("/") + optionalNumber(s.seldepth);
    search_->setText(
        tr("深さ %1　ノード数 %2　NPS %3").arg(depth, optionalNumber(s.nodes), optionalNumber(s.nps)));
    QStringList line;
    for (const std::string& move : s.bestLine) {
        // Stops after SHOWN_MOVES moves and ends the line with "…". A 200-move line shows its
        // first 60 moves and the ellipsis.
        if (line.size() == SHOWN_MOVES) {
            line << QStringLiteral("…");
            break;
        }
        line << text(move);
    }
    bestLine_->setText(line.join(QLatin1Char(' ')));
}

void ThinkingWindow::showGraph() {
    QList<QPointF> points;
    for (const auto& [move, score] : thinking_.evaluations()) points.append(QPointF(move, graphValue(score)));
    graph_->replace(points);
    // The axis reaches the later of the board's move and the last evaluated move, and never less
    // than 10. With the board at move 4 and the last evaluation at move 7, the range is 0 to 10.
    const int lastMove =
        std::max({game_.movesPlayed(),
                  thinking_.evaluations().empty() ? 0 : thinking_.evaluations().rbegin()->first, 10});
    movesAxis_->setRange(0, lastMove);
    // The move shown on the board, at the height of the last evaluation up to it (a human's move
    // has none of its own), or at 0 before the engine's first.
    const auto after = thinking_.evaluations().upper_bound(game_.movesPlayed());
    // The evaluations are keyed by move number in order. With evaluations at moves 1, 3 and 5 and
    // the board at move 4, upper_bound finds 5, so the marker takes the score of move 3. At move
    // 0, upper_bound returns begin and the height is 0.
    const double y = after == thinking_.evaluations().begin() ? 0.0 : graphValue(std::prev(after)->second);
    marker_->replace(QList<QPointF>{QPointF(game_.movesPlayed(), y)});
}

void ThinkingWindow::showBookMoves(const std::vector<std::string>& moves) {
    bookMoves_->setText(bookMovesCaption(moves));
    // An empty list hides the row, so the form keeps no blank line for it.
    bookMoves_->setVisible(!moves.empty());
}

} // namespace kesuramo

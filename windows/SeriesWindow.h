#pragma once
// "連続対局": a series between two of the registered engines, played in the background while the
// windows stay usable. The window takes the two engines with the options and 棋力 the engine
// settings keep for them, the number of games, the time control (the second engine's own for time
// odds), the starts (the
// even start, a handicap, or a file of positions in order or shuffled), the move limit, the
// resignation adjudication, an SPRT and the folder the games go into; it remembers them in
// Config/Series.INI. The series is the one kesuramo-match plays (the same folder, so either goes on
// with a series the other began); the window shows its results as they come and tells of each move
// of the games played, which the board shows.

#include "folders/ProgramFolders.h"
#include "match/SeriesChoices.h"
#include "match/SeriesPlay.h"

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <thread>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace kesuramo {

class GameSettingsDialog;

class SeriesWindow : public QWidget {
    Q_OBJECT
  public:
    // The engines, their options and 棋力 are those of 対局設定's list and engine settings.
    SeriesWindow(const ProgramFolders& folders, GameSettingsDialog* gameSettings, QWidget* parent = nullptr);
    // A series still playing is broken off, its engines ended.
    ~SeriesWindow() override;

    // The choices the fields hold, and the fields set from choices.
    SeriesChoices choices() const;
    void setChoices(const SeriesChoices& choices);
    // The registered engines offered, again from 対局設定's list.
    void listEngines();

    // 開始: checks the choices and the folder and begins the series; false, with the reason shown,
    // when it cannot.
    bool startSeries();
    // 停止: the games begun are broken off and their engines ended; the window hears when the
    // series has stopped.
    void stopSeries();
    bool running() const { return worker_.joinable(); }
    // The folder of the series begun last.
    const std::filesystem::path& folder() const { return settings_.out; }

    QLabel* message() const { return message_; }
    QLabel* progress() const { return progress_; }
    // By row 先手番, 後手番, 合計 and column 勝, 分, 負: the first engine's games.
    QTableWidget* results() const { return results_; }
    QLabel* elo() const { return elo_; }
    QLabel* los() const { return los_; }
    QLabel* sprt() const { return sprt_; }
    QLabel* ending() const { return ending_; }
    QPushButton* startButton() const { return start_; }
    QPushButton* stopButton() const { return stop_; }

  signals:
    // A game of the series began, moved or ended.
    void gameChanged(const SeriesGameState& game);
    // The series has stopped, for whatever reason.
    void seriesStopped();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // A limit's fields: its kind, and the value of each kind (those of the kind not chosen off).
    struct TimeFields {
        QComboBox* kind = nullptr;
        QSpinBox* byoyomi = nullptr;
        QSpinBox* main = nullptr;
        QSpinBox* increment = nullptr;
        QSpinBox* nodes = nullptr;
        QSpinBox* depth = nullptr;
        TimeChoice choice() const;
        void show(const TimeChoice& choice);
        void enable(bool on);
    };

    QWidget* buildEngines();
    // The fields as rows of the form under `label`.
    void buildTimeFields(TimeFields& fields, QFormLayout* form, const QString& label);
    QWidget* buildGames();
    QWidget* buildResults();
    void enableFields();
    void describeEngine(int side);
    void showTally(int done, int total, const SeriesTally& tally);
    void seriesEnded(const SeriesPlay& play);
    void chooseStartsFile();
    void chooseFolder();
    void showProblem(const QString& problem);

    ProgramFolders folders_;
    QPointer<GameSettingsDialog> gameSettings_;
    SeriesSettings settings_;
    std::atomic<bool> interrupted_{false};
    std::thread worker_;

    QComboBox* engines_[2] = {};
    QLabel* engineNotes_[2] = {};
    QSpinBox* games_ = nullptr;
    QSpinBox* concurrency_ = nullptr;
    TimeFields time_;
    QCheckBox* secondOwnTime_ = nullptr; // エンジン2は別の時間
    TimeFields secondTime_;
    QComboBox* startsKind_ = nullptr;
    QComboBox* handicap_ = nullptr;
    QLineEdit* startsFile_ = nullptr;
    QPushButton* startsBrowse_ = nullptr;
    QCheckBox* shuffle_ = nullptr;
    QSpinBox* seed_ = nullptr;
    QSpinBox* maxMoves_ = nullptr;
    QCheckBox* resign_ = nullptr;
    QSpinBox* resignCentipawns_ = nullptr;
    QSpinBox* resignMoves_ = nullptr;
    QCheckBox* sprtOn_ = nullptr;
    QDoubleSpinBox* sprtFields_[4] = {}; // elo0, elo1, alpha, beta
    QLineEdit* folder_ = nullptr;
    QPushButton* folderBrowse_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* progress_ = nullptr;
    QTableWidget* results_ = nullptr;
    QLabel* elo_ = nullptr;
    QLabel* los_ = nullptr;
    QLabel* sprt_ = nullptr;
    QLabel* ending_ = nullptr;
    QWidget* fields_ = nullptr; // everything chosen before the start
};

} // namespace kesuramo

#pragma once
// The engine part of the game settings window beyond the list itself: what the program remembers
// of each engine (Config/Engines.INI), the names shown in the list, the 棋力 choice, the button to
// the options window, and the short handshake that checks a program before it is registered.

#include "engine/EngineProbe.h"
#include "engine/EngineProfiles.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <deque>
#include <filesystem>
#include <functional>

class QComboBox;
class QLabel;
class QListWidgetItem;
class QPushButton;

namespace kesuramo {

class EngineOptionsWindow;

class EngineChooser : public QWidget {
    Q_OBJECT
  public:
    explicit EngineChooser(const std::filesystem::path& configFolder, QWidget* parent = nullptr);
    ~EngineChooser() override;

    // A list item for an engine path: its text is the engine's name beside the path when the name
    // is known, its tooltip the author; the path itself is kept byte for byte as the item's data.
    QListWidgetItem* newItem(const std::string& path) const;
    static std::string pathOf(const QListWidgetItem* item);
    // The path as the list and the engine field show it.
    static QString shownPath(const std::string& path);
    void relabel(QListWidgetItem* item) const;

    // The engine in the engine field: the 棋力 choice follows it.
    void setEngine(const QString& path);
    // Checks that the program speaks USI; `added` is called with the path once it does, and the
    // reason is shown when it does not. One check at a time.
    void check(const QString& path, std::function<void(const QString&)> added);
    // Meets the engines not met before with the short handshake, a few at a time, while the windows
    // run: their names and 棋力 are there when the list is looked at. The program does this at start.
    void meet(const std::vector<std::string>& paths);
    // Engines still to meet or being met.
    bool meeting() const;
    // What the handshake of a game told about the engine: kept and saved.
    void engineIdentified(const std::string& path, const EngineIdentity& identity);

    std::vector<OptionValue> chosenOptions(const std::string& path) const;
    int strength(const std::string& path) const;
    const EngineProfiles& profiles() const { return profiles_; }
    // Writes Config/Engines.INI; an empty string or the reason it failed.
    std::string save() const;

    // Opens the options window for the engine in the field; the options are read with a short
    // handshake when the engine's declarations are not known yet.
    void openOptions();

    QComboBox* strengthBox() const { return strength_; }
    QPushButton* optionsButton() const { return options_; }
    QLabel* message() const { return message_; }
    // The options window while it is open.
    EngineOptionsWindow* optionsWindow() const;
    bool checking() const { return probe_.state() == EngineProbe::State::Running; }
    // One poll of a running check; the timer calls it, tests may too.
    void pollCheck();
    // One poll of the meetings in the background; their timer calls it.
    void pollMeetings();

  signals:
    // The names shown in the list may have changed.
    void labelsChanged();

  private:
    void showOptionsWindow();
    void strengthChosen(int level);
    void saveOrShow();
    void engineMet(const std::string& path, const EngineIdentity& identity);

    std::filesystem::path file_;
    EngineProfiles profiles_;
    std::string engine_; // the engine in the field
    QComboBox* strength_;
    QPushButton* options_;
    QLabel* message_;
    EngineProbe probe_;
    QTimer probeTimer_;
    QString probing_;
    std::function<void(const QString&)> afterCheck_;
    QPointer<EngineOptionsWindow> optionsWindow_;
    // The meetings at start: engines waiting, and those being met with their probes.
    static constexpr size_t MEETINGS_AT_ONCE = 2;
    // Nobody waits for a meeting: a slow engine on a busy machine (gpsusi loads its data first) is
    // given longer than a check the player asked for.
    static constexpr std::chrono::milliseconds MEETING_TIME_LIMIT{60000};
    std::deque<std::string> toMeet_;
    struct Meeting {
        std::string path;
        EngineProbe probe;
    };
    std::array<Meeting, MEETINGS_AT_ONCE> meetings_;
    QTimer meetingTimer_;
};

} // namespace kesuramo

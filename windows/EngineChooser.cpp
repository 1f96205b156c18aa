/*
 * Gives a strength choice and an options dialog for the chosen engine. Both are backed by engine
 * profiles read from Engines.INI in the config folder and written back after each change. Engines
 * not yet known are probed with an EngineProbe. check() runs one probe for a path, polled every 50
 * ms until it is ready or fails. meet() queues paths whose profile has neither a name nor declared
 * options and hands them to the Meeting slots as each slot's probe ends. Each identity learned is
 * remembered, saved and announced with labelsChanged so lists can relabel their items.
 */
#include "windows/EngineChooser.h"

#include "play/SettingsFiles.h"
#include "windows/EngineOptionsWindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidgetItem>
#include <QPushButton>

#include <algorithm>

namespace kesuramo {
namespace {

// Items hold the path's raw bytes rather than a QString, so a path that is not valid UTF-8 still
// round-trips exactly through pathOf for profile lookups.
constexpr int PATH_ROLE = Qt::UserRole;
constexpr int PROBE_POLL_MS = 50;

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

} // namespace

EngineChooser::EngineChooser(const std::filesystem::path& configFolder, QWidget* parent)
    : QWidget(parent), file_(configFolder / "Engines.INI") {
    profiles_ = readEngineProfiles(file_);
    strength_ = new QComboBox;
    for (int level = 0; level < STRENGTH_LEVELS; ++level)
        strength_->addItem(QCoreApplication::translate("Strength", strengthLabel(level)));
    // Stays disabled until setEngine finds an engine whose declared options offer a strength.
    strength_->setEnabled(false);
    options_ = new QPushButton(tr("エンジン設定"));
    options_->setAutoDefault(false);
    message_ = new QLabel;
    message_->setStyleSheet(QStringLiteral("color: #b00000"));
    // Only the first problem found while reading the file is shown.
    if (!profiles_.problems.empty()) message_->setText(text(profiles_.problems.front()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(tr("棋力")));
    row->addWidget(strength_);
    row->addWidget(options_);
    row->addWidget(message_, 1);
    connect(strength_, &QComboBox::activated, this, &EngineChooser::strengthChosen);
    connect(options_, &QPushButton::clicked, this, &EngineChooser::openOptions);
    probeTimer_.setInterval(PROBE_POLL_MS);
    connect(&probeTimer_, &QTimer::timeout, this, &EngineChooser::pollCheck);
    meetingTimer_.setInterval(PROBE_POLL_MS);
    connect(&meetingTimer_, &QTimer::timeout, this, &EngineChooser::pollMeetings);
}

// No engine outlives the program: a check or a meeting still running is ended with the window.
EngineChooser::~EngineChooser() {
    probe_.cancel();
    for (Meeting& meeting : meetings_) meeting.probe.cancel();
}

QListWidgetItem* EngineChooser::newItem(const std::string& path) const {
    auto* item = new QListWidgetItem;
    item->setData(PATH_ROLE, QByteArray(path.data(), qsizetype(path.size())));
    relabel(item);
    return item;
}

std::string EngineChooser::pathOf(const QListWidgetItem* item) {
    // A null item gives an empty path.
    return item ? item->data(PATH_ROLE).toByteArray().toStdString() : std::string();
}

QString EngineChooser::shownPath(const std::string& path) {
    // A path as long as a damaged settings line would make the list crawl.
    constexpr size_t SHOWN_PATH_BYTES = 1024;
    // The cut is by bytes: a 3000-byte path shows its first 1024, and a character split at the cut
    // shows as a replacement character.
    const std::string_view head(path.data(), std::min(path.size(), SHOWN_PATH_BYTES));
    return QString::fromUtf8(head.data(), qsizetype(head.size()));
}

void EngineChooser::relabel(QListWidgetItem* item) const {
    const std::string bytes = pathOf(item);
    const QString path = shownPath(bytes);
    const EngineProfile* profile = profiles_.find(bytes);
    // The tooltip is cleared here too, so relabeling an item whose profile lost its name leaves no
    // stale author.
    if (!profile || profile->name.empty()) {
        item->setText(path);
        item->setToolTip({});
        return;
    }
    // Two ideographic spaces separate the name from the path.
    item->setText(text(profile->name) + QStringLiteral("　　") + path);
    item->setToolTip(profile->author.empty() ? QString() : tr("作者: %1").arg(text(profile->author)));
}

void EngineChooser::setEngine(const QString& path) {
    engine_ = path.toStdString();
    const EngineProfile* profile = profiles_.find(engine_);
    // Unknown engines, or engines without the options, show STRENGTH_FULL in a disabled box whose
    // tooltip says why; a saved level shows only when it is offered.
    const bool offered = profile && offersStrength(profile->declaredOptions());
    strength_->setEnabled(offered);
    strength_->setCurrentIndex(offered ? profile->strength : STRENGTH_FULL);
    strength_->setToolTip(offered ? QString()
                                  : tr("このエンジンの棋力は選べません（対局を一度行うと分かります）"));
}

void EngineChooser::strengthChosen(int level) {
    // With no engine chosen there is nothing to store the level in.
    if (engine_.empty()) return;
    // of(), unlike find(), gives a profile to write into.
    profiles_.of(engine_).strength = level;
    saveOrShow();
}

void EngineChooser::check(const QString& path, std::function<void(const QString&)> added) {
    // Only one check runs at a time; a call made meanwhile is dropped along with its callback.
    if (checking()) return;
    probing_ = path;
    afterCheck_ = std::move(added);
    // Progress is shown in the normal colour; the red style returns when the check ends.
    message_->setStyleSheet(QString());
    message_->setText(tr("確認中: %1").arg(path));
    probe_.start(path.toStdString());
    // An immediate poll means a probe that has already ended never starts the timer.
    pollCheck();
    if (checking()) probeTimer_.start();
}

void EngineChooser::pollCheck() {
    const EngineProbe::State state = probe_.poll();
    if (state == EngineProbe::State::Running) return;
    probeTimer_.stop();
    message_->setStyleSheet(QStringLiteral("color: #b00000"));
    if (state == EngineProbe::State::Failed) {
        message_->setText(tr("USI エンジンではありません: %1（%2）").arg(probing_, text(probe_.failure())));
        // The callback is dropped on failure, so openOptions opens no dialog for an engine that
        // failed.
        afterCheck_ = nullptr;
        return;
    }
    message_->clear();
    profiles_.of(probing_.toStdString()).remember(probe_.identity());
    saveOrShow();
    // afterCheck_ is emptied before the call, so the callback runs once at most.
    if (auto added = std::exchange(afterCheck_, nullptr)) added(probing_);
    // Reapplies the strength box, since the engine's declared options may only now be known.
    setEngine(text(engine_));
    emit labelsChanged();
}

void EngineChooser::engineIdentified(const std::string& path, const EngineIdentity& identity) {
    // An identity learned this way is stored exactly as a meeting's result is.
    engineMet(path, identity);
}

void EngineChooser::engineMet(const std::string& path, const EngineIdentity& identity) {
    profiles_.of(path).remember(identity);
    saveOrShow();
    setEngine(text(engine_));
    emit labelsChanged();
}

void EngineChooser::meet(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        const EngineProfile* known = profiles_.find(path);
        // Paths wait in toMeet_ until pollMeetings gives them a free slot.
        if (!known || (known->name.empty() && known->declared.empty())) toMeet_.push_back(path);
    }
    // Polling at once starts probes in idle slots without waiting for the timer.
    pollMeetings();
    if (meeting()) meetingTimer_.start();
}

bool EngineChooser::meeting() const {
    // Counts as meeting while any path is queued or any slot's probe is running.
    return !toMeet_.empty() || std::any_of(meetings_.begin(), meetings_.end(), [](const Meeting& m) {
        return m.probe.state() == EngineProbe::State::Running;
    });
}

// An engine that cannot be met now is left as it was: the game's own handshake says why.
void EngineChooser::pollMeetings() {
    for (Meeting& meeting : meetings_) {
        const EngineProbe::State state = meeting.probe.poll();
        if (state == EngineProbe::State::Running) continue;
        // A slot whose probe is not running stores a Ready identity, drops a failed one, and then
        // takes the next queued path.
        if (state == EngineProbe::State::Ready) engineMet(meeting.path, meeting.probe.identity());
        meeting.probe.cancel();
        if (toMeet_.empty()) continue;
        meeting.path = toMeet_.front();
        toMeet_.pop_front();
        // Meetings are bounded by MEETING_TIME_LIMIT, while check() passes no limit.
        meeting.probe.start(meeting.path, MEETING_TIME_LIMIT);
    }
    // The timer stops once the queue is empty and no probe is running.
    if (!meeting()) meetingTimer_.stop();
}

std::vector<OptionValue> EngineChooser::chosenOptions(const std::string& path) const {
    const EngineProfile* profile = profiles_.find(path);
    // An unknown path has no chosen options.
    return profile ? profile->chosen : std::vector<OptionValue>{};
}

int EngineChooser::strength(const std::string& path) const {
    const EngineProfile* profile = profiles_.find(path);
    // An unknown path plays at full strength.
    return profile ? profile->strength : STRENGTH_FULL;
}

std::string EngineChooser::save() const {
    // Returns the problem text, or empty when the write succeeded.
    return writeSettingsLines(file_, engineProfileLines(profiles_));
}

void EngineChooser::saveOrShow() {
    // A successful save leaves the message as it was.
    if (const std::string problem = save(); !problem.empty()) message_->setText(text(problem));
}

void EngineChooser::openOptions() {
    // Ignored with no engine chosen or while a check is running.
    if (engine_.empty() || checking()) return;
    const EngineProfile* profile = profiles_.find(engine_);
    // Declared options are already known, so no handshake is needed.
    if (profile && !profile->declared.empty()) {
        showOptionsWindow();
        return;
    }
    // Not known yet: the short handshake reads the declarations first.
    check(text(engine_), [this](const QString&) { showOptionsWindow(); });
}

EngineOptionsWindow* EngineChooser::optionsWindow() const {
    return optionsWindow_;
}

void EngineChooser::showOptionsWindow() {
    EngineProfile& profile = profiles_.of(engine_);
    const QString title = profile.name.empty() ? text(engine_) : text(profile.name);
    auto* window = new EngineOptionsWindow(title, profile.declaredOptions(), profile.chosen, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The path is copied so an accepted dialog writes to the engine it was opened for, even if
    // engine_ changes meanwhile.
    const std::string path = engine_;
    connect(window, &QDialog::accepted, this, [this, window, path] {
        // Only an accepted dialog stores and saves; a rejected one leaves the choices as they
        // were.
        profiles_.of(path).chosen = window->chosen();
        saveOrShow();
    });
    optionsWindow_ = window;
    // open() shows the dialog window-modal and returns at once; the result arrives through
    // accepted.
    window->open();
}

} // namespace kesuramo

/*
 * Lets two engines play a series of games against each other: form fields for the engines, the
 * number of games, the time controls, the starting positions, a move limit, resignation and SPRT,
 * and a table of the running results. The choices are read from a file in the config folder when
 * the window is built and written back each time a series starts. startSeries checks them,
 * prepares the output folder and runs playSeries on a worker thread. Progress and game states come
 * back as queued calls on the window's thread, where showTally updates the figures and gameChanged
 * is emitted. seriesEnded joins that thread and opens the fields again, while stopSeries and the
 * destructor only set interrupted_, the flag playSeries is given.
 */
#include "windows/SeriesWindow.h"

#include "engine/Strength.h"
#include "records/Record.h"
#include "windows/EngineChooser.h"
#include "windows/GameSettingsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>

namespace kesuramo {
namespace {

// Each engine combo item carries the engine's path as raw bytes under this role; listEngines,
// describeEngine, choices and setChoices all find engines by it rather than by the shown name.
constexpr int PATH_ROLE = Qt::UserRole;
// Sizes the results table, the counts array in showTally and the table's fixed height together.
constexpr int RESULT_ROWS = 3; // 先手番, 後手番, 合計

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// The path in the file system's local encoding, so the choices hold bytes that QFile::decodeName
// in setChoices turns back into the same text.
std::string pathBytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QSpinBox* spinBox(int minimum, int maximum, int step = 1) {
    auto* box = new QSpinBox;
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    box->setGroupSeparatorShown(true);
    return box;
}

QDoubleSpinBox* doubleBox(double minimum, double maximum, int decimals, double step) {
    auto* box = new QDoubleSpinBox;
    box->setRange(minimum, maximum);
    box->setDecimals(decimals);
    box->setSingleStep(step);
    return box;
}

// Saved choices hold integers wider than a spin box takes; clamping first keeps a huge value from
// wrapping, e.g. 5000000000 becomes 2147483647, which the spin box then clamps to its own maximum.
int clampedInt(long long value) {
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The widgets sit left-aligned, with the stretch taking the space after them.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
    auto* layout = new QHBoxLayout;
    for (QWidget* widget : widgets) layout->addWidget(widget);
    layout->addStretch(1);
    return layout;
}

// Infinite figures print as ∞ or -∞, and negative zero is turned into 0.0 so that, for example,
// number(-0.0, 1) gives "0.0" rather than "-0.0".
QString number(double value, int decimals) {
    if (std::isinf(value)) return value > 0 ? QStringLiteral("∞") : QStringLiteral("-∞");
    return QString::number(value == 0 ? 0.0 : value, 'f', decimals);
}

// The index of a kind in its combo box is its place in the enum.
template <typename Kind> Kind kindAt(const QComboBox* box) {
    // The cast is unchecked, so any item added to or reordered in these combo boxes must follow
    // the enum's order.
    return static_cast<Kind>(box->currentIndex());
}

} // namespace

// listEngines has to run before setChoices so that the saved engine paths can be found in the
// combos; read problems are shown joined by newlines, and an empty list clears the message.
SeriesWindow::SeriesWindow(const ProgramFolders& folders, GameSettingsDialog* gameSettings, QWidget* parent)
    : QWidget(parent, Qt::Window), folders_(folders), gameSettings_(gameSettings) {
    setWindowTitle(tr("連続対局"));
    fields_ = new QWidget;
    auto* fields = new QVBoxLayout(fields_);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addWidget(buildEngines());
    fields->addWidget(buildGames());

    start_ = new QPushButton(tr("開始"));
    stop_ = new QPushButton(tr("停止"));
    stop_->setEnabled(false);
    connect(start_, &QPushButton::clicked, this, &SeriesWindow::startSeries);
    connect(stop_, &QPushButton::clicked, this, &SeriesWindow::stopSeries);
    message_ = new QLabel;
    message_->setWordWrap(true);
    message_->setStyleSheet(QStringLiteral("color: #b00000"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields_);
    layout->addLayout(row({start_, stop_}));
    layout->addWidget(message_);
    layout->addWidget(buildResults());

    listEngines();
    const SeriesChoicesReading reading = readSeriesChoices(folders_.config / SERIES_CHOICES_FILE);
    setChoices(reading.choices);
    QStringList problems;
    for (const SeriesChoicesProblem& problem : reading.problems)
        problems << text(seriesChoicesProblemText(folders_.config / SERIES_CHOICES_FILE, problem));
    showProblem(problems.join(QLatin1Char('\n')));
}

// Sets the flag playSeries watches, then waits for the worker, whose callbacks capture this, to
// finish before the members go away.
SeriesWindow::~SeriesWindow() {
    interrupted_ = true;
    if (worker_.joinable()) worker_.join();
}

QWidget* SeriesWindow::buildEngines() {
    auto* box = new QGroupBox(tr("エンジン"));
    auto* form = new QFormLayout(box);
    // Side 0 is エンジン1 and side 1 is エンジン2; the lambda captures the side so that a change of engine
    // rewrites only that side's note.
    for (int side = 0; side < 2; ++side) {
        engines_[side] = new QComboBox;
        engines_[side]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        engineNotes_[side] = new QLabel;
        connect(engines_[side], &QComboBox::currentIndexChanged, this,
                [this, side] { describeEngine(side); });
        auto* column = new QVBoxLayout;
        column->addWidget(engines_[side]);
        column->addWidget(engineNotes_[side]);
        form->addRow(side == 0 ? tr("エンジン1") : tr("エンジン2"), column);
    }
    auto* note =
        new QLabel(tr("棋力とエンジン設定は対局設定のものを使います。エンジン1は奇数局で先手です。"));
    note->setWordWrap(true);
    form->addRow(note);
    return box;
}

// The four kinds are added in the order of SeriesTimeControl::Kind, which kindAt relies on; all
// the fields are always shown in two rows, and enable greys out those the chosen kind does not
// use.
void SeriesWindow::buildTimeFields(TimeFields& fields, QFormLayout* form, const QString& label) {
    fields.kind = new QComboBox;
    fields.kind->addItems({tr("秒読み"), tr("持ち時間と加算"), tr("ノード数"), tr("深さ")});
    // 86,400,000 ms, one day, is the upper limit for every millisecond field.
    constexpr int DAY_MS = 24 * 60 * 60 * 1000;
    fields.byoyomi = spinBox(1, DAY_MS, 100);
    fields.main = spinBox(1, DAY_MS, 1000);
    fields.increment = spinBox(0, DAY_MS, 100);
    fields.nodes = spinBox(1, INT_MAX, 1000);
    fields.depth = spinBox(1, 1000);
    for (QSpinBox* ms : {fields.byoyomi, fields.main, fields.increment}) ms->setSuffix(QStringLiteral(" ms"));
    form->addRow(label,
                 row({fields.kind, new QLabel(tr("秒読み")), fields.byoyomi, new QLabel(tr("持ち時間")),
                      fields.main, new QLabel(tr("加算")), fields.increment}));
    form->addRow(QString(),
                 row({new QLabel(tr("ノード数")), fields.nodes, new QLabel(tr("深さ")), fields.depth}));
}

TimeChoice SeriesWindow::TimeFields::choice() const {
    // The values go in the order of TimeChoice's members in this brace initializer.
    return {kindAt<SeriesTimeControl::Kind>(kind),
            byoyomi->value(),
            main->value(),
            increment->value(),
            nodes->value(),
            depth->value()};
}

void SeriesWindow::TimeFields::show(const TimeChoice& choice) {
    kind->setCurrentIndex(int(choice.kind));
    byoyomi->setValue(clampedInt(choice.byoyomiMs));
    main->setValue(clampedInt(choice.mainMs));
    increment->setValue(clampedInt(choice.incrementMs));
    nodes->setValue(clampedInt(choice.nodes));
    depth->setValue(choice.depth);
}

// With on false every field is disabled; otherwise only the chosen kind's fields are enabled, e.g.
// Fischer enables main and increment but not byoyomi, nodes or depth.
void SeriesWindow::TimeFields::enable(bool on) {
    const auto chosen = kindAt<SeriesTimeControl::Kind>(kind);
    kind->setEnabled(on);
    byoyomi->setEnabled(on && chosen == SeriesTimeControl::Kind::Byoyomi);
    main->setEnabled(on && chosen == SeriesTimeControl::Kind::Fischer);
    increment->setEnabled(on && chosen == SeriesTimeControl::Kind::Fischer);
    nodes->setEnabled(on && chosen == SeriesTimeControl::Kind::Nodes);
    depth->setEnabled(on && chosen == SeriesTimeControl::Kind::Depth);
}

QWidget* SeriesWindow::buildGames() {
    auto* box = new QGroupBox(tr("対局"));
    auto* form = new QFormLayout(box);
    // Steps of two from two, because choices rounds the count up to an even number.
    games_ = spinBox(2, MAX_SERIES_GAMES, 2);
    concurrency_ = spinBox(1, MAX_SERIES_CONCURRENCY);
    form->addRow(tr("対局数"), row({games_, new QLabel(tr("同時に")), concurrency_, new QLabel(tr("局"))}));

    buildTimeFields(time_, form, tr("時間"));
    secondOwnTime_ = new QCheckBox(tr("エンジン2は別の時間"));
    secondOwnTime_->setToolTip(tr("エンジン2だけ別の時間で指します（時間差の対局）。"));
    form->addRow(QString(), row({secondOwnTime_}));
    buildTimeFields(secondTime_, form, QString());

    startsKind_ = new QComboBox;
    startsKind_->addItems({tr("平手"), tr("手合割"), tr("局面ファイル")});
    handicap_ = new QComboBox;
    // The entry whose SFEN is the even-game start is left out, since 平手 is a starts kind of its
    // own; the item data is the untranslated name, which choices saves and setChoices looks up.
    for (const Handicap& handicap : handicaps())
        if (handicapSfen(handicap.name) != HIRATE_SFEN)
            handicap_->addItem(QCoreApplication::translate("Handicap", handicap.name), text(handicap.name));
    form->addRow(tr("開始局面"), row({startsKind_, handicap_}));
    startsFile_ = new QLineEdit;
    startsFile_->setMinimumWidth(260);
    startsBrowse_ = new QPushButton(tr("参照..."));
    connect(startsBrowse_, &QPushButton::clicked, this, &SeriesWindow::chooseStartsFile);
    shuffle_ = new QCheckBox(tr("シード"));
    seed_ = spinBox(0, INT_MAX);
    form->addRow(QString(), row({startsFile_, startsBrowse_, shuffle_, seed_}));
    const QString startsHelp = tr("局面ファイルは一行に一局面（SFEN）。シードを選ぶと並べ替えます。各局面を先"
                                  "後入れ替えて二局指します。");
    for (QWidget* field : {static_cast<QWidget*>(startsKind_), static_cast<QWidget*>(startsFile_),
                           static_cast<QWidget*>(shuffle_)})
        field->setToolTip(startsHelp);

    maxMoves_ = spinBox(1, 9999, 10);
    form->addRow(tr("最大手数"), row({maxMoves_}));
    resign_ = new QCheckBox(tr("投了判定"));
    resignCentipawns_ = spinBox(1, 100000, 100);
    resignMoves_ = spinBox(1, 1000);
    form->addRow(QString(),
                 row({resign_, new QLabel(tr("評価値")), resignCentipawns_, new QLabel(tr("以上の差が")),
                      resignMoves_, new QLabel(tr("手続いたら負け"))}));

    sprtOn_ = new QCheckBox(QStringLiteral("SPRT"));
    // Indices 0 to 3 are elo0, elo1, α and β, in the order choices and setChoices use.
    sprtFields_[0] = doubleBox(-1000, 1000, 1, 1);
    sprtFields_[1] = doubleBox(-1000, 1000, 1, 1);
    sprtFields_[2] = doubleBox(0.001, 0.5, 3, 0.01);
    sprtFields_[3] = doubleBox(0.001, 0.5, 3, 0.01);
    form->addRow(QString(),
                 row({sprtOn_, new QLabel(QStringLiteral("elo0")), sprtFields_[0],
                      new QLabel(QStringLiteral("elo1")), sprtFields_[1], new QLabel(QStringLiteral("α")),
                      sprtFields_[2], new QLabel(QStringLiteral("β")), sprtFields_[3]}));

    folder_ = new QLineEdit;
    folder_->setMinimumWidth(260);
    folder_->setPlaceholderText(tr("棋譜フォルダに日付の付いたフォルダを作ります"));
    folderBrowse_ = new QPushButton(tr("参照..."));
    connect(folderBrowse_, &QPushButton::clicked, this, &SeriesWindow::chooseFolder);
    form->addRow(tr("保存先"), row({folder_, folderBrowse_}));

    // Any change of a kind or a check box reevaluates which fields are enabled.
    for (QComboBox* box : {time_.kind, secondTime_.kind, startsKind_})
        connect(box, &QComboBox::currentIndexChanged, this, &SeriesWindow::enableFields);
    for (QCheckBox* check : {secondOwnTime_, shuffle_, resign_, sprtOn_})
        connect(check, &QCheckBox::toggled, this, &SeriesWindow::enableFields);
    return box;
}

QWidget* SeriesWindow::buildResults() {
    auto* box = new QGroupBox(tr("結果（エンジン1から見て）"));
    auto* layout = new QVBoxLayout(box);
    progress_ = new QLabel;
    layout->addWidget(progress_);
    results_ = new QTableWidget(RESULT_ROWS, 3);
    results_->setHorizontalHeaderLabels({tr("勝"), tr("分"), tr("負")});
    results_->setVerticalHeaderLabels({tr("先手番"), tr("後手番"), tr("合計")});
    results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    results_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Header plus three rows plus 4 px, so that all rows show without scrolling; the row height is
    // taken from row 0.
    results_->setFixedHeight(results_->horizontalHeader()->height() + RESULT_ROWS * results_->rowHeight(0) +
                             4);
    layout->addWidget(results_);
    auto* figures = new QFormLayout;
    elo_ = new QLabel;
    los_ = new QLabel;
    sprt_ = new QLabel;
    ending_ = new QLabel;
    ending_->setWordWrap(true);
    figures->addRow(tr("Elo 差"), elo_);
    figures->addRow(QStringLiteral("LOS"), los_);
    figures->addRow(QStringLiteral("SPRT"), sprt_);
    figures->addRow(tr("状況"), ending_);
    layout->addLayout(figures);
    // Fills the table with zeros before any series has run.
    showTally(0, 0, {});
    return box;
}

void SeriesWindow::showEvent(QShowEvent* event) {
    // While a series runs, the engine combos are inside the disabled fields and are not rebuilt.
    if (!running()) listEngines();
    QWidget::showEvent(event);
}

void SeriesWindow::listEngines() {
    // Without the settings dialog the engine combos stay as they are.
    if (!gameSettings_) return;
    const QListWidget* list = gameSettings_->engineList();
    for (QComboBox* box : engines_) {
        // The chosen path is kept across the rebuild; a path no longer listed falls back to the
        // first item.
        const QByteArray chosen = box->currentData(PATH_ROLE).toByteArray();
        // Blocks currentIndexChanged during the clear and refill, so describeEngine runs once per
        // side afterwards instead of for every added item.
        const QSignalBlocker quiet(box);
        box->clear();
        for (int n = 0; n < list->count(); ++n) {
            const std::string path = EngineChooser::pathOf(list->item(n));
            box->addItem(list->item(n)->text(), QByteArray(path.data(), qsizetype(path.size())));
        }
        const int index = box->findData(chosen, PATH_ROLE);
        box->setCurrentIndex(index >= 0 ? index : 0);
    }
    describeEngine(0);
    describeEngine(1);
}

// What the engine settings keep for the engine: its 棋力 and how many options were chosen.
void SeriesWindow::describeEngine(int side) {
    // With no item the path is empty, no profile is looked up, and the note shows STRENGTH_FULL
    // and zero options.
    const std::string path = engines_[side]->currentData(PATH_ROLE).toByteArray().toStdString();
    const EngineProfile* profile =
        gameSettings_ && !path.empty() ? gameSettings_->engineChooser()->profiles().find(path) : nullptr;
    const int strength = profile ? profile->strength : STRENGTH_FULL;
    const size_t options = profile ? profile->chosen.size() : 0;
    engineNotes_[side]->setText(tr("棋力: %1、設定したオプション: %2")
                                    .arg(QCoreApplication::translate("Strength", strengthLabel(strength)))
                                    .arg(options));
}

void SeriesWindow::enableFields() {
    // The first time control is always editable; the second only when エンジン2 has its own time.
    time_.enable(true);
    secondTime_.enable(secondOwnTime_->isChecked());
    const auto starts = kindAt<StartsKind>(startsKind_);
    handicap_->setEnabled(starts == StartsKind::Handicap);
    for (QWidget* field : {static_cast<QWidget*>(startsFile_), static_cast<QWidget*>(startsBrowse_),
                           static_cast<QWidget*>(shuffle_)})
        field->setEnabled(starts == StartsKind::File);
    // The seed matters only when the starts come from a file and shuffling is on.
    seed_->setEnabled(starts == StartsKind::File && shuffle_->isChecked());
    resignCentipawns_->setEnabled(resign_->isChecked());
    resignMoves_->setEnabled(resign_->isChecked());
    for (QDoubleSpinBox* field : sprtFields_) field->setEnabled(sprtOn_->isChecked());
}

SeriesChoices SeriesWindow::choices() const {
    SeriesChoices c;
    for (int side = 0; side < 2; ++side)
        c.engines[size_t(side)] = engines_[side]->currentData(PATH_ROLE).toByteArray().toStdString();
    // Rounded up to an even count because each start is played twice with the sides swapped, e.g.
    // 7 becomes 8 and 8 stays 8.
    c.games = games_->value() + games_->value() % 2;
    c.concurrency = concurrency_->value();
    c.time = time_.choice();
    c.secondOwnTime = secondOwnTime_->isChecked();
    c.secondTime = secondTime_.choice();
    c.starts = kindAt<StartsKind>(startsKind_);
    c.handicap = handicap_->currentData().toString().toStdString();
    c.startsFile = pathBytes(startsFile_->text());
    c.shuffle = shuffle_->isChecked();
    // The seed spin box never goes below 0, so the conversion keeps the value.
    c.seed = uint64_t(seed_->value());
    c.maxMoves = maxMoves_->value();
    c.resign = resign_->isChecked();
    c.resignCentipawns = resignCentipawns_->value();
    c.resignMoves = resignMoves_->value();
    c.sprt = sprtOn_->isChecked();
    c.sprtParameters = {sprtFields_[0]->value(), sprtFields_[1]->value(), sprtFields_[2]->value(),
                        sprtFields_[3]->value()};
    c.folder = pathBytes(folder_->text());
    return c;
}

void SeriesWindow::setChoices(const SeriesChoices& c) {
    // An engine path or handicap name that is no longer listed leaves the combo's current
    // selection.
    for (int side = 0; side < 2; ++side) {
        const std::string& path = c.engines[size_t(side)];
        const int index =
            engines_[side]->findData(QByteArray(path.data(), qsizetype(path.size())), PATH_ROLE);
        if (index >= 0) engines_[side]->setCurrentIndex(index);
    }
    games_->setValue(c.games);
    concurrency_->setValue(c.concurrency);
    time_.show(c.time);
    secondOwnTime_->setChecked(c.secondOwnTime);
    secondTime_.show(c.secondTime);
    startsKind_->setCurrentIndex(int(c.starts));
    const int handicap = handicap_->findData(text(c.handicap));
    if (handicap >= 0) handicap_->setCurrentIndex(handicap);
    startsFile_->setText(QFile::decodeName(c.startsFile.c_str()));
    shuffle_->setChecked(c.shuffle);
    // A seed above INT_MAX is shown as INT_MAX, so saving the choices again stores that smaller
    // seed.
    seed_->setValue(int(std::min<uint64_t>(c.seed, INT_MAX)));
    maxMoves_->setValue(c.maxMoves);
    resign_->setChecked(c.resign);
    resignCentipawns_->setValue(c.resignCentipawns);
    resignMoves_->setValue(c.resignMoves);
    sprtOn_->setChecked(c.sprt);
    const SprtParameters& p = c.sprtParameters;
    for (const auto& [field, value] : {std::pair{0, p.elo0}, {1, p.elo1}, {2, p.alpha}, {3, p.beta}})
        sprtFields_[field]->setValue(value);
    folder_->setText(QFile::decodeName(c.folder.c_str()));
    // Called last, once every field holds its new value.
    enableFields();
}

void SeriesWindow::chooseStartsFile() {
    const QString file = QFileDialog::getOpenFileName(this, tr("開始局面のファイル"), startsFile_->text());
    if (!file.isEmpty()) startsFile_->setText(file);
}

void SeriesWindow::chooseFolder() {
    // The dialog starts in the records folder when no folder has been typed.
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("保存先"),
        folder_->text().isEmpty() ? QFile::decodeName(folders_.records().c_str()) : folder_->text());
    if (!folder.isEmpty()) folder_->setText(folder);
}

void SeriesWindow::showProblem(const QString& problem) {
    message_->setText(problem);
}

// Returns whether a series was started; nothing starts while one runs, the choices fail the check,
// or the output folder cannot be prepared.
bool SeriesWindow::startSeries() {
    if (running()) return false;
    // Reading the choices after this picks up engines added or removed in 対局設定 since the window
    // was last shown.
    listEngines(); // the names and settings as 対局設定 holds them now
    const SeriesChoices chosen = choices();
    if (const std::optional<std::string> problem = seriesChoicesProblem(chosen)) {
        showProblem(text(*problem));
        return false;
    }
    std::array<SeriesEngine, 2> engines;
    for (size_t side = 0; side < 2; ++side) {
        const std::string& path = chosen.engines[side];
        // Each engine is paired with its profile from the engine settings, or with no profile when
        // there is no settings dialog.
        engines[side] = seriesEngineOf(
            path, gameSettings_ ? gameSettings_->engineChooser()->profiles().find(path) : nullptr);
    }
    // Without a chosen folder a new folder named from the current time is made under the records
    // folder.
    const std::filesystem::path out = chosen.folder.empty()
                                          ? datedSeriesFolder(folders_.records(), std::time(nullptr))
                                          : std::filesystem::path(chosen.folder);
    const SeriesSettings settings = seriesSettingsOf(chosen, engines, out);
    QString problems;
    // Failing to save the choices does not stop the series: its message is kept and shown once the
    // folder is ready.
    if (const std::string unsaved = writeSeriesChoices(folders_.config / SERIES_CHOICES_FILE, chosen);
        !unsaved.empty())
        problems = text(unsaved);
    // Holds either a folder problem or the list of starting positions.
    const auto prepared = prepareSeriesFolder(settings);
    if (const auto* problem = std::get_if<SeriesFolderProblem>(&prepared)) {
        showProblem(text(seriesFolderProblemText(*problem)));
        return false;
    }
    showProblem(problems);
    settings_ = settings;
    // Cleared before the thread starts, or a stop from the previous series would end this one at
    // once.
    interrupted_ = false;
    showTally(0, settings.games, {});
    ending_->setText(tr("対局中: %1").arg(QFile::decodeName(out.c_str())));
    const std::vector<std::string> starts = std::get<std::vector<std::string>>(prepared);
    // The games run in threads of the series; what they tell reaches this window in its own thread.
    worker_ = std::thread([this, settings, starts] {
        const SeriesPlay play = playSeries(
            settings, starts, interrupted_,
            [this](int done, int total, const SeriesTally& tally) {
                // The tally is copied into the queued call, so the worker can go on updating its
                // own.
                QMetaObject::invokeMethod(
                    this, [this, done, total, tally] { showTally(done, total, tally); },
                    Qt::QueuedConnection);
            },
            [this](const SeriesGameState& game) {
                QMetaObject::invokeMethod(
                    this, [this, game] { emit gameChanged(game); }, Qt::QueuedConnection);
            });
        // Posted last from the worker, after its playSeries has returned.
        QMetaObject::invokeMethod(
            this, [this, play] { seriesEnded(play); }, Qt::QueuedConnection);
    });
    fields_->setEnabled(false);
    start_->setEnabled(false);
    stop_->setEnabled(true);
    return true;
}

// Only asks the series to stop; the buttons and fields are restored in seriesEnded once the worker
// has finished.
void SeriesWindow::stopSeries() {
    if (!running()) return;
    interrupted_ = true;
    stop_->setEnabled(false);
}

void SeriesWindow::showTally(int done, int total, const SeriesTally& tally) {
    progress_->setText(tr("%1 / %2 局").arg(done).arg(total));
    // The third row is the sum of both sides, and Elo and LOS are computed from it.
    const ScoreCounts counts[RESULT_ROWS] = {tally.asSente, tally.asGote, tally.total()};
    for (int r = 0; r < RESULT_ROWS; ++r)
        for (const auto& [column, value] :
             {std::pair{0, counts[r].wins}, {1, counts[r].draws}, {2, counts[r].losses}}) {
            auto* item = new QTableWidgetItem(QString::number(value));
            item->setTextAlignment(Qt::AlignCenter);
            results_->setItem(r, column, item);
        }
    const std::optional<EloEstimate> estimate = estimateElo(counts[2]);
    // When the estimate cannot be made the label shows "-".
    elo_->setText(estimate ? tr("%1 ± %2（95 %: %3 〜 %4）")
                                 .arg(number(estimate->elo, 1), number(estimate->margin(), 1),
                                      number(estimate->lower, 1), number(estimate->upper, 1))
                           : QStringLiteral("-"));
    const std::optional<double> superiority = likelihoodOfSuperiority(counts[2]);
    los_->setText(superiority ? number(*superiority * 100, 1) + QStringLiteral(" %") : QStringLiteral("-"));
    // Settings without SPRT parameters show "-" for SPRT.
    if (!settings_.sprt) {
        sprt_->setText(QStringLiteral("-"));
        return;
    }
    const SprtState state = sprtOf(*settings_.sprt, tally);
    const QString decision = state.decision == SprtDecision::AcceptH0   ? tr("H0 採択")
                             : state.decision == SprtDecision::AcceptH1 ? tr("H1 採択")
                                                                        : tr("続行");
    sprt_->setText(
        tr("LLR %1 [%2, %3] %4")
            .arg(number(state.llr, 2), number(state.lowerBound, 2), number(state.upperBound, 2), decision));
}

void SeriesWindow::seriesEnded(const SeriesPlay& play) {
    // By now the worker has posted this call as its last step, so the join waits only for the
    // thread to exit.
    worker_.join();
    // The final figures come from the games the series returned, and their number becomes the
    // count of games done.
    const SeriesTally tally = tallyGames(play.games);
    showTally(int(play.games.size()), settings_.games, tally);
    QString why;
    switch (play.end) {
    case SeriesEnd::Played:
        why = tr("全局終わりました");
        break;
    case SeriesEnd::SprtDecided:
        why = tr("SPRT が判定しました");
        break;
    case SeriesEnd::Interrupted:
        why = tr("停止しました");
        break;
    case SeriesEnd::EngineNotReady:
    // These ends take their message from seriesEndText.
    case SeriesEnd::CannotWrite:
    case SeriesEnd::BadFolder:
        why = text(seriesEndText(play));
        break;
    }
    ending_->setText(tr("%1（%2）").arg(why, QFile::decodeName(settings_.out.c_str())));
    fields_->setEnabled(true);
    start_->setEnabled(true);
    stop_->setEnabled(false);
    // Emitted after the fields and buttons are back, so whoever listens finds the window ready for
    // another series.
    emit seriesStopped();
}

} // namespace kesuramo

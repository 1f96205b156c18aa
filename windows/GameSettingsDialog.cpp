/*
 * Builds the 対局設定 dialog: a path field over the list of registered engines and the EngineChooser,
 * then the handicap, the sides and opponents, the human's and the CPU's time fields, the move
 * limit, a red problem line and four buttons. The constructor lays out every control before it
 * reads Taikyoku.INI into them and TimeFields.INI into a map keyed by engine path. 開始 checks the
 * engines, times and move limit in turn and either shows the first problem or emits
 * startRequested. Registering checks a file before handing it to chooser_, whose callback adds the
 * list item; texts() gathers the fields' raw texts for the settings file.
 */
#include "windows/GameSettingsDialog.h"

#include "engine/EngineProcess.h"
#include "records/Record.h"
#include "windows/EngineChooser.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kesuramo {
namespace {

// The first notes of the settings file, and how many more there are.
QString notesText(const std::vector<std::string>& notes) {
    // For example five notes show the first two and "ほか 3 行"; no notes give an empty text.
    constexpr size_t SHOWN_NOTES = 2;
    QStringList lines;
    for (size_t i = 0; i < notes.size() && i < SHOWN_NOTES; ++i) lines << QString::fromStdString(notes[i]);
    if (notes.size() > SHOWN_NOTES)
        lines << GameSettingsDialog::tr("ほか %1 行").arg(notes.size() - SHOWN_NOTES);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

UpDownEdit::UpDownEdit(QLineEdit* edit, QToolButton* down, QToolButton* up, int minimum, int maximum)
    : edit_(edit), minimum_(minimum), maximum_(maximum), position_(minimum) {
    // Each arrow moves the value by 10.
    QObject::connect(down, &QToolButton::clicked, [this] { step(-10); });
    QObject::connect(up, &QToolButton::clicked, [this] { step(10); });
}

void UpDownEdit::setPosition(int position) {
    // The value is held in minimum..maximum: with maximum 999, 995 plus 10 gives 999.
    position_ = std::clamp(position, minimum_, maximum_);
    edit_->setText(QString::number(position_));
}

// The arrows start from what the field shows when the user has typed a number into it.
void UpDownEdit::step(int delta) {
    bool whole = false;
    // Text that is not a whole number leaves the stored position as the starting point: typed "42"
    // and up gives 52.
    const int shown = edit_->text().trimmed().toInt(&whole);
    setPosition((whole ? shown : position_) + delta);
}

GameSettingsDialog::GameSettingsDialog(const ProgramFolders& folders, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      programFolder_(folders.program) {
    setWindowTitle(tr("対局設定"));
    setFixedSize(872, 476);

    comboBoxText_ = new QLineEdit;
    comboBoxList_ = new QListWidget;
    chooser_ = new EngineChooser(folders.config);
    // Choosing a list item copies its shown path into the field, and every change of the field
    // goes on to the chooser, so choosing and typing both reach it; a cleared selection leaves the
    // field as it is.
    connect(comboBoxList_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item) comboBoxText_->setText(EngineChooser::shownPath(EngineChooser::pathOf(item)));
    });
    connect(comboBoxText_, &QLineEdit::textChanged, chooser_, &EngineChooser::setEngine);
    connect(chooser_, &EngineChooser::labelsChanged, this, &GameSettingsDialog::relabelEngines);

    auto* start = new QPushButton(tr("開始"));
    auto* enroll = new QPushButton(tr("エンジン登録"));
    auto* remove = new QPushButton(tr("エンジン削除"));
    auto* close = new QPushButton(tr("閉じる"));
    connect(start, &QPushButton::clicked, this, &GameSettingsDialog::startClicked);
    connect(enroll, &QPushButton::clicked, this, &GameSettingsDialog::registerClicked);
    connect(remove, &QPushButton::clicked, this, &GameSettingsDialog::removeClicked);
    connect(close, &QPushButton::clicked, this, &GameSettingsDialog::closeClicked);

    auto* radioGroup1 = new QGroupBox(tr("人間"));
    sente_ = new QRadioButton(tr("先手"));
    gote_ = new QRadioButton(tr("後手"));
    opponents_ = new QComboBox;
    // Numbered as GameSettings' Opponents.
    opponents_->addItems({tr("人間 対 エンジン"), tr("人間 対 人間"), tr("エンジン 対 エンジン")});
    secondEngine_ = new QComboBox;
    secondEngine_->setToolTip(tr("人間の側で指すエンジン"));
    auto* sides = new QVBoxLayout(radioGroup1);
    sides->addWidget(opponents_);
    sides->addWidget(sente_);
    sides->addWidget(gote_);
    sides->addWidget(secondEngine_);
    // The second engine can only be chosen when both sides are engines.
    connect(opponents_, &QComboBox::currentIndexChanged, this, [this](int index) {
        secondEngine_->setEnabled(index == static_cast<int>(Opponents::TwoEngines));
    });
    auto* handicapBox = new QGroupBox(tr("手合割"));
    handicap_ = new QComboBox;
    // Shown in the interface language, kept by the name records and settings files use.
    for (const Handicap& h : handicaps())
        handicap_->addItem(QCoreApplication::translate("Handicap", h.name), QString::fromUtf8(h.name));
    (new QVBoxLayout(handicapBox))->addWidget(handicap_);
    connect(handicap_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Handicap index 0 keeps 先手 and 後手; every other handicap names the sides 下手 and 上手.
        sente_->setText(index == 0 ? tr("先手") : tr("下手"));
        gote_->setText(index == 0 ? tr("後手") : tr("上手"));
    });

    auto* groupBox1 = new QGroupBox;
    auto* groupBox2 = new QGroupBox(QStringLiteral("CPU"));
    // timeFields_ holds, in order, human minutes, human seconds, CPU minutes, CPU seconds, human
    // increment and CPU increment; build, texts and timeControl all use this order. Side 0 is the
    // untitled human box and side 1 the CPU box.
    QGridLayout* times[2] = {new QGridLayout(groupBox1), new QGridLayout(groupBox2)};
    for (int side = 0; side < 2; ++side) {
        timeFields_[2 * side] = addNumberField(times[side], 0, tr("持ち時間（分）"), 0, 999);
        // The up and down arrows keep 秒読み at 1 or more.
        timeFields_[2 * side + 1] = addNumberField(times[side], 1, tr("秒読み（秒）"), 1, 999);
        // Fischer: added to the main time after each of that side's moves.
        timeFields_[4 + side] = addNumberField(times[side], 2, tr("加算（秒）"), 0, 999);
    }
    name_ = new QLineEdit;
    name_->setMaxLength(64);
    // The name sits in row 3 of the human box, across the field and both arrow columns.
    times[0]->addWidget(new QLabel(tr("名前")), 3, 0);
    times[0]->addWidget(name_, 3, 1, 1, 3);
    auto* rules = new QGroupBox(tr("手数"));
    auto* length = new QGridLayout(rules);
    maxMoves_ = addNumberField(length, 0, tr("最大手数"), 1, MAX_MOVES_LIMIT);

    problem_ = new QLabel;
    problem_->setStyleSheet(QStringLiteral("color: #b00000"));

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {start, enroll, remove, close}) buttons->addWidget(b);
    auto* settings = new QHBoxLayout;
    settings->addWidget(handicapBox);
    settings->addWidget(radioGroup1);
    settings->addWidget(groupBox1);
    settings->addWidget(groupBox2);
    settings->addWidget(rules);
    auto* all = new QVBoxLayout(this);
    all->setSpacing(4);
    all->addWidget(comboBoxText_);
    all->addWidget(comboBoxList_, 1);
    all->addWidget(chooser_);
    all->addLayout(settings);
    all->addWidget(problem_);
    all->addLayout(buttons);

    // Reading the files last means every control they fill already exists.
    build(folders.config / "Taikyoku.INI");
    timeFieldOrders_ = readTimeFieldOrders(folders.config / "TimeFields.INI");
}

UpDownEdit* GameSettingsDialog::addNumberField(QGridLayout* grid, int row, const QString& label, int minimum,
                                               int maximum) {
    auto* edit = new QLineEdit;
    auto* down = new QToolButton;
    auto* up = new QToolButton;
    down->setArrowType(Qt::LeftArrow);
    up->setArrowType(Qt::RightArrow);
    grid->addWidget(new QLabel(label), row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(down, row, 2);
    grid->addWidget(up, row, 3);
    // upDowns_ owns each field; the raw pointer returned stays valid as the vector grows, since
    // only the unique pointers move.
    upDowns_.push_back(std::make_unique<UpDownEdit>(edit, down, up, minimum, maximum));
    return upDowns_.back().get();
}

void GameSettingsDialog::build(const std::filesystem::path& settingsFile) {
    const TaikyokuSettings s = readTaikyoku(settingsFile);
    // Setting the handicap fires its handler, so the side buttons are relabelled to match the
    // saved handicap.
    setHumanSide(s.humanSide);
    setHandicap(s.handicap);
    const int positions[TIME_FIELDS] = {s.humanMinutes, s.humanSeconds,   s.cpuMinutes,
                                        s.cpuSeconds,   s.humanIncrement, s.cpuIncrement};
    for (int i = 0; i < TIME_FIELDS; ++i) timeFields_[i]->setPosition(positions[i]);
    maxMoves_->setPosition(s.maxMoves);
    // Each engine added refills the second-engine list, so the saved second engine is chosen only
    // once all are listed.
    for (const std::string& engine : s.engines) addEngineItem(engine);
    listSecondEngines(s.secondEngine);
    setOpponents(static_cast<Opponents>(s.opponents));
    name_->setText(QString::fromStdString(s.playerName.empty() ? loginName() : s.playerName));
    // The dialog opens with no engine chosen; chooseEngineIfNone picks one later.
    comboBoxList_->setCurrentRow(-1);
    comboBoxText_->clear();
    // The settings file's notes appear in the problem line until a check replaces them.
    problem_->setText(notesText(s.notes));
}

void GameSettingsDialog::chooseEngineIfNone() {
    // Selecting row 0 fires currentItemChanged, which fills the field with its path; an empty list
    // or a non-empty field changes nothing.
    if (comboBoxText_->text().isEmpty() && comboBoxList_->count() > 0) comboBoxList_->setCurrentRow(0);
}

void GameSettingsDialog::meetListedEngines() {
    std::vector<std::string> paths;
    for (int i = 0; i < comboBoxList_->count(); ++i)
        paths.push_back(EngineChooser::pathOf(comboBoxList_->item(i)));
    // The chooser gets every listed path at once, in list order.
    chooser_->meet(paths);
}

void GameSettingsDialog::setHumanSide(int index) {
    (index == 1 ? gote_ : sente_)->setChecked(true);
}

void GameSettingsDialog::addEngineItem(const std::string& path) {
    comboBoxList_->addItem(chooser_->newItem(path));
    // The second-engine list is rebuilt around the current choice so it includes the new engine.
    listSecondEngines(secondEngineFile());
}

// The second engine is one of the list, by the list's labels; the choice stays when the list changes.
void GameSettingsDialog::listSecondEngines(const std::string& chosen) {
    // Signals stay blocked while the list is rebuilt. Paths already listed are skipped, and a
    // choice no longer present falls back to the first entry; with no entries currentData is
    // empty, so secondEngineFile returns an empty string.
    const QSignalBlocker quiet(secondEngine_);
    secondEngine_->clear();
    for (int i = 0; i < comboBoxList_->count(); ++i) {
        const std::string path = EngineChooser::pathOf(comboBoxList_->item(i));
        if (secondEngine_->findData(QByteArray::fromStdString(path)) >= 0) continue;
        secondEngine_->addItem(comboBoxList_->item(i)->text(), QByteArray::fromStdString(path));
    }
    secondEngine_->setCurrentIndex(std::max(0, secondEngine_->findData(QByteArray::fromStdString(chosen))));
}

Opponents GameSettingsDialog::opponents() const {
    // The combo box's items are in the same order as Opponents.
    return static_cast<Opponents>(opponents_->currentIndex());
}

void GameSettingsDialog::setOpponents(Opponents opponents) {
    opponents_->setCurrentIndex(static_cast<int>(opponents));
    // Set directly, since currentIndexChanged does not fire when the index is already the one
    // given.
    secondEngine_->setEnabled(opponents == Opponents::TwoEngines);
}

// One line of the settings file holds it: line breaks become blanks.
std::string GameSettingsDialog::playerName() const {
    QString name = name_->text().trimmed();
    name.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return name.toStdString();
}

std::string GameSettingsDialog::secondEngineFile() const {
    // An empty string when nothing is listed.
    return secondEngine_->currentData().toByteArray().toStdString();
}

std::string GameSettingsDialog::engineFile() const {
    const QListWidgetItem* chosen = comboBoxList_->currentItem();
    // The chosen item's full path counts only while the field still shows that item's shown path;
    // once the text differs, the typed text is the engine.
    if (chosen && EngineChooser::shownPath(EngineChooser::pathOf(chosen)) == comboBoxText_->text())
        return EngineChooser::pathOf(chosen);
    return comboBoxText_->text().toStdString();
}

TimeFieldOrder GameSettingsDialog::timeFieldOrder() const {
    return timeFieldOrderOf(engineFile());
}

TimeFieldOrder GameSettingsDialog::timeFieldOrderOf(const std::string& enginePath) const {
    const auto found = timeFieldOrders_.find(enginePath);
    // An engine TimeFields.INI does not name gets TimeFieldOrder::Auto.
    return found == timeFieldOrders_.end() ? TimeFieldOrder::Auto : found->second;
}

QString GameSettingsDialog::problemText() const {
    return problem_->text();
}

std::string GameSettingsDialog::handicap() const {
    return handicap_->currentData().toString().toStdString();
}

void GameSettingsDialog::setHandicap(const std::string& name) {
    handicap_->setCurrentIndex(std::max(0, handicap_->findData(QString::fromStdString(name))));
}

int GameSettingsDialog::humanSide() const {
    return gote_->isChecked() ? 1 : 0;
}

std::optional<TimeControl> GameSettingsDialog::timeControl(QString* problem) const {
    static const char* const problems[TIME_FIELDS] = {QT_TR_NOOP("人間の持ち時間（分）が整数ではありません"),
                                                      QT_TR_NOOP("人間の秒読み（秒）が整数ではありません"),
                                                      QT_TR_NOOP("CPUの持ち時間（分）が整数ではありません"),
                                                      QT_TR_NOOP("CPUの秒読み（秒）が整数ではありません"),
                                                      QT_TR_NOOP("人間の加算（秒）が整数ではありません"),
                                                      QT_TR_NOOP("CPUの加算（秒）が整数ではありません")};
    int values[TIME_FIELDS] = {};
    // Each of the six fields must be a whole number in 0..35000; the first that is not stops the
    // check with its own message, so 0 seconds of 秒読み is accepted here. Fields are read one-based
    // through timeField.
    for (int i = 0; i < TIME_FIELDS; ++i) {
        bool whole = false;
        values[i] = timeField(i + 1)->text().trimmed().toInt(&whole);
        if (!whole || values[i] < 0 || values[i] > 35000) {
            if (problem) *problem = tr(problems[i]);
            return std::nullopt;
        }
    }
    return TimeControl{values[0], values[1], values[2], values[3], values[4], values[5]};
}

std::optional<int> GameSettingsDialog::maxMoves(QString* problem) const {
    bool whole = false;
    const int moves = maxMovesField()->text().trimmed().toInt(&whole);
    // A whole number in 1..MAX_MOVES_LIMIT, otherwise the message names the range.
    if (whole && moves >= 1 && moves <= MAX_MOVES_LIMIT) return moves;
    if (problem) *problem = tr("最大手数は 1 から %1 までの整数です").arg(MAX_MOVES_LIMIT);
    return std::nullopt;
}

TaikyokuTexts GameSettingsDialog::texts() const {
    TaikyokuTexts t;
    t.humanSide = humanSide();
    // The texts are kept as typed, unchecked, so a bad value is saved as it stands.
    t.edit1 = timeField(1)->text().toStdString();
    t.edit2 = timeField(2)->text().toStdString();
    t.edit3 = timeField(3)->text().toStdString();
    t.edit4 = timeField(4)->text().toStdString();
    t.humanIncrement = timeField(5)->text().toStdString();
    t.cpuIncrement = timeField(6)->text().toStdString();
    t.maxMoves = maxMovesField()->text().toStdString();
    for (int i = 0; i < comboBoxList_->count(); ++i)
        t.engines.push_back(EngineChooser::pathOf(comboBoxList_->item(i)));
    t.handicap = handicap();
    t.opponents = static_cast<int>(opponents());
    // The second engine is saved only for engine against engine.
    if (opponents() == Opponents::TwoEngines) t.secondEngine = secondEngineFile();
    // A name equal to the login name is not saved, so the default keeps following the login name.
    if (playerName() != loginName()) t.playerName = playerName();
    return t;
}

void GameSettingsDialog::startClicked() {
    QString problem;
    // Two humans need no engine; otherwise the engine is checked, and for two engines the second
    // one too. The checks stop at the first problem, which is the one shown.
    const bool enginesReady =
        opponents() == Opponents::TwoHumans ||
        (engineReady(&problem) && (opponents() != Opponents::TwoEngines || secondEngineReady(&problem)));
    if (!enginesReady || !timeControl(&problem) || !maxMoves(&problem)) {
        problem_->setText(problem);
        return;
    }
    // The dialog stays open here; it only emits startRequested.
    problem_->clear();
    emit startRequested();
}

bool GameSettingsDialog::engineReady(QString* problem) const {
    // An empty field means no engine was chosen; an empty reason from engineFileProblem means the
    // file will do.
    if (comboBoxText_->text().isEmpty()) {
        *problem = tr("対局するエンジンを一覧から選んでください");
        return false;
    }
    const std::string path = engineFile();
    const std::string why = engineFileProblem(path);
    if (why.empty()) return true;
    *problem =
        tr("エンジン %1 を起動できません（%2）。別のエンジンを選ぶか、エンジン削除で一覧から外してください")
            .arg(EngineChooser::shownPath(path), QString::fromStdString(why));
    return false;
}

bool GameSettingsDialog::secondEngineReady(QString* problem) const {
    const std::string path = secondEngineFile();
    // An empty path means no engine is listed to choose from.
    if (path.empty()) {
        *problem = tr("人間の側で指すエンジンを選んでください");
        return false;
    }
    const std::string why = engineFileProblem(path);
    if (why.empty()) return true;
    *problem = tr("エンジン %1 を起動できません（%2）")
                   .arg(EngineChooser::shownPath(path), QString::fromStdString(why));
    return false;
}

void GameSettingsDialog::registerClicked() {
    // Any executable file may be an engine.
    const QString path = QFileDialog::getOpenFileName(this, tr("エンジン登録"),
                                                      QString::fromStdString(programFolder_.string()),
                                                      QStringLiteral("engine files (*)"));
    if (!path.isEmpty()) registerEngine(path);
}

void GameSettingsDialog::registerEngine(const QString& path) {
    // The absolute path turns into the file system's bytes before any check.
    registerEnginePath(QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString());
}

void GameSettingsDialog::registerEnginePath(const std::string& path) {
    // Three checks run in order and the first problem wins: the path itself, then whether the file
    // exists, with the error code version of exists so nothing throws, then engineFileProblem.
    std::string problem = enginePathProblem(path);
    // A name the dialog could not decode comes back as another name, which does not exist.
    std::error_code ignored;
    if (problem.empty() && !std::filesystem::exists(path, ignored))
        problem =
            tr("ファイルが見つかりません（名前の文字コードが読めないときもこうなります）").toStdString();
    if (problem.empty()) problem = engineFileProblem(path);
    if (!problem.empty()) {
        problem_->setText(tr("このエンジンは登録できません: %1").arg(QString::fromStdString(problem)));
        return;
    }
    problem_->clear();
    // The item is added only when the chooser calls back, with the raw path kept in the lambda.
    chooser_->check(QFile::decodeName(QByteArray(path.data(), qsizetype(path.size()))),
                    [this, path](const QString&) { addEngineItem(path); });
}

void GameSettingsDialog::relabelEngines() {
    // Every item takes the chooser's new label, and the second-engine list is rebuilt to show the
    // new labels.
    for (int i = 0; i < comboBoxList_->count(); ++i) chooser_->relabel(comboBoxList_->item(i));
    listSecondEngines(secondEngineFile());
}

void GameSettingsDialog::removeClicked() {
    const int row = comboBoxList_->currentRow();
    // With nothing selected nothing is removed.
    if (row < 0) return;
    const QString shown = comboBoxText_->text();
    // Taking the item can change the current item and overwrite the field, so the text shown
    // before is put back after the selection is cleared.
    delete comboBoxList_->takeItem(row);
    listSecondEngines(secondEngineFile());
    comboBoxList_->setCurrentRow(-1);
    comboBoxText_->setText(shown);
}

void GameSettingsDialog::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the dialog open against the window system's close; 閉じる is the way
    // out.
    event->ignore();
}

void GameSettingsDialog::closeClicked() {
    // The dialog is hidden, not destroyed, before closed is emitted, so it can be shown again with
    // its fields as they were.
    hide();
    emit closed();
}

} // namespace kesuramo

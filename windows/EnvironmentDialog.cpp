/*
 * Builds the 環境設定 dialog at fixed pixel positions: radio groups that pick and at once apply the
 * board, stand, piece and tatami materials to the scene, a camera pad that moves the rig, save and
 * load buttons for four camera presets, the ambience and countdown sliders, board aids and the
 * opening-book fields. After the widgets exist, build() fills them from the book settings file and
 * kankyou.INI. kankyouSettings() and applyKankyouSettings() turn the widget state into an
 * EnvironmentSettings and back. Loading a preset can glide the camera from its old pose to the new
 * one, driven by glideTimer_. Problems from files and materials all go through report().
 */
#include "windows/EnvironmentDialog.h"

#include "view/MaterialSets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>

namespace kesuramo {
namespace {

// Side in pixels of each square camera-pad button.
constexpr int PAD_BUTTON = 33;
// A glide step a frame; the view draws only what a step changed.
constexpr int GLIDE_FRAME_MS = 16;

QLabel* addLabel(QWidget* parent, const QString& text, QPoint at) {
    auto* label = new QLabel(text, parent);
    label->move(at);
    label->adjustSize();
    return label;
}

QFont formFont() {
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(12);
    return font;
}

} // namespace

EnvironmentDialog::EnvironmentDialog(Scene& scene, const AssetFolder& assets,
                                     std::filesystem::path configFolder, ErrorReport report, QWidget* parent)
    : QDialog(parent), scene_(scene), assets_(assets), configFolder_(std::move(configFolder)), rig_(scene),
      report_(std::move(report)) {
    // With no report function given, each problem is shown in a critical message box over this
    // dialog.
    if (!report_)
        report_ = [this](const QString& problem) { QMessageBox::critical(this, windowTitle(), problem); };
    // A dialog frame without minimise, maximise or close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(tr("環境設定"));
    setFont(formFont());
    setFixedSize(537, 506);
    move(228, 211);
    buildMaterialGroups();
    buildCameraPanel();
    buildAmbience();
    buildBoardAids();
    buildCountdown();
    buildBook();
    // Numbered like the other buttons, so it is kept in buttons_ under 20.
    addButton(this, 20, QStringLiteral("OK"), {446, 299, 80, 33}, [this] { okClicked(); });
    glideTimer_.setInterval(GLIDE_FRAME_MS);
    // Each tick hands the glide the milliseconds since loadPreset started glideClock_.
    connect(&glideTimer_, &QTimer::timeout, this, [this] { glideTick(double(glideClock_.elapsed())); });
    // Must come after all the build steps, because it writes saved settings into the widgets they
    // made.
    build();
}

void EnvironmentDialog::build() {
    // Book problems are each reported but do not stop the rest of the reading.
    const BookSettingsReading book = readBookSettings(configFolder_ / BOOK_SETTINGS_FILE);
    setBookSettings(book.settings);
    for (const std::string& problem : book.problems) report(problem);
    const EnvironmentSettingsReading reading =
        readEnvironmentSettings(configFolder_ / "kankyou.INI", kankyouSettings());
    // With no kankyou.INI the widgets keep the values they were built with.
    if (!reading.present) return;
    // The settings read are applied before any error is shown.
    applyKankyouSettings(reading.settings);
    if (!reading.error.empty()) report(reading.error);
}

void EnvironmentDialog::buildMaterialGroups() {
    struct Group {
        const char* caption;
        QRect place;
    };
    // Indexed by material group number from MATERIAL_BAN to MATERIAL_TATAMI; slot 0 is left blank
    // and unused.
    const Group groups[5] = {{},
                             {QT_TR_NOOP("盤"), {8, 8, 145, 33}},
                             {QT_TR_NOOP("駒台"), {160, 8, 145, 33}},
                             {QT_TR_NOOP("駒"), {312, 8, 145, 33}},
                             {QT_TR_NOOP("畳"), {464, 8, 65, 33}}};
    for (int g = MATERIAL_BAN; g <= MATERIAL_TATAMI; ++g) {
        auto* box = new QGroupBox(tr(groups[g].caption), this);
        box->setGeometry(groups[g].place);
        auto* items = new QButtonGroup(this);
        const int count = materialItemCount(g);
        // Items share the box width less 8 pixels: with 4 items in the 145-pixel 盤 box, each
        // column is (145 − 8) / 4 = 34 pixels.
        const int column = (groups[g].place.width() - 8) / count;
        for (int i = 0; i < count; ++i) {
            auto* item = new QRadioButton(QString::number(i + 1), box);
            item->setGeometry(4 + i * column, 14, column, 17);
            items->addButton(item, i);
        }
        items->button(0)->setChecked(true);
        // A click goes through setLookIndex, which records the choice and applies the material.
        connect(items, &QButtonGroup::idClicked, this, [this, g](int index) { setLookIndex(g, index); });
        radioGroups_[g] = box;
        radioItems_[g] = items;
    }
}

// Every button is kept in buttons_ under its number. Auto-default is off so that Enter does not
// press whichever button last had the focus.
QPushButton* EnvironmentDialog::addButton(QWidget* parent, int number, const QString& caption, QRect place,
                                          std::function<void()> action) {
    auto* b = new QPushButton(caption, parent);
    b->setGeometry(place);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, std::move(action));
    buttons_[number] = b;
    return b;
}

void EnvironmentDialog::buildCameraPanel() {
    auto* panel = new QFrame(this);
    panel->setGeometry(8, 56, 521, 225);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    auto* title = new QLabel(tr("カメラ操作"), this);
    title->setGeometry(16, 49, 65, 17);
    title->setAlignment(Qt::AlignCenter);
    title->setAutoFillBackground(true);
    title->raise();

    addLabel(panel, tr("前"), {104, 15});
    addLabel(panel, tr("後"), {104, 198});
    addLabel(panel, tr("左"), {13, 106});
    addLabel(panel, tr("右"), {195, 106});
    addLabel(panel, tr("距離"), {227, 32});
    addLabel(panel, tr("角度"), {265, 32});
    addLabel(panel, tr("視点 保存"), {329, 30});
    addLabel(panel, tr("視点 読込"), {419, 30});

    struct PadButton {
        int number;
        const char* caption;
        QPoint at;
        std::function<void()> action;
    };
    // Each direction has a large step (Λ, ∨, ＜, ＞, moving 0.05) and a fine step (the arrows,
    // moving 0.005). The distance column's upward buttons pass negative amounts, and the large
    // tilts pass two values where the fine tilts pass one.
    const PadButton pad[] = {
        {7, "Λ", {93, 30}, [this] { rig_.movePivotZ(0.05); }},
        {1, "↑", {93, 63}, [this] { rig_.movePivotZ(0.005); }},
        {2, "↓", {93, 129}, [this] { rig_.movePivotZ(-0.005); }},
        {8, "∨", {93, 162}, [this] { rig_.movePivotZ(-0.05); }},
        {23, "＜", {27, 96}, [this] { rig_.movePivotX(0.05); }},
        {21, "←", {60, 96}, [this] { rig_.movePivotX(0.005); }},
        {22, "→", {126, 96}, [this] { rig_.movePivotX(-0.005); }},
        {24, "＞", {159, 96}, [this] { rig_.movePivotX(-0.05); }},
        {9, "Λ", {222, 46}, [this] { rig_.moveDistance(-0.05); }},
        {3, "↑", {222, 79}, [this] { rig_.moveDistance(-0.005); }},
        {4, "↓", {222, 112}, [this] { rig_.moveDistance(0.005); }},
        {10, "∨", {222, 145}, [this] { rig_.moveDistance(0.05); }},
        {11,
         "Λ",
         {261, 46},
         [this] {
             rig_.tiltUp({0.5, 3.0});
         }},
        {5, "↑", {261, 79}, [this] { rig_.tiltUp({0.1}); }},
        {6, "↓", {261, 112}, [this] { rig_.tiltDown({0.1}); }},
        {12,
         "∨",
         {261, 145},
         [this] {
             rig_.tiltDown({0.5, 3.0});
         }},
    };
    for (const PadButton& b : pad)
        addButton(panel, b.number, QString::fromUtf8(b.caption), {b.at, QSize(PAD_BUTTON, PAD_BUTTON)},
                  b.action);
    addButton(panel, 19, QStringLiteral("Reset"), {222, 184, 72, 22}, [this] { resetCamera(); });

    struct PresetButton {
        int number;
        const char* caption;
        QPoint at;
        std::function<void()> action;
    };
    const PresetButton presets[] = {
        {13, QT_TR_NOOP("先手1 保存"), {316, 44}, [this] { saveSente1(); }},
        {15, QT_TR_NOOP("先手2 保存"), {316, 77}, [this] { saveSente2(); }},
        {17, QT_TR_NOOP("後手1 保存"), {316, 115}, [this] { saveGote1(); }},
        {26, QT_TR_NOOP("後手2 保存"), {316, 148}, [this] { saveGote2(); }},
        {14, QT_TR_NOOP("先手1 読込"), {406, 44}, [this] { loadSente1(); }},
        {16, QT_TR_NOOP("先手2 読込"), {406, 77}, [this] { loadSente2(); }},
        {18, QT_TR_NOOP("後手1 読込"), {406, 115}, [this] { loadGote1(); }},
        {27, QT_TR_NOOP("後手2 読込"), {406, 148}, [this] { loadGote2(); }},
    };
    for (const PresetButton& b : presets)
        addButton(panel, b.number, tr(b.caption), {b.at, QSize(80, 33)}, b.action);

    // Two pairs, each its own choice: sente 1 or 2, gote 1 or 2.
    const QPoint pairs[2] = {{490, 44}, {490, 114}};
    const int firstTop[2] = {9, 8};
    for (int pair = 0; pair < 2; ++pair) {
        auto* holder = new QWidget(panel);
        holder->setGeometry(QRect(pairs[pair], QSize(25, 65)));
        // One button group per pair keeps each pair exclusive on its own. radioButtons_ slots 1
        // and 2 hold 先手 1 and 2, and slots 3 and 4 hold 後手 1 and 2.
        auto* group = new QButtonGroup(holder);
        for (int k = 0; k < 2; ++k) {
            auto* button = new QRadioButton(holder);
            button->setGeometry(5, k == 0 ? firstTop[pair] : 40, 17, 17);
            group->addButton(button);
            radioButtons_[pair * 2 + k + 1] = button;
        }
    }
    // Until settings say otherwise, both sides start from preset 1.
    radioButtons_[1]->setChecked(true);
    radioButtons_[3]->setChecked(true);
}

void EnvironmentDialog::buildAmbience() {
    struct Bar {
        const char* caption;
        int left;
        const char* low;
        const char* high;
        int lowLeft;
        int position;
    };
    // Both sliders run over positions 0 to 10; volume starts at position 7 and the interval at
    // position 5, while the end labels show 0–10 and 5–25.
    const Bar bars[2] = {{QT_TR_NOOP("環境音量"), 8, "0", "10", 10, 7},
                         {QT_TR_NOOP("環境音間隔(秒)"), 224, "5", "25", 12, 5}};
    QSlider* sliders[2];
    for (int i = 0; i < 2; ++i) {
        auto* box = new QGroupBox(tr(bars[i].caption), this);
        box->setGeometry(bars[i].left, 288, 209, 49);
        addLabel(box, QString::fromUtf8(bars[i].low), {bars[i].lowLeft, 25});
        addLabel(box, QString::fromUtf8(bars[i].high), {190, 25});
        auto* slider = new QSlider(Qt::Horizontal, box);
        slider->setGeometry(20, 16, 169, 25);
        slider->setRange(0, 10);
        slider->setPageStep(1);
        slider->setTickInterval(1);
        slider->setTickPosition(QSlider::TicksBothSides);
        slider->setValue(bars[i].position);
        sliders[i] = slider;
    }
    // Kept so that the getters and setters below read and write the positions.
    ambienceVolumeSlider = sliders[0];
    ambienceIntervalSlider = sliders[1];
}

// Under the ambience: marking where the held piece may go, and how the engine's piece moves.
void EnvironmentDialog::buildBoardAids() {
    auto* box = new QGroupBox(tr("盤面の表示"), this);
    box->setGeometry(8, 344, 425, 49);
    legalSquaresBox_ = new QCheckBox(tr("指せる升を示す"), box);
    legalSquaresBox_->setGeometry(12, 20, 150, 20);
    addLabel(box, tr("相手の駒の動き"), {180, 22});
    animationBox_ = new QComboBox(box);
    animationBox_->addItems({tr("ふつう"), tr("速く"), tr("動かさない")});
    animationBox_->setGeometry(290, 17, 120, 24);
}

// Under the countdown: the opening book, and whether a weakened engine opens from it.
void EnvironmentDialog::buildBook() {
    auto* box = new QGroupBox(tr("定跡"), this);
    box->setGeometry(8, 450, 521, 49);
    bookFile_ = new QLineEdit(box);
    bookFile_->setGeometry(10, 18, 230, 24);
    bookFile_->setPlaceholderText(tr("やねうら王形式の定跡ファイル"));
    auto* browse = new QPushButton(tr("参照..."), box);
    browse->setGeometry(244, 17, 64, 26);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, tr("定跡ファイル"), bookFile_->text(),
                                                          tr("定跡 (*.db *.txt);;すべてのファイル (*)"));
        if (!file.isEmpty()) bookFile_->setText(file);
    });
    engineOpensBox_ = new QCheckBox(tr("最強未満のエンジンは定跡から指す"), box);
    engineOpensBox_->setGeometry(316, 20, 200, 20);
}

BookSettings EnvironmentDialog::bookSettings() const {
    // The path is held as the file system's local encoding; setBookSettings decodes it with the
    // same rule, so a path round-trips through BookSettings unchanged.
    const QByteArray file = QFile::encodeName(bookFile_->text());
    return {file.toStdString(), engineOpensBox_->isChecked()};
}

void EnvironmentDialog::setBookSettings(const BookSettings& settings) {
    bookFile_->setText(QFile::decodeName(settings.file.c_str()));
    engineOpensBox_->setChecked(settings.engineOpens);
}

bool EnvironmentDialog::legalSquaresMarked() const {
    return legalSquaresBox_->isChecked();
}

AnimationSpeed EnvironmentDialog::animationSpeed() const {
    // The combo's item index is taken as the speed, so the order of the three items must match
    // AnimationSpeed.
    return AnimationSpeed(animationBox_->currentIndex());
}

void EnvironmentDialog::setLegalSquaresMarked(bool marked) {
    legalSquaresBox_->setChecked(marked);
}

void EnvironmentDialog::setAnimationSpeed(AnimationSpeed speed) {
    animationBox_->setCurrentIndex(int(speed));
}

void EnvironmentDialog::buildCountdown() {
    auto* box = new QGroupBox(tr("秒読みの音"), this);
    box->setGeometry(8, 397, 425, 49);
    countdownBox = new QCheckBox(tr("鳴らす"), box);
    countdownBox->setGeometry(10, 18, 70, 21);
    countdownBox->setChecked(true);
    addLabel(box, tr("音量"), {92, 21});
    addLabel(box, QStringLiteral("0"), {126, 25});
    addLabel(box, QStringLiteral("10"), {306, 25});
    countdownVolumeSlider = new QSlider(Qt::Horizontal, box);
    countdownVolumeSlider->setGeometry(136, 16, 169, 25);
    countdownVolumeSlider->setRange(0, 10);
    countdownVolumeSlider->setPageStep(1);
    countdownVolumeSlider->setTickInterval(1);
    countdownVolumeSlider->setTickPosition(QSlider::TicksBothSides);
    // Starts at the default that EnvironmentSettings itself gives.
    countdownVolumeSlider->setValue(EnvironmentSettings{}.countdownVolume);
    // The slider is enabled only while the sound is on; since the box starts checked, the slider
    // starts enabled.
    connect(countdownBox, &QCheckBox::toggled, countdownVolumeSlider, &QSlider::setEnabled);
}

void EnvironmentDialog::applyLook(int group) {
    // A group number outside the four material groups is ignored.
    if (group < MATERIAL_BAN || group > MATERIAL_TATAMI) return;
    report(applyMaterial(scene_, assets_, group, itemIndex_[group]));
}

void EnvironmentDialog::setLookIndex(int group, int index) {
    // An index of −1 means no item at all, and larger values are brought into range: with 4 items,
    // a saved 9 becomes 3. When the group already has this index, nothing is redone or reapplied.
    index = std::clamp(index, -1, materialItemCount(group) - 1);
    if (index == itemIndex_[group]) return;
    itemIndex_[group] = index;
    QButtonGroup* items = radioItems_[group];
    if (index < 0) {
        // An exclusive group cannot uncheck its last button by itself.
        items->setExclusive(false);
        for (QAbstractButton* item : items->buttons()) item->setChecked(false);
        items->setExclusive(true);
    } else {
        items->button(index)->setChecked(true);
    }
    // Reached for −1 too, so applyMaterial is then called with no item chosen.
    lookChosen(group);
}

void EnvironmentDialog::lookChosen(int group) {
    // The whole dialog takes no input while the material is being applied.
    setEnabled(false);
    applyLook(group);
    setEnabled(true);
}

bool EnvironmentDialog::sentePreset1() const {
    return radioButtons_[1]->isChecked();
}
bool EnvironmentDialog::gotePreset1() const {
    return radioButtons_[3]->isChecked();
}
void EnvironmentDialog::setSentePreset1(bool first) {
    radioButtons_[first ? 1 : 2]->setChecked(true);
}
void EnvironmentDialog::setGotePreset1(bool first) {
    radioButtons_[first ? 3 : 4]->setChecked(true);
}

CameraPreset EnvironmentDialog::startPreset(int humanSide) const {
    // Any side other than SENTE gets a 後手 preset.
    if (humanSide == SENTE) return sentePreset1() ? CameraPreset::Sente1 : CameraPreset::Sente2;
    return gotePreset1() ? CameraPreset::Gote1 : CameraPreset::Gote2;
}

int EnvironmentDialog::ambienceVolume() const {
    return ambienceVolumeSlider->value();
}
int EnvironmentDialog::ambienceInterval() const {
    return ambienceIntervalSlider->value();
}
void EnvironmentDialog::setAmbienceVolume(int position) {
    ambienceVolumeSlider->setValue(position);
}
void EnvironmentDialog::setAmbienceInterval(int position) {
    ambienceIntervalSlider->setValue(position);
}

bool EnvironmentDialog::countdownOn() const {
    return countdownBox->isChecked();
}
int EnvironmentDialog::countdownVolume() const {
    return countdownVolumeSlider->value();
}

EnvironmentSettings EnvironmentDialog::kankyouSettings() const {
    // Aggregate initialisation, so the order must follow EnvironmentSettings' fields; slots 1 to 4
    // are the board, stands, pieces and tatami, as applyKankyouSettings reads them back.
    return {itemIndex_[1],        itemIndex_[2],         itemIndex_[3],    itemIndex_[4],
            sentePreset1(),       gotePreset1(),         ambienceVolume(), ambienceInterval(),
            legalSquaresMarked(), int(animationSpeed()), countdownOn(),    countdownVolume()};
}

void EnvironmentDialog::applyKankyouSettings(const EnvironmentSettings& s) {
    // setLookIndex applies a material only when its index changes, so unchanged looks are not
    // reloaded.
    setLookIndex(MATERIAL_BAN, s.board);
    setLookIndex(MATERIAL_DAI, s.stands);
    setLookIndex(MATERIAL_KOMA, s.pieces);
    setLookIndex(MATERIAL_TATAMI, s.tatami);
    setSentePreset1(s.sentePreset1);
    setGotePreset1(s.gotePreset1);
    setAmbienceVolume(s.volume);
    setAmbienceInterval(s.interval);
    setLegalSquaresMarked(s.legalSquares);
    // Only three speeds exist in the combo, so a stored value outside 0 to 2 is clamped first.
    setAnimationSpeed(AnimationSpeed(std::clamp(s.animationSpeed, 0, 2)));
    countdownBox->setChecked(s.countdownOn);
    countdownVolumeSlider->setValue(s.countdownVolume);
}

void EnvironmentDialog::loadPreset(CameraPreset preset) {
    // A running glide is stopped first, so that `from` is the pose actually on screen.
    stopGlide();
    const CameraPose from = rig_.pose();
    report(loadCameraPreset(rig_, preset, cameraPresetFile(configFolder_, preset)));
    const CameraPose to = rig_.pose();
    // The preset is loaded into the rig only to learn its pose. Without animation, or when nothing
    // moved, the rig simply stays at the loaded pose; otherwise it is put back to `from` and
    // glides to `to`.
    if (animationSpeed() == AnimationSpeed::Off || from == to) return;
    rig_.setPose(from);
    glide_.start(from, to);
    glideClock_.start();
    glideTimer_.start();
}

void EnvironmentDialog::glideTick(double elapsedMs) {
    // A tick that arrives after the glide has stopped changes nothing.
    if (!glide_.running()) return;
    rig_.setPose(glide_.at(elapsedMs));
    // The last pose is set before the timer stops, so the glide ends exactly on its target.
    if (!glide_.running()) glideTimer_.stop();
}

void EnvironmentDialog::stopGlide() {
    glide_.stop();
    glideTimer_.stop();
}

void EnvironmentDialog::savePreset(CameraPreset preset) {
    report(writeSettingsLines(cameraPresetFile(configFolder_, preset), cameraPresetLines(rig_)));
}

void EnvironmentDialog::okClicked() {
    // Only the book settings are written here; a failure is reported, but the dialog still hides
    // and emits closedWithOk.
    report(writeBookSettings(configFolder_ / BOOK_SETTINGS_FILE, bookSettings()));
    hide();
    emit closedWithOk();
}

void EnvironmentDialog::closeEvent(QCloseEvent* event) {
    // Every close request is refused, so the dialog is not closed from its frame.
    event->ignore();
}

void EnvironmentDialog::report(const std::string& problem) {
    // An empty message means there was no problem and is not shown.
    if (!problem.empty()) report_(QString::fromStdString(problem));
}

void EnvironmentDialog::report(const AssetProblems& problems) {
    for (const AssetProblem& problem : problems) report(problem.message());
}

} // namespace kesuramo

// The interface language as the locale chooses it: this program runs once with LANG=en_US.UTF-8
// and once with LANG=ja_JP.UTF-8 (see CMakeLists.txt), and is told on its command line which
// language the windows must then speak. It starts its language as the program does.

#include "windows/Language.h"
#include "engine/EngineProcess.h"
#include "game/Notation.h"
#include "play/TitleText.h"
#include "records/RecordFiles.h"
#include "tests/windows/ProgramWindows.h"
#include "view/Assets.h"
#include "windows/CommandWindow.h"
#include "windows/EnvironmentDialog.h"
#include "windows/GameControlWindow.h"
#include "windows/GameSettingsDialog.h"
#include "windows/MainWindow.h"
#include "windows/SeriesWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace kesuramo;
namespace fs = std::filesystem;

namespace {

bool expectEnglish = false;

// The text expected in the language under test.
QString either(const char* japanese, const char* english) {
    return QString::fromUtf8(expectEnglish ? english : japanese);
}

class Windows : public ::testing::Test, protected kesuramo::testing::ProgramWindows {
  protected:
    void SetUp() override {
        folder = std::make_unique<kesuramo::testing::ProgramFolder>("language");
        openWindows(folder->path);
    }
    void TearDown() override {
        closeWindows();
        folder.reset();
    }
    std::unique_ptr<kesuramo::testing::ProgramFolder> folder;
};

} // namespace

TEST(Language, FollowsTheLocale) {
    EXPECT_EQ(englishInterface(), expectEnglish);
}

// The layers without Qt speak through the hook the language installs; values keep their places.
TEST(Language, CoreMessagesFollowTheLocale) {
    EXPECT_EQ(QString::fromStdString(readUsiMove("7g7").error),
              either("指し手として読めません: \"7g7\"", "Not a move: \"7g7\""));
    EXPECT_EQ(QString::fromStdString(readRecordText("", "game.kifu").error),
              either("game.kifu: 空のファイルです", "game.kifu: the file is empty"));
    Game game;
    game.clock.sente.minutes = 10;
    game.clock.gote.hours = 1;
    game.clock.gote.seconds = 30;
    game.history.resize(3); // three moves made
    // Japanese keeps its exact form; English parts words from numbers.
    EXPECT_EQ(QString::fromStdString(titleText(game, TitleForm::SENTE_TO_MOVE)),
              either("Kesuramo将棋　　　　▲先手0:10:0　　　　後手1:0:30　　　　3 手目",
                     "Kesuramo Shogi　　　　▲Sente 0:10:0　　　　Gote 1:0:30　　　　Move 3"));
    EXPECT_EQ(QString::fromStdString(titleText(game, TitleForm::GOTE_TO_MOVE)),
              either("Kesuramo将棋　　　　　先手0:10:0　　　△後手1:0:30　　　　3 手目",
                     "Kesuramo Shogi　　　　　Sente 0:10:0　　　△Gote 1:0:30　　　　Move 3"));
    AssetProblems problems;
    AssetFolder(fs::temp_directory_path() / "kesuramo-no-such-folder").loadMesh("DATA/BAN.3ds", problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(QString::fromStdString(problems[0].message()),
              either("「DATA/BAN.3ds」を読み込めません: ファイルがありません",
                     "Cannot load \"DATA/BAN.3ds\": no such file"));
}

// Record words do not change with the language: a game saved in English reads as KIF anywhere.
TEST(Language, RecordWordsStayJapanese) {
    Record record;
    record.startSfen = handicapSfen("香落ち");
    record.ending = RecordEnding::TORYO;
    std::string error;
    const std::string kif = recordBytes(record, RecordFormat::KIFU, error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_NE(kif.find("手合割：香落ち"), std::string::npos) << kif;
    EXPECT_NE(kif.find("投了"), std::string::npos) << kif;
}

// The signs over the board come in the same language, from the folder the generator wrote.
TEST(Language, SignsFollowTheLocale) {
    for (const char* name : {"Tumi.bmp", "oute.bmp", "kachi_Sente.bmp", "renzokuoute.bmp"}) {
        const std::string picture = signPictureFor(std::string("DATA/") + name);
        EXPECT_EQ(QString::fromStdString(picture),
                  QString::fromUtf8(expectEnglish ? "DATA/en/" : "DATA/") + QString::fromUtf8(name));
        EXPECT_TRUE(fs::exists(fs::path(KESURAMO_DATA_DIR).parent_path() / picture)) << picture;
    }
}

TEST_F(Windows, TitlesFollowTheLocale) {
    const std::pair<QWidget*, QString> titles[] = {
        {form1.get(), either("Kesuramo将棋", "Kesuramo Shogi")},
        {form2.get(), either("環境設定", "Environment")},
        {form3.get(), either("コマンド情報", "Command information")},
        {form4.get(), either("対局設定", "Game settings")},
        {form5.get(), either("対局操作", "Game controls")},
    };
    for (const auto& [window, title] : titles) EXPECT_EQ(window->windowTitle(), title);
    form1->openSeriesWindow();
    EXPECT_EQ(form1->seriesWindow()->windowTitle(), either("連続対局", "Engine match"));
}

TEST_F(Windows, CaptionsFollowTheLocale) {
    EXPECT_EQ(form5->resignButton->text(), either("投了", "Resign"));
    EXPECT_EQ(form5->continueButton->text(), either("続行", "Play on"));
    // The handicap shows in the language and is kept by its record name.
    form4->setHandicap("香落ち");
    const QComboBox* handicap = nullptr;
    for (const QComboBox* box : form4->findChildren<QComboBox*>())
        if (box->findData(QStringLiteral("平手")) >= 0) handicap = box;
    ASSERT_TRUE(handicap);
    EXPECT_EQ(handicap->currentText(), either("香落ち", "Lance handicap"));
    EXPECT_EQ(form4->texts().handicap, "香落ち");
}

// 棋譜読込's file dialog is Qt's own: its words come from Qt's translation of the language.
TEST_F(Windows, TheFileDialogSpeaksTheInterfaceLanguage) {
    form1->windowTick();
    QStringList labels;
    QTimer::singleShot(300, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        for (const QLabel* label : dialog->findChildren<QLabel*>()) labels << label->text();
        for (const QPushButton* button : dialog->findChildren<QPushButton*>()) labels << button->text();
        dialog->reject();
    });
    form5->openRecordButton->click(); // 棋譜読込
    EXPECT_TRUE(labels.contains(either("アドレス:", "Look in:"))) << labels.join(" | ").toStdString();
    EXPECT_TRUE(labels.contains(either("キャンセル", "Cancel"))) << labels.join(" | ").toStdString();
}

// A game started against the real engine: the engine dialogue's captions and the title with its
// clocks and move number, in the language, while the dialogue still tells its states apart.
TEST_F(Windows, GameStartCaptionsAndTitleFollowTheLocale) {
    const std::string engine = "/usr/games/fairy-stockfish";
    if (!fs::exists(engine)) GTEST_SKIP() << engine << " is not installed";
    form1->windowTick();
    form4->engineField()->setText(QString::fromStdString(engine));
    form4->startClicked(); // 開始
    EXPECT_EQ(form1->statusPanel()->text(), either("初期化中 1秒", "Starting 1 s"));
    const EngineProcess& channel = form1->flow().dialogue().channel();
    while (form1->timer(Timer::Handshake).isActive()) {
        for (int waited = 0; waited < 20000 && channel.engineAlive() && !channel.outputWaiting();
             waited += 10)
            QTest::qWait(10);
        QTest::qWait(20);
        form1->flow().handshakeTick();
    }
    ASSERT_EQ(form1->statusPanel()->text(), either("対局開始", "Start game"));
    form1->statusPanel()->click();
    EXPECT_FALSE(form1->statusPanel()->isVisible());
    EXPECT_EQ(form1->flow().phase(), GamePhase::HumanToMove);
    EXPECT_TRUE(form1->windowTitle().startsWith(either("Kesuramo将棋", "Kesuramo Shogi")))
        << form1->windowTitle().toStdString();
    EXPECT_TRUE(form1->windowTitle().contains(either("▲先手", "▲Sente")))
        << form1->windowTitle().toStdString();
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2 || (std::string(argv[1]) != "en" && std::string(argv[1]) != "ja")) {
        std::fprintf(stderr, "usage: language_tests [gtest options] en|ja\n");
        return 2;
    }
    expectEnglish = std::string(argv[1]) == "en";
    installInterfaceLanguage(app);
    return RUN_ALL_TESTS();
}

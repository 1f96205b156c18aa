#pragma once
// The program as the window tests run it: a program folder of its own (the generated DATA beside
// it, no Config until the program or a test makes one) and the main window with its four companions,
// made and attached as the program makes them, and closed in the order the program closes them.

#include "folders/ProgramFolders.h"
#include "windows/CommandWindow.h"
#include "windows/EnvironmentDialog.h"
#include "windows/GameControlWindow.h"
#include "windows/GameSettingsDialog.h"
#include "windows/MainWindow.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace kesuramo::testing {

class ProgramFolder {
  public:
    // `tag` tells the folders of test programs that may run at the same time apart.
    explicit ProgramFolder(const std::string& tag)
        : path(std::filesystem::temp_directory_path() /
               ("kesuramo-" + tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        std::filesystem::create_directory_symlink(KESURAMO_DATA_DIR, path / "DATA");
    }
    ~ProgramFolder() { std::filesystem::remove_all(path); }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    std::filesystem::path config() const { return path / "Config"; }
    // A file of the folder, byte for byte; empty when missing.
    std::string read(const std::string& name) const {
        std::ifstream in(path / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    const std::filesystem::path path;
};

// form1 the main window, form2 環境設定, form3 コマンド情報, form4 対局設定, form5 対局操作.
class ProgramWindows {
  protected:
    void openWindows(const std::filesystem::path& program) {
        form1 = std::make_unique<MainWindow>(ProgramFolders::beside(program));
        form2 = std::make_unique<EnvironmentDialog>(form1->scene(), form1->assets(), program / "Config",
                                                    [](const QString&) {});
        form3 = std::make_unique<CommandWindow>();
        form4 = std::make_unique<GameSettingsDialog>(ProgramFolders::beside(program));
        form5 = std::make_unique<GameControlWindow>();
        form1->attachWindows(form2.get(), form3.get(), form4.get(), form5.get());
    }
    void closeWindows() {
        form5.reset();
        form4.reset();
        form3.reset();
        form2.reset();
        form1.reset();
    }

    std::unique_ptr<MainWindow> form1;
    std::unique_ptr<EnvironmentDialog> form2;
    std::unique_ptr<CommandWindow> form3;
    std::unique_ptr<GameSettingsDialog> form4;
    std::unique_ptr<GameControlWindow> form5;
};

} // namespace kesuramo::testing

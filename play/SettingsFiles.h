#pragma once
// The settings files in Config beside the program: plain text, one value per line, CR LF.
// Reading never fails the program: what cannot be read keeps its default. Writing replaces a file
// atomically, so a crash or a full disk never leaves half a settings file behind.

#include "engine/UsiDialogue.h"
#include "game/GameEnd.h"

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kesuramo {

// The lines of a settings file without their CR LF or LF, and without the byte-order mark a Windows
// editor puts before the first; none when the file is missing or cannot be read.
std::vector<std::string> readSettingsLines(const std::filesystem::path& path);

// Writes lines, each ended by CR LF, into a temporary file beside path and renames it over path,
// creating the folder when it is missing. Returns an empty string or the reason it failed.
std::string writeSettingsLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

// Why these bytes cannot be an engine's path in the engine list (empty when they can): a path is
// kept byte for byte as the file system gives it, but one line of the settings file holds it.
std::string enginePathProblem(std::string_view path);

// Config/Taikyoku.INI: the human's side, both time controls, the engine list, then lines of the
// form key=value in any order: the longest game as "最大手数=<moves>" (a file without it reads as
// DEFAULT_MAX_MOVES), for a handicap game "手合割=<name>" (none for 平手, so older files read as
// 平手), and when either side has one, the increments in seconds as "加算=<human> <CPU>" (none when
// both are 0, so older files read as no increment and a game without one writes what it always did).
// Who plays, when it is not the human against the engine, as "対局者=<1 two people, 2 two engines>",
// and for two engines the engine on the human's side as "人間側エンジン=<path>". The player's name
// as "名前=<name>" when it is not the login name (a file without it reads as the login name).
inline constexpr std::string_view MAX_MOVES_KEY = "最大手数=";
constexpr int MAX_MOVES_LIMIT = 9999;
constexpr std::string_view HANDICAP_KEY = "手合割=";
constexpr std::string_view INCREMENT_KEY = "加算=";
constexpr std::string_view OPPONENTS_KEY = "対局者=";
constexpr std::string_view SECOND_ENGINE_KEY = "人間側エンジン=";
constexpr std::string_view PLAYER_NAME_KEY = "名前=";
struct TaikyokuSettings {
    int humanSide = 0; // 0 sente (下手), 1 gote (上手)
    int humanMinutes = 60, humanSeconds = 10;
    int cpuMinutes = 60, cpuSeconds = 10;
    int humanIncrement = 0, cpuIncrement = 0; // seconds, 0..999
    std::vector<std::string> engines;
    int maxMoves = DEFAULT_MAX_MOVES; // 1..MAX_MOVES_LIMIT
    std::string handicap = "平手";    // one of the names of records/Record.h's handicaps()
    int opponents = 0;                // GameSettings' Opponents
    std::string secondEngine;         // the engine on the human's side in a game between engines
    std::string playerName;           // as the file has it; empty when it has none
    std::vector<std::string> notes;   // engine lines dropped, and why
};

// A missing file gives the defaults. The five number lines go to up-down arrows, so each is kept
// in its arrow's range (0..999 minutes, 1..999 seconds); a line that is not a whole number keeps
// its default. Engine lines are taken byte for byte; an empty one is skipped, and one that cannot
// be a path is dropped with a note. The 最大手数 line is no engine; its number is kept in 1..9999,
// and one that is not a whole number keeps the default. A 手合割 this program does not know is read
// as 平手, with a note. Each increment is kept in 0..999; one that is not a whole number reads as 0.
TaikyokuSettings readTaikyoku(const std::filesystem::path& path);
// The time lines are written as the edit fields hold them.
struct TaikyokuTexts {
    int humanSide = 0;
    std::string edit1, edit2, edit3, edit4;
    std::vector<std::string> engines;
    std::string maxMoves = std::to_string(DEFAULT_MAX_MOVES); // the 最大手数 field
    std::string handicap = "平手";
    std::string humanIncrement = "0", cpuIncrement = "0"; // the 加算 fields
    int opponents = 0;
    std::string secondEngine = {};
    std::string playerName = {}; // written when not empty
};
std::string writeTaikyoku(const std::filesystem::path& path, const TaikyokuTexts& texts);

// Config/TimeFields.INI: the engines whose go line does not follow the automatic choice by their
// "id name". One engine a line: "on" (btime and wtime swapped) or "off" (as USI says), one blank,
// then the engine's path byte for byte. Engines not listed, "auto", and lines of any other form
// take the automatic choice. The program only reads this file.
std::map<std::string, TimeFieldOrder> readTimeFieldOrders(const std::filesystem::path& path);

// Config/Shogi.INI: top and left of the main window's layout panel, EnvironmentDialog, CommandWindow,
// GameSettingsDialog, GameControlWindow and the 棋譜 window (RecordWindow, beside 対局操作; a file
// written before it had one holds ten lines); a window's place is that of its inside, without the
// frame a window manager puts around it.
using WindowLayout = std::array<int, 12>;
constexpr WindowLayout DESIGN_LAYOUT = {0, 825, 211, 228, 239, 13, 175, 185, 94, 842, 94, 958};
// Values are applied in order; from the first line that is missing or not a whole number on,
// the design positions stand.
WindowLayout readLayout(const std::filesystem::path& path);
std::string writeLayout(const std::filesystem::path& path, const WindowLayout& layout);

// Config/kankyou.INI: the environment window's settings.
struct EnvironmentSettings {
    int board = 0, stands = 0, pieces = 0, tatami = 0; // the look chosen in each group, -1 none
    bool sentePreset1 = true;                          // sente's first viewpoint, else its second
    bool gotePreset1 = true;                           // gote's first viewpoint, else its second
    int volume = 7;                                    // ambience volume, 0..10
    int interval = 5;                                  // ambience interval, 0..10
    bool legalSquares = false;                         // mark where the held piece may go
    int animationSpeed = 0;                            // 0 glide, 1 fast, 2 none (AnimationSpeed)
    // The byoyomi countdown, in two lines after the ten above; a file without them reads as
    // these defaults.
    bool countdownOn = true;
    int countdownVolume = 7; // 0..10
};
struct EnvironmentSettingsReading {
    EnvironmentSettings settings;
    bool present = false; // the file exists; without it the form's values stand
    std::string error;    // a value that is not a decimal integer stopped the reading here
};
// Values past the end of the file read as 0, so a file from before the ninth and tenth lines reads
// as no marks and the glide; the countdown's two lines after them read as their defaults. Radio
// indexes are clamped to -1..last item, track bar positions and the countdown's volume to 0..10,
// the animation speed to 0..2.
EnvironmentSettingsReading readEnvironmentSettings(const std::filesystem::path& path,
                                                   const EnvironmentSettings& form);
std::string writeEnvironmentSettings(const std::filesystem::path& path, const EnvironmentSettings& settings);

// Config/Book.INI: the opening book 環境設定 chose, as `key=value` lines:
//   file=/home/me/book/standard_book.db   (a YaneuraOu text book; empty for none)
//   engine_opens=1                        (an engine below 最強 plays its first moves from it)
inline constexpr const char* BOOK_SETTINGS_FILE = "Book.INI";
struct BookSettings {
    std::string file;
    bool engineOpens = false;
    bool operator==(const BookSettings&) const = default;
};
struct BookSettingsReading {
    BookSettings settings;
    std::vector<std::string> problems; // "<file>:<line>: <reason>" for each line that cannot be used
};
BookSettingsReading readBookSettings(const std::filesystem::path& path);
std::string writeBookSettings(const std::filesystem::path& path, const BookSettings& settings);

} // namespace kesuramo

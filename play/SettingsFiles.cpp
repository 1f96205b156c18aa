/*
 * Reads and writes the settings files in Config. Line files go through readSettingsLines, which
 * strips line ends and a leading byte-order mark; the environment file is read value by value with
 * ValueReader instead. Numbers are parsed by wholeNumber and clamped into each field's range. A
 * line that cannot be used becomes a translated note or error, not a failure. Every writer hands
 * its lines to writeSettingsLines, which writes path plus ".new", syncs it and renames it over the
 * file.
 */
#include "play/SettingsFiles.h"

#include "game/Translation.h"
#include "records/Record.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace kesuramo {
namespace fs = std::filesystem;
namespace {

// What a Windows editor puts before the first line of a file it saves as UTF-8.
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

// The whole text must be a decimal integer in int's range: "12" gives 12 and "-3" gives -3, while
// "", " 5", "12a", "+5" and one too large give nothing, so callers trim or split first.
std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    if (!text.empty() && text.front() == '+') return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Blanks are cut from the end first, then from the start; a line of blanks only becomes empty.
std::string trimmed(std::string line) {
    const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!line.empty() && blank(line.back())) line.pop_back();
    const auto first = std::find_if_not(line.begin(), line.end(), blank);
    return std::string(first, line.end());
}

// Reads the first whole number of a line and ignores the rest of it.
std::optional<int> leadingNumber(const std::string& line) {
    // The stream skips leading blanks and stops at the next one, so "  45 minutes" gives 45, but
    // "45min" is one word and gives nothing.
    std::istringstream in(line);
    std::string word;
    if (!(in >> word)) return std::nullopt;
    return wholeNumber(word);
}

bool writeAll(int fd, const std::string& text) {
    const char* data = text.data();
    size_t left = text.size();
    // write may take fewer bytes than asked, so the loop resumes where it stopped; a call cut
    // short by a signal is retried, and any other error returns false with errno left for
    // failure().
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// Reads errno, so it must be called straight after the failing call, before close or unlink can
// change it.
std::string failure(const fs::path& path) {
    return fillIn(translate("SettingsFiles", "%1 に書き込めません（%2）"),
                  {path.string(), systemErrorText(errno)});
}

// The next value of an environment file: blanks and line ends are skipped, the next run of
// non-blank characters (at most 32) is the number, and the rest of its line is skipped.
class ValueReader {
  public:
    explicit ValueReader(std::string text) : text_(std::move(text)) {
        if (text_.starts_with(UTF8_BOM)) pos_ = UTF8_BOM.size();
    }

    std::optional<int> next() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        // Past the last value next() gives 0, not nothing, so missing trailing values read as 0.
        if (pos_ == text_.size()) return 0;
        const size_t start = lastStart_ = pos_;
        // A run longer than 32 characters is judged on its first 32 only, and the rest of its line
        // is skipped.
        while (pos_ < text_.size() && pos_ - start < 32 &&
               !std::isspace(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        const std::string word = text_.substr(start, pos_ - start);
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
        return wholeNumber(word);
    }

    // Only blanks and line ends are left.
    bool atEnd() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        return pos_ == text_.size();
    }

    // The line of the value next() read last, counted from 1.
    size_t lastLine() const {
        // Counts the line breaks before the value's start: a value on the third line has two
        // before it and gives 3.
        return 1 + size_t(std::count(text_.begin(), text_.begin() + std::ptrdiff_t(lastStart_), '\n'));
    }

  private:
    std::string text_;
    size_t pos_ = 0;
    size_t lastStart_ = 0;
};

// -1 stands for no choice: with lastItem 4, 7 gives 4 and -3 gives -1.
int clampIndex(int value, int lastItem) {
    return std::clamp(value, -1, lastItem);
}

// "<human> <CPU>": a number that is missing or not whole reads as no increment.
void readIncrements(const std::string& text, TaikyokuSettings& settings) {
    // When no word is left, word stays empty and reads as 0: "30" gives a human increment of 30
    // and a CPU one of 0, and "1500" gives 999.
    std::istringstream in(text);
    for (int* field : {&settings.humanIncrement, &settings.cpuIncrement}) {
        std::string word;
        in >> word;
        *field = std::clamp(wholeNumber(word).value_or(0), 0, 999);
    }
}

// An empty field or one reading as 0 ("0", "00", " 0 ") is no increment; a field that is no number
// counts as one, so it is written and reads back as 0.
bool noIncrement(const std::string& field) {
    const std::string text = trimmed(field);
    return text.empty() || wholeNumber(text) == 0;
}

} // namespace

std::vector<std::string> readSettingsLines(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<std::string> lines;
    // getline splits on LF; a last line without one is still read, and a missing file ends the
    // loop at once with no lines.
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    if (!lines.empty() && lines.front().starts_with(UTF8_BOM)) lines.front().erase(0, UTF8_BOM.size());
    return lines;
}

std::string writeSettingsLines(const fs::path& path, const std::vector<std::string>& lines) {
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    const fs::path temporary = path.string() + ".new";
    // O_TRUNC empties a leftover ".new" file; the old file is untouched until the rename, so a
    // failed write leaves it as it was.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return failure(path);
    // fsync puts the bytes on disk before the name points at them; problem is taken before close
    // so errno is still that of write or fsync.
    const bool complete = writeAll(fd, text) && ::fsync(fd) == 0;
    const std::string problem = complete ? std::string() : failure(path);
    ::close(fd);
    if (!complete) {
        ::unlink(temporary.c_str());
        return problem;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string renameProblem = failure(path);
        ::unlink(temporary.c_str());
        return renameProblem;
    }
    return {};
}

// The checks run in order and only the first that applies is reported. PATH_MAX counts the
// terminating NUL, so a path of PATH_MAX bytes is already too long.
std::string enginePathProblem(std::string_view path) {
    if (path.empty()) return translate("SettingsFiles", "パスが空です");
    if (path.find_first_of("\r\n") != std::string_view::npos)
        return translate("SettingsFiles", "パスに改行が含まれています");
    if (path.find('\0') != std::string_view::npos)
        return translate("SettingsFiles", "パスに NUL 文字が含まれています");
    if (path.size() >= PATH_MAX) return translate("SettingsFiles", "パスが長すぎます");
    return {};
}

TaikyokuSettings readTaikyoku(const fs::path& path) {
    TaikyokuSettings settings;
    std::error_code unreadable; // a file that cannot be looked at reads as none, like one that cannot be read
    if (!fs::exists(path, unreadable)) return settings;
    const std::vector<std::string> lines = readSettingsLines(path);
    // A missing line, or one without a leading whole number, leaves the field's default; "0" on a
    // seconds line becomes 1.
    const auto number = [&](size_t index, int& field, int low, int high) {
        if (index >= lines.size()) return;
        if (const auto value = leadingNumber(lines[index])) field = std::clamp(*value, low, high);
    };
    number(0, settings.humanSide, 0, 1);
    number(1, settings.humanMinutes, 0, 999);
    number(2, settings.humanSeconds, 1, 999);
    number(3, settings.cpuMinutes, 0, 999);
    number(4, settings.cpuSeconds, 1, 999);
    // Key prefixes are tested before anything else, since any other line is taken as an engine
    // path; notes count lines from 1.
    for (size_t i = 5; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        if (lines[i].starts_with(MAX_MOVES_KEY)) {
            if (const auto value = leadingNumber(lines[i].substr(MAX_MOVES_KEY.size())))
                settings.maxMoves = std::clamp(*value, 1, MAX_MOVES_LIMIT);
            continue;
        }
        if (lines[i].starts_with(INCREMENT_KEY)) {
            readIncrements(lines[i].substr(INCREMENT_KEY.size()), settings);
            continue;
        }
        if (lines[i].starts_with(OPPONENTS_KEY)) {
            if (const auto value = leadingNumber(lines[i].substr(OPPONENTS_KEY.size())))
                settings.opponents = std::clamp(*value, 0, 2);
            continue;
        }
        if (lines[i].starts_with(PLAYER_NAME_KEY)) {
            settings.playerName = lines[i].substr(PLAYER_NAME_KEY.size());
            continue;
        }
        if (lines[i].starts_with(SECOND_ENGINE_KEY)) {
            const std::string enginePath = lines[i].substr(SECOND_ENGINE_KEY.size());
            if (const std::string problem = enginePathProblem(enginePath); !problem.empty())
                settings.notes.push_back(
                    fillIn(translate("SettingsFiles", "%1 の %2 行目を読み捨てました（%3）"),
                           {path.string(), std::to_string(i + 1), problem}));
            else
                settings.secondEngine = enginePath;
            continue;
        }
        if (lines[i].starts_with(HANDICAP_KEY)) {
            const std::string name = lines[i].substr(HANDICAP_KEY.size());
            // An unknown name leaves handicap at 平手 and adds a note.
            if (!handicapSfen(name).empty())
                settings.handicap = name;
            else
                settings.notes.push_back(fillIn(
                    translate("SettingsFiles", "%1 の %2 行目の手合割「%3」は知らないため平手にしました"),
                    {path.string(), std::to_string(i + 1), name}));
            continue;
        }
        if (const std::string problem = enginePathProblem(lines[i]); !problem.empty())
            settings.notes.push_back(fillIn(translate("SettingsFiles", "%1 の %2 行目を読み捨てました（%3）"),
                                            {path.string(), std::to_string(i + 1), problem}));
        else
            settings.engines.push_back(lines[i]);
    }
    return settings;
}

std::string writeTaikyoku(const fs::path& path, const TaikyokuTexts& texts) {
    // The first five lines are positional, as readTaikyoku reads them. 最大手数 is always written; the
    // other keys only when they differ from what a file without them reads as.
    std::vector<std::string> lines = {std::to_string(texts.humanSide), texts.edit1, texts.edit2, texts.edit3,
                                      texts.edit4};
    lines.insert(lines.end(), texts.engines.begin(), texts.engines.end());
    lines.push_back(std::string(MAX_MOVES_KEY) + texts.maxMoves);
    if (texts.handicap != "平手") lines.push_back(std::string(HANDICAP_KEY) + texts.handicap);
    if (!noIncrement(texts.humanIncrement) || !noIncrement(texts.cpuIncrement))
        lines.push_back(std::string(INCREMENT_KEY) + texts.humanIncrement + " " + texts.cpuIncrement);
    if (texts.opponents != 0) lines.push_back(std::string(OPPONENTS_KEY) + std::to_string(texts.opponents));
    if (!texts.secondEngine.empty()) lines.push_back(std::string(SECOND_ENGINE_KEY) + texts.secondEngine);
    if (!texts.playerName.empty()) lines.push_back(std::string(PLAYER_NAME_KEY) + texts.playerName);
    return writeSettingsLines(path, lines);
}

std::map<std::string, TimeFieldOrder> readTimeFieldOrders(const fs::path& path) {
    std::map<std::string, TimeFieldOrder> orders;
    for (const std::string& line : readSettingsLines(path)) {
        // Only the first blank splits the line, so a path may hold blanks. A later line for the
        // same path overrides an earlier one, and "auto" removes its entry. A line without a
        // blank, or with another word, is skipped.
        const size_t blank = line.find(' ');
        if (blank == std::string::npos) continue;
        const std::string_view word(line.data(), blank);
        const std::string enginePath = line.substr(blank + 1);
        if (word == "on")
            orders[enginePath] = TimeFieldOrder::Swapped;
        else if (word == "off")
            orders[enginePath] = TimeFieldOrder::Standard;
        else if (word == "auto")
            orders.erase(enginePath);
    }
    return orders;
}

WindowLayout readLayout(const fs::path& path) {
    WindowLayout layout = DESIGN_LAYOUT;
    const std::vector<std::string> lines = readSettingsLines(path);
    // Lines are applied until the first that is not a whole number, and lines past twelve are
    // ignored; a ten-line file keeps the last two design values.
    for (size_t i = 0; i < layout.size() && i < lines.size(); ++i) {
        const auto value = wholeNumber(trimmed(lines[i]));
        if (!value) break;
        layout[i] = *value;
    }
    return layout;
}

std::string writeLayout(const fs::path& path, const WindowLayout& layout) {
    std::vector<std::string> lines;
    for (int value : layout) lines.push_back(std::to_string(value));
    return writeSettingsLines(path, lines);
}

EnvironmentSettingsReading readEnvironmentSettings(const fs::path& path, const EnvironmentSettings& form) {
    // The reading starts from the form's values, so every value not reached keeps what the form
    // holds; present turns true only once the file opens.
    EnvironmentSettingsReading reading{form, false, {}};
    std::ifstream file(path, std::ios::binary);
    if (!file) return reading;
    reading.present = true;
    std::ostringstream content;
    content << file.rdbuf();
    ValueReader values(content.str());
    EnvironmentSettings& s = reading.settings;
    const auto apply = [&](auto&& set) {
        // After the first error no further value is read, and the error names that value's line.
        if (!reading.error.empty()) return;
        if (const auto value = values.next())
            set(*value);
        else
            reading.error =
                fillIn(translate("SettingsFiles",
                                 "%1 の %2 行目が整数ではありません。ここから先は今の設定のままです。"),
                       {path.string(), std::to_string(values.lastLine())});
    };
    apply([&](int v) { s.board = clampIndex(v, 4); });
    apply([&](int v) { s.stands = clampIndex(v, 4); });
    apply([&](int v) { s.pieces = clampIndex(v, 4); });
    apply([&](int v) { s.tatami = clampIndex(v, 1); });
    // The file holds 1 or 2 here, and 3 or 4 for gote; any other number reads as the second
    // viewpoint.
    apply([&](int v) { s.sentePreset1 = v == 1; });
    apply([&](int v) { s.gotePreset1 = v == 3; });
    apply([&](int v) { s.volume = std::clamp(v, 0, 10); });
    apply([&](int v) { s.interval = std::clamp(v, 0, 10); });
    apply([&](int v) { s.legalSquares = v == 1; });
    apply([&](int v) { s.animationSpeed = std::clamp(v, 0, 2); });
    // The countdown's lines after those: an older file ends before them and keeps the defaults.
    if (!reading.error.empty()) return reading;
    // next() gives 0 at the end, which would turn the countdown off, so each countdown line is
    // read only when a value is left. A ten-line file therefore gets the defaults, not the form's
    // countdown values.
    const EnvironmentSettings defaults;
    s.countdownOn = defaults.countdownOn;
    s.countdownVolume = defaults.countdownVolume;
    if (!values.atEnd()) apply([&](int v) { s.countdownOn = v != 0; });
    if (!values.atEnd()) apply([&](int v) { s.countdownVolume = std::clamp(v, 0, 10); });
    return reading;
}

std::string writeEnvironmentSettings(const fs::path& path, const EnvironmentSettings& s) {
    return writeSettingsLines(path, {std::to_string(s.board), std::to_string(s.stands),
                                     std::to_string(s.pieces), std::to_string(s.tatami),
                                     s.sentePreset1 ? "1" : "2", s.gotePreset1 ? "3" : "4",
                                     std::to_string(s.volume), std::to_string(s.interval),
                                     s.legalSquares ? "1" : "0", std::to_string(s.animationSpeed),
                                     s.countdownOn ? "1" : "0", std::to_string(s.countdownVolume)});
}

BookSettingsReading readBookSettings(const fs::path& path) {
    BookSettingsReading reading;
    int number = 0;
    // number counts every line, empty ones too, so a report names the file's own line. A file line
    // needs an '=' and a value enginePathProblem accepts, and engine_opens takes exactly "0" or
    // "1". Any other line is reported and changes nothing; a later line for a key overrides an
    // earlier one.
    for (const std::string& line : readSettingsLines(path)) {
        ++number;
        if (line.empty()) continue;
        const size_t equals = line.find('=');
        const std::string key = line.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : line.substr(equals + 1);
        if (key == "file" && equals != std::string::npos && enginePathProblem(value).empty())
            reading.settings.file = value;
        else if (key == "engine_opens" && (value == "0" || value == "1"))
            reading.settings.engineOpens = value == "1";
        else
            reading.problems.push_back(
                fillIn(translate("SettingsFiles", "%1:%2: 使えない行です（初期値を使います）: %3"),
                       {path.string(), std::to_string(number), line}));
    }
    return reading;
}

std::string writeBookSettings(const fs::path& path, const BookSettings& settings) {
    return writeSettingsLines(
        path, {"file=" + settings.file, settings.engineOpens ? "engine_opens=1" : "engine_opens=0"});
}

} // namespace kesuramo

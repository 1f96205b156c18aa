// One settings file reader on any bytes. The reader is chosen when the target is built
// (SETTINGS_READER): each file has its own target, so each gets its own corpus and its own time.
#include "play/SettingsFiles.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace kesuramo;
namespace fs = std::filesystem;

void check(bool condition) {
    if (!condition) std::abort();
}

// The process id in the name gives each fuzzing process running on one machine its own file, and
// the static makes the path once per process.
const fs::path& inputFile() {
    static const fs::path file =
        fs::temp_directory_path() / ("kesuramo-fuzz-" + std::to_string(::getpid()) + ".INI");
    return file;
}

void readTaikyokuFile(const fs::path& file) {
    const TaikyokuSettings s = readTaikyoku(file);
    // Whatever bytes the reader took, its settings must stay in range: seconds start at 1, while
    // minutes and increments may be 0, all up to 999.
    check(s.humanSide == 0 || s.humanSide == 1);
    check(s.humanMinutes >= 0 && s.humanMinutes <= 999 && s.cpuMinutes >= 0 && s.cpuMinutes <= 999);
    check(s.humanSeconds >= 1 && s.humanSeconds <= 999 && s.cpuSeconds >= 1 && s.cpuSeconds <= 999);
    check(s.humanIncrement >= 0 && s.humanIncrement <= 999 && s.cpuIncrement >= 0 && s.cpuIncrement <= 999);
    // Every engine path the reader accepts must also pass the same path check the program applies
    // elsewhere.
    for (const std::string& engine : s.engines) check(enginePathProblem(engine).empty());
}

void readLayoutFile(const fs::path& file) {
    readLayout(file);
}

void readEnvironmentSettingsFile(const fs::path& file) {
    const EnvironmentSettingsReading r = readEnvironmentSettings(file, EnvironmentSettings{});
    const EnvironmentSettings& s = r.settings;
    for (int index : {s.board, s.stands, s.pieces}) check(index >= -1 && index <= 4);
    check(s.tatami >= -1 && s.tatami <= 1);
    check(s.volume >= 0 && s.volume <= 10 && s.interval >= 0 && s.interval <= 10);
}

void readTimeFieldsFile(const fs::path& file) {
    for (const auto& [engine, order] : readTimeFieldOrders(file))
        check(engine.find('\n') == std::string::npos);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each input replaces the whole file (trunc), so nothing of an earlier input stays. The stream
    // is a temporary: it is closed and flushed at the end of this statement, before the reader
    // opens the file.
    std::ofstream(inputFile(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    // The macro names one of the four read…File functions above, and each of them is handed the
    // same path.
    SETTINGS_READER(inputFile());
    return 0;
}

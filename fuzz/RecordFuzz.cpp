// A record file's bytes in one of the formats (chosen by the first byte) through its reader. What
// reads must survive being written in the same format and read again: same start, same main line
// with its times (KI2 has none), in KIF, KI2 and JKF the same variations and comments; a record the
// program saves is one it can open.
#include "records/RecordFiles.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace kesuramo;

void check(bool condition) {
    if (!condition) std::abort();
}

constexpr std::array FORMATS = {RecordFormat::KIF, RecordFormat::KIFU, RecordFormat::CSA,  RecordFormat::SFEN,
                                RecordFormat::USI, RecordFormat::KI2,  RecordFormat::KI2U, RecordFormat::JKF};

// The same moves in the same places, and the same comments: the whole tree.
bool sameTree(const RecordNode& a, const RecordNode& b) {
    if (a.move != b.move || a.comment != b.comment || a.children.size() != b.children.size()) return false;
    for (size_t i = 0; i < a.children.size(); ++i)
        if (!sameTree(a.children[i], b.children[i])) return false;
    return true;
}

void checkRoundTrip(const Record& record, RecordFormat format) {
    std::string error;
    const std::string bytes = recordBytes(record, format, error);
    if (!error.empty()) return; // a name Shift_JIS cannot hold: refused, not written wrong
    const RecordReading again = readRecordBytes(bytes, format, "again");
    check(again.record.has_value());
    check(again.record->startSfen == record.startSfen);
    if (format == RecordFormat::KI2 || format == RecordFormat::KI2U)
        check(again.record->mainLineLength() == record.mainLineLength());
    else
        check(again.record->mainLine() == record.mainLine());
    if (holdsVariations(format)) check(sameTree(again.record->start(), record.start()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const RecordFormat format = FORMATS[data[0] % FORMATS.size()];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const RecordReading reading = readRecordBytes(bytes, format, "input");
    check(reading.record.has_value() != !reading.error.empty());
    if (reading.record) checkRoundTrip(*reading.record, format);
    return 0;
}

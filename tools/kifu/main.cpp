// kifu convert IN OUT | kifu usi IN | kifu check IN: records converted by extension (.kif .kifu
// .csa .sfen .usi), printed as one USI position line, or checked move by move with the program's
// referee. Exit status 0 on success, 1 when a record cannot be read or written, 2 on bad usage.

#include "records/RecordFiles.h"
#include "records/UsiRecord.h"

#include <cstdio>
#include <string>

namespace {

int usage() {
    std::fputs("usage: kifu convert IN OUT | kifu usi IN | kifu check IN\n"
               "formats by extension: .kif (Shift_JIS) .kifu (UTF-8) .csa .sfen .usi\n",
               stderr);
    return 2;
}

// Notes (skipped variations) go to standard error; they are not errors.
std::optional<kesuramo::Record> read(const std::string& path) {
    kesuramo::RecordReading reading = kesuramo::readRecordFile(path);
    if (!reading.record) {
        std::fprintf(stderr, "kifu: %s\n", reading.error.c_str());
        return std::nullopt;
    }
    for (const std::string& note : reading.record->notes)
        std::fprintf(stderr, "kifu: note: %s\n", note.c_str());
    return reading.record;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string command = argv[1];
    if (command == "convert" && argc == 4) {
        if (!kesuramo::formatOfPath(argv[3])) {
            std::fprintf(stderr, "kifu: %s: unknown record format (.kif .kifu .csa .sfen .usi)\n", argv[3]);
            return 1;
        }
        const std::optional<kesuramo::Record> record = read(argv[2]);
        if (!record) return 1;
        const std::string error = kesuramo::writeRecordFile(argv[3], *record);
        if (!error.empty()) {
            std::fprintf(stderr, "kifu: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (command == "usi" && argc == 3) {
        const std::optional<kesuramo::Record> record = read(argv[2]);
        if (!record) return 1;
        std::fputs(kesuramo::writeUsiPosition(*record).c_str(), stdout);
        return 0;
    }
    if (command == "check" && argc == 3) {
        const std::optional<kesuramo::Record> record = read(argv[2]);
        if (!record) return 1;
        std::printf("%s: %zu moves, legal\n", argv[2], record->mainLineLength());
        return 0;
    }
    return usage();
}

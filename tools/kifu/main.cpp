// kifu convert IN OUT | kifu usi IN | kifu check IN | kifu perft SFEN DEPTH: records converted by
// extension (.kif .kifu .csa .sfen .usi), printed as one USI position line, or checked move by move
// with the program's referee; and the move generator's perft from a position. Exit status 0 on
// success, 1 when a record or position cannot be read or written, 2 on bad usage.

#include "game/Notation.h"
#include "game/Perft.h"
#include "game/Sfen.h"
#include "records/RecordFiles.h"
#include "records/UsiRecord.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace {

int usage() {
    std::fputs("usage: kifu convert IN OUT | kifu usi IN | kifu check IN | kifu perft SFEN DEPTH\n"
               "formats by extension: .kif (Shift_JIS) .kifu (UTF-8) .csa .sfen .usi\n"
               "SFEN is one argument (\"<board> <side> <hands> [<move number>]\") or startpos\n",
               stderr);
    return 2;
}

// The leaves below each legal first move in USI notation, then the total.
int perft(const std::string& sfen, const std::string& depthText) {
    int depth = 0;
    const auto [end, error] = std::from_chars(depthText.data(), depthText.data() + depthText.size(), depth);
    if (error != std::errc() || end != depthText.data() + depthText.size() || depth < 1) return usage();
    const kesuramo::SfenReading reading =
        kesuramo::readSfen(sfen == "startpos" ? kesuramo::writeSfen(kesuramo::Position::evenStart()) : sfen);
    if (!reading.position) {
        std::fprintf(stderr, "kifu: %s: %s\n", sfen.c_str(),
                     kesuramo::sfenProblemText(reading.problem).c_str());
        return 1;
    }
    uint64_t total = 0;
    for (const kesuramo::PerftBranch& branch : kesuramo::perftDivide(*reading.position, depth)) {
        std::printf("%s: %llu\n", kesuramo::usiText(branch.move).c_str(),
                    static_cast<unsigned long long>(branch.leaves));
        total += branch.leaves;
    }
    std::printf("total: %llu\n", static_cast<unsigned long long>(total));
    return 0;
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
    if (command == "perft" && argc == 4) return perft(argv[2], argv[3]);
    if (command == "check" && argc == 3) {
        const std::optional<kesuramo::Record> record = read(argv[2]);
        if (!record) return 1;
        std::printf("%s: %zu moves, legal\n", argv[2], record->moves.size());
        return 0;
    }
    return usage();
}

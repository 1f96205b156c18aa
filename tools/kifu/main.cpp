// kifu convert IN OUT | kifu usi IN | kifu check IN | kifu tree IN | kifu perft SFEN DEPTH |
// kifu analyse IN OUT --engine ... | kifu mate SFEN --engine ...:
// records converted by extension (.kif .kifu .ki2 .ki2u .csa .jkf .sfen .usi), their main line
// printed as one USI position line, checked move by move (variations too) with the program's
// referee, or their tree printed; the move generator's perft from a position; a record's moves
// judged by an engine (analysing a record again replaces the earlier analysis comments), and an
// engine's mate search. Exit status 0 on success, 1 when a record,
// position or engine cannot be read, written or used, 2 on bad usage.

#include "Study.h"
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
    std::fputs(
        "usage: kifu convert IN OUT | kifu usi IN | kifu check IN | kifu tree IN | kifu perft SFEN DEPTH\n"
        "       kifu analyse IN OUT --engine PATH[,NAME=VALUE...] [--movetime MS | --depth N]\n"
        "                    [--thresholds DUBIOUS,BAD,BLUNDER]   (losses in centipawns; 300,600,1000)\n"
        "       kifu mate SFEN --engine PATH[,NAME=VALUE...] [--ms N]\n"
        "formats by extension: .kif .ki2 (Shift_JIS) .kifu .ki2u (UTF-8) .csa .jkf .sfen .usi\n"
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

// A comment on one line: backslash, line break and tab written as \\, \n and \t.
std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out;
}

// One line per node, the node before its children and each child's whole subtree before the next
// child (the order in which KIF writes them): the path from the start as branch indices ("0.0.1":
// the first move, its main continuation, then the first variation), the move in USI, its seconds
// (-1 unknown) and its comment, separated by tabs. The start node has an empty path and "-".
void printTree(const kesuramo::RecordNode& node, const std::string& path) {
    std::printf("%s\t%s\t%d\t%s\n", path.c_str(), path.empty() ? "-" : kesuramo::usiText(node.move).c_str(),
                node.seconds, escaped(node.comment).c_str());
    for (size_t branch = 0; branch < node.children.size(); ++branch)
        printTree(node.children[branch], path + (path.empty() ? "" : ".") + std::to_string(branch));
}

size_t variationsIn(const kesuramo::RecordNode& node) {
    size_t count = node.children.empty() ? 0 : node.children.size() - 1;
    for (const kesuramo::RecordNode& child : node.children) count += variationsIn(child);
    return count;
}

size_t commentsIn(const kesuramo::RecordNode& node) {
    size_t count = node.comment.empty() ? 0 : 1;
    for (const kesuramo::RecordNode& child : node.children) count += commentsIn(child);
    return count;
}

// Notes (what a reader skipped) go to standard error; they are not errors.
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

// What the target format cannot hold is said, not lost in silence.
void noteWhatIsLeftOut(const kesuramo::Record& record, kesuramo::RecordFormat format, const char* path) {
    const size_t variations = variationsIn(record.start());
    if (variations > 0 && !kesuramo::holdsVariations(format))
        std::fprintf(stderr, "kifu: note: %s holds the main line only: %zu variation%s not written\n", path,
                     variations, variations == 1 ? "" : "s");
    if (!kesuramo::holdsComments(format) && commentsIn(record.start()) > 0)
        std::fprintf(stderr, "kifu: note: %s holds no comments: %zu not written\n", path,
                     commentsIn(record.start()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string command = argv[1];
    if (command == "convert" && argc == 4) {
        const std::optional<kesuramo::RecordFormat> format = kesuramo::formatOfPath(argv[3]);
        if (!format) {
            std::fprintf(stderr,
                         "kifu: %s: unknown record format (.kif .kifu .ki2 .ki2u .csa .jkf .sfen .usi)\n",
                         argv[3]);
            return 1;
        }
        const std::optional<kesuramo::Record> record = read(argv[2]);
        if (!record) return 1;
        noteWhatIsLeftOut(*record, *format, argv[3]);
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
    if (command == "analyse" || command == "mate") {
        const int status = command == "analyse" ? kifu::analyse(argc, argv) : kifu::mate(argc, argv);
        return status == 2 ? usage() : status;
    }
    if (command == "check" && argc == 3) {
        const std::optional<kesuramo::Record> record = read(argv[2]);
        if (!record) return 1;
        const size_t variations = variationsIn(record->start());
        if (variations == 0)
            std::printf("%s: %zu moves, legal\n", argv[2], record->mainLineLength());
        else
            std::printf("%s: %zu moves, %zu variation%s, legal\n", argv[2], record->mainLineLength(),
                        variations, variations == 1 ? "" : "s");
        return 0;
    }
    if (command == "tree" && argc == 3) {
        const std::optional<kesuramo::Record> record = read(argv[2]);
        if (!record) return 1;
        printTree(record->start(), "");
        return 0;
    }
    return usage();
}

/*
 * Runs the two windowless study commands: analyse has an engine judge the moves of a record and
 * writes the record back with its labels, and mate asks an engine for a mate from one position.
 * Each reads its fixed arguments first, then hands the name-value pairs after them to readOptions,
 * which rejects unknown names, non-positive numbers and a missing engine. Each then builds a
 * session and calls pollOnce with a one-second wait until it returns false. It then prints the
 * session's notes and reports the outcome. A return of 2 means bad usage, which the caller turns
 * into the usage text; 1 means a record, position or engine could not be used.
 */
#include "Study.h"

#include "game/Notation.h"
#include "game/Sfen.h"
#include "records/RecordFiles.h"
#include "study/GameAnalysis.h"
#include "study/MateSearch.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>

namespace kifu {
namespace {

using namespace kesuramo;

// The options after the fixed arguments; nothing on bad usage (said on standard error).
struct StudyOptions {
    // Empty only while readOptions runs: it never returns options without an engine.
    std::optional<EngineSetup> engine;
    // Zero means not given, since number accepts only values above zero.
    int movetimeMs = 0, depth = 0, mateMs = 0;
    std::optional<LossThresholds> thresholds;
};

// The whole word must be a decimal number above zero; "12x", "0" and "-5" are all rejected.
bool number(const char* text, int& value) {
    const std::string_view word(text);
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size() && value > 0;
}

// "DUBIOUS,BAD,BLUNDER": three losses in centipawns, each at least the one before.
std::optional<LossThresholds> readThresholds(const std::string& text) {
    LossThresholds thresholds;
    size_t from = 0;
    // Each value ends at the next comma, or at the end of the text when no comma is left; an empty
    // field, as in "300,,1000", fails number.
    for (int* value : {&thresholds.dubious, &thresholds.bad, &thresholds.blunder}) {
        const size_t comma = std::min(text.find(',', from), text.size());
        if (from >= text.size() || !number(text.substr(from, comma - from).c_str(), *value))
            return std::nullopt;
        from = comma + 1;
    }
    // "300,600,1000" reads 300, 600 and 1000 and leaves from at 13, past its 12 characters; with
    // anything after the third value, from stays within the text and the whole is rejected.
    if (from <= text.size() || !thresholds.usable()) return std::nullopt;
    return thresholds;
}

std::optional<StudyOptions> readOptions(int argc, char** argv, int first) {
    StudyOptions options;
    // Options come in name-value pairs; a later repeat of a name replaces the earlier value.
    for (int i = first; i < argc; i += 2) {
        const std::string name = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "kifu: %s needs a value\n", name.c_str());
            return std::nullopt;
        }
        const char* value = argv[i + 1];
        bool read = true;
        // The assignment inside the test keeps the parsed value and reports whether there was one.
        if (name == "--engine")
            read = (options.engine = engineSetupFromArgument(value)).has_value();
        else if (name == "--movetime")
            read = number(value, options.movetimeMs);
        else if (name == "--depth")
            read = number(value, options.depth);
        else if (name == "--ms")
            read = number(value, options.mateMs);
        else if (name == "--thresholds")
            read = (options.thresholds = readThresholds(value)).has_value();
        else {
            std::fprintf(stderr, "kifu: unknown option %s\n", name.c_str());
            return std::nullopt;
        }
        if (!read) {
            std::fprintf(stderr, "kifu: %s %s: not a usable value\n", name.c_str(), value);
            return std::nullopt;
        }
    }
    // Checked after the loop, so --engine may come anywhere among the options.
    if (!options.engine) {
        std::fputs("kifu: --engine PATH[,NAME=VALUE...] is needed\n", stderr);
        return std::nullopt;
    }
    return options;
}

void printNotes(const StudySession& session) {
    // Both the analysis and the mate search are passed here as a StudySession.
    for (const std::string& note : session.notes()) std::fprintf(stderr, "kifu: note: %s\n", note.c_str());
}

void printSummary(const GameAnalysis& analysis) {
    for (const Side side : {Side::Sente, Side::Gote}) {
        // labels is read at 1, 2 and 3 for the three labels printed; index 0 is not shown, and the
        // average loss is rounded to a whole number.
        const SideSummary summary = analysis.summary(side);
        std::printf("%s: %d moves, %s %d, %s %d, %s %d, average loss %.0f\n",
                    side == Side::Sente ? "sente" : "gote", summary.moves,
                    moveLabelText(MoveLabel::Dubious).c_str(), summary.labels[1],
                    moveLabelText(MoveLabel::Bad).c_str(), summary.labels[2],
                    moveLabelText(MoveLabel::Blunder).c_str(), summary.labels[3], summary.averageLoss());
    }
}

void showProgress(const GameAnalysis& analysis, int& shown) {
    const AnalysisProgress progress = analysis.progress();
    // Nothing is printed when standard error is not a terminal, so redirected output gets no
    // carriage-return lines; shown starts at -1 in analyse, so the first report, even at 0 done,
    // is printed.
    if (progress.done == shown || !isatty(STDERR_FILENO)) return;
    shown = progress.done;
    std::fprintf(stderr, "\rkifu: %d/%d positions, about %d s left   ", progress.done, progress.total,
                 progress.secondsLeft.value_or(0));
    // The carriage return rewrites one line in place; a newline ends it once all positions are
    // done.
    if (progress.done == progress.total) std::fputc('\n', stderr);
}

} // namespace

int analyse(int argc, char** argv) {
    // kifu analyse IN OUT --engine PATH is six words at the least; 2 makes the caller print the
    // usage text.
    if (argc < 6) return 2;
    const std::string in = argv[2], out = argv[3];
    const std::optional<StudyOptions> options = readOptions(argc, argv, 4);
    // --movetime together with --depth, or --ms, is bad usage; the extra message is printed only
    // when readOptions succeeded, since it has already explained its own failures.
    if (!options || (options->movetimeMs > 0 && options->depth > 0) || options->mateMs > 0) {
        if (options) std::fputs("kifu: analyse takes --movetime MS or --depth N, not both\n", stderr);
        return 2;
    }
    // A format without comments is still written, with only a note; an unknown extension fails
    // before the input is read or any engine is started.
    const std::optional<RecordFormat> format = formatOfPath(out);
    if (format && !holdsComments(*format))
        std::fprintf(stderr, "kifu: note: %s holds no comments: the labels and best moves are not written\n",
                     out.c_str());
    if (!format) {
        std::fprintf(stderr, "kifu: %s: unknown record format (.kif .kifu .ki2 .ki2u .csa .jkf .sfen .usi)\n",
                     out.c_str());
        return 1;
    }
    RecordReading reading = readRecordFile(in);
    if (!reading.record) {
        std::fprintf(stderr, "kifu: %s\n", reading.error.c_str());
        return 1;
    }
    GameAnalysisSettings settings;
    settings.depth = options->depth;
    // Only a given movetime replaces the settings' own default; depth is copied as it is, 0 when
    // not given.
    if (options->movetimeMs > 0) settings.movetimeMs = options->movetimeMs;
    if (options->thresholds) settings.thresholds = *options->thresholds;
    GameAnalysis analysis(*options->engine, std::move(*reading.record), settings);
    int shown = -1;
    while (analysis.pollOnce(1000)) showProgress(analysis, shown);
    printNotes(analysis);
    int status = 0;
    if (!analysis.complete()) {
        // What was judged before the engine failed is written; with nothing judged, nothing is.
        const bool someJudged = !analysis.judgements().empty();
        std::fprintf(stderr, "kifu: %s: %s%s\n", options->engine->path.c_str(),
                     analysis.failureText().c_str(),
                     someJudged ? "; the moves analysed before are written" : "");
        if (!someJudged) return 1;
        status = 1;
    }
    // Also reached after a partial analysis, whose status stays 1 even when this write succeeds.
    const std::string error = writeRecordFile(out, analysis.record());
    if (!error.empty()) {
        std::fprintf(stderr, "kifu: %s\n", error.c_str());
        return 1;
    }
    // The summary follows only a successful write.
    printSummary(analysis);
    return status;
}

int mate(int argc, char** argv) {
    // kifu mate SFEN --engine PATH is five words at the least.
    if (argc < 5) return 2;
    const std::string sfen = argv[2];
    const std::optional<StudyOptions> options = readOptions(argc, argv, 3);
    // The analysis options are bad usage here.
    if (!options || options->movetimeMs > 0 || options->depth > 0 || options->thresholds) return 2;
    const SfenReading reading = readSfen(sfen == "startpos" ? HIRATE_SFEN : sfen);
    if (!reading.position) {
        std::fprintf(stderr, "kifu: %s: %s\n", sfen.c_str(), sfenProblemText(reading.problem).c_str());
        return 1;
    }
    // Without --ms the search gets 10000 ms.
    MateSearch search(*options->engine, *reading.position, options->mateMs > 0 ? options->mateMs : 10000);
    // Polls until the search ends; only its result is used.
    while (search.pollOnce(1000)) {
    }
    printNotes(search);
    const MateResult result = *search.result();
    switch (result.answer) {
    case MateAnswer::Mate: {
        std::string line;
        // The mate line in USI, its moves separated by single spaces.
        for (const Move& move : result.line.moves) line += (line.empty() ? "" : " ") + usiText(move);
        std::printf("%s\n", line.c_str());
        return 0;
    }
    // NoMate and Timeout are answers, not failures, so both give status 0.
    case MateAnswer::NoMate:
        std::puts("nomate");
        return 0;
    case MateAnswer::Timeout:
        std::puts("timeout");
        return 0;
    case MateAnswer::NotImplemented:
        std::fprintf(stderr, "kifu: %s: the engine does not search for mates (checkmate notimplemented)\n",
                     options->engine->path.c_str());
        return 1;
    case MateAnswer::Failed:
        // Failed, and any answer the switch does not return on, ends with the engine's detail text
        // and status 1.
        break;
    }
    std::fprintf(stderr, "kifu: %s: %s\n", options->engine->path.c_str(), result.detail.c_str());
    return 1;
}

} // namespace kifu

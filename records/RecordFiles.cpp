/*
 * Reads and writes record files, choosing the format from the file's extension or, for pasted
 * text, from what its first lines look like. Reading goes from readRecordFile through formatOfPath
 * and readFileBytes to readRecordBytes, which refuses empty and binary input, drops a UTF-8 byte
 * order mark, settles the encoding, decodes Shift_JIS to UTF-8 and hands the text to the format's
 * reader; readRecordText picks a format and takes the same route. Writing makes the bytes with
 * recordBytes, writes them to a ".part" file and renames it over the target. Failures come back as
 * message strings, empty meaning success.
 */
#include "records/RecordFiles.h"

#include "game/Translation.h"
#include "records/Csa.h"
#include "records/Jkf.h"
#include "records/Kif.h"
#include "records/TextEncoding.h"
#include "records/UsiRecord.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kesuramo {
namespace {

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

// Example: "Games/Match.KIF" gives "kif"; in "v1.2/record" the dot stands before the last slash,
// so the result is empty.
std::string lowerExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string extension = path.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// UNDECLARED: no encoding line naming a known encoding was found in the first bytes.
enum class Encoding { UNDECLARED, UTF8, SHIFT_JIS };

// "#KIF version=2.0 encoding=UTF-8" or "'CSA encoding=SHIFT_JIS" in the first lines.
Encoding declaredEncoding(std::string_view bytes) {
    // Only the first 1024 bytes are searched; an encoding line further down is not seen.
    std::istringstream lines{std::string(bytes.substr(0, 1024))};
    for (std::string line; std::getline(lines, line);) {
        // Only '#' and "'" comment lines can declare the encoding; the value after "encoding=" is
        // uppercased so "utf-8" or "Sjis" match too, and the first line naming a known encoding
        // decides.
        if (!line.starts_with("#") && !line.starts_with("'")) continue;
        const size_t at = line.find("encoding=");
        if (at == std::string::npos) continue;
        std::string name = line.substr(at + 9);
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (name.starts_with("UTF-8") || name.starts_with("UTF8")) return Encoding::UTF8;
        if (name.starts_with("SHIFT_JIS") || name.starts_with("SJIS") || name.starts_with("CP932"))
            return Encoding::SHIFT_JIS;
    }
    return Encoding::UNDECLARED;
}

Encoding encodingOf(std::string_view bytes, RecordFormat format) {
    const Encoding declared = declaredEncoding(bytes);
    // A declared encoding wins over the format, even for .kifu and .ki2u.
    if (declared != Encoding::UNDECLARED) return declared;
    switch (format) {
    case RecordFormat::KIF:
    case RecordFormat::KI2:
    case RecordFormat::CSA:
        // .kif, .ki2 and old CSA files are Shift_JIS without saying so, but some programs write
        // UTF-8 under the same names; Japanese in Shift_JIS is practically never valid UTF-8.
        return firstNonUtf8Line(bytes) == 0 ? Encoding::UTF8 : Encoding::SHIFT_JIS;
    default:
        // The remaining formats (.kifu, .ki2u, .jkf, .sfen, .usi) are UTF-8 unless declared
        // otherwise.
        return Encoding::UTF8;
    }
}

bool looksLikeCsa(std::string_view line) {
    for (const std::string_view start : {"V2", "PI", "P1", "N+", "N-", "$", "'CSA"})
        if (line.starts_with(start)) return true;
    // Besides the header prefixes, a move line such as "+7776FU": a sign, a digit, and at least
    // seven characters.
    return line.size() >= 7 && (line[0] == '+' || line[0] == '-') &&
           std::isdigit(static_cast<unsigned char>(line[1]));
}

class FileDescriptor {
  public:
    // Closes the descriptor on destruction only when open succeeded; copying is deleted so it is
    // never closed twice.
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// Why a file's bytes cannot be read as a record, or empty with the bytes read. A path given from
// outside may name a folder, a device or a FIFO: the file is opened without waiting for a writer
// and refused unless it is a plain file, so nothing blocks and nothing throws.
std::string readFileBytes(const std::string& path, std::string& bytes) {
    // O_NONBLOCK lets opening a FIFO with no writer return at once; fstat on the same descriptor
    // then checks the file actually opened, not the path a second time.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) return fillIn(translate("RecordFiles", "開けません（%1）"), {systemErrorText(errno)});
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return fillIn(translate("RecordFiles", "読めません（%1）"), {systemErrorText(errno)});
    if (S_ISDIR(status.st_mode))
        return translate("RecordFiles", "フォルダです。棋譜のファイルを選んでください");
    if (!S_ISREG(status.st_mode))
        return translate("RecordFiles", "普通のファイルではありません（デバイスや FIFO など）");
    // Reads 64 KiB at a time until read returns 0, retrying an interrupted read; the empty string
    // returned at the end is the success value.
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        if (got == 0) return {};
        if (got < 0) {
            if (errno == EINTR) continue;
            return fillIn(translate("RecordFiles", "読めません（%1）"), {systemErrorText(errno)});
        }
        bytes.append(chunk, static_cast<size_t>(got));
    }
}

bool writeAll(int fd, std::string_view bytes) {
    // write may take fewer bytes than asked; the loop drops what was written and goes on, retrying
    // on EINTR.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Writes the bytes into a new file; the system's reason when it could not.
std::string writeNewFile(const std::string& path, std::string_view bytes) {
    // O_TRUNC empties a ".part" file left by an earlier failed write.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return systemErrorText(errno);
    const bool written = writeAll(fd, bytes);
    // errno is saved before close, which may overwrite it; a close error is reported only when the
    // write succeeded, so a failed write keeps its own reason.
    const int writeError = errno;
    if (::close(fd) != 0 && written) return systemErrorText(errno);
    return written ? std::string() : systemErrorText(writeError);
}

// The first line of moves: a KI2 row starts with a mark, a KIF move line with its number.
bool firstMovesHaveMarks(std::string_view text) {
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        // Blank lines, and lines beginning with neither a mark nor a digit (header, comments), are
        // passed over; the first line with one decides, and text with neither counts as KIF.
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        const std::string_view shown = std::string_view(line).substr(first);
        for (const std::string_view mark : {"▲", "△", "▼", "▽", "☗", "☖"})
            if (shown.starts_with(mark)) return true;
        // `shown` is never empty here, since `first` found a character that is not blank.
        if (std::isdigit(static_cast<unsigned char>(shown[0]))) return false;
    }
    return false;
}

// Shift_JIS bytes of a Kakinoki text, or why they cannot be written, with the extension whose
// UTF-8 form holds the text.
std::string shiftJisBytes(const std::string& text, const char* utf8Extension, std::string& error) {
    ShiftJisEncoding encoding = encodeShiftJis(text);
    // On failure the error names the character Shift_JIS cannot hold and the UTF-8 extension to
    // save as instead, and the bytes returned are empty.
    if (!encoding.bytes)
        error = fillIn(
            translate("RecordFiles", "Shift_JIS で書けない文字「%1」があります。%2 で保存してください"),
            {encoding.lost, utf8Extension});
    return std::move(encoding.bytes).value_or("");
}

constexpr const char* UNKNOWN_FORMAT = QT_TRANSLATE_NOOP(
    "RecordFiles", "棋譜の形式がわかりません（.kif .kifu .ki2 .ki2u .csa .jkf .sfen .usi）");

bool looksLikeUsi(std::string_view line) {
    if (line.starts_with("position ") || line.starts_with("sfen ")) return true;
    // A bare SFEN: nine ranks of the board, then the side to move.
    const size_t blank = line.find(' ');
    // Example: HIRATE_SFEN has eight '/' before its first space, between its nine ranks.
    return blank != std::string_view::npos &&
           std::count(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(blank), '/') == 8;
}

} // namespace

std::optional<RecordFormat> formatOfPath(const std::string& path) {
    const std::string extension = lowerExtension(path);
    if (extension == "kif") return RecordFormat::KIF;
    if (extension == "kifu") return RecordFormat::KIFU;
    if (extension == "ki2") return RecordFormat::KI2;
    if (extension == "ki2u") return RecordFormat::KI2U;
    if (extension == "csa") return RecordFormat::CSA;
    if (extension == "jkf") return RecordFormat::JKF;
    if (extension == "sfen") return RecordFormat::SFEN;
    if (extension == "usi") return RecordFormat::USI;
    return std::nullopt;
}

bool holdsVariations(RecordFormat format) {
    // CSA holds comments (holdsComments) but no variations; SFEN and USI hold neither.
    return format == RecordFormat::KIF || format == RecordFormat::KIFU || format == RecordFormat::KI2 ||
           format == RecordFormat::KI2U || format == RecordFormat::JKF;
}

bool holdsComments(RecordFormat format) {
    return holdsVariations(format) || format == RecordFormat::CSA;
}

std::string recordBytes(const Record& record, RecordFormat format, std::string& error) {
    switch (format) {
    case RecordFormat::KIF:
        // The text names Shift_JIS on its encoding line and is then encoded; a character Shift_JIS
        // lacks sets `error` and points to .kifu.
        return shiftJisBytes(writeKif(record, "Shift_JIS"), ".kifu", error);
    case RecordFormat::KIFU:
        return writeKif(record, "UTF-8");
    case RecordFormat::KI2:
        return shiftJisBytes(writeKi2(record, "Shift_JIS"), ".ki2u", error);
    case RecordFormat::KI2U:
        return writeKi2(record, "UTF-8");
    case RecordFormat::JKF:
        return writeJkf(record);
    case RecordFormat::CSA:
        return writeCsa(record);
    case RecordFormat::SFEN:
        return writeSfenRecord(record);
    case RecordFormat::USI:
        return writeUsiPosition(record);
    }
    // Reached only for a value that is none of the enumerators; `error` stays empty.
    return {};
}

RecordReading readRecordBytes(std::string_view bytes, RecordFormat format, const std::string& name) {
    // The checks run in order: empty, binary, byte order mark, encoding, then the format's reader.
    if (bytes.empty())
        return {std::nullopt, readingError(name, 0, translate("RecordFiles", "空のファイルです"))};
    if (looksBinary(bytes))
        return {std::nullopt,
                readingError(name, 0, translate("RecordFiles", "棋譜ではなくバイナリファイルです"))};
    // Dropped before the encoding is looked for, since declaredEncoding only takes lines that
    // begin with '#' or "'"; with the mark in front, a first encoding line would not count.
    if (bytes.starts_with(UTF8_BOM)) bytes.remove_prefix(UTF8_BOM.size());
    std::string text;
    if (encodingOf(bytes, format) == Encoding::SHIFT_JIS) {
        Decoding decoding = decodeShiftJis(bytes);
        // badLine is the first line that is not Shift_JIS, 0 when decoding succeeded.
        if (decoding.badLine)
            return {std::nullopt, readingError(name, decoding.badLine,
                                               translate("RecordFiles", "Shift_JIS の文字ではありません"))};
        text = std::move(decoding.utf8);
    } else {
        // Text taken as UTF-8 must be valid throughout; the first bad line is named in the
        // message.
        if (const int bad = firstNonUtf8Line(bytes))
            return {std::nullopt,
                    readingError(name, bad, translate("RecordFiles", "UTF-8 の文字ではありません"))};
        text = std::string(bytes);
    }
    switch (format) {
    case RecordFormat::KIF:
    case RecordFormat::KIFU:
        return readKif(text, name);
    case RecordFormat::KI2:
    case RecordFormat::KI2U:
        return readKi2(text, name);
    case RecordFormat::JKF:
        return readJkf(text, name);
    case RecordFormat::CSA:
        return readCsa(text, name);
    // SFEN and USI both go to the USI reader.
    default:
        return readUsiRecord(text, name);
    }
}

RecordReading readRecordFile(const std::string& path) {
    const std::optional<RecordFormat> format = formatOfPath(path);
    // The extension is checked before the file is opened, so a path of an unknown format is
    // refused without touching it.
    if (!format) return {std::nullopt, readingError(path, 0, translate("RecordFiles", UNKNOWN_FORMAT))};
    std::string bytes;
    if (const std::string problem = readFileBytes(path, bytes); !problem.empty())
        return {std::nullopt, readingError(path, 0, problem)};
    return readRecordBytes(bytes, *format, path);
}

RecordReading readRecordText(std::string_view text, const std::string& name) {
    const size_t start = text.find_first_not_of(" \t\r\n");
    // A '{' as the first character that is not blank is taken as JKF, a JSON object.
    if (start != std::string_view::npos && text[start] == '{')
        return readRecordBytes(text, RecordFormat::JKF, name);
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        const std::string_view shown = std::string_view(line).substr(first);
        if (looksLikeUsi(shown)) return readRecordBytes(text, RecordFormat::USI, name);
        if (looksLikeCsa(shown)) return readRecordBytes(text, RecordFormat::CSA, name);
        // Only the first non-blank line is tried as USI or CSA, after any leading CSA comment
        // lines; any other line ends the search.
        if (!shown.starts_with("'")) break; // CSA comments come before a CSA record's first line
    }
    // What is left is KIF or KI2, read as the UTF-8 forms (.kifu, .ki2u) unless the text declares
    // another encoding.
    return readRecordBytes(text, firstMovesHaveMarks(text) ? RecordFormat::KI2U : RecordFormat::KIFU, name);
}

std::string writeRecordFile(const std::string& path, const Record& record) {
    const std::optional<RecordFormat> format = formatOfPath(path);
    if (!format) return path + ": " + translate("RecordFiles", UNKNOWN_FORMAT);
    std::string error;
    // The bytes are made first, so a character Shift_JIS cannot hold is reported before any file
    // is touched.
    const std::string bytes = recordBytes(record, *format, error);
    if (!error.empty()) return path + ": " + error;
    const std::string temporary = path + ".part";
    std::string problem = writeNewFile(temporary, bytes);
    // The rename runs only after the temporary file was written and closed without error, and
    // replaces the target in one step, so the path never holds a half-written record.
    if (problem.empty() && std::rename(temporary.c_str(), path.c_str()) != 0)
        problem = systemErrorText(errno);
    if (problem.empty()) return {};
    // On any failure the temporary file is removed; a file already at `path` stays as it was.
    std::remove(temporary.c_str());
    return path + ": " + fillIn(translate("RecordFiles", "書き込めません（%1）"), {problem});
}

} // namespace kesuramo

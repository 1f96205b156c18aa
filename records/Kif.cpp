#include "records/Kif.h"

#include "game/GameState.h"
#include "game/JapaneseMove.h"
#include "game/Piece.h"
#include "game/Translation.h"
#include "records/Csa.h"
#include "records/Numbers.h"
#include "records/Referee.h"

#include <array>
#include <cstdio>
#include <sstream>

namespace kesuramo {
namespace {

constexpr std::array<std::string_view, 10> FILE_DIGITS = {"",   "１", "２", "３", "４",
                                                          "５", "６", "７", "８", "９"};
constexpr std::array<std::string_view, 11> KANJI_NUMBERS = {"",   "一", "二", "三", "四", "五",
                                                            "六", "七", "八", "九", "十"};
constexpr std::array<std::string_view, 9> PIECE_NAMES = {"", "歩", "香", "桂", "銀", "金", "角", "飛", "玉"};
constexpr std::array<std::string_view, 9> PROMOTED_NAMES = {"", "と", "成香", "成桂", "成銀",
                                                            "", "馬", "龍",   ""};
// One character per piece in a BOD board row.
constexpr std::array<std::string_view, 9> PROMOTED_BOD = {"", "と", "杏", "圭", "全", "", "馬", "龍", ""};
constexpr std::string_view CRLF = "\r\n";

struct NamedPiece {
    std::string_view name;
    int kind;
    bool promoted;
};
// Longest names first, so that 成香 is not read as 成 and 香.
constexpr NamedPiece NAMED_PIECES[] = {
    {"成香", static_cast<int>(PieceKind::Lance), true},  {"成桂", static_cast<int>(PieceKind::Knight), true},
    {"成銀", static_cast<int>(PieceKind::Silver), true}, {"歩", static_cast<int>(PieceKind::Pawn), false},
    {"香", static_cast<int>(PieceKind::Lance), false},   {"桂", static_cast<int>(PieceKind::Knight), false},
    {"銀", static_cast<int>(PieceKind::Silver), false},  {"金", static_cast<int>(PieceKind::Gold), false},
    {"角", static_cast<int>(PieceKind::Bishop), false},  {"飛", static_cast<int>(PieceKind::Rook), false},
    {"玉", static_cast<int>(PieceKind::King), false},    {"王", static_cast<int>(PieceKind::King), false},
    {"と", static_cast<int>(PieceKind::Pawn), true},     {"杏", static_cast<int>(PieceKind::Lance), true},
    {"圭", static_cast<int>(PieceKind::Knight), true},   {"全", static_cast<int>(PieceKind::Silver), true},
    {"馬", static_cast<int>(PieceKind::Bishop), true},   {"龍", static_cast<int>(PieceKind::Rook), true},
    {"竜", static_cast<int>(PieceKind::Rook), true},
};

struct EndingWord {
    std::string_view word;
    RecordEnding ending;
};
constexpr EndingWord ENDING_WORDS[] = {
    {"投了", RecordEnding::TORYO},
    {"詰み", RecordEnding::TSUMI},
    {"反則勝ち", RecordEnding::HANSOKU_KACHI},
    {"反則負け", RecordEnding::HANSOKU_MAKE},
    {"切れ負け", RecordEnding::KIREMAKE},
    {"時間切れ", RecordEnding::KIREMAKE},
    {"千日手", RecordEnding::SENNICHITE},
    {"持将棋", RecordEnding::JISHOGI},
    {"持将棋", RecordEnding::MAX_MOVES}, // written so; read as the first row
    {"入玉勝ち", RecordEnding::NYUGYOKU_KACHI},
    {"中断", RecordEnding::CHUDAN},
};

} // namespace

std::string_view endingWord(RecordEnding ending) {
    for (const EndingWord& word : ENDING_WORDS)
        if (word.ending == ending) return word.word;
    return {};
}

namespace {

std::string sideName(const Record& record, int side) {
    if (isHandicap(record)) return side == SENTE ? "下手" : "上手";
    return side == SENTE ? "先手" : "後手";
}

std::string kanjiCount(int count) {
    if (count <= 10) return std::string(KANJI_NUMBERS[static_cast<size_t>(count)]);
    return std::string(KANJI_NUMBERS[10]) + std::string(KANJI_NUMBERS[static_cast<size_t>(count - 10)]);
}

std::string handText(const Referee& referee, int side) {
    std::string text;
    for (int kind = static_cast<int>(PieceKind::Rook); kind >= static_cast<int>(PieceKind::Pawn); --kind) {
        const int count = referee.handCountOf(side, kind);
        if (count == 0) continue;
        if (!text.empty()) text += "　";
        text += PIECE_NAMES[static_cast<size_t>(kind)];
        if (count > 1) text += kanjiCount(count);
    }
    return text.empty() ? "なし" : text;
}

void writeBod(std::string& out, const Record& record, const Referee& referee) {
    out += sideName(record, GOTE) + "の持駒：" + handText(referee, GOTE) + std::string(CRLF);
    out += "  ９ ８ ７ ６ ５ ４ ３ ２ １" + std::string(CRLF);
    out += "+---------------------------+" + std::string(CRLF);
    for (int dan = 1; dan <= 9; ++dan) {
        out += "|";
        for (int suji = 9; suji >= 1; --suji) {
            const Referee::Piece piece = referee.at(suji, dan);
            if (piece.side == 0) {
                out += " ・";
                continue;
            }
            out += piece.side == GOTE ? "v" : " ";
            out += piece.promoted ? PROMOTED_BOD[static_cast<size_t>(piece.kind)]
                                  : PIECE_NAMES[static_cast<size_t>(piece.kind)];
        }
        out += "|" + std::string(KANJI_NUMBERS[static_cast<size_t>(dan)]) + std::string(CRLF);
    }
    out += "+---------------------------+" + std::string(CRLF);
    out += sideName(record, SENTE) + "の持駒：" + handText(referee, SENTE) + std::string(CRLF);
    if (referee.sideToMove() == GOTE) out += sideName(record, GOTE) + "番" + std::string(CRLF);
}

std::string durationText(int seconds) {
    if (seconds % 3600 == 0 && seconds > 0) return std::to_string(seconds / 3600) + "時間";
    if (seconds % 60 == 0) return std::to_string(seconds / 60) + "分";
    return std::to_string(seconds) + "秒";
}

// The move as KIF writes it: destination (or 同　), the piece before the move, 成 when it
// promotes, then 打 or the source square. 不成 is read but not written: the source square already
// says the move is no drop, and other readers of KIF (tsshogi among them) refuse it.
std::string moveText(const Referee& referee, const Move& move, const Move* previous) {
    std::string text;
    if (previous && previous->toFile == move.toFile && previous->toRank == move.toRank)
        text = "同　";
    else
        text = std::string(FILE_DIGITS[move.toFile]) + std::string(KANJI_NUMBERS[move.toRank]);
    if (move.isDrop()) return text + std::string(PIECE_NAMES[move.dropKind]) + "打";
    const Referee::Piece piece = referee.at(move.fromFile, move.fromRank);
    text += piece.promoted ? PROMOTED_NAMES[static_cast<size_t>(piece.kind)]
                           : PIECE_NAMES[static_cast<size_t>(piece.kind)];
    if (move.promote) text += "成";
    return text + "(" + std::to_string(move.fromFile) + std::to_string(move.fromRank) + ")";
}

// Display columns: a full-width character takes two.
int columns(std::string_view utf8) {
    int width = 0;
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0) != 0x80) width += b < 0x80 ? 1 : 2;
    }
    return width;
}

std::string timeText(int seconds, long long total) {
    char text[48];
    std::snprintf(text, sizeof text, "(%2d:%02d/%02lld:%02lld:%02lld)", seconds / 60, seconds % 60,
                  total / 3600, total / 60 % 60, total % 60);
    return text;
}

std::string moveLine(int ply, const std::string& text, int seconds, long long total) {
    char number[16];
    std::snprintf(number, sizeof number, "%4d ", ply);
    std::string line = number + text;
    if (seconds >= 0)
        line +=
            std::string(static_cast<size_t>(std::max(1, 14 - columns(text))), ' ') + timeText(seconds, total);
    return line;
}

std::string resultLine(const Record& record) {
    const std::string played = "まで" + std::to_string(record.mainLineLength()) + "手で";
    const int won = winner(record);
    switch (record.ending) {
    case RecordEnding::NONE:
        return {};
    case RecordEnding::SENNICHITE:
        return played + "千日手";
    case RecordEnding::JISHOGI:
    case RecordEnding::MAX_MOVES:
        return played + "持将棋";
    case RecordEnding::CHUDAN:
        return played + "中断";
    case RecordEnding::KIREMAKE:
        return played + "時間切れにより" + sideName(record, won) + "の勝ち";
    case RecordEnding::HANSOKU_KACHI:
    case RecordEnding::HANSOKU_MAKE:
        return played + sideName(record, won) + "の反則勝ち";
    default:
        return played + sideName(record, won) + "の勝ち";
    }
}

void writeComment(std::string& out, const std::string& comment) {
    if (comment.empty()) return;
    size_t from = 0;
    while (true) {
        const size_t end = comment.find('\n', from);
        out += "*" + comment.substr(from, end - from) + std::string(CRLF);
        if (end == std::string::npos) break;
        from = end + 1;
    }
}

// "持ち時間：10分" and "秒読み：30秒" as KIF writers put them; with an increment the time control
// goes as CSA V3.0 writes it, "持ち時間：600+30+10", the form tsshogi carries over into CSA's $TIME.
std::vector<std::pair<std::string, std::string>> timeControlFields(const Record& record) {
    if (record.incrementSeconds > 0 && record.mainSeconds >= 0)
        return {{"持ち時間", std::to_string(record.mainSeconds) + "+" +
                                 std::to_string(std::max(record.byoyomiSeconds, 0)) + "+" +
                                 std::to_string(record.incrementSeconds)}};
    std::vector<std::pair<std::string, std::string>> fields;
    if (record.mainSeconds >= 0) fields.emplace_back("持ち時間", durationText(record.mainSeconds));
    if (record.byoyomiSeconds >= 0) fields.emplace_back("秒読み", durationText(record.byoyomiSeconds));
    return fields;
}

// KIF gives each move a numbered line with its time and its from-square; KI2 (棋譜の第二形式, as
// newspapers print records) runs the moves on, six to a row, in notation without a from-square,
// and says how each line ended in a result line only.
enum class Flavour { KIF, KI2 };

// KI2's result line for a line of `plies` moves: the only place its ending is written. The words
// are those the readers of KI2 tell apart, the winner named where the ending has one.
std::string ki2ResultLine(const Record& record, RecordEnding ending, size_t plies) {
    const int toMove = plies % 2 == 0 ? firstMover(record) : opponent(firstMover(record));
    const std::string mover = sideName(record, toMove), other = sideName(record, opponent(toMove));
    std::string said;
    switch (ending) {
    case RecordEnding::NONE:
        return {};
    case RecordEnding::TORYO:
        said = other + "の勝ち";
        break;
    case RecordEnding::KIREMAKE:
        said = "時間切れにより" + other + "の勝ち";
        break;
    case RecordEnding::HANSOKU_KACHI:
        said = mover + "の反則勝ち";
        break;
    case RecordEnding::HANSOKU_MAKE:
        said = mover + "の反則負け";
        break;
    case RecordEnding::NYUGYOKU_KACHI:
        said = mover + "の入玉勝ち";
        break;
    default:
        said = std::string(endingWord(ending));
        break;
    }
    return "まで" + std::to_string(plies) + "手で" + said;
}

// Where the writing of a line stands: the position, the time each side used so far, the move
// before (for 同) and the move number.
struct LineState {
    Referee referee;
    long long totals[3] = {};
    Move previous;
    bool hasPrevious = false;
    int ply = 0;
};

// A variation still to write: the line that branches off after `parent` with its child `branch`.
struct PendingVariation {
    LineState state;
    const RecordNode* parent;
    size_t branch;
};

// A KI2 row: the moves on it so far and the width of the last, for the padding before the next.
struct Ki2Row {
    int moves = 0;
    int lastColumns = 0;

    void add(std::string& out, const std::string& text) {
        if (moves > 0) out += std::string(static_cast<size_t>(std::max(1, 12 - lastColumns)), ' ');
        out += text;
        lastColumns = columns(text);
        if (++moves == 6) end(out);
    }
    void end(std::string& out) {
        if (moves > 0) out += CRLF;
        moves = 0;
    }
};

// Writes the line from `parent` on through its child `branch`, then each first child, and keeps
// every branch point passed for later. In KIF each move line ends with "+" when a variation
// follows it; in KI2 a comment ends the row of moves.
void writeLine(std::string& out, const Record& record, LineState state, const RecordNode* parent,
               size_t branch, std::vector<PendingVariation>& pending, Flavour flavour) {
    const bool onMainLine = parent == &record.start() && branch == 0;
    Ki2Row row;
    while (!parent->children.empty()) {
        const RecordNode& node = parent->children[branch];
        if (branch + 1 < parent->children.size()) pending.push_back({state, parent, branch + 1});
        const int mover = state.referee.sideToMove();
        const Move* previous = state.hasPrevious ? &state.previous : nullptr;
        const std::string text = flavour == Flavour::KIF
                                     ? moveText(state.referee, node.move, previous)
                                     : kifuMoveText(state.referee.position(), node.move, previous);
        if (!state.referee.play(node.move).empty()) return; // writers are given checked records
        state.totals[mover] =
            node.totalSeconds >= 0 ? node.totalSeconds : state.totals[mover] + std::max(node.seconds, 0);
        ++state.ply;
        if (flavour == Flavour::KI2) {
            row.add(out, text);
            if (!node.comment.empty()) row.end(out);
        } else {
            out += moveLine(state.ply, text, node.seconds, state.totals[mover]);
            if (branch + 1 < parent->children.size()) out += "+";
            out += std::string(CRLF);
        }
        writeComment(out, node.comment);
        state.previous = node.move;
        state.hasPrevious = true;
        parent = &node;
        branch = 0;
    }
    row.end(out);
    const RecordEnding ending = onMainLine ? record.ending : parent->ending;
    if (ending == RecordEnding::NONE) return;
    if (flavour == Flavour::KI2) {
        out += ki2ResultLine(record, ending, static_cast<size_t>(state.ply)) + std::string(CRLF);
        return;
    }
    out += moveLine(state.ply + 1, std::string(endingWord(ending)), -1, 0) + std::string(CRLF);
    if (onMainLine) out += resultLine(record) + std::string(CRLF);
}

// The header both formats share: dates, the start (a 手合割 or a BOD block), the time control
// and the players.
void writeHeader(std::string& out, const Record& record, const Referee& start) {
    const auto header = [&out](const std::string& key, const std::string& value) {
        if (!value.empty()) out += key + "：" + value + std::string(CRLF);
    };
    header("開始日時", record.startTime);
    header("終了日時", record.endTime);
    const std::string handicap = handicapName(record.startSfen);
    if (handicap.empty())
        writeBod(out, record, start);
    else
        header("手合割", handicap);
    for (const auto& [key, value] : timeControlFields(record)) header(key, value);
    header(sideName(record, SENTE), record.senteName);
    header(sideName(record, GOTE), record.goteName);
}

// The comment on the start, the main line, then each variation after the one it branches from
// (変化：N手), the latest branch point first, as KIF readers place a variation by its move number
// on the line read last.
void writeTree(std::string& out, const Record& record, const LineState& start, Flavour flavour) {
    writeComment(out, record.start().comment);
    std::vector<PendingVariation> pending;
    writeLine(out, record, start, &record.start(), 0, pending, flavour);
    while (!pending.empty()) {
        PendingVariation next = std::move(pending.back());
        pending.pop_back();
        out += std::string(CRLF) + "変化：" + std::to_string(next.state.ply + 1) + "手" + std::string(CRLF);
        writeLine(out, record, std::move(next.state), next.parent, next.branch, pending, flavour);
    }
}

} // namespace

std::string writeKif(const Record& record, const std::string& encodingName) {
    LineState start;
    start.referee.start(record.startSfen);
    std::string out = "#KIF version=2.0 encoding=" + encodingName + std::string(CRLF);
    writeHeader(out, record, start.referee);
    out += "手数----指手---------消費時間--" + std::string(CRLF);
    writeTree(out, record, start, Flavour::KIF);
    return out;
}

std::string writeKi2(const Record& record, const std::string& encodingName) {
    LineState start;
    start.referee.start(record.startSfen);
    std::string out = "#KI2 version=2.0 encoding=" + encodingName + std::string(CRLF);
    writeHeader(out, record, start.referee);
    writeTree(out, record, start, Flavour::KI2);
    return out;
}

namespace {

// Reads UTF-8 text from the front of a line.
class Cursor {
  public:
    explicit Cursor(std::string_view text) : rest_(text) {}
    bool take(std::string_view prefix) {
        if (!rest_.starts_with(prefix)) return false;
        rest_.remove_prefix(prefix.size());
        return true;
    }
    void skipSpaces() {
        while (take(" ") || take("\t") || take("　")) {
        }
    }
    // A digit 1..9, ASCII or full width; 0 when there is none.
    int takeDigit() {
        for (int d = 1; d <= 9; ++d)
            if (take(FILE_DIGITS[static_cast<size_t>(d)]) || take(std::string(1, static_cast<char>('0' + d))))
                return d;
        return 0;
    }
    int takeKanjiDigit() {
        for (int d = 1; d <= 9; ++d)
            if (take(KANJI_NUMBERS[static_cast<size_t>(d)])) return d;
        return 0;
    }
    // A kanji number 1..18 (一 .. 十八); 1 when there is none.
    int takeKanjiCount() {
        const bool ten = take(KANJI_NUMBERS[10]);
        const int units = takeKanjiDigit();
        return ten ? 10 + units : std::max(units, 1);
    }
    const NamedPiece* takePiece() {
        for (const NamedPiece& piece : NAMED_PIECES)
            if (take(piece.name)) return &piece;
        return nullptr;
    }
    std::string_view rest() const { return rest_; }
    bool empty() const { return rest_.empty(); }

  private:
    std::string_view rest_;
};

std::string trimmed(std::string_view text) {
    Cursor cursor(text);
    cursor.skipSpaces();
    std::string_view rest = cursor.rest();
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
    while (rest.ends_with("　")) rest.remove_suffix(std::string_view("　").size());
    return std::string(rest);
}

// "10分", "各10分", "1時間30分", "30秒": seconds, or -1.
int readDuration(std::string_view text) {
    Cursor cursor(text);
    cursor.skipSpaces();
    cursor.take("各");
    long long total = 0;
    int number = -1;
    bool any = false;
    while (!cursor.empty()) {
        const std::string_view rest = cursor.rest();
        if (rest[0] >= '0' && rest[0] <= '9') {
            number = number < 0 ? 0 : number;
            if (!appendDigit(number, rest[0])) return -1;
            cursor.take(rest.substr(0, 1));
        } else if (number >= 0 && cursor.take("時間")) {
            total += number * 3600LL, number = -1, any = true;
        } else if (number >= 0 && cursor.take("分")) {
            total += number * 60LL, number = -1, any = true;
        } else if (number >= 0 && cursor.take("秒")) {
            total += number, number = -1, any = true;
        } else {
            break;
        }
        if (total > LARGEST_RECORD_NUMBER) return -1;
    }
    return any && number < 0 ? static_cast<int>(total) : -1;
}

// "m:ss" or "h:mm:ss" in seconds; false when it is neither.
bool readClock(std::string_view text, int& seconds) {
    long long value = 0;
    int part = -1, colons = 0;
    for (const char c : text) {
        if (c == ' ') continue;
        if (c >= '0' && c <= '9') {
            part = part < 0 ? 0 : part;
            if (!appendDigit(part, c)) return false;
        } else if (c == ':' && part >= 0 && colons < 2) {
            value = value * 60 + part;
            part = -1;
            ++colons;
        } else {
            return false;
        }
    }
    if (part < 0 || colons == 0) return false;
    value = value * 60 + part;
    if (value > LARGEST_RECORD_NUMBER) return false;
    seconds = static_cast<int>(value);
    return true;
}

// The time field "(m:ss/h:mm:ss)": the move's own time, which must be readable, and the mover's
// total so far, kept when it is readable.
bool readMoveTime(std::string_view field, int& seconds, int& total) {
    const size_t slash = field.find('/');
    if (!readClock(field.substr(0, slash), seconds)) return false;
    if (slash == std::string_view::npos || !readClock(field.substr(slash + 1), total)) total = -1;
    return true;
}

// "各10分" as KIF writers put it, or CSA's "600+30+10" or "00:10+30" as tsshogi carries a CSA time
// control over into KIF.
void readMainTime(Record& record, const std::string& value) {
    record.mainSeconds = readDuration(value);
    if (record.mainSeconds >= 0) return;
    if (const std::optional<CsaTimeControl> csa = readCsaTimeControl(value)) {
        record.mainSeconds = csa->mainSeconds;
        record.byoyomiSeconds = csa->byoyomiSeconds;
        record.incrementSeconds = csa->incrementSeconds;
    }
}

} // namespace

std::vector<std::pair<std::string, std::string>> kifHeaderFields(const Record& record) {
    std::vector<std::pair<std::string, std::string>> fields;
    const auto add = [&fields](const std::string& key, const std::string& value) {
        if (!value.empty()) fields.emplace_back(key, value);
    };
    add("開始日時", record.startTime);
    add("終了日時", record.endTime);
    for (const auto& [key, value] : timeControlFields(record)) add(key, value);
    add(sideName(record, SENTE), record.senteName);
    add(sideName(record, GOTE), record.goteName);
    return fields;
}

bool readKifHeaderField(Record& record, const std::string& key, const std::string& value) {
    if (key == "開始日時")
        record.startTime = value;
    else if (key == "終了日時")
        record.endTime = value;
    else if (key == "先手" || key == "下手")
        record.senteName = value;
    else if (key == "後手" || key == "上手")
        record.goteName = value;
    else if (key == "持ち時間")
        readMainTime(record, value);
    else if (key == "秒読み")
        record.byoyomiSeconds = readDuration(value);
    else
        return false;
    return true;
}

namespace {

// The marks before a move in KI2: sente's, then gote's.
constexpr std::string_view MOVE_MARKS[] = {"▲", "▼", "☗", "△", "▽", "☖"};

bool startsWithMark(std::string_view text) {
    for (const std::string_view mark : MOVE_MARKS)
        if (text.starts_with(mark)) return true;
    return false;
}

// A KI2 row cut into its moves, each from its mark to the next.
std::vector<std::string_view> ki2Moves(std::string_view row) {
    std::vector<std::string_view> moves;
    size_t start = 0;
    for (size_t at = 1; at <= row.size(); ++at)
        if (at == row.size() || startsWithMark(row.substr(at))) {
            moves.push_back(row.substr(start, at - start));
            start = at;
        }
    return moves;
}

int sideNamed(std::string_view name) {
    if (name == "先手" || name == "下手") return SENTE;
    if (name == "後手" || name == "上手") return GOTE;
    return 0;
}

// What a KI2 result line says after "まで N手で", for the side to move at the line's end; NONE
// when it is nothing this program knows. A foul names the side it favours or blames.
RecordEnding ki2Ending(const std::string& said, int toMove) {
    const auto namedBefore = [&said](std::string_view suffix) {
        return sideNamed(
            std::string_view(said).substr(0, said.size() - suffix.size() - std::string_view("の").size()));
    };
    if (said.starts_with("時間切れ")) return RecordEnding::KIREMAKE;
    if (said.ends_with("の反則勝ち"))
        return namedBefore("反則勝ち") == opponent(toMove) ? RecordEnding::HANSOKU_MAKE
                                                           : RecordEnding::HANSOKU_KACHI;
    if (said.ends_with("の反則負け"))
        return namedBefore("反則負け") == opponent(toMove) ? RecordEnding::HANSOKU_KACHI
                                                           : RecordEnding::HANSOKU_MAKE;
    if (said.ends_with("入玉勝ち")) return RecordEnding::NYUGYOKU_KACHI;
    if (said.ends_with("勝ち")) return RecordEnding::TORYO;
    if (said == "詰") return RecordEnding::TSUMI;
    for (const EndingWord& word : ENDING_WORDS)
        if (said == word.word) return word.ending;
    return RecordEnding::NONE;
}

struct KifReader {
    KifReader(const std::string& source, Flavour format) : name(source), flavour(format) {}

    const std::string& name;
    const Flavour flavour;
    Record record;
    Referee referee;
    // The position after each move of the line read last, from the start: a variation goes on
    // from one of them.
    std::vector<Referee> linePositions;
    bool started = false;
    bool ended = false;
    // Up to the next 変化, the lines belong to a variation the tree cannot hold: skipped.
    bool skippingVariation = false;
    int handicapLine = 0;
    std::string handicap;
    // The BOD start position, when the record has one.
    std::string bodRows[10];
    int bodRowCount = 0, bodLine = 0;
    std::string bodHands[3];
    int bodSide = SENTE;
    std::string resultText;
    std::string error;

    bool fail(int line, const std::string& reason) {
        error = readingError(name, line, reason);
        return false;
    }

    bool header(int line, const std::string& key, const std::string& value) {
        if (readKifHeaderField(record, key, value)) return true;
        if (key == "手合割")
            handicap = value, handicapLine = line;
        else if (key == "先手の持駒" || key == "下手の持駒")
            return hand(line, SENTE, value);
        else if (key == "後手の持駒" || key == "上手の持駒")
            return hand(line, GOTE, value);
        return true;
    }

    bool hand(int line, int side, std::string_view text) {
        bodLine = bodLine ? bodLine : line;
        std::string& out = bodHands[side];
        Cursor cursor(text);
        cursor.skipSpaces();
        if (cursor.take("なし")) return true;
        while (!cursor.empty()) {
            const NamedPiece* piece = cursor.takePiece();
            if (!piece || piece->promoted || piece->kind == static_cast<int>(PieceKind::King))
                return fail(line, translate("Kif", "読めない持駒"));
            const int count = cursor.takeKanjiCount();
            if (count > 1) out += std::to_string(count);
            out += pieceLetter(static_cast<PieceKind>(piece->kind), sideOf(side));
            cursor.skipSpaces();
        }
        return true;
    }

    bool boardRow(int line, std::string_view text) {
        bodLine = bodLine ? bodLine : line;
        if (bodRowCount == 9) return fail(line, translate("Kif", "盤の行が9行を超えています"));
        Cursor cursor(text.substr(1));
        std::string row;
        int empty = 0;
        for (int suji = 9; suji >= 1; --suji) {
            const bool gote = cursor.take("v");
            if (!gote && !cursor.take(" ")) return fail(line, translate("Kif", "読めない盤の行"));
            if (cursor.take("・")) {
                ++empty;
                continue;
            }
            const NamedPiece* piece = cursor.takePiece();
            if (!piece) return fail(line, translate("Kif", "読めない盤の行"));
            if (empty) row += std::to_string(empty);
            empty = 0;
            if (piece->promoted) row += '+';
            row += pieceLetter(static_cast<PieceKind>(piece->kind), gote ? Side::Gote : Side::Sente);
        }
        if (empty) row += std::to_string(empty);
        if (!cursor.take("|")) return fail(line, translate("Kif", "盤の行に9升がありません"));
        bodRows[bodRowCount++] = row;
        return true;
    }

    bool startGame(int line) {
        if (started) return true;
        started = true;
        std::string sfen = HIRATE_SFEN;
        int where = line;
        if (bodRowCount > 0) {
            if (bodRowCount != 9) return fail(bodLine, translate("Kif", "盤の行が9行ありません"));
            sfen.clear();
            for (int row = 0; row < 9; ++row) sfen += (row ? "/" : "") + bodRows[row];
            const std::string hands = bodHands[SENTE] + bodHands[GOTE];
            sfen += std::string(bodSide == SENTE ? " b " : " w ") + (hands.empty() ? "-" : hands) + " 1";
            where = bodLine;
        } else if (!handicap.empty()) {
            sfen = handicapSfen(handicap);
            if (sfen.empty())
                return fail(handicapLine, fillIn(translate("Kif", "知らない手合割 \"%1\""), {handicap}));
            where = handicapLine;
        }
        if (const std::string problem = referee.start(sfen); !problem.empty())
            return fail(where, fillIn(translate("Kif", "開始局面: %1"), {problem}));
        record.startSfen = referee.sfen();
        linePositions = {referee};
        return true;
    }

    // The digits of a move number at the cursor (none leaves 0).
    bool takeMoveNumber(int line, Cursor& cursor, int& ply) {
        while (!cursor.empty() && cursor.rest()[0] >= '0' && cursor.rest()[0] <= '9') {
            if (!appendDigit(ply, cursor.rest()[0]))
                return fail(line, translate("Kif", "手数が大きすぎます"));
            cursor.take(cursor.rest().substr(0, 1));
        }
        return true;
    }

    bool moveLine(int line, std::string_view text) {
        if (!startGame(line)) return false;
        if (skippingVariation) return true;
        Cursor cursor(text);
        cursor.skipSpaces();
        int ply = 0;
        if (!takeMoveNumber(line, cursor, ply)) return false;
        cursor.skipSpaces();
        if (ended) return fail(line, translate("Kif", "終局の後に指し手があります"));
        const size_t expected = record.ply() + 1;
        if (static_cast<size_t>(ply) != expected)
            return fail(line, fillIn(translate("Kif", "手数 %1 ですが %2 のはずです"),
                                     {std::to_string(ply), std::to_string(expected)}));
        for (const EndingWord& word : ENDING_WORDS)
            if (cursor.take(word.word)) return lineEnding(line, word.ending);
        Move move;
        if (!readMove(line, cursor, move)) return false;
        cursor.skipSpaces();
        int seconds = -1, total = -1;
        if (cursor.take("(")) {
            const size_t close = cursor.rest().find(')');
            if (close == std::string_view::npos ||
                !readMoveTime(cursor.rest().substr(0, close), seconds, total))
                return fail(line, translate("Kif", "読めない消費時間"));
            cursor.take(cursor.rest().substr(0, close + 1));
        }
        cursor.skipSpaces();
        cursor.take("+"); // marks a move that has variations; the 変化 blocks say which
        if (!trimmed(cursor.rest()).empty())
            return fail(line, translate("Kif", "指し手の後に読めない文字があります"));
        if (const std::string problem = referee.play(move); !problem.empty())
            return fail(line, fillIn(translate("Kif", "指せない手 %1: %2"), {trimmed(text), problem}));
        if (record.addMove(move)) record.setTime(seconds, total);
        linePositions.push_back(referee);
        return true;
    }

    // The ending word of the line being read. A variation that is nothing but an ending (a
    // resignation instead of a move) has no place in the tree: it is skipped with a note.
    bool lineEnding(int line, RecordEnding ending) {
        ended = true;
        if (record.endLine(ending)) return true;
        record.notes.push_back(
            readingError(name, line, translate("Kif", "指し手のない変化の終局を読み飛ばしました")));
        skippingVariation = true;
        return true;
    }

    // "変化：N手": a variation that branches off the line read last before its move N.
    bool variation(int line, std::string_view text) {
        if (!started) return true; // some writers put a stray one into the header
        Cursor cursor(text);
        cursor.take("変化");
        if (!cursor.take("：")) cursor.take(":");
        cursor.skipSpaces();
        int ply = 0;
        if (!takeMoveNumber(line, cursor, ply)) return false;
        cursor.take("手");
        if (ply == 0 || !trimmed(cursor.rest()).empty())
            return fail(line, translate("Kif", "読めない変化の行"));
        // A variation inside one being skipped branches off beyond the line shown: skipped too.
        if (skippingVariation && static_cast<size_t>(ply) > record.lineLength() + 1) return true;
        if (static_cast<size_t>(ply) > record.ply() + 1)
            return fail(line,
                        fillIn(translate("Kif", "変化：%1手 の前の手がありません"), {std::to_string(ply)}));
        record.goToPly(static_cast<size_t>(ply) - 1);
        ended = skippingVariation = false;
        // After a line's ending a move cannot stand as that line's continuation: a variation
        // instead of the ending (指さずに投了した手の代わり) has no place in the tree.
        if (record.current().children.empty() && record.lineEnding() != RecordEnding::NONE) {
            record.notes.push_back(
                readingError(name, line, translate("Kif", "終局の後から分かれる変化を読み飛ばしました")));
            skippingVariation = true;
            return true;
        }
        referee = linePositions[static_cast<size_t>(ply) - 1];
        linePositions.resize(static_cast<size_t>(ply));
        return true;
    }

    // A row of KI2 moves, each resolved on the position it is played in.
    bool ki2Row(int line, std::string_view text) {
        if (!startGame(line)) return false;
        if (skippingVariation) return true;
        const std::string row = trimmed(text);
        for (const std::string_view written : ki2Moves(row)) {
            const std::string shown = trimmed(written);
            if (ended) return fail(line, translate("Kif", "終局の後に指し手があります"));
            const KifuMoveReading reading =
                readKifuMove(referee.position(), shown, record.ply() == 0 ? nullptr : &record.current().move);
            if (reading.problem == KifuMoveProblem::Unreadable)
                return fail(line, fillIn(translate("Kif", "読めない指し手 \"%1\""), {shown}));
            const std::string problem =
                reading.move ? referee.play(*reading.move) : kifuMoveProblemText(reading.problem);
            if (!problem.empty())
                return fail(line, fillIn(translate("Kif", "指せない手 %1: %2"), {shown, problem}));
            record.addMove(*reading.move);
            linePositions.push_back(referee);
        }
        return true;
    }

    // "まで64手で先手の勝ち": how the line read last ended, in KI2 the only place that says it.
    bool ki2Result(int line, std::string_view text) {
        if (!startGame(line)) return false;
        if (skippingVariation) return true;
        Cursor cursor(text);
        cursor.take("まで");
        cursor.take("、");
        int ply = 0;
        if (!takeMoveNumber(line, cursor, ply)) return false;
        cursor.take("手");
        cursor.take("で");
        std::string said;
        for (Cursor rest(cursor.rest()); !rest.empty();) {
            rest.skipSpaces();
            if (rest.empty()) break;
            said += rest.rest()[0];
            rest.take(rest.rest().substr(0, 1));
        }
        RecordEnding ending = ki2Ending(said, referee.sideToMove());
        if (ending == RecordEnding::NONE) {
            ending = RecordEnding::CHUDAN;
            record.notes.push_back(readingError(
                name, line, fillIn(translate("Kif", "知らない終局 %1 を中断として読みました"), {said})));
        }
        return lineEnding(line, ending);
    }

    bool readMove(int line, Cursor& cursor, Move& move) {
        if (cursor.take("同")) {
            cursor.skipSpaces();
            if (record.ply() == 0) return fail(line, translate("Kif", "前の指し手がないのに同があります"));
            move.toFile = record.current().move.toFile;
            move.toRank = record.current().move.toRank;
        } else {
            move.toFile = static_cast<uint8_t>(cursor.takeDigit());
            move.toRank = static_cast<uint8_t>(cursor.takeKanjiDigit());
            if (!move.toRank) move.toRank = static_cast<uint8_t>(cursor.takeDigit());
            if (!move.toFile || !move.toRank) return fail(line, translate("Kif", "読めない移動先"));
        }
        const NamedPiece* piece = cursor.takePiece();
        if (!piece) return fail(line, translate("Kif", "読めない駒名"));
        const bool refused = cursor.take("不成");
        move.promote = !refused && cursor.take("成");
        if (cursor.take("(")) {
            move.fromFile = static_cast<uint8_t>(cursor.takeDigit());
            move.fromRank = static_cast<uint8_t>(cursor.takeDigit());
            if (!move.fromFile || !move.fromRank || !cursor.take(")"))
                return fail(line, translate("Kif", "読めない移動元"));
            const Referee::Piece there = referee.at(move.fromFile, move.fromRank);
            if (there.side == referee.sideToMove() &&
                (there.kind != piece->kind || there.promoted != piece->promoted))
                return fail(line, fillIn(translate("Kif", "指し手の駒 %1 が %2 にありません"),
                                         {piece->name, std::to_string(move.fromFile * 10 + move.fromRank)}));
            return true;
        }
        // A drop: written with 打, or without it where no board piece is named as the source.
        cursor.take("打");
        if (piece->promoted || piece->kind == static_cast<int>(PieceKind::King) || move.promote || refused)
            return fail(line, fillIn(translate("Kif", "%1 は打てません"), {piece->name}));
        move.dropKind = static_cast<uint8_t>(piece->kind);
        return true;
    }

    bool line(int number, std::string_view text) {
        // A comment goes with the move before it, or with the start before the first move (after
        // an ending, with the last move); '&' marks a bookmark, which the record does not keep.
        if (text.starts_with("*")) {
            if (!skippingVariation) record.addCommentLine(text.substr(1));
            return true;
        }
        if (text.empty() || text[0] == '#' || text[0] == '&') return true;
        Cursor cursor(text);
        cursor.skipSpaces();
        const std::string_view rest = cursor.rest();
        if (rest.empty()) return true;
        if (rest[0] >= '0' && rest[0] <= '9') {
            if (flavour == Flavour::KI2)
                return fail(number, translate("Kif", "KI2 の指し手は ▲ か △ で始まります"));
            return moveLine(number, text);
        }
        if (flavour == Flavour::KI2 && startsWithMark(rest)) return ki2Row(number, rest);
        if (text[0] == '|') return boardRow(number, text);
        if (text[0] == '+' || rest.starts_with("９") || rest.starts_with("手数")) return true;
        if (rest.starts_with("変化：") || rest.starts_with("変化:")) return variation(number, rest);
        if (rest.starts_with("まで")) {
            if (flavour == Flavour::KI2) return ki2Result(number, rest);
            if (resultText.empty()) resultText = std::string(rest); // the main line's
            return true;
        }
        if (rest == "後手番" || rest == "上手番") {
            bodSide = GOTE;
            return true;
        }
        if (rest == "先手番" || rest == "下手番") {
            bodSide = SENTE;
            return true;
        }
        size_t colon = text.find("：");
        size_t width = std::string_view("：").size();
        if (colon == std::string_view::npos) colon = text.find(':'), width = 1;
        if (colon == std::string_view::npos) return fail(number, translate("Kif", "読めない行"));
        return header(number, trimmed(text.substr(0, colon)), trimmed(text.substr(colon + width)));
    }

    // Without an ending word, the result line says how the game ended.
    void endingFromResult() {
        if (record.ending != RecordEnding::NONE || resultText.empty()) return;
        if (resultText.find("千日手") != std::string::npos)
            record.ending = RecordEnding::SENNICHITE;
        else if (resultText.find("持将棋") != std::string::npos)
            record.ending = RecordEnding::JISHOGI;
        else if (resultText.find("中断") != std::string::npos)
            record.ending = RecordEnding::CHUDAN;
        else if (resultText.find("勝ち") != std::string::npos)
            record.ending = mainLineMated() ? RecordEnding::TSUMI : RecordEnding::TORYO;
    }

    bool mainLineMated() const {
        Referee end;
        end.start(record.startSfen);
        for (const RecordedMove& recorded : record.mainLine()) end.play(recorded.move);
        return end.mated();
    }
};

} // namespace

namespace {

RecordReading readKakinoki(std::string_view text, const std::string& name, Flavour flavour) {
    KifReader reader(name, flavour);
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!reader.line(number, line)) return {std::nullopt, reader.error};
    }
    if (!reader.startGame(number)) return {std::nullopt, reader.error};
    reader.endingFromResult();
    reader.record.showMainLine();
    return {std::move(reader.record), {}};
}

} // namespace

RecordReading readKif(std::string_view text, const std::string& name) {
    return readKakinoki(text, name, Flavour::KIF);
}

RecordReading readKi2(std::string_view text, const std::string& name) {
    return readKakinoki(text, name, Flavour::KI2);
}

} // namespace kesuramo

/*
 * Writes a record as JKF JSON and reads JKF back into a record. The writer walks the record tree
 * with lineEntries and moveEntry, replaying each line on its own LineState copy. Every move is
 * described from the position before it, and a node's later children are nested as forks of its
 * first child's entry. The reader parses with nlohmann::json, then builds the start from header
 * and initial. It then reads lines from a stack of PendingLine entries, each with the ply it
 * branches at and a referee on that position. Errors and notes give the line of the offending
 * value, which Locator finds by parsing the text again.
 */
#include "records/Jkf.h"

#include "game/GameState.h"
#include "game/JapaneseMove.h"
#include "game/Promotion.h"
#include "game/Sfen.h"
#include "game/Translation.h"
#include "records/Csa.h"
#include "records/Kif.h"
#include "records/Numbers.h"
#include "records/Referee.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <variant>

namespace kesuramo {
namespace {

// Keys keep the order they are written in: header, initial, moves, and within a move the order
// of the format's own description.
using Json = nlohmann::ordered_json;

// JKF's names of the starts it knows, with the program's names of them.
constexpr std::pair<std::string_view, std::string_view> PRESETS[] = {
    {"HIRATE", "平手"}, {"KY", "香落ち"},  {"KA", "角落ち"},  {"HI", "飛車落ち"}, {"HIKY", "飛香落ち"},
    {"2", "二枚落ち"},  {"4", "四枚落ち"}, {"6", "六枚落ち"}, {"8", "八枚落ち"},  {"10", "十枚落ち"},
};

// The hands hold the kinds a piece can be dropped as, rook first as records list them.
constexpr PieceKind HAND_KINDS[] = {PieceKind::Rook,   PieceKind::Bishop, PieceKind::Gold, PieceKind::Silver,
                                    PieceKind::Knight, PieceKind::Lance,  PieceKind::Pawn};

// JKF's direction letters for the characters KI2 writes.
constexpr std::pair<char, std::string_view> RELATIVE_LETTERS[] = {
    {'L', "左"}, {'C', "直"}, {'R', "右"}, {'U', "上"}, {'M', "寄"}, {'D', "引"}, {'H', "打"},
};

// JKF writes sente as color 0 and gote as 1; the reader accepts only these two.
int colorOf(Side side) {
    return side == Side::Sente ? 0 : 1;
}

Json place(Square square) {
    return {{"x", square.file}, {"y", square.rank}};
}

// The JKF time of a move: its own as minutes and seconds, the mover's total with hours.
Json timeOf(int seconds, long long total) {
    // Example: a 75-second move with a mover's total of 3725 seconds gives now {m:1, s:15} and
    // total {h:1, m:2, s:5}.
    return {{"now", {{"m", seconds / 60}, {"s", seconds % 60}}},
            {"total", {{"h", total / 3600}, {"m", total / 60 % 60}, {"s", total % 60}}}};
}

// Splits on '\n'; a trailing newline leaves an empty last string, which readComments joins back
// into the same text.
Json comments(const std::string& comment) {
    Json lines = Json::array();
    size_t from = 0;
    while (true) {
        const size_t end = comment.find('\n', from);
        lines.push_back(comment.substr(from, end - from));
        if (end == std::string::npos) return lines;
        from = end + 1;
    }
}

// Converts the KI2 direction words into JKF letters in order, for example "右上" into "RU".
std::string relativeLetters(const std::string& distinction) {
    std::string letters;
    for (std::string_view rest = distinction; !rest.empty();)
        for (const auto& [letter, word] : RELATIVE_LETTERS)
            if (rest.starts_with(word)) {
                letters += letter;
                rest.remove_prefix(word.size());
                break;
            }
    return letters;
}

// The move as JKF writes it, on the position before it.
Json moveObject(const Position& position, const Move& move, const Move* previous) {
    // The piece is the one before the move, unpromoted if this move promotes it, as readMove
    // expects. "promote" is written only when there was a choice: a board move of an unpromoted
    // piece of a kind that can promote, starting or ending in the zone.
    const Side side = position.sideToMove();
    const Piece piece = move.isDrop() ? Piece(side, move.droppedKind()) : position.at(move.from());
    Json object = {{"color", colorOf(side)}};
    if (!move.isDrop()) object["from"] = place(move.from());
    object["to"] = place(move.to());
    object["piece"] = csaPieceCode(piece);
    if (previous && previous->to() == move.to()) object["same"] = true;
    if (!move.isDrop() && !piece.promoted() && canPromote(piece.kind()) &&
        inPromotionZone(side, move.fromRank, move.toRank))
        object["promote"] = move.promote;
    // The capture is read from the target square before the move is played.
    if (const Piece captured = position.at(move.to()); !move.isDrop() && captured)
        object["capture"] = csaPieceCode(captured);
    if (const std::string letters = relativeLetters(moveDistinction(position, move)); !letters.empty())
        object["relative"] = letters;
    return object;
}

// Where the writing of a line stands: the position, each side's time so far and the move before.
struct LineState {
    Referee referee;
    // Each side's running time total, indexed by side value.
    long long totals[3] = {};
    Move previous;
    bool hasPrevious = false;
};

Json lineEntries(const Record& record, LineState state, const RecordNode* parent, size_t branch);

// The entry of one move, with the lines that branch off in its place as its forks.
Json moveEntry(const Record& record, LineState& state, const RecordNode& parent, size_t branch) {
    // Forks are gathered only on the entry of a node's first child. A fork's own first entry has a
    // nonzero branch and so carries none, since its siblings already stand beside it. The forks
    // are built before this move is played, so they start from the same position.
    const RecordNode& node = parent.children[branch];
    Json entry = {{"move", moveObject(state.referee.position(), node.move,
                                      state.hasPrevious ? &state.previous : nullptr)}};
    Json forks = Json::array();
    for (size_t other = branch + 1; branch == 0 && other < parent.children.size(); ++other)
        forks.push_back(lineEntries(record, state, &parent, other));
    const int mover = state.referee.sideToMove();
    state.referee.play(node.move); // writers are given checked records
    // The node's recorded total is used when it has one; otherwise the total grows by the move's
    // time, with a missing time counting as 0.
    state.totals[mover] =
        node.totalSeconds >= 0 ? node.totalSeconds : state.totals[mover] + std::max(node.seconds, 0);
    if (node.seconds >= 0) entry["time"] = timeOf(node.seconds, state.totals[mover]);
    if (!node.comment.empty()) entry["comments"] = comments(node.comment);
    if (!forks.empty()) entry["forks"] = std::move(forks);
    state.previous = node.move;
    state.hasPrevious = true;
    return entry;
}

// The line from `parent` on through its child `branch`, then each first child, with its ending.
Json lineEntries(const Record& record, LineState state, const RecordNode* parent, size_t branch) {
    // The main line's ending lives on the record itself, a variation's on its last node.
    const bool onMainLine = parent == &record.start() && branch == 0;
    Json entries = Json::array();
    // After the first move of the line, branch is reset so the line goes on through each first
    // child.
    for (; !parent->children.empty(); branch = 0) {
        entries.push_back(moveEntry(record, state, *parent, branch));
        parent = &parent->children[branch];
    }
    const RecordEnding ending = onMainLine ? record.ending : parent->ending;
    if (ending != RecordEnding::NONE)
        entries.push_back({{"special", csaEndingWord(ending, state.referee.sideToMove()).substr(1)}});
    return entries;
}

Json initialData(const Position& position) {
    // The board is nine columns, file 1 first, each with ranks 1 to 9; an empty square is an empty
    // object, as otherStart reads it.
    Json board = Json::array();
    for (uint8_t file = 1; file <= 9; ++file) {
        Json column = Json::array();
        for (uint8_t rank = 1; rank <= 9; ++rank) {
            const Piece piece = position.at({file, rank});
            column.push_back(piece ? Json{{"color", colorOf(piece.side())}, {"kind", csaPieceCode(piece)}}
                                   : Json::object());
        }
        board.push_back(std::move(column));
    }
    Json hands = Json::array();
    for (const Side side : {Side::Sente, Side::Gote}) {
        Json hand = Json::object();
        // Every hand kind is written, including counts of zero.
        for (const PieceKind kind : HAND_KINDS)
            hand[csaPieceCode(Piece(side, kind))] = position.hand(side).count(kind);
        hands.push_back(std::move(hand));
    }
    return {
        {"color", colorOf(position.sideToMove())}, {"board", std::move(board)}, {"hands", std::move(hands)}};
}

Json initialOf(const Record& record, const Position& start) {
    // Starts that match a listed handicap are written by name only; any other start is written in
    // full as OTHER.
    const std::string handicap = handicapName(record.startSfen);
    for (const auto& [preset, name] : PRESETS)
        if (name == handicap) return {{"preset", preset}};
    return {{"preset", "OTHER"}, {"data", initialData(start)}};
}

} // namespace

std::string writeJkf(const Record& record) {
    // lineEntries copies `start`, so start.referee is still on the start position when initialOf
    // reads it.
    LineState start;
    start.referee.start(record.startSfen);
    Json header = Json::object();
    for (const auto& [key, value] : kifHeaderFields(record)) header[key] = value;
    Json moves = Json::array();
    // The first entry of "moves" has no move; it holds the comment of the start.
    moves.push_back(Json::object());
    if (!record.start().comment.empty()) moves[0]["comments"] = comments(record.start().comment);
    for (Json& entry : lineEntries(record, start, &record.start(), 0)) moves.push_back(std::move(entry));
    const Json jkf = {{"header", std::move(header)},
                      {"initial", initialOf(record, start.referee.position())},
                      {"moves", std::move(moves)}};
    // Texts that are not UTF-8 never come from a reader; should one come, it is marked, not dropped.
    return jkf.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

namespace {

// A value's place in the document: the keys and indices from the top.
using JsonPath = std::vector<std::variant<std::string, size_t>>;

// Takes the path by value, so `JsonPath{"header"} + key` builds a longer copy without touching the
// original.
JsonPath operator+(JsonPath path, std::variant<std::string, size_t> step) {
    path.push_back(std::move(step));
    return path;
}

// Reads the text up to the value at a path and says on which line it begins. The parser reads
// the text through an iterator that leaves behind how far it has come.
class Locator {
  public:
    Locator(std::string_view text, const JsonPath& target) : text_(text), target_(target) {}

    // The parser has already consumed the value's first character, so newlines are counted only
    // before found_ - 1. Returns 0 when the path is never reached or the parse stops on an error.
    int line() {
        reached_ = text_.data();
        Json::sax_parse(Reader{text_.data(), &reached_}, Reader{text_.data() + text_.size(), &reached_},
                        this);
        if (!found_) return 0;
        // The parser has read the value's first character.
        return 1 + static_cast<int>(std::count(text_.data(), std::max(found_ - 1, text_.data()), '\n'));
    }

    // What the parser reports.
    bool null() { return scalar(); }
    bool boolean(bool) { return scalar(); }
    bool number_integer(Json::number_integer_t) { return scalar(); }
    bool number_unsigned(Json::number_unsigned_t) { return scalar(); }
    bool number_float(Json::number_float_t, const std::string&) { return scalar(); }
    bool string(std::string&) { return scalar(); }
    bool binary(Json::binary_t&) { return scalar(); }
    bool start_object(std::size_t) { return open(false); }
    // open(false) pushed an empty key for the object; each key replaces it, so the path names the
    // member about to be read.
    bool key(std::string& key) {
        path_.back() = key;
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(true); }
    bool end_array() { return close(); }
    // Stopping on a parse error leaves found_ null, so line() returns 0.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  private:
    // A minimal input iterator over the text. Every increment writes the new position through
    // `reached`, which is how the Locator learns how far the parser has gone.
    struct Reader {
        using iterator_category = std::input_iterator_tag;
        using value_type = char;
        using difference_type = std::ptrdiff_t;
        using pointer = const char*;
        using reference = const char&;
        const char* at;
        const char** reached;
        reference operator*() const { return *at; }
        Reader& operator++() {
            *reached = ++at;
            return *this;
        }
        Reader operator++(int) {
            Reader before = *this;
            ++*this;
            return before;
        }
        // Only the position matters, so a Reader at the end of the text compares equal to the end
        // Reader.
        bool operator==(const Reader& other) const { return at == other.at; }
    };

    // A value begins: the search ends when it is the one looked for.
    bool begins() {
        // Returning false stops the SAX parse, which is how the search ends.
        if (path_ != target_) return true;
        found_ = reached_;
        return false;
    }
    bool scalar() {
        if (!begins()) return false;
        // A finished scalar moves its array index on by one.
        next();
        return true;
    }
    bool open(bool array) {
        if (!begins()) return false;
        // An array starts at index 0; an object's key is filled in by key().
        path_.push_back(array ? JsonPath::value_type(size_t{0}) : JsonPath::value_type(std::string()));
        return true;
    }
    bool close() {
        // A finished container counts as one value of its parent, so its parent's index moves on.
        path_.pop_back();
        next();
        return true;
    }
    // After a value in an array the next one has the next index.
    void next() {
        // The top value has no parent to advance.
        if (path_.empty()) return;
        if (size_t* index = std::get_if<size_t>(&path_.back())) ++*index;
    }

    std::string_view text_;
    const JsonPath& target_;
    JsonPath path_;
    const char* reached_ = nullptr;
    const char* found_ = nullptr;
};

// A JSON null counts as absent, so callers treat `"x": null` like a missing key.
const Json* member(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

// A whole number from `low` to `high`; nothing for anything else.
std::optional<int> numberIn(const Json* value, int low, int high) {
    if (!value || !value->is_number_integer()) return std::nullopt;
    if (value->is_number_unsigned()) {
        const auto number = value->get<uint64_t>();
        if (number > static_cast<uint64_t>(high) || static_cast<long long>(number) < low) return std::nullopt;
        return static_cast<int>(number);
    }
    const auto number = value->get<int64_t>();
    if (number < low || number > high) return std::nullopt;
    return static_cast<int>(number);
}

std::optional<Square> squareOf(const Json* place) {
    // JKF's x is the file and y the rank, both 1..9; a missing place gives nothing.
    const std::optional<int> file = place ? numberIn(member(*place, "x"), 1, 9) : std::nullopt;
    const std::optional<int> rank = place ? numberIn(member(*place, "y"), 1, 9) : std::nullopt;
    if (!file || !rank) return std::nullopt;
    return Square{static_cast<uint8_t>(*file), static_cast<uint8_t>(*rank)};
}

// {"h": 1, "m": 2, "s": 3} in seconds, the hours optional.
std::optional<int> secondsOf(const Json* time) {
    if (!time) return std::nullopt;
    // A missing hour counts as 0, but a present one must be valid; minutes and seconds are both
    // required. Seconds are not limited to 59: {"m":1,"s":90} gives 150. Each part and the total
    // must stay within LARGEST_RECORD_NUMBER.
    const std::optional<int> hours =
        member(*time, "h") ? numberIn(member(*time, "h"), 0, LARGEST_RECORD_NUMBER) : 0;
    const std::optional<int> minutes = numberIn(member(*time, "m"), 0, LARGEST_RECORD_NUMBER);
    const std::optional<int> seconds = numberIn(member(*time, "s"), 0, LARGEST_RECORD_NUMBER);
    if (!hours || !minutes || !seconds) return std::nullopt;
    const long long total = *hours * 3600LL + *minutes * 60LL + *seconds;
    if (total > LARGEST_RECORD_NUMBER) return std::nullopt;
    return static_cast<int>(total);
}

// A line of moves still to read: its entries, where they are, and the node and position they
// branch off from.
struct PendingLine {
    // Points into the parsed document, which read() keeps alive until the stack is empty.
    const Json* entries;
    JsonPath path;
    // The record's ply to return to before this line's moves are added; `referee` holds the
    // position at that ply.
    size_t ply;
    Referee referee;
};

class JkfReader {
  public:
    // Keeps references to the caller's text and name, which must outlive the reader.
    JkfReader(std::string_view text, const std::string& name) : text_(text), name_(name) {}

    RecordReading read() {
        Json jkf;
        try {
            jkf = Json::parse(text_);
        } catch (const Json::parse_error& error) {
            // error.byte is the 1-based position of the failing byte, so newlines are counted
            // before byte - 1, clamped to the text length.
            const size_t at = std::min<size_t>(error.byte > 0 ? error.byte - 1 : 0, text_.size());
            const int line =
                1 + static_cast<int>(std::count(text_.begin(), text_.begin() + static_cast<long>(at), '\n'));
            return {std::nullopt, readingError(name_, line, translate("Jkf", "JSON として読めません"))};
        }
        // An empty path makes Locator report the line of the top value.
        if (!jkf.is_object()) return refused({}, translate("Jkf", "JKF のオブジェクトではありません"));
        if (!readHeader(jkf) || !readInitial(jkf)) return {std::nullopt, error_};
        const Json* moves = member(jkf, "moves");
        if (!moves || !moves->is_array())
            return refused({"moves"}, translate("Jkf", "指し手の並び (moves) がありません"));
        // The stack starts with the main "moves" array at ply 0 on the start position.
        std::vector<PendingLine> pending{{moves, {"moves"}, 0, referee_}};
        while (!pending.empty()) {
            PendingLine line = std::move(pending.back());
            pending.pop_back();
            // Puts the record back at the line's branch ply so its moves are added as a new branch
            // there.
            record_.goToPly(line.ply);
            if (!readLine(line, pending)) return {std::nullopt, error_};
        }
        record_.showMainLine();
        return {std::move(record_), {}};
    }

  private:
    bool fail(const JsonPath& path, const std::string& reason) {
        // The text is parsed again only when a line number is needed, that is, on failure or for a
        // note.
        error_ = readingError(name_, Locator(text_, path).line(), reason);
        return false;
    }
    RecordReading refused(const JsonPath& path, const std::string& reason) {
        fail(path, reason);
        return {std::nullopt, error_};
    }
    void note(const JsonPath& path, const std::string& text) {
        record_.notes.push_back(readingError(name_, Locator(text_, path).line(), text));
    }

    bool readHeader(const Json& jkf) {
        const Json* header = member(jkf, "header");
        if (!header) return true;
        if (!header->is_object()) return fail({"header"}, translate("Jkf", "読めない見出し"));
        for (const auto& [key, value] : header->items()) {
            if (!value.is_string()) return fail(JsonPath{"header"} + key, translate("Jkf", "読めない見出し"));
            // Header keys and values are read as KIF header fields, the same fields writeJkf
            // writes from.
            readKifHeaderField(record_, key, value.get<std::string>());
        }
        return true;
    }

    bool readInitial(const Json& jkf) {
        const Json* initial = member(jkf, "initial");
        // A file with no "initial" starts from the even position.
        std::string sfen = HIRATE_SFEN;
        if (initial) {
            const Json* preset = member(*initial, "preset");
            if (!preset || !preset->is_string())
                return fail({"initial"}, translate("Jkf", "開始局面の preset がありません"));
            const std::string name = preset->get<std::string>();
            if (name == "OTHER") {
                if (!otherStart(member(*initial, "data"), sfen)) return false;
            } else {
                const auto known = std::find_if(std::begin(PRESETS), std::end(PRESETS),
                                                [&name](const auto& entry) { return entry.first == name; });
                if (known == std::end(PRESETS))
                    return fail({"initial", "preset"},
                                fillIn(translate("Jkf", "知らない手合割 \"%1\""), {name}));
                sfen = handicapSfen(std::string(known->second));
            }
        }
        // The referee judges the start however it was built, and the record keeps the referee's
        // own SFEN of it.
        if (const std::string problem = referee_.start(sfen); !problem.empty())
            return fail({"initial"}, fillIn(translate("Jkf", "開始局面: %1"), {problem}));
        record_.startSfen = referee_.sfen();
        return true;
    }

    // "data": the side to move, the board as nine files of nine squares, the two hands.
    bool otherStart(const Json* data, std::string& sfen) {
        const JsonPath at{"initial", "data"};
        const std::optional<int> color = data ? numberIn(member(*data, "color"), 0, 1) : std::nullopt;
        const Json* board = data ? member(*data, "board") : nullptr;
        const Json* hands = data ? member(*data, "hands") : nullptr;
        if (!color || !board || !board->is_array() || board->size() != 9 || !hands || !hands->is_array() ||
            hands->size() != 2)
            return fail(at, translate("Jkf", "読めない開始局面"));
        Position position;
        position.setSideToMove(*color == 0 ? Side::Sente : Side::Gote);
        for (uint8_t file = 1; file <= 9; ++file) {
            const Json& column = (*board)[file - 1];
            if (!column.is_array() || column.size() != 9)
                return fail(at + "board" + size_t{file - 1u}, translate("Jkf", "読めない開始局面"));
            for (uint8_t rank = 1; rank <= 9; ++rank) {
                const Json& square = column[rank - 1];
                // An empty object is an empty square, as the writer writes it; any other value
                // needs a color of 0 or 1 and a known code.
                if (square.is_object() && square.empty()) continue;
                const std::optional<int> owner = numberIn(member(square, "color"), 0, 1);
                const Json* kind = member(square, "kind");
                const std::optional<Piece> piece =
                    owner && kind && kind->is_string()
                        ? pieceOfCsaCode(kind->get<std::string>(), *owner == 0 ? Side::Sente : Side::Gote)
                        : std::nullopt;
                if (!piece)
                    return fail(at + "board" + size_t{file - 1u} + size_t{rank - 1u},
                                translate("Jkf", "読めない升"));
                position.put({file, rank}, *piece);
            }
        }
        // A hand is an object keyed by CSA code with counts from 0 to 18. Kinds it does not list
        // keep whatever count the default Position has; promoted pieces and the king are refused.
        for (const Side side : {Side::Sente, Side::Gote}) {
            const Json& hand = (*hands)[side == Side::Sente ? 0 : 1];
            const JsonPath handAt = at + "hands" + size_t{side == Side::Sente ? 0u : 1u};
            if (!hand.is_object()) return fail(handAt, translate("Jkf", "読めない持駒"));
            for (const auto& [code, count] : hand.items()) {
                const std::optional<Piece> piece = pieceOfCsaCode(code, side);
                const std::optional<int> number = numberIn(&count, 0, 18);
                if (!piece || piece->promoted() || piece->kind() == PieceKind::King || !number)
                    return fail(handAt + code, translate("Jkf", "読めない持駒"));
                position.setHandCount(side, piece->kind(), *number);
            }
        }
        // otherStart only assembles the position; readInitial's referee.start decides whether it
        // is playable.
        sfen = writeSfen(position);
        return true;
    }

    // The entries of one line: each entry's move, then its ending, time and comments; the forks of
    // an entry are lines that branch off in place of its move, read after this line.
    bool readLine(PendingLine& line, std::vector<PendingLine>& pending) {
        if (!line.entries->is_array()) return fail(line.path, translate("Jkf", "読めない指し手の並び"));
        bool ended = false;
        for (size_t index = 0; index < line.entries->size(); ++index) {
            const Json& entry = (*line.entries)[index];
            const JsonPath path = line.path + index;
            if (!entry.is_object()) return fail(path, translate("Jkf", "読めない指し手"));
            const Json* move = member(entry, "move");
            const Json* forks = member(entry, "forks");
            // The ply before this entry's move, so its forks become siblings of that move.
            const size_t before = record_.ply();
            // The position before the move, copied only when there are forks to start from it.
            const Referee atBranch = forks && move ? line.referee : Referee{};
            bool added = false;
            if (move) {
                // A move after an ending in the same line is refused.
                if (ended) return fail(path, translate("Jkf", "終局の後に指し手があります"));
                Move played;
                if (!readMove(*move, path + "move", line.referee, played)) return false;
                added = record_.addMove(played);
            }
            // The move comes first so that the ending, time and comment apply to the node it made,
            // or to the current node for an entry with no move.
            if (!readSpecial(entry, path, line.referee, ended) || !readTime(entry, path, added) ||
                !readComments(entry, path, move != nullptr))
                return false;
            if (!forks) continue;
            // Forks on an entry with no move have no move to replace; they are noted and skipped.
            if (!move) {
                note(path + "forks", translate("Jkf", "終局の後から分かれる変化を読み飛ばしました"));
                continue;
            }
            if (!forks->is_array()) return fail(path + "forks", translate("Jkf", "読めない変化"));
            // Lines are read last in, first out: the first fork goes on top, and each line's
            // branch point stays on the line shown when it is read.
            const size_t firstFork = pending.size();
            for (size_t fork = 0; fork < forks->size(); ++fork) {
                const Json& variation = (*forks)[fork];
                // A fork must be a non-empty array whose first entry has a move; anything else is
                // noted and skipped.
                const bool hasMove =
                    variation.is_array() && !variation.empty() && member(variation[0], "move");
                if (hasMove)
                    pending.push_back({&variation, path + "forks" + fork, before, atBranch});
                else
                    note(path + "forks" + fork, translate("Jkf", "指し手のない変化を読み飛ばしました"));
            }
            // The forks were pushed in order, so reversing them puts the first fork on top of the
            // stack to be read next.
            std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(firstFork), pending.end());
        }
        return true;
    }

    bool readMove(const Json& move, const JsonPath& path, Referee& referee, Move& played) {
        const Side side = referee.position().sideToMove();
        const std::optional<int> color = numberIn(member(move, "color"), 0, 1);
        const Json* code = member(move, "piece");
        if (!color || !code || !code->is_string()) return fail(path, translate("Jkf", "読めない指し手"));
        // The piece code is read for the side to move, so a color that disagrees is refused before
        // the code is looked at.
        if (*color != colorOf(side)) return fail(path, translate("Jkf", "手番でない側の指し手です"));
        const std::optional<Piece> piece = pieceOfCsaCode(code->get<std::string>(), side);
        if (!piece)
            return fail(path + "piece",
                        fillIn(translate("Jkf", "知らない駒 \"%1\""), {code->get<std::string>()}));
        const Json* promote = member(move, "promote");
        if (promote && !promote->is_boolean())
            return fail(path + "promote", translate("Jkf", "読めない指し手"));
        const bool promotes = promote && promote->get<bool>();
        std::optional<Square> to = squareOf(member(move, "to"));
        // A "to" that is present but unreadable fails; only an absent one falls back to "same".
        if (!to && member(move, "to")) return fail(path + "to", translate("Jkf", "読めない移動先"));
        if (!to) {
            const Json* same = member(move, "same");
            if (!same || !same->is_boolean() || !same->get<bool>())
                return fail(path, translate("Jkf", "読めない移動先"));
            if (record_.ply() == 0) return fail(path, translate("Jkf", "前の指し手がないのに同があります"));
            // After goToPly and the moves added since, the current node is the previous move of
            // this line.
            to = record_.current().move.to();
        }
        if (const Json* from = member(move, "from")) {
            const std::optional<Square> square = squareOf(from);
            if (!square) return fail(path + "from", translate("Jkf", "読めない移動元"));
            // The piece must match the board exactly, promotion included, because JKF writes the
            // piece before the move. The square is shown as file*10+rank, so file 7, rank 7 gives
            // "77".
            if (referee.position().at(*square) != *piece)
                return fail(path, fillIn(translate("Jkf", "指し手の駒 %1 が %2 にありません"),
                                         {code->get<std::string>(),
                                          std::to_string(square->file * 10 + square->rank)}));
            played = Move::boardMove(*square, *to, promotes);
        } else {
            // Without a from-square the move is a drop (the normalized form), or, with directions
            // or without the kind in hand, the move of the board piece they single out.
            std::string distinction;
            if (const Json* relative = member(move, "relative")) {
                if (!relative->is_string() || !kanjiOf(relative->get<std::string>(), distinction))
                    return fail(path + "relative", translate("Jkf", "読めない指し手"));
            } else if (referee.position().hand(side).has(piece->kind()) && !piece->promoted()) {
                // With no directions, an unpromoted kind the mover holds in hand is read as a
                // drop; otherwise findKifuMove looks for the board piece that can reach `to`.
                distinction = "打";
            }
            const KifuMoveReading reading =
                findKifuMove(referee.position(), *to, *piece, distinction, promotes);
            if (!reading.move)
                return fail(path, fillIn(translate("Jkf", "指せない手 %1: %2"),
                                         {move.dump(), kifuMoveProblemText(reading.problem)}));
            played = *reading.move;
        }
        // findKifuMove and the from-square path only pick a move; the referee decides whether it
        // can be played, and the line's position moves on with it.
        if (const std::string problem = referee.play(played); !problem.empty())
            return fail(path, fillIn(translate("Jkf", "指せない手 %1: %2"), {move.dump(), problem}));
        return true;
    }

    // The inverse of relativeLetters, appending to `kanji`: "RU" gives "右上". Any unknown letter
    // refuses the whole string.
    static bool kanjiOf(const std::string& letters, std::string& kanji) {
        for (const char letter : letters) {
            const auto known = std::find_if(std::begin(RELATIVE_LETTERS), std::end(RELATIVE_LETTERS),
                                            [letter](const auto& entry) { return entry.first == letter; });
            if (known == std::end(RELATIVE_LETTERS)) return false;
            kanji += known->second;
        }
        return true;
    }

    // "special": how the line ended, in CSA's words without "%".
    bool readSpecial(const Json& entry, const JsonPath& path, const Referee& referee, bool& ended) {
        const Json* special = member(entry, "special");
        if (!special) return true;
        if (!special->is_string()) return fail(path + "special", translate("Jkf", "読めない終局"));
        const std::string word = special->get<std::string>();
        // The word gets its '%' back so csaEnding can be reused. The referee has already played
        // the entry's move, so a foul is judged for the side to move after it.
        std::optional<RecordEnding> ending = csaEnding("%" + word, referee.sideToMove());
        if (!ending) {
            ending = RecordEnding::CHUDAN;
            note(path + "special",
                 fillIn(translate("Jkf", "知らない終局 %1 を中断として読みました"), {word}));
        }
        // Later moves in the same line are refused once the line has ended.
        ended = true;
        record_.endLine(*ending);
        return true;
    }

    // The time of a move read as a new node; the time of an ending is not kept.
    bool readTime(const Json& entry, const JsonPath& path, bool newMove) {
        const Json* time = member(entry, "time");
        // Only a move that addMove reports as new gets a time, so an ending or an existing node
        // keeps what it has.
        if (!time || !newMove) return true;
        const std::optional<int> seconds = secondsOf(member(*time, "now"));
        if (!seconds) return fail(path + "time", translate("Jkf", "読めない消費時間"));
        // "now" must be readable; a missing or unreadable "total" is kept as -1.
        record_.setTime(*seconds, secondsOf(member(*time, "total")).value_or(-1));
        return true;
    }

    // The comment of the move of the entry, or of the start; one on an ending goes with the line's
    // last move.
    bool readComments(const Json& entry, const JsonPath& path, bool withMove) {
        const Json* comments = member(entry, "comments");
        if (!comments) return true;
        if (!comments->is_array()) return fail(path + "comments", translate("Jkf", "読めないコメント"));
        std::string text;
        for (size_t line = 0; line < comments->size(); ++line) {
            if (!(*comments)[line].is_string())
                return fail(path + "comments" + line, translate("Jkf", "読めないコメント"));
            // The lines are joined with '\n', undoing the writer's split.
            text += (line ? "\n" : "") + (*comments)[line].get<std::string>();
        }
        // A move's comment replaces the node's comment. An entry without a move sets the start's
        // comment when it is on the start and that comment is still empty. Otherwise it is
        // appended as a line, so a comment on an ending goes to the line's last move.
        if (withMove || (record_.ply() == 0 && record_.current().comment.empty()))
            record_.setComment(text);
        else
            record_.addCommentLine(text);
        return true;
    }

    std::string_view text_;
    const std::string& name_;
    Record record_;
    // Holds the start position from readInitial; the first PendingLine takes a copy of it.
    Referee referee_;
    std::string error_;
};

} // namespace

RecordReading readJkf(std::string_view text, const std::string& name) {
    // A fresh reader is built for each call, so no state carries over between files.
    return JkfReader(text, name).read();
}

} // namespace kesuramo

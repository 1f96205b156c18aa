/*
 * Parses SFEN text into a Position, reporting the first problem with its field and character
 * offset, and writes a Position back as SFEN. readSfen splits the text at blanks into fields that
 * keep their offsets, then feeds the board and the hands to one Reader. The Reader's piece counts
 * span both fields, so a kind cannot exceed the set across board and hands together. The side to
 * move, the optional move number and a final test that the side not to move is out of check
 * follow. readPlayableSfen adds the two-king rule on top, and sfenProblemText turns a problem into
 * interface words.
 */
#include "game/Sfen.h"

#include "game/Promotion.h"
#include "game/Translation.h"

#include <array>
#include <vector>

namespace kesuramo {
namespace {

// A blank-separated word of the text, with the offset of its first character in the whole text,
// used to place errors.
struct Field {
    std::string_view text;
    int offset;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// A run of blanks of any length separates fields, and no field is ever empty. Example: " b  -"
// gives {"b", 1} and {"-", 4}.
std::vector<Field> fieldsOf(std::string_view text) {
    std::vector<Field> fields;
    for (size_t at = 0; at < text.size();) {
        if (isBlank(text[at])) {
            ++at;
            continue;
        }
        const size_t start = at;
        while (at < text.size() && !isBlank(text[at])) ++at;
        fields.push_back({text.substr(start, at - start), static_cast<int>(start)});
    }
    return fields;
}

// Everything read so far: the position and how many pieces of each kind it holds.
class Reader {
  public:
    std::optional<SfenProblem> board(Field field);
    std::optional<SfenProblem> hands(Field field);
    Position position;

  private:
    std::optional<SfenProblem> count(PieceKind kind, Side side, int pieces, char letter, SfenField where,
                                     int offset);

    // Pieces seen so far per kind, for both sides together, with promoted ones under their base
    // letter's kind. Kings are counted per side in kings_ instead.
    std::array<int, PIECE_KIND_COUNT + 1> pieces_{};
    std::array<int, 2> kings_{};
};

SfenProblem problemAt(SfenError error, SfenField field, int offset) {
    return {error, field, offset};
}

// Adds pieces of kind and reports TooManyPieces once the running total passes piecesInSet(kind),
// or once side has a second king. Both callers stop reading at the first problem returned.
std::optional<SfenProblem> Reader::count(PieceKind kind, Side side, int pieces, char letter, SfenField where,
                                         int offset) {
    const bool tooMany = kind == PieceKind::King
                             ? ++kings_[static_cast<size_t>(side)] > 1
                             : (pieces_[static_cast<size_t>(kind)] += pieces) > piecesInSet(kind);
    if (!tooMany) return std::nullopt;
    SfenProblem problem = problemAt(SfenError::TooManyPieces, where, offset);
    problem.letter = letter;
    return problem;
}

// Reads ranks 1 to 9, each from file 9 down, in text order. file is the next file to fill, so a
// full rank leaves it at 0; for "1r5b1", 1 leaves file 8, r fills 8, 5 leaves 2, b fills 2, and 1
// leaves 0. Only the first two-pawn clash is remembered, and it is returned only after the whole
// board has passed every other check.
std::optional<SfenProblem> Reader::board(Field field) {
    int rank = 1, file = 9; // the next square to fill
    bool promoted = false;
    std::optional<SfenProblem> twoPawns;
    std::array<std::array<bool, 10>, 2> pawnOnFile{};
    const auto at = [&field](SfenError error, size_t i) {
        return problemAt(error, SfenField::Board, field.offset + static_cast<int>(i));
    };
    const auto onRank = [&](SfenError error, size_t i) {
        SfenProblem problem = at(error, i);
        problem.rank = rank;
        return problem;
    };
    for (size_t i = 0; i < field.text.size(); ++i) {
        const char c = field.text[i];
        // A pending '+' must be followed by a letter, so "++", "+/" and "+3" end here with the
        // offset of the '+'.
        if (promoted && !pieceKindOfLetter(c)) return at(SfenError::PromotionMarkAlone, i - 1);
        if (c == '/') {
            if (file != 0) return onRank(SfenError::RankTooShort, i);
            // A '/' that would start a tenth rank fails here. Because file must reach 0 first,
            // "8/" reports the short rank instead.
            if (++rank > 9) return at(SfenError::TooManyRanks, i);
            file = 9;
        } else if (c >= '1' && c <= '9') {
            file -= c - '0';
            if (file < 0) return onRank(SfenError::RankTooLong, i);
        } else if (c == '+') {
            promoted = true;
        } else {
            const std::optional<PieceKind> kind = pieceKindOfLetter(c);
            if (!kind) {
                SfenProblem problem = at(SfenError::UnknownPieceLetter, i);
                problem.letter = c;
                return problem;
            }
            // A letter after the rank's ninth square has no square left.
            if (file < 1) return onRank(SfenError::RankTooLong, i);
            // Built before the checks so that CannotPromote and NoFurtherMove share the letter and
            // rank; after a '+', its offset points at the '+'.
            SfenProblem problem = onRank(SfenError::CannotPromote, promoted ? i - 1 : i);
            problem.letter = c;
            if (promoted && !canPromote(*kind)) return problem;
            const Side side = sideOfLetter(c);
            if (auto tooMany = count(*kind, side, 1, c, SfenField::Board, field.offset + static_cast<int>(i)))
                return tooMany;
            if (!promoted && mustPromote(*kind, side, rank)) {
                problem.error = SfenError::NoFurtherMove;
                return problem;
            }
            // Promoted pawns never clash. pawnOnFile is indexed by side and then by file 1..9.
            if (*kind == PieceKind::Pawn && !promoted) {
                bool& pawn = pawnOnFile[static_cast<size_t>(side)][static_cast<size_t>(file)];
                if (pawn && !twoPawns) {
                    twoPawns = at(SfenError::TwoPawns, i);
                    twoPawns->file = file;
                }
                pawn = true;
            }
            position.put({static_cast<uint8_t>(file), static_cast<uint8_t>(rank)},
                         Piece(side, *kind, promoted));
            promoted = false;
            --file;
        }
    }
    // A '+' as the field's last character.
    if (promoted) return at(SfenError::PromotionMarkAlone, field.text.size() - 1);
    // Also catches fewer than nine ranks. The offset is one past the field's end, where the
    // missing squares would go.
    if (rank != 9 || file != 0) return at(SfenError::BoardNotNineByNine, field.text.size());
    return twoPawns;
}

// A count comes before its letter; a bare letter means one, and repeated letters add up, so "P2P"
// gives three pawns. "-" means an empty hand only when it is the whole field.
std::optional<SfenProblem> Reader::hands(Field field) {
    if (field.text == "-") return std::nullopt;
    int number = 0;
    for (size_t i = 0; i < field.text.size(); ++i) {
        const char c = field.text[i];
        const int offset = field.offset + static_cast<int>(i);
        if (c >= '0' && c <= '9') {
            // Only a leading 0 is refused; an inner one is not, so "10P" reads as ten.
            if (number == 0 && c == '0') return problemAt(SfenError::HandCountZero, SfenField::Hands, offset);
            number = number * 10 + (c - '0');
            // Checked digit by digit, so "19P" fails at the 9 and number never grows large.
            if (number > 18) return problemAt(SfenError::HandCountTooLarge, SfenField::Hands, offset);
            continue;
        }
        const std::optional<PieceKind> kind = pieceKindOfLetter(c);
        // Kings never go in hand, so their letter is reported like an unknown one.
        if (!kind || *kind == PieceKind::King) {
            SfenProblem problem = problemAt(SfenError::UnknownHandPiece, SfenField::Hands, offset);
            problem.letter = c;
            return problem;
        }
        const Side side = sideOfLetter(c);
        const int pieces = number == 0 ? 1 : number;
        if (auto tooMany = count(*kind, side, pieces, c, SfenField::Hands, offset)) return tooMany;
        position.setHandCount(side, *kind, position.hand(side).count(*kind) + pieces);
        number = 0;
    }
    // Trailing digits such as "P2"; the offset is the field's end.
    if (number != 0)
        return problemAt(SfenError::CountWithoutPiece, SfenField::Hands,
                         field.offset + static_cast<int>(field.text.size()));
    return std::nullopt;
}

// Accepts digits only, with a value of at least 1; leading zeros pass, so "007" is 7. The guard
// before each multiply keeps number at most 1,000,000,009, which fits in an int.
std::optional<int> moveNumber(std::string_view text) {
    int number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9' || number > 100'000'000) return std::nullopt;
        number = number * 10 + (c - '0');
    }
    if (number < 1) return std::nullopt;
    return number;
}

SfenReading refused(SfenProblem problem) {
    return {std::nullopt, problem};
}

} // namespace

// Checks follow text order and the first problem wins, so a bad board hides a bad side.
SfenReading readSfen(std::string_view text) {
    const std::vector<Field> fields = fieldsOf(text);
    const int end = static_cast<int>(text.size());
    // The problem names the first absent field, at the end of the text. With two fields it names
    // the hands before the board is even read.
    if (fields.size() < 3) {
        const SfenField missing = fields.empty()       ? SfenField::Board
                                  : fields.size() == 1 ? SfenField::Side
                                                       : SfenField::Hands;
        return refused(problemAt(SfenError::MissingField, missing, end));
    }
    // The offset points at the fifth field.
    if (fields.size() > 4)
        return refused(problemAt(SfenError::ExtraText, SfenField::Whole, fields[4].offset));
    Reader reader;
    if (auto problem = reader.board(fields[0])) return refused(*problem);
    const Field side = fields[1];
    if (side.text != "b" && side.text != "w")
        return refused(problemAt(SfenError::BadSide, SfenField::Side, side.offset));
    reader.position.setSideToMove(side.text == "b" ? Side::Sente : Side::Gote);
    if (auto problem = reader.hands(fields[2])) return refused(*problem);
    if (fields.size() == 4) {
        const std::optional<int> number = moveNumber(fields[3].text);
        if (!number)
            return refused(problemAt(SfenError::BadMoveNumber, SfenField::MoveNumber, fields[3].offset));
        reader.position.setPly(*number);
    }
    // The side to move could take the king that is not to move: no game gets here.
    Position turned = reader.position;
    turned.setSideToMove(opponent(reader.position.sideToMove()));
    if (turned.inCheck()) return refused(problemAt(SfenError::SideNotToMoveInCheck, SfenField::Whole, 0));
    return {reader.position, {}};
}

SfenReading readPlayableSfen(std::string_view text) {
    SfenReading reading = readSfen(text);
    // Errors from readSfen pass through unchanged; KingMissing is tested only on a position that
    // read cleanly.
    if (reading.position && !reading.position->playable())
        return refused(problemAt(SfenError::KingMissing, SfenField::Board, 0));
    return reading;
}

// A run of empty squares within a rank is at most 9, so it fits in one digit. Hands are written
// sente's first, then gote's, each from Rook down to Pawn by PieceKind value. Example: sente
// holding two pawns, gote one bishop, sente to move at ply 1, ends in " b 2Pb 1".
std::string writeSfen(const Position& position) {
    std::string text;
    for (int rank = 1; rank <= 9; ++rank) {
        int empty = 0;
        for (int file = 9; file >= 1; --file) {
            const Piece piece = position.at({static_cast<uint8_t>(file), static_cast<uint8_t>(rank)});
            if (!piece) {
                ++empty;
                continue;
            }
            if (empty) text += static_cast<char>('0' + empty);
            empty = 0;
            if (piece.promoted()) text += '+';
            text += pieceLetter(piece.kind(), piece.side());
        }
        if (empty) text += static_cast<char>('0' + empty);
        if (rank < 9) text += '/';
    }
    text += position.sideToMove() == Side::Sente ? " b " : " w ";
    std::string hands;
    for (const Side side : {Side::Sente, Side::Gote})
        for (int kind = static_cast<int>(PieceKind::Rook); kind >= static_cast<int>(PieceKind::Pawn);
             --kind) {
            const int count = position.hand(side).count(static_cast<PieceKind>(kind));
            // A count of 10 or more takes several digits, which hands() reads back.
            if (count > 1) hands += std::to_string(count);
            if (count > 0) hands += pieceLetter(static_cast<PieceKind>(kind), side);
        }
    text += hands.empty() ? "-" : hands;
    return text + " " + std::to_string(position.ply());
}

// Returns an empty string only for a value outside the enum.
std::string sfenProblemText(const SfenProblem& problem) {
    const std::string letter(1, problem.letter);
    const std::string rank = std::to_string(problem.rank);
    switch (problem.error) {
    case SfenError::MissingField:
        return translate("Sfen", "局面には盤・手番・持駒が必要です");
    case SfenError::ExtraText:
        return translate("Sfen", "局面の後に余分な文字があります");
    case SfenError::RankTooShort:
        return fillIn(translate("Sfen", "%1段目が9升ではありません"), {rank});
    case SfenError::RankTooLong:
        return fillIn(translate("Sfen", "%1段目が9升を超えています"), {rank});
    case SfenError::TooManyRanks:
        return translate("Sfen", "段が9段を超えています");
    case SfenError::BoardNotNineByNine:
        return translate("Sfen", "盤が9段9升ではありません");
    case SfenError::UnknownPieceLetter:
        return fillIn(translate("Sfen", "知らない駒の文字 '%1'"), {letter});
    case SfenError::PromotionMarkAlone:
        return translate("Sfen", "'+' の後に駒の文字がありません");
    case SfenError::CannotPromote:
        return fillIn(translate("Sfen", "'+%1' は成れない駒です"), {letter});
    case SfenError::TooManyPieces:
        return fillIn(translate("Sfen", "駒が多すぎます '%1'"), {letter});
    case SfenError::NoFurtherMove:
        return fillIn(translate("Sfen", "'%1' は %2段目では動けません"), {letter, rank});
    case SfenError::TwoPawns:
        return fillIn(translate("Sfen", "二歩: %1筋に成っていない歩が2枚あります"),
                      {std::to_string(problem.file)});
    case SfenError::BadSide:
        return translate("Sfen", "手番が b でも w でもありません");
    case SfenError::UnknownHandPiece:
        return fillIn(translate("Sfen", "知らない持駒 '%1'"), {letter});
    case SfenError::HandCountZero:
        return translate("Sfen", "持駒の数が 0 で始まっています");
    case SfenError::HandCountTooLarge:
        return translate("Sfen", "同じ駒の持駒が18枚を超えています");
    case SfenError::CountWithoutPiece:
        return translate("Sfen", "持駒の数の後に駒がありません");
    case SfenError::BadMoveNumber:
        return translate("Sfen", "手数が1以上の数ではありません");
    case SfenError::SideNotToMoveInCheck:
        return translate("Sfen", "手番でない側に王手がかかっています");
    case SfenError::KingMissing:
        return translate("Sfen", "双方の玉が盤上に必要です");
    }
    return {};
}

} // namespace kesuramo

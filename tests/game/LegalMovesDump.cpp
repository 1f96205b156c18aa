// legal_moves_dump FILE...: for every position command of the files (one a line), the legal moves
// of each position of the game, one line of USI moves sorted as text per position, up to the
// first move that is not legal and after the last one. A line "game N" opens each game. For the
// comparison with the rules library (check-legal-moves.mjs).

#include "game/Notation.h"
#include "game/Position.h"
#include "game/Sfen.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace kesuramo;

namespace {

std::string movesLine(const Position& position) {
    std::vector<std::string> moves;
    for (const Move& move : position.legalMoves()) moves.push_back(usiText(move));
    std::sort(moves.begin(), moves.end());
    std::string line;
    for (const std::string& move : moves) line += (line.empty() ? "" : " ") + move;
    return line;
}

// "position startpos moves ..." or "position sfen <4 fields> moves ...".
bool dumpGame(const std::string& command, std::ostream& out) {
    std::istringstream words(command);
    std::string word, sfen;
    words >> word >> word;
    if (word == "sfen") {
        for (int field = 0; field < 4 && words >> word; ++field) sfen += (field ? " " : "") + word;
    }
    const SfenReading reading = sfen.empty() ? SfenReading{Position::evenStart(), {}} : readSfen(sfen);
    if (!reading.position) return false;
    Position position = *reading.position;
    words >> word; // "moves"
    while (true) {
        out << movesLine(position) << '\n';
        if (!(words >> word)) return true;
        const MoveReading move = readUsiMove(word);
        if (!move.move || position.legality(*move.move) != MoveLegality::Legal) return true;
        position.make(*move.move);
    }
}

} // namespace

int main(int argc, char** argv) {
    int game = 0;
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i]);
        for (std::string line; std::getline(file, line);) {
            if (!line.starts_with("position")) continue;
            std::cout << "game " << ++game << '\n';
            if (!dumpGame(line, std::cout)) {
                std::cerr << argv[i] << ": cannot read " << line << '\n';
                return 1;
            }
        }
    }
    return 0;
}

// The engine's output as the program reads it: bytes in pieces of any size through the line
// assembler, every "bestmove" line through the move reader and, when the move is legal, played
// on the board, which must stay consistent.
#include "board/Invariants.h"
#include "engine/LineAssembler.h"
#include "game/Notation.h"
#include "game/UsiMove.h"
#include "play/PlayMove.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace kesuramo;

void check(bool condition) {
    if (!condition) std::abort();
}

class Board {
  public:
    Board() { setOutEvenGame(game_, board_, scene_); }
    void bestmove(std::string_view line) {
        const std::string move = readBestmove(line).move;
        if (!usiMoveProblem(game_, move).empty()) return;
        SilentFeedback silent;
        check(playUsiMove(game_, board_, scene_, silent, move).empty());
        check(boardInconsistency(board_, game_.position).empty());
    }

  private:
    Game game_;
    BoardModel board_;
    ScenePoses scene_;
};

void takeLine(Board& board, const std::string& line) {
    check(line.size() <= LineAssembler::MAX_LINE);
    if (line.starts_with("bestmove")) board.bestmove(line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte sets the size of the pieces the bytes arrive in, as polls cut them.
    const size_t piece = 1 + data[0] % 64;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    LineAssembler assembler;
    Board board;
    for (size_t at = 0; at < bytes.size(); at += piece)
        for (const std::string& line : assembler.add(bytes.substr(at, piece))) takeLine(board, line);
    if (auto last = assembler.finish()) takeLine(board, *last);
    return 0;
}

// usi-replay: reads one USI position command on standard input and prints the referee's verdict
// on each move, then the position reached.

#include "tools/usi-replay/UsiReplay.h"

#include <iostream>
#include <iterator>
#include <string>

int main() {
    const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    const kesuramo::ReplayOutcome outcome = kesuramo::replayPositionCommand(input);
    std::cout << outcome.out;
    std::cerr << outcome.err;
    return outcome.exitStatus;
}

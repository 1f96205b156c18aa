#pragma once
// The capture log the command information window shows: one line per capture, written as the
// capture is made and cut with the record.

#include <optional>
#include <string>

namespace kesuramo {

// One line: the move, the piece object taken, its square (file digit, rank digit), its mark ('+'
// promoted or a gold, '-' otherwise) and letter as it stood, the side that lost it, the side that
// took it, its kind and the stand slot it went to.
struct CaptureLogLine {
    int move = 0, object = 0, file = 0, rank = 0;
    char mark = '-', letter = 0;
    int loser = 0, taker = 0, kind = 0, slot = 0;
};
std::string captureLogText(const CaptureLogLine& line);
std::optional<CaptureLogLine> readCaptureLogLine(const std::string& text);

} // namespace kesuramo

#pragma once
// The game's text lists: the move record, the capture log and the engine traffic. The game keeps
// them whether any window shows them or not; the command information window only displays them.

#include <string>
#include <vector>

namespace kesuramo {

using TextLines = std::vector<std::string>;

struct RecordLists {
    TextLines sentBlock;   // the command block last sent to the engine (the send buffer)
    TextLines receivedLog; // log of everything the engine wrote; debug displays
    TextLines lastPoll;    // text of the latest poll of the engine's output
    TextLines moveRecord;  // "START", then line i = move i
    TextLines captureLog;  // one comma-separated line per capture
};

} // namespace kesuramo

#pragma once
// The text lists of the command information window. The game uses them whether the window is
// shown or not, so they live here as plain lines; the window only displays them.

#include <string>
#include <vector>

namespace kesuramo {

using TextLines = std::vector<std::string>;

struct RecordLists {
    TextLines Memo1;     // the command block last sent to the engine (the send buffer)
    TextLines RichEdit3; // log of everything the engine wrote; debug displays
    TextLines RichEdit2; // text of the latest poll of the engine's output
    TextLines Memo4;     // move record: "START", then line i = move i
    TextLines Memo5;     // capture log, one comma-separated line per capture
};

} // namespace kesuramo

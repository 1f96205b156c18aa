#pragma once
// Turns the bytes of one engine stream into lines. A read can end in the middle of a line; the
// unfinished part is kept and completed by the next read, so a "bestmove" cut in two by a poll is
// still seen whole. A line may end in CR LF, LF or a lone CR.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kesuramo {

class LineAssembler {
  public:
    // Longest line kept. A longer one is handed out cut at this length as soon as it goes past it,
    // and the rest of it is dropped up to its line break: an engine that writes without line
    // breaks cannot make the program's memory grow.
    static constexpr std::size_t MAX_LINE = 65536;

    // The lines that these bytes complete, in order.
    std::vector<std::string> add(std::string_view bytes);
    // The unfinished line, for a stream that has ended; nothing if there is none.
    std::optional<std::string> finish();
    // How many lines were cut since the last call.
    std::size_t takeCutLines();
    void clear();

  private:
    void endLine(std::vector<std::string>& lines);

    std::string partial_;
    bool afterCarriageReturn_ = false; // an LF right after it belongs to the same line break
    bool droppingRest_ = false;        // the line was cut; its rest is skipped up to its break
    std::size_t cutLines_ = 0;
};

} // namespace kesuramo

#pragma once
// The CSA server protocol (version 1.2.1) as values: what a server's lines say, the Game_Summary
// that proposes a game, a move in the protocol's form both ways, and an ending with its result.
// Plain text in, values out: nothing here knows sockets or the course of a game.

#include "game/GameState.h"
#include "game/Move.h"
#include "game/Position.h"
#include "play/GameEndReason.h"
#include "records/Record.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kesuramo {

// One line from the server, by what it says.
struct ServerLine {
    enum class Kind : uint8_t {
        KeepAlive,     // an empty line: the server's answer to ours, or its own keep-alive
        LoginOk,       // "LOGIN:<name> OK"
        LoginRefused,  // "LOGIN:incorrect"
        LogoutDone,    // "LOGOUT:completed"
        SummaryBegins, // "BEGIN Game_Summary"; the summary's lines follow to "END Game_Summary"
        Start,         // "START:<game id>"
        Reject,        // "REJECT:<game id> by <name>"
        Move,          // "+7776FU,T3": a move of either side with the time charged for it
        Special,       // "%TORYO", "%KACHI", "%CHUDAN" as the server repeats them
        Ending,        // "#RESIGN", "#TIME_UP", ... : why the game ended
        Result,        // "#WIN", "#LOSE", "#DRAW", "#CENSORED": the game's result for us
        Unknown,       // anything else, or a move whose time cannot be read
    };
    Kind kind = Kind::Unknown;
    std::string text;        // the game id of START/REJECT, the move, special, ending or result word
    long long timeUnits = 0; // a move's T, in the summary's time units
};
ServerLine readServerLine(std::string_view line);

// The ending lines the protocol has, each after the move or special that led to it.
enum class CsaEnding : uint8_t {
    None,
    Resign,         // #RESIGN
    TimeUp,         // #TIME_UP
    IllegalMove,    // #ILLEGAL_MOVE, also a failed 入玉宣言 after %KACHI
    Sennichite,     // #SENNICHITE: 千日手
    OuteSennichite, // #OUTE_SENNICHITE: 連続王手の千日手, the checking side loses
    Jishogi,        // #JISHOGI: after %KACHI the declarer's win, otherwise 持将棋
    MaxMoves,       // #MAX_MOVES
    Chudan,         // #CHUDAN: broken off
};
CsaEnding csaEndingOf(std::string_view word);

// One side's time as the summary gives it, in milliseconds.
struct CsaSideTime {
    long long totalMs = 0;
    long long byoyomiMs = 0;
    long long incrementMs = 0;
    long long leastPerMoveMs = 0;
    bool roundUp = false; // Time_Roundup: the server counts a started unit as a whole one
};

// The Game_Summary: the game the server proposes.
struct GameSummary {
    std::string protocolVersion, protocolMode, format, declaration, gameId;
    std::array<std::string, 3> names; // by side: [SENTE] Name+, [GOTE] Name-
    int ourSide = 0;                  // Your_Turn
    int toMove = SENTE;               // To_Move
    int maxMoves = 0;                 // Max_Moves; 0 for none
    long long timeUnitMs = 1000;      // Time_Unit
    std::array<CsaSideTime, 3> time;  // by side; the Time block sets both, Time+ and Time- one each
    // The Position block: the start, and the moves already played from it with their times.
    std::string startSfen = HIRATE_SFEN;
    std::vector<Move> earlierMoves;
    std::vector<long long> earlierTimeUnits;
    std::vector<std::string> unknownLines; // lines the reader does not know, with their line
};

enum class SummaryError : uint8_t {
    None,
    NotClosed,   // the summary or one of its blocks has no END line
    BadValue,    // a number, a side or a time unit that cannot be read
    BadPosition, // the Position block cannot be read, or its moves cannot be played
    MissingSide, // no Your_Turn
};

struct SummaryReading {
    std::optional<GameSummary> summary;
    SummaryError error = SummaryError::None;
    int line = 0; // the line at fault, from 1 at "BEGIN Game_Summary"
    std::string detail;
};
// Reads the summary's lines from "BEGIN Game_Summary" to "END Game_Summary", both included.
SummaryReading readGameSummary(const std::vector<std::string>& lines);
std::string summaryErrorText(const SummaryReading& reading);

// A move as the protocol writes it ("+7776FU", "-0055KA", "+2822UM"), made in `before`.
std::string csaMoveText(const Move& move, const Position& before);
// The move a protocol move names in `before`; nothing when it names no move of the side to move
// that the position could hold (its legality is the rules' to judge).
std::optional<Move> readCsaMove(std::string_view text, const Position& before);
// The floodgate comment that goes with an engine's move `played` in `before`: its evaluation from
// sente's side and the line it expects after the move, "* 123 -3334FU +2726FU", written as far as
// the line's moves can be played.
std::string floodgateComment(const Evaluation& evaluation, const Position& before, const Move& played);

} // namespace kesuramo

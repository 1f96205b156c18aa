#pragma once
// A player of a game as the course of the game sees it: asked for its move when its side is to
// move, it answers with a move, a resignation, a declaration (入玉宣言) or a forfeit with its
// reason, whatever kind of player it is. A USI engine answers when its output arrives (the course
// watches the descriptors it names and calls outputArrived); the human at the board answers when
// the board input completes a move; a player over the network would answer when its server speaks.
// Nothing here waits.

#include "engine/UsiDialogue.h"
#include "game/Move.h"
#include "game/Position.h"
#include "play/GameEndReason.h"
#include "records/Record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kesuramo {

// Why a player lost without a move, resignation or declaration of its own.
enum class ForfeitReason : uint8_t {
    IllegalMove,      // its move cannot be played, as a player that judges moves itself says
    EngineEnded,      // the engine process ended, or could not be started
    NoAnswer,         // it did not answer in time
    UnreadableAnswer, // what it answered is no move
};

// The time a server that keeps the game's clocks charged for a move, and what it leaves the mover.
struct ChargedTime {
    int ms = 0;
    int mainLeftMs = 0;
};

// An ending a player reports for the whole game, as a server that judges the game announced it.
struct ReportedEnding {
    int winner = 0; // SENTE or GOTE; 0 for a draw or a game broken off
    GameEndReason reason = GameEndReason::Resign;
    std::string detail;
};

// What a player answers to its turn. A forfeit may also come when it is not the player's turn.
struct PlayerAnswer {
    enum class Kind : uint8_t { Move, Resign, Declare, Forfeit };
    Kind kind = Kind::Move;
    Move move;
    // An engine's evaluation of the position after its move, from sente's side.
    std::optional<Evaluation> evaluation;
    ForfeitReason reason = ForfeitReason::NoAnswer;
    std::string detail; // a forfeit's particulars in words: what was answered, how the engine ended
    // The time the move took as the server that keeps the clocks charged it, in place of the
    // course's own measure.
    std::optional<ChargedTime> charged;

    static PlayerAnswer moved(const Move& move, std::optional<Evaluation> evaluation = std::nullopt);
    static PlayerAnswer resigned();
    static PlayerAnswer declared();
    static PlayerAnswer forfeited(ForfeitReason reason, std::string detail);
};

// What the side to move is told on its turn.
struct Turn {
    std::string startSfen;   // the game's start position, full SFEN
    std::vector<Move> moves; // every move since
    Position position;       // where they lead; its side to move is the player's
    // The clock as it reads now (both main times and increments, the mover's byoyomi), or a fixed
    // search asked of an engine in place of the times.
    GoLimits limits;
};

// How a game ended for one player.
enum class PlayerOutcome : uint8_t { Won, Lost, Drawn };

class Player;

// Whoever runs the game hears from its players here. A player may call in from within any of its
// own functions that the runner calls, and does nothing after the call.
class PlayerListener {
  public:
    virtual ~PlayerListener() = default;
    // The player can be asked for moves (an engine has finished its handshake).
    virtual void playerReady(Player& player) = 0;
    virtual void playerAnswered(Player& player, const PlayerAnswer& answer) = 0;
    // A server that keeps the clocks charged `side` for its last move, which is in the record.
    virtual void timeCharged(Player& /*player*/, int /*side*/, const ChargedTime& /*charged*/) {}
    // The game ended as the player's server judged it (a time-out, the opponent's resignation, a
    // repetition, the connection lost): no more moves come.
    virtual void endReported(Player& /*player*/, const ReportedEnding& /*ending*/) {}
};

class Player {
  public:
    virtual ~Player() = default;
    // The name a record gives the player: an engine's "id name" once it has said it.
    virtual std::string name() const = 0;
    // Gets ready for a game; the listener hears playerReady, or a forfeit.
    virtual void prepare(PlayerListener& listener) = 0;
    // The player's side is to move: its answer follows through the listener.
    virtual void yourTurn(const Turn& turn) = 0;
    // The opponent has moved, taking `ms`, with the evaluation it gave. An engine learns the moves
    // with its next turn; a player over the network passes them on.
    virtual void opponentMoved(const Move& /*move*/, int /*ms*/,
                               const std::optional<Evaluation>& /*evaluation*/) {}
    // The answer asked for is no longer wanted.
    virtual void stop() = 0;
    // The mover's time has run out: an answer it already sent on its way is taken now, before
    // the game is lost on time (an engine counts its time from when it read its turn).
    virtual void lastChance() {}
    // The game is over: nothing more is asked or heard, and an engine is told and ended.
    virtual void gameOver(PlayerOutcome outcome) = 0;
    // The descriptors the player's answers arrive on, as they are now: when one is readable the
    // runner calls outputArrived. None for a player that answers by calls (the human). A runner
    // that ticks may call outputArrived at any time: what has not arrived is not waited for.
    virtual std::vector<int> watchedDescriptors() const { return {}; }
    virtual void outputArrived() {}
};

} // namespace kesuramo

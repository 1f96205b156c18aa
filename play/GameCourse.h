#pragma once
// The course of a game without a board: two players, a start position, the clock and the rules,
// to the result and the record. The side to move is asked for its move and its answer is judged:
// a move by the position (an illegal move or a foul loses), then mate, 千日手, 連続王手の千日手 and
// the move limit (持将棋); a declaration by the 27-point rule; the time by the clock, measured on a
// steady clock from the question to the answer. A player that forfeits (an engine that ends or
// answers no move) or does not answer in time loses, and no engine outlives its game.
//
// Nothing blocks: the caller drives the course with pollOnce, which waits for the players' output
// with poll(2) up to the next deadline and acts on what arrived; tests drive the clock's time
// source. The course keeps no global state, so any number of games run side by side.

#include "game/GameEnd.h"
#include "game/Position.h"
#include "play/EnginePlayer.h"
#include "play/GameClock.h"
#include "play/GameEndReason.h"
#include "play/Player.h"
#include "records/Record.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kesuramo {

// What a side that lost by a foul (GameEndReason::Illegal) did.
enum class Foul : uint8_t {
    None,
    UnplayableMove, // its move cannot be played and was not made: `move`, `legality`
    MadeFoul,       // its foul (二歩, 打ち歩詰め, 王手放置) was made and stands last in the record
    Declaration,    // its 入玉宣言 did not meet the 27-point rule
    NoMove,         // it answered something that is no move
};

struct GameResult {
    int winner = 0; // SENTE or GOTE; 0 for a draw
    GameEndReason reason = GameEndReason::Resign;
    std::string detail; // the particulars in words: the illegal move and why, how the engine ended
    Foul foul = Foul::None;
    std::optional<Move> move;                    // the move of a foul
    MoveLegality legality = MoveLegality::Legal; // what was wrong with it
};

// What a side may use for each move.
struct MoveLimits {
    SideTime time; // main time, byoyomi, increment
    // A fixed search asked of an engine in place of the times ("go depth", "go nodes"). The clock
    // still times the move, so that an engine that hangs loses on time.
    int depth = 0;
    long long nodes = 0;
    // A foul (二歩, 打ち歩詰め, 王手放置) is made, then loses, as at a board where the opponent
    // points it out; otherwise it loses unmade. A move the piece cannot make is never made.
    bool foulsMade = false;
};

// A game between engines given up for the side both engines hold lost: each evaluation of the last
// `moves` moves of each side is `centipawns` or more (or a mate) in the other side's favour.
struct ResignAdjudication {
    int centipawns = 0;
    int moves = 0; // 0: never
    bool operator==(const ResignAdjudication&) const = default;
};

struct GameSetup {
    std::string startSfen = HIRATE_SFEN;
    // Moves already played from the start: the players are told them with every turn, and the
    // repetition rules count the positions they passed through.
    std::vector<Move> earlierMoves;
    std::array<MoveLimits, 3> limits; // by side: [SENTE], [GOTE]
    int maxMoves = DEFAULT_MAX_MOVES;
    ResignAdjudication resignAdjudication;
    int readyMs = 60000; // how long the players may take to get ready (an engine's handshake)
    // An answer read this soon after the time ran out is in time: the engine counts its time
    // from when it read "go", and a busy system can keep it from the processor for a moment.
    int graceMs = UsiDialogue::ANSWER_GRACE_MS;
    // A server keeps the clocks and judges 千日手, 連続王手の千日手 and the move limit (a game over
    // the network, where the server's word is the one that counts: shogi-server does not count the
    // start as a first time of a position): the course ends no game on time or by those rules
    // itself, and takes the times and the ending its player reports.
    bool serverJudges = false;
};

// One move of the game: the time it took on the clock and the engine's evaluation after it.
struct MovePlayed {
    Move move;
    int ms = 0;
    std::optional<Evaluation> evaluation;
};

struct GameOutcome {
    GameResult result;
    Record record; // the moves with their seconds and evaluations, the names, the ending
    std::vector<MovePlayed> moves;
    // The time of the last turn when it brought no move into the record (a resignation, an illegal
    // move, a declaration, a time-out, a crash): with the moves' times, all the time the players
    // were given to think.
    int unrecordedMs = 0;
};

// Whoever shows the game as it goes (the board of the program's window) hears of it here, from
// within the course's own calls.
class CourseObserver {
  public:
    virtual ~CourseObserver() = default;
    // A move was made in the course's position (a foul that is made included: the game's end
    // follows). Heard before the next side is asked: holdNextTurn keeps it from being asked.
    virtual void moveMade(int /*side*/, const MovePlayed& /*played*/) {}
    // The side to move has been asked for its move: its clock runs.
    virtual void turnBegan(int /*side*/) {}
    virtual void gameEnded(const GameResult& /*result*/) {}
};

enum class CoursePhase : uint8_t {
    NotStarted,
    Preparing, // the players get ready
    Playing,
    Over,
};

class GameCourse : private PlayerListener {
  public:
    // The players are made when the game starts. The clock reads its time from `now`.
    GameCourse(PlayerFactory sente, PlayerFactory gote, GameSetup setup, GameClock::Source now = {});
    // Ends whatever still runs.
    ~GameCourse() override;
    GameCourse(const GameCourse&) = delete;
    GameCourse& operator=(const GameCourse&) = delete;

    // Makes the players and has them get ready; the game begins once both are.
    void start();
    // Waits up to timeoutMs, less when a time runs out sooner, for output of a player, reads it
    // and acts on it, then on any time that ran out. Starts the game when it has not started.
    // False once the game is over.
    bool pollOnce(int timeoutMs);
    // Runs the game to its end.
    const GameOutcome& playToEnd();
    // Reads whatever the players have to say now, without waiting, and acts on it and on a time
    // that ran out: for a host whose own event loop watches the players' descriptors and ticks.
    void actNow();

    void setObserver(CourseObserver* observer) { observer_ = observer; }
    // Called while a move is heard of: the next side is not asked, and no clock runs, until
    // releaseTurn (a board shows the move first: the engine's piece glides, a sign shows).
    void holdNextTurn() { turnHeld_ = true; }
    void releaseTurn();
    // The mover's clock stands, and no time runs out, until resumeClock (a window is open over
    // the board on the human's turn). resumeClock says whether the clock stood.
    void pauseClock();
    bool resumeClock();

    CoursePhase phase() const { return phase_; }
    // The result once the game is over; the record and the moves so far at any time.
    const GameOutcome& outcome() const { return outcome_; }
    const Position& position() const { return position_; }
    const GameClock& clock() const { return clock_; }
    // The player of a side, once the game has started.
    Player& player(int side) { return *players_[side]; }

  private:
    // PlayerListener
    void playerReady(Player& player) override;
    void playerAnswered(Player& player, const PlayerAnswer& answer) override;
    void timeCharged(Player& player, int side, const ChargedTime& charged) override;
    void endReported(Player& player, const ReportedEnding& ending) override;

    int sideOfPlayer(const Player& player) const;
    void begin();
    void askMover();
    bool playEarlierMoves();
    void moveAnswered(int side, const PlayerAnswer& answer);
    void play(int side, const PlayerAnswer& answer, int ms);
    void declaration(int side);
    bool endedByRule();
    bool adjudicated();
    void checkTime();
    void timeRanOut();
    void readinessTimedOut();
    GameClock::TimePoint nextDeadline() const;
    void end(int winner, int loser, GameEndReason reason, std::string detail);
    void finish(GameResult result, int loser);
    void recordTimeControl();

    PlayerFactory factories_[3];
    GameSetup setup_;
    GameClock::Source now_;
    GameClock clock_;
    CoursePhase phase_ = CoursePhase::NotStarted;
    std::unique_ptr<Player> players_[3];
    bool ready_[3] = {};
    Position position_;
    std::vector<Move> moves_;
    std::vector<PlayedMove> played_; // each move with the position it was made in, for 千日手
    GameClock::TimePoint readyBy_{};
    GameClock::TimePoint askedAt_{};  // the side to move was asked for its move
    GameClock::TimePoint answerBy_{}; // the mover's time runs out, the grace included
    bool asked_ = false;              // ... and no move of that turn is in the record yet
    long long usedSeconds_[3] = {};   // each side's seconds so far, as the record states them
    bool turnHeld_ = false;           // the next side is asked on releaseTurn
    bool clockPaused_ = false;
    bool lastChance_ = false; // the mover's time ran out and what it already said is being read
    CourseObserver* observer_ = nullptr;
    GameOutcome outcome_;
};

} // namespace kesuramo

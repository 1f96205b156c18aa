#pragma once
// The program's side of the USI conversation: the handshake after the engine is started, the
// command block that asks for a move, reading its answer, and the farewell. The engine is never
// waited for: the handshake is polled from a timer or read when the engine's output arrives, and
// the answer is read when the output arrives (the host watches the channel's descriptors and calls
// in). The conversation knows no game: it is given the position as a USI position line, hands the
// answer back as a value, and writes its text into the lists it is given. What belongs to a window
// (status panel, the handshake's timer, enabled state) goes through DialogueHost. The clock and the
// phase of the game are not its business: the course of the game hands it the limits to send.

#include "engine/EngineIdentity.h"
#include "engine/EngineProcess.h"
#include "engine/LineAssembler.h"
#include "engine/Strength.h"
#include "game/GameState.h"
#include "game/Move.h"
#include "game/Notation.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kesuramo {

// How the go line gives an engine the two main times. USI has "btime" for sente and "wtime" for
// gote; some engines read them the other way round and think on their opponent's time.
enum class TimeFieldOrder {
    Auto,     // swapped for engines known by their "id name" to read them swapped
    Standard, // as USI says, whatever the engine's name
    Swapped,  // always swapped
};

// Engines whose "id name" says they read "btime" as gote's time and "wtime" as sente's.
bool readsTimeFieldsSwapped(std::string_view idName);

// The engine a conversation starts, and what its handshake tells it.
struct EngineSetup {
    std::string path;
    std::vector<OptionValue> options; // the player's option values for this engine
    int strength = STRENGTH_FULL;     // 棋力
    TimeFieldOrder timeFieldOrder = TimeFieldOrder::Auto;
};

// Where a conversation writes its text, as the command information window shows it: the command
// block last sent, everything the engine wrote with the conversation's own notes, and the lines of
// the latest read. The lists are given, not owned, so that whoever shows them need not know the
// conversation and they outlive it.
struct UsiLog {
    TextLines& sentBlock;
    TextLines& receivedLog;
    TextLines& lastPoll;
};
// The same lists kept by a conversation that no window shows.
struct UsiTranscript {
    TextLines sentBlock, receivedLog, lastPoll;
    UsiLog log() { return {sentBlock, receivedLog, lastPoll}; }
};

// The times a go line gives the engine, as the clock measures them when the engine is asked.
struct GoTimes {
    int mainMs[3] = {};      // each side's main time left, by side
    int incrementMs[3] = {}; // each side's increment (Fischer), by side
    int byoyomiMs = 0;       // the engine's own byoyomi
};
// "go btime … wtime … byoyomi …", or with "binc … winc …" in place of the byoyomi. USI allows one
// of the two: the byoyomi goes out when the engine has one or nobody has an increment (so a game
// without increments sends what it always did); otherwise both increments go. The increments swap
// with the main times for an engine that reads them swapped.
std::string goLine(const GoTimes& times, bool timeFieldsSwapped);

// What a move request lets the engine search: the clock's times, or a fixed depth or number of
// nodes in their place ("go depth 3", "go nodes 5000", both when both are set). Engines that take
// no such go line take their depth from an option instead (gpsusi's LimitDepth).
struct GoLimits {
    GoTimes times;
    int depth = 0;
    long long nodes = 0;
};
std::string goLine(const GoLimits& limits, bool timeFieldsSwapped);

// "position sfen <start> moves <move> ...", without " moves" when there is none.
std::string positionCommand(const std::string& startSfen, std::span<const Move> moves);

// The timers of the window that hosts a game. The dialogue runs the first, the game's course the
// others.
enum class Timer {
    Handshake, // 5000 ms, one poll of the handshake
    Clock,     // 1000 ms, the clock's display and its check for a time-out
    Sign,      // one-shot follow-up of a sign
    Animation, // 20 ms, the engine's glide
};

// Where the conversation with the engine stands.
enum class DialogueState {
    Stopped,     // no engine runs, or it has been ended
    Handshaking, // started: the polls wait for "usiok" and "readyok"
    Ready,       // the handshake is done: the status panel's click opens the game
    Failed,      // the handshake failed: the click ends the attempt
    Waiting,     // the game is on and the engine waits for its turn
    Thinking,    // the engine has been asked for a move
};

// The status panel's caption in each state; handshakePolls counts the handshake's polls so far.
std::string statusCaption(DialogueState state, int handshakePolls);

// What the conversation tells whoever runs it. A host without windows (an engine player of a game
// without a board) leaves the window's parts as they are.
class DialogueHost {
  public:
    virtual ~DialogueHost() = default;
    // The status panel over the board: its caption, and whether it shows. Hiding it also redraws
    // the 3-D view.
    virtual void showStatus(const std::string& /*utf8*/) {}
    virtual void setStatusVisible(bool /*visible*/) {}
    virtual void setMainWindowEnabled(bool /*enabled*/) {}
    virtual void setTimerEnabled(Timer /*timer*/, bool /*enabled*/) {}
    // The engine has said who it is and what options it has ("usiok" came).
    virtual void engineIdentified(const EngineIdentity&) {}
    // The lines of one poll of the engine's thinking, before any "bestmove" among them is acted on.
    virtual void engineThinking(const std::vector<std::string>&) {}
    // The engine's output and error descriptors to watch, -1 for none: the host calls back
    // (pollEngineAnswer, pollHint) as soon as one is readable. Told whenever they change, within
    // the call that changed them, so that no watch outlives its descriptor into the event loop.
    virtual void watchEngineOutput(int /*outputFd*/, int /*errorFd*/) {}
};

class UsiDialogue {
  public:
    // Polls of the handshake; at the tick after the last one it gives up.
    static constexpr int HANDSHAKE_POLLS = 9;

    UsiDialogue(UsiLog log, DialogueHost& host);

    // Starts the engine and sends "usi"; the handshake follows on its timer, or on readHandshake.
    void start(const EngineSetup& setup);
    // One handshake poll: "usiok" brings the options and "isready", "readyok" brings "usinewgame"
    // and the panel "対局開始". An engine that is gone, or silent for nine polls, fails it.
    void handshakeTick();
    // The handshake read as soon as the engine has written (its descriptors are readable): the same
    // as a poll, but no poll is counted and a read that finds nothing is not logged; the time-out
    // is the caller's. An engine that is gone fails the handshake.
    void readHandshake();
    // The status panel: the engine waits for its turn once it is ready, or a failed attempt ends.
    // The panel hides either way; what the game does next is the caller's business.
    void statusPanelClicked();
    // Sends the position line and the go line of these limits: the engine is asked for its move.
    void requestMove(const std::string& positionLine, const GoLimits& limits);
    // Something the game acts on is expected from the engine: a move it was asked for, or a hint.
    // While this holds, the host watches the engine's output (DialogueHost::watchEngineOutput).
    bool awaitsOutput() const { return state_ == DialogueState::Thinking || hintPending_; }
    // Reads the engine's output now: the first "bestmove" line's words, once it has come. The move
    // is unchecked ("resign", "win" and text that is no move included): the caller decides what it
    // means for the game.
    std::optional<Bestmove> pollEngineAnswer();
    // The game no longer wants the move asked for (the engine's time is up): "stop" goes out, and
    // the answer the engine still writes is not read or acted on.
    void stopThinking();
    // The clock's last look before it declares the engine out of time: pollEngineAnswer, and an
    // answer still on its way is waited for up to ANSWER_GRACE_MS. The engine counts its time from
    // when it read "go", and a busy system can keep it from the processor for a moment.
    static constexpr int ANSWER_GRACE_MS = 250;
    std::optional<Bestmove> lastLookForAnswer();
    // The engine process has ended (or never ran); it can answer nothing more.
    bool engineEnded() { return channel_.childEnded(); }
    // Says "quit" and ends the engine.
    void quit();

    // ヒント: asks the engine, idle while the human thinks, for its move in the position of the
    // line with byoyomiMs to think. The clock and the timers are not touched; the answer is read
    // by pollHint. A move request while a hint is still being thought about stops that search
    // first, and its answer is never taken for the move.
    void requestHint(const std::string& positionLine, int byoyomiMs);
    bool hintPending() const { return hintPending_; }
    // One poll of the hint: the engine's move (as on its "bestmove" line) once it has answered.
    std::optional<std::string> pollHint();

    // Sends a command block: the sent block becomes these lines, and all of it goes to the engine.
    void send(const TextLines& block);

    int handshakePolls() const { return handshakePolls_; }
    DialogueState state() const { return state_; }
    // An engine runs that may still answer: started, and neither ended nor failed.
    bool running() const { return state_ != DialogueState::Stopped && state_ != DialogueState::Failed; }
    // The status panel's caption, derived from the state.
    std::string caption() const { return statusCaption(state_, handshakePolls_ - 1); }
    const EngineProcess& channel() const { return channel_; }
    // The engine's "id name", once the handshake has read it.
    const std::string& engineName() const { return engineName_; }
    bool timeFieldsSwapped() const { return timeFieldsSwapped_; }

  private:
    std::optional<Bestmove> readAnswer();
    std::optional<std::string> readHint();
    void updateWatch();
    std::vector<std::string> pollIntoRecords(bool logEmptyPoll);
    void takeOutputLines(const EngineOutput& read, std::vector<std::string>& outputLines,
                         std::vector<std::string>& errorLines);
    void noteCutLines();
    void noteChildEnd();
    void scanHandshake(const std::vector<std::string>& lines);
    void sendOptions();
    void handshakeReady();
    void chooseTimeFieldOrder();
    void giveUpHandshake();
    void settleHint(const std::vector<std::string>& drained);
    void enter(DialogueState state);
    void showCaption();

    UsiLog log_;
    DialogueHost& host_;
    EngineSetup setup_;
    EngineProcess channel_;
    LineAssembler outputLines_;
    LineAssembler errorLines_;
    std::vector<std::string> notices_; // for the received log, after the poll's own text
    DialogueState state_ = DialogueState::Stopped;
    std::string shownCaption_; // what the host's status panel says
    std::string engineName_;
    bool timeFieldsSwapped_ = false;
    EngineIdentity identity_;      // what the engine said of itself in this handshake
    int handshakePolls_ = 0;       // the handshake's next poll, from 1
    bool hintPending_ = false;     // a hint search runs
    bool skipBestmove_ = false;    // the next "bestmove" answers a stopped hint search
    bool offersCsaRule27_ = false; // the engine listed EnteringKingRule with CSARule27
    int watched_[2] = {-1, -1};    // the descriptors the host watches: output, error
};

} // namespace kesuramo

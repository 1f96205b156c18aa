#pragma once
// A USI engine as a player: started by prepare, its handshake read as its output arrives, asked for
// each move with the position and the limits of the turn, and ended with the game. Its answer is a
// move with the evaluation it gave while searching, "bestmove resign", "bestmove win" (入玉宣言), or
// a forfeit: an answer that is no move, or the engine ending. Whether its move can be played is the
// course of the game's to judge, as for every player.

#include "engine/InfoLine.h"
#include "engine/UsiDialogue.h"
#include "play/Player.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kesuramo {

class EnginePlayer : public Player, private DialogueHost {
  public:
    explicit EnginePlayer(EngineSetup setup);
    // An engine whose conversation a host runs: started and through its handshake, its lines
    // shown by the host, who hands its thinking on (heardThinking) and ends it. It is ready at
    // once, and the game's end leaves it running, so that play can go on with it.
    explicit EnginePlayer(UsiDialogue& running);
    // An engine still running is told to quit and ended.
    ~EnginePlayer() override;
    EnginePlayer(const EnginePlayer&) = delete;
    EnginePlayer& operator=(const EnginePlayer&) = delete;

    // The engine's "id name"; its file's name until it has said it.
    std::string name() const override;
    void prepare(PlayerListener& listener) override;
    void yourTurn(const Turn& turn) override;
    void stop() override;
    void gameOver(PlayerOutcome outcome) override;
    void lastChance() override;
    std::vector<int> watchedDescriptors() const override;
    void outputArrived() override;
    // The lines of one read of the engine's thinking: the evaluation of its move comes from them.
    void heardThinking(const std::vector<std::string>& lines);

    // The engine traffic, as the command information window would show it (empty for an engine
    // its host talks to).
    const UsiTranscript& transcript() const { return transcript_; }
    const EngineProcess& channel() const { return dialogue_.channel(); }

  private:
    // DialogueHost
    void engineThinking(const std::vector<std::string>& lines) override { heardThinking(lines); }

    void readHandshake();
    void readAnswer();
    void answered(const Bestmove& bestmove);
    std::optional<Evaluation> evaluation() const;
    // The engine can say nothing more: it is ended and the game is its loss.
    void engineGone();
    void forfeit(ForfeitReason reason, std::string detail);
    bool streamsClosed() const;

    EngineSetup setup_;
    UsiTranscript transcript_;
    std::unique_ptr<UsiDialogue> ownDialogue_; // none when a host runs the conversation
    UsiDialogue& dialogue_;
    PlayerListener* listener_ = nullptr;
    Side searching_ = Side::Sente; // the side the engine searches for on its turn
    // What the search of this turn has said so far, from the searching side.
    std::optional<Score> score_;
    std::optional<int> depth_;
    std::vector<std::string> bestLine_;
};

using PlayerFactory = std::function<std::unique_ptr<Player>()>;
// Makes a fresh engine player for each game.
PlayerFactory engineFactory(EngineSetup setup);

} // namespace kesuramo

/*
 * Turns a CSA Game_Summary into what the player and the board need. summaryLines renders it as
 * translated lines to read before agreeing, and remoteGameOf builds the RemoteGame whose opponent
 * is a NetworkPlayer on the given session. Both use sameTime to decide whether one time control
 * can stand for both sides.
 */
#include "csa/NetworkGame.h"

#include "csa/CsaBridge.h"
#include "csa/NetworkPlayer.h"
#include "game/GameState.h"
#include "game/Translation.h"

#include <memory>

namespace kesuramo {
namespace {

// Whole minutes as minutes, whole seconds as seconds, anything finer in milliseconds.
std::string durationText(long long ms) {
    // Picks the coarsest whole unit: 120000 gives 2 minutes, 90000 is no whole minute and gives 90
    // seconds, and 1500 gives 1500 milliseconds. 0 gives 0 seconds, since the minute branch needs
    // at least one minute.
    if (ms >= 60000 && ms % 60000 == 0) return fillIn(translate("Csa", "%1分"), {std::to_string(ms / 60000)});
    if (ms % 1000 == 0) return fillIn(translate("Csa", "%1秒"), {std::to_string(ms / 1000)});
    return fillIn(translate("Csa", "%1ミリ秒"), {std::to_string(ms)});
}

std::string timeText(const CsaSideTime& time) {
    // Main time always comes first, and each further part is appended only when it is positive or
    // set, so a plain control reads as one phrase.
    std::string text = fillIn(translate("Csa", "持ち時間 %1"), {durationText(time.totalMs)});
    if (time.byoyomiMs > 0) text += fillIn(translate("Csa", "、秒読み %1"), {durationText(time.byoyomiMs)});
    if (time.incrementMs > 0)
        text += fillIn(translate("Csa", "、1手ごとに %1 加算"), {durationText(time.incrementMs)});
    if (time.leastPerMoveMs > 0)
        text += fillIn(translate("Csa", "、1手に最低 %1"), {durationText(time.leastPerMoveMs)});
    if (time.roundUp) text += translate("Csa", "、端数は切り上げ");
    return text;
}

// Compares every field that timeText shows, so two sides that would print alike are shown as one
// line.
bool sameTime(const CsaSideTime& a, const CsaSideTime& b) {
    return a.totalMs == b.totalMs && a.byoyomiMs == b.byoyomiMs && a.incrementMs == b.incrementMs &&
           a.leastPerMoveMs == b.leastPerMoveMs && a.roundUp == b.roundUp;
}

} // namespace

std::vector<std::string> summaryLines(const GameSummary& summary) {
    std::vector<std::string> lines;
    lines.push_back(fillIn(translate("Csa", "対局 %1"), {summary.gameId}));
    for (const int side : {SENTE, GOTE}) {
        const std::string& name = summary.names[static_cast<size_t>(side)];
        const std::string pattern = side == SENTE ? translate("Csa", "先手 %1") : translate("Csa", "後手 %1");
        std::string line = fillIn(pattern, {name});
        if (side == summary.ourSide) line += translate("Csa", "（こちら）");
        lines.push_back(line);
    }
    const CsaSideTime& sente = summary.time[SENTE];
    const CsaSideTime& gote = summary.time[GOTE];
    // Equal controls give one line with no side label; otherwise each side gets its own labelled
    // line.
    if (sameTime(sente, gote)) {
        lines.push_back(timeText(sente));
    } else {
        lines.push_back(fillIn(translate("Csa", "先手: %1"), {timeText(sente)}));
        lines.push_back(fillIn(translate("Csa", "後手: %1"), {timeText(gote)}));
    }
    lines.push_back(summary.maxMoves > 0
                        ? fillIn(translate("Csa", "最大手数 %1"), {std::to_string(summary.maxMoves)})
                        : translate("Csa", "最大手数 なし"));
    if (!summary.declaration.empty())
        lines.push_back(fillIn(translate("Csa", "宣言法 %1"), {summary.declaration}));
    if (summary.startSfen != HIRATE_SFEN)
        lines.push_back(fillIn(translate("Csa", "開始局面 %1（平手ではありません）"), {summary.startSfen}));
    if (!summary.earlierMoves.empty())
        lines.push_back(fillIn(translate("Csa", "すでに %1 手指されています"),
                               {std::to_string(summary.earlierMoves.size())}));
    return lines;
}

RemoteGame remoteGameOf(const GameSummary& summary, CsaSession& session, bool engine, bool comments) {
    RemoteGame game;
    // The factory holds the session by reference, so the session must outlive every call; each
    // call makes a new NetworkPlayer.
    game.opponent = [&session, comments] { return std::make_unique<NetworkPlayer>(session, comments); };
    game.ourSide = summary.ourSide;
    game.engine = engine;
    game.setup = gameSetupOf(summary);
    game.senteName = summary.names[SENTE];
    game.goteName = summary.names[GOTE];
    // One time control for both sides is all a record can hold.
    const CsaSideTime& time = summary.time[SENTE];
    // When the sides differ, the record's time fields stay at RemoteGame's defaults. Milliseconds
    // are truncated, so 1500 ms of byoyomi becomes 1 second.
    if (sameTime(time, summary.time[GOTE])) {
        game.mainSeconds = static_cast<int>(time.totalMs / 1000);
        game.byoyomiSeconds = static_cast<int>(time.byoyomiMs / 1000);
        game.incrementSeconds = static_cast<int>(time.incrementMs / 1000);
    }
    // The game id is copied into the lambda, so the file name does not depend on the summary
    // living on.
    game.recordFile = [id = summary.gameId](const std::string& startTime) {
        return recordFileName(startTime, id);
    };
    return game;
}

} // namespace kesuramo

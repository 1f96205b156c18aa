#include "play/GameClock.h"

namespace kesuramo {
namespace {

void showClock(int32_t mochi, int32_t byoyomi, int32_t& ji, int32_t& fun, int32_t& byou) {
    if (mochi != 0) {
        ji = mochi / 3600000;
        fun = mochi % 3600000 / 60000;
        byou = mochi % 3600000 % 60000 / 1000;
    } else {
        byou = byoyomi / 1000;
    }
}

} // namespace

void setClocks(Game& game, const TimeControl& time) {
    const int human = game.NingenTeban, cpu = game.CpuTeban;
    game.MochiJikan[human] = time.humanMinutes * 60000;
    game.MochiJikan[cpu] = time.cpuMinutes * 60000;
    resetByoyomi(game, time);
}

void resetByoyomi(Game& game, const TimeControl& time) {
    game.ByoyomiJikan[game.NingenTeban] = time.humanSeconds * 1000;
    game.ByoyomiJikan[game.CpuTeban] = time.cpuSeconds * 1000;
}

void computeClockFields(Game& game) {
    showClock(game.MochiJikan[SENTE], game.ByoyomiJikan[SENTE], game.SenteJi, game.SenteFun, game.SenteByou);
    showClock(game.MochiJikan[GOTE], game.ByoyomiJikan[GOTE], game.GoteJi, game.GoteFun, game.GoteByou);
}

bool lastSecond(const Game& game) {
    return game.MochiJikan[game.Teban] + game.ByoyomiJikan[game.Teban] <= 1000;
}

ClockTick chargeOneSecond(Game& game) {
    const int side = game.Teban;
    if (game.MochiJikan[side] > 0)
        game.MochiJikan[side] -= 1000;
    else
        game.ByoyomiJikan[side] -= 1000;
    computeClockFields(game);
    if (game.MochiJikan[side] <= 0 && game.ByoyomiJikan[side] <= 0) return ClockTick::TimeOut;
    return game.NingenTeban != side ? ClockTick::PollEngine : ClockTick::Running;
}

std::string countdownSample(const Game& game) {
    const int human = game.NingenTeban;
    if (game.Teban != human || game.MochiJikan[human] > 0) return {};
    const int left = game.ByoyomiJikan[human] / 1000;
    switch (left) {
    case 30:
        return BYOYOMI_30_WAV;
    case 20:
        return BYOYOMI_20_WAV;
    case 10:
        return BYOYOMI_10_WAV;
    default:
        return left >= 1 && left < 10 ? BYOYOMI_TICK_WAV : std::string();
    }
}

} // namespace kesuramo

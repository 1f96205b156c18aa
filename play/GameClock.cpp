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
    game.clock.MochiJikan[human] = time.humanMinutes * 60000;
    game.clock.MochiJikan[cpu] = time.cpuMinutes * 60000;
    resetByoyomi(game, time);
}

void resetByoyomi(Game& game, const TimeControl& time) {
    game.clock.ByoyomiJikan[game.NingenTeban] = time.humanSeconds * 1000;
    game.clock.ByoyomiJikan[game.CpuTeban] = time.cpuSeconds * 1000;
}

void computeClockFields(Game& game) {
    showClock(game.clock.MochiJikan[SENTE], game.clock.ByoyomiJikan[SENTE], game.clock.SenteJi,
              game.clock.SenteFun, game.clock.SenteByou);
    showClock(game.clock.MochiJikan[GOTE], game.clock.ByoyomiJikan[GOTE], game.clock.GoteJi,
              game.clock.GoteFun, game.clock.GoteByou);
}

bool lastSecond(const Game& game) {
    return game.clock.MochiJikan[game.Teban] + game.clock.ByoyomiJikan[game.Teban] <= 1000;
}

ClockTick chargeOneSecond(Game& game) {
    const int side = game.Teban;
    if (game.clock.MochiJikan[side] > 0)
        game.clock.MochiJikan[side] -= 1000;
    else
        game.clock.ByoyomiJikan[side] -= 1000;
    computeClockFields(game);
    if (game.clock.MochiJikan[side] <= 0 && game.clock.ByoyomiJikan[side] <= 0) return ClockTick::TimeOut;
    return game.NingenTeban != side ? ClockTick::PollEngine : ClockTick::Running;
}

std::string countdownSample(const Game& game) {
    const int human = game.NingenTeban;
    if (game.Teban != human || game.clock.MochiJikan[human] > 0) return {};
    const int left = game.clock.ByoyomiJikan[human] / 1000;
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

// Offers an engine the fourth repetition and keeps the games where it takes it:
//   node offer-repetition.mjs <engine> <games.usi> [opening plies] [byoyomi ms] > fixtures/....usi
// For each game of the file, its first plies (the given count and one more, so that either side
// makes the last move) are played, then both kings step forward and back three times less the last
// step; the engine, stdin kept open, is asked for the move of the side to move. A line is printed
// when the engine's answer is the step that stands the position for the fourth time (千日手).

import { readFileSync } from 'node:fs';
import { startEngine } from './usi-engine.mjs';
import { judge, repetitionKey, startPosition } from './referee.mjs';

const [enginePath, gamesFile, openingPlies = '6', byoyomi = '1000'] = process.argv.slice(2);
const { engine, ask } = startEngine(enginePath);

// Plays the moves if every one is a quiet legal move; null otherwise.
function playQuietly(moves) {
  let pos = startPosition();
  const seen = new Map([[repetitionKey(pos), 1]]);
  for (const move of moves) {
    const { verdict, next } = judge(pos, move);
    if (verdict !== 0) return null;
    pos = next;
    seen.set(repetitionKey(pos), (seen.get(repetitionKey(pos)) ?? 0) + 1);
  }
  return { pos, seen };
}

// The king steps of the side to move first: forward and back one rank on its own file.
function shuffle(senteFirst) {
  const sente = ['5i5h', '5h5i'];
  const gote = ['5a5b', '5b5a'];
  const round = senteFirst ? [sente[0], gote[0], sente[1], gote[1]] : [gote[0], sente[0], gote[1], sente[1]];
  return [...round, ...round, ...round];
}

await ask('usi', 'usiok');
await ask('isready', 'readyok');
for (const line of readFileSync(gamesFile, 'utf8').split('\n').filter(Boolean)) {
  const played = line.slice(line.indexOf(' moves') + ' moves'.length).trim().split(/\s+/);
  for (const plies of [Number(openingPlies), Number(openingPlies) + 1]) {
    const opening = played.slice(0, plies);
    const cycle = shuffle(plies % 2 === 0);
    const offered = [...opening, ...cycle.slice(0, -1)];
    const game = playQuietly(offered);
    if (!game || game.seen.get(repetitionKey(game.pos)) === undefined) continue;
    await ask('usinewgame\nisready', 'readyok');
    const answer = await ask(`position startpos moves ${offered.join(' ')}\ngo btime 0 wtime 0 byoyomi ${byoyomi}`,
      'bestmove');
    const move = answer.split(' ')[1];
    const after = playQuietly([...offered, move]);
    const repeated = after && after.seen.get(repetitionKey(after.pos)) === 4;
    console.error(`${opening.length} opening plies: engine answers ${move}${repeated ? ', 千日手' : ''}`);
    if (repeated) console.log(`position startpos moves ${[...offered, move].join(' ')}`);
  }
}
engine.stdin.write('quit\n');

// Plays engine games until one side repeats a position for the fourth time (千日手) and prints
// those games as position commands, one per line; games that end otherwise are dropped:
//   node selfplay-repetition.mjs <engine> <games> [byoyomi ms] [seed] [contempt] > fixtures/fairy-stockfish-sennichite.usi
// Each game opens with two random legal moves per side (seeded); then the engine plays both sides
// with a short byoyomi, stdin kept open, until the repetition, a resignation, a win or 400 moves.
// A negative contempt (fairy-stockfish's "Contempt") makes the engine take a draw where it sees one.

import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { judge, sfenOf, startPosition } from './referee.mjs';
import { legalMoves, seededRandom } from './play.mjs';

const [enginePath, games = '10', byoyomi = '100', seed = '3', contempt] = process.argv.slice(2);
const engine = spawn(enginePath, [], { stdio: ['pipe', 'pipe', 'inherit'] });
const lines = createInterface({ input: engine.stdout });
const waiting = [];
lines.on('line', line => {
  if (waiting.length && line.startsWith(waiting[0].prefix)) waiting.shift().resolve(line);
});
function ask(command, prefix) {
  return new Promise(resolve => {
    waiting.push({ prefix, resolve });
    engine.stdin.write(`${command}\n`);
  });
}

// The position without its move number: board, side to move, hands.
const positionOf = pos => sfenOf(pos).split(' ').slice(0, 3).join(' ');

const rand = seededRandom(Number(seed));
await ask('usi', 'usiok');
if (contempt !== undefined) engine.stdin.write(`setoption name Contempt value ${contempt}\n`);
await ask('isready', 'readyok');
for (let game = 0; game < Number(games); game++) {
  await ask('usinewgame\nisready', 'readyok');
  let pos = startPosition();
  const seen = new Map([[positionOf(pos), 1]]);
  const moves = [];
  let repeated = false;
  while (moves.length < 400 && !repeated) {
    let move;
    if (moves.length < 4) {
      const legal = legalMoves(pos);
      move = legal[Math.floor(rand() * legal.length)];
    } else {
      const answer = await ask(
        `position startpos moves ${moves.join(' ')}\ngo btime 0 wtime 0 byoyomi ${byoyomi}`, 'bestmove');
      move = answer.split(' ')[1];
      if (move === 'resign' || move === 'win' || move === '(none)') break;
    }
    moves.push(move);
    pos = judge(pos, move).next;
    const key = positionOf(pos);
    seen.set(key, (seen.get(key) ?? 0) + 1);
    repeated = seen.get(key) === 4;
  }
  if (repeated) console.log(`position startpos moves ${moves.join(' ')}`);
  console.error(`game ${game + 1}: ${moves.length} moves${repeated ? ', 千日手' : ''}`);
}
engine.stdin.write('quit\n');

// Plays engine games to the end and prints them as position commands, one per line:
//   node selfplay.mjs <engine> <games> [nodes] > fixtures/fairy-stockfish-selfplay.usi
// Each game opens with two random legal moves per side (seeded), so the games differ; then the
// engine plays both sides with a fixed node budget until it resigns (it is mated) or declares a win.

import { startEngine } from './usi-engine.mjs';
import { judge, startPosition } from './referee.mjs';
import { legalMoves, seededRandom } from './play.mjs';

const [enginePath, games = '4', nodes = '20000'] = process.argv.slice(2);
const { engine, ask } = startEngine(enginePath);

const rand = seededRandom(7);
await ask('usi', 'usiok');
await ask('isready', 'readyok');
for (let game = 0; game < Number(games); game++) {
  await ask('usinewgame\nisready', 'readyok');
  let pos = startPosition();
  const moves = [];
  for (let ply = 0; ply < 4; ply++) {
    const legal = legalMoves(pos);
    moves.push(legal[Math.floor(rand() * legal.length)]);
    pos = judge(pos, moves.at(-1)).next;
  }
  while (moves.length < 400) {
    const answer = await ask(`position startpos moves ${moves.join(' ')}\ngo nodes ${nodes}`, 'bestmove');
    const move = answer.split(' ')[1];
    if (move === 'resign' || move === 'win' || move === '(none)') break;
    moves.push(move);
  }
  console.log(`position startpos moves ${moves.join(' ')}`);
}
engine.stdin.write('quit\n');

// Writes one game as long as the program allows (512 moves), played at random with quiet moves only
// (no capture, no check) and never standing a position for a fourth time:
//   node generate-long-game.mjs <seed> > fixtures/long-game.usi

import { judge, MAX_MOVES, repetitionKey, startPosition } from './referee.mjs';
import { legalMoves, seededRandom } from './play.mjs';
import { parseSquareName } from 'shogiops/util';

const rand = seededRandom(Number(process.argv[2] ?? 1));
let pos = startPosition();
const seen = new Map([[repetitionKey(pos), 1]]);
const moves = [];
while (moves.length < MAX_MOVES) {
  const quiet = legalMoves(pos).filter(usi => {
    if (!usi.includes('*') && pos.board.get(destination(usi))) return false;
    const { verdict, next } = judge(pos, usi);
    return verdict === 0 && (seen.get(repetitionKey(next)) ?? 0) < 3;
  });
  if (quiet.length === 0) throw new Error(`no quiet move after ${moves.length} moves`);
  const move = quiet[Math.floor(rand() * quiet.length)];
  pos = judge(pos, move).next;
  seen.set(repetitionKey(pos), (seen.get(repetitionKey(pos)) ?? 0) + 1);
  moves.push(move);
}
console.log(`position startpos moves ${moves.join(' ')}`);

// The square a board move goes to.
function destination(usi) {
  return parseSquareName(usi.slice(2, 4));
}

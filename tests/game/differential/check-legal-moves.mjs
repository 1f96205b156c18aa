// Compares the program's legal moves (legal_moves_dump) with the rules library's on every position
// of the recorded games, as sets. Usage:
//   node check-legal-moves.mjs <legal_moves_dump> fixture.usi ...
// Each game is replayed up to its first move that is not legal; the positions before every move
// and after the last are compared.

import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { makeSfen, parseSfen } from 'shogiops/sfen';
import { parseUsi } from 'shogiops/util';
import { legalMoves } from './play.mjs';
import { USI_MOVE, startPosition } from './referee.mjs';

// The same lines legal_moves_dump writes for one position command, and the position of each.
function libraryLines(command) {
  const words = command.trim().split(/\s+/);
  let pos = startPosition();
  let at = 2;
  if (words[1] === 'sfen') {
    pos = parseSfen('standard', words.slice(2, 6).join(' '), false).unwrap();
    at = 6;
  }
  const lines = [], positions = [];
  for (const usi of words.slice(at + 1)) {
    lines.push(legalMoves(pos).sort().join(' '));
    positions.push(makeSfen(pos));
    const md = USI_MOVE.test(usi) ? parseUsi(usi) : undefined;
    if (!md || !pos.isLegal(md)) return { lines, positions };
    pos = pos.clone();
    pos.play(md);
  }
  lines.push(legalMoves(pos).sort().join(' '));
  positions.push(makeSfen(pos));
  return { lines, positions };
}

function setOf(line) {
  return new Set(line ? line.split(' ') : []);
}

const [dump, ...files] = process.argv.slice(2);
if (!dump || !files.length) throw new Error('usage: check-legal-moves.mjs <legal_moves_dump> fixture.usi ...');
let compared = 0, moves = 0, failed = 0;
for (const file of files) {
  const run = spawnSync(dump, [file], { encoding: 'utf8', maxBuffer: 1 << 30 });
  if (run.status !== 0) throw new Error(`${dump} ${file}: exit status ${run.status}: ${run.stderr}`);
  const program = run.stdout.split('\n');
  let next = 0;
  for (const command of readFileSync(file, 'utf8').split('\n')) {
    if (!command.startsWith('position')) continue;
    const header = program[next++];
    const library = libraryLines(command);
    for (let i = 0; i < library.lines.length; i++) {
      const theirs = setOf(library.lines[i]), ours = setOf(program[next++] ?? '');
      compared++;
      moves += theirs.size;
      const missing = [...theirs].filter(m => !ours.has(m)), extra = [...ours].filter(m => !theirs.has(m));
      if (!missing.length && !extra.length) continue;
      if (++failed <= 20) {
        console.log(`DISAGREEMENT in ${header} of ${file}, position ${library.positions[i]}`);
        if (missing.length) console.log(`  library only: ${missing.join(' ')}`);
        if (extra.length) console.log(`  program only: ${extra.join(' ')}`);
      }
    }
  }
  if (next !== program.length - 1) throw new Error(`${file}: the program wrote ${program.length - 1 - next} lines more`);
}
console.log(`${compared} positions, ${moves} legal moves compared, ${failed} positions differ`);
process.exit(failed ? 1 : 0);

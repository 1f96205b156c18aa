// Compares the program's perft (kifu perft) with the rules library's own perft, first move by
// first move. Usage:
//   node check-perft.mjs <kifu> <positions file>
// Each line of the positions file is "<depth> <sfen>"; lines starting with # are comments.

import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { perft } from 'shogiops/debug';
import { parseSfen } from 'shogiops/sfen';
import { parseUsi } from 'shogiops/util';
import { legalMoves } from './play.mjs';

// "usi: leaves" per first move, then the total, as kifu perft prints them.
function libraryDivide(sfen, depth) {
  const pos = parseSfen('standard', sfen, false).unwrap();
  const lines = [];
  let total = 0;
  for (const usi of legalMoves(pos)) {
    const child = pos.clone();
    child.play(parseUsi(usi));
    const leaves = perft(child, depth - 1);
    lines.push(`${usi}: ${leaves}`);
    total += leaves;
  }
  return { lines: lines.sort(), total: `total: ${total}` };
}

function programDivide(kifu, sfen, depth) {
  const run = spawnSync(kifu, ['perft', sfen, String(depth)], { encoding: 'utf8' });
  if (run.status !== 0) return { lines: [], total: `exit status ${run.status}: ${run.stderr.trim()}` };
  const lines = run.stdout.trimEnd().split('\n');
  return { lines: lines.slice(0, -1).sort(), total: lines[lines.length - 1] };
}

const [kifu, positionsFile] = process.argv.slice(2);
if (!kifu || !positionsFile) throw new Error('usage: check-perft.mjs <kifu> <positions file>');
let failed = 0, checked = 0;
for (const line of readFileSync(positionsFile, 'utf8').split('\n')) {
  if (!line.trim() || line.startsWith('#')) continue;
  const [depth, ...fields] = line.trim().split(/\s+/);
  const sfen = fields.join(' ');
  const library = libraryDivide(sfen, Number(depth));
  const program = programDivide(kifu, sfen, Number(depth));
  checked++;
  const missing = library.lines.filter(l => !program.lines.includes(l));
  const extra = program.lines.filter(l => !library.lines.includes(l));
  if (library.total === program.total && !missing.length && !extra.length) {
    console.log(`ok   depth ${depth} ${sfen}: ${program.total}`);
    continue;
  }
  failed++;
  console.log(`FAIL depth ${depth} ${sfen}`);
  console.log(`  library ${library.total}, kifu ${program.total}`);
  for (const l of missing.slice(0, 10)) console.log(`  library only: ${l}`);
  for (const l of extra.slice(0, 10)) console.log(`  kifu only:    ${l}`);
}
console.log(`${checked} positions, ${checked - failed} agree, ${failed} differ`);
process.exit(failed ? 1 : 0);

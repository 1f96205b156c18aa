// Replays games through usi-replay and compares every verdict and the final position with the
// rules library. Usage:
//   node check-referee.mjs <usi-replay> [--random N] [--seed S] [--every-move K [--legal M] [--fouls F]]
//                          [fixture.usi ...]
// A fixture file holds one position command per line. --random adds N seeded random games;
// --every-move K also tries, at every K-th position of each game, an impossible move, F fouls of
// each kind and M legal moves (all of them when M or F is 0) as the next move.

import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { judge, repetitionKey, ruleEnding, sfenOf, startPosition } from './referee.mjs';
import { foulMoves, invalidMoves, legalMoves, randomGame, seededRandom } from './play.mjs';

function parseArguments(argv) {
  const options = { replay: argv[0], random: 0, seed: 1, everyMove: 0, legal: 0, fouls: 0, files: [] };
  for (let i = 1; i < argv.length; i++) {
    if (argv[i] === '--random') options.random = Number(argv[++i]);
    else if (argv[i] === '--seed') options.seed = Number(argv[++i]);
    else if (argv[i] === '--every-move') options.everyMove = Number(argv[++i]);
    else if (argv[i] === '--legal') options.legal = Number(argv[++i]);
    else if (argv[i] === '--fouls') options.fouls = Number(argv[++i]);
    else options.files.push(argv[i]);
  }
  if (!options.replay) throw new Error('usage: check-referee.mjs <usi-replay> [options] [fixture.usi ...]');
  return options;
}

function movesOfCommand(line) {
  const at = line.indexOf(' moves');
  return at < 0 ? [] : line.slice(at + ' moves'.length).trim().split(/\s+/).filter(Boolean);
}

// The library's replay of a whole game: the expected output lines and the position before each move.
function libraryReplay(moves) {
  let pos = startPosition();
  const lines = [];
  const before = [];
  const keys = [repetitionKey(pos)];
  const verdicts = [];
  for (let i = 0; i < moves.length; i++) {
    before.push(pos);
    const { verdict, next } = judge(pos, moves[i]);
    if (verdict === 'invalid') {
      lines.push(`${i + 1} ${moves[i]} ${verdict}`);
      break;
    }
    pos = next;
    keys.push(repetitionKey(pos));
    verdicts.push(verdict);
    const ending = verdict >= 2 ? '' : ruleEnding(keys, verdicts);
    lines.push(`${i + 1} ${moves[i]} ${verdict}${ending}`);
    if (verdict >= 2 || ending) break;
  }
  return { lines, before, keys, verdicts, final: `sfen ${sfenOf(pos)}` };
}

const tally = { commands: 0, moves: 0, verdicts: {}, disagreements: 0 };

function compare(replayPath, command, expected) {
  const run = spawnSync(replayPath, { input: `${command}\n`, encoding: 'utf8' });
  const lines = run.status === 0 ? run.stdout.trimEnd().split('\n') : [`exit status ${run.status}: ${run.stderr.trim()}`];
  tally.commands++;
  for (const line of expected.slice(0, -1)) {
    tally.moves++;
    const verdict = line.split(' ')[2];
    tally.verdicts[verdict] = (tally.verdicts[verdict] || 0) + 1;
  }
  const first = expected.findIndex((line, i) => line !== lines[i]);
  if (first < 0 && lines.length === expected.length) return;
  tally.disagreements++;
  if (tally.disagreements > 20) return;
  const at = first < 0 ? expected.length : first;
  console.log(`DISAGREEMENT on: ${command}`);
  console.log(`  library:    ${expected[at] ?? '(nothing)'}`);
  console.log(`  usi-replay: ${lines[at] ?? '(nothing)'}`);
}

function sample(rand, list, count) {
  if (!count || count >= list.length) return list;
  return Array.from({ length: count }, () => list[Math.floor(rand() * list.length)]);
}

// Fouls, an impossible move and legal moves tried as the next move at `ply`.
function checkNextMoves(options, rand, moves, replay, ply) {
  const pos = replay.before[ply];
  const fouls = foulMoves(pos);
  const next = sample(rand, invalidMoves(pos), 1);
  for (const kind of [3, 4, 5]) next.push(...sample(rand, fouls[kind], options.fouls));
  next.push(...sample(rand, legalMoves(pos), options.legal));
  const prefix = `position startpos moves ${moves.slice(0, ply).join(' ')}`;
  for (const usi of next) {
    const { verdict, next: after } = judge(pos, usi);
    const ending = verdict === 'invalid' || verdict >= 2
      ? '' : ruleEnding([...replay.keys.slice(0, ply + 1), repetitionKey(after)], [...replay.verdicts.slice(0, ply), verdict]);
    const last = `${ply + 1} ${usi} ${verdict}${ending}`;
    const final = `sfen ${sfenOf(verdict === 'invalid' ? pos : after)}`;
    compare(options.replay, `${prefix} ${usi}`, [...replay.lines.slice(0, ply), last, final]);
  }
}

function checkGame(options, rand, command) {
  const moves = movesOfCommand(command);
  const replay = libraryReplay(moves);
  compare(options.replay, command, [...replay.lines, replay.final]);
  if (!options.everyMove) return;
  for (let ply = 0; ply < replay.before.length; ply += options.everyMove) checkNextMoves(options, rand, moves, replay, ply);
}

const options = parseArguments(process.argv.slice(2));
const rand = seededRandom(options.seed);
for (const file of options.files) {
  for (const line of readFileSync(file, 'utf8').split('\n')) if (line.trim()) checkGame(options, rand, line.trim());
}
for (let i = 0; i < options.random; i++) checkGame(options, rand, `position startpos moves ${randomGame(rand).join(' ')}`);

const counts = Object.entries(tally.verdicts).map(([verdict, n]) => `${verdict}: ${n}`).join(', ');
console.log(`${tally.commands} position commands, ${tally.moves} moves judged (${counts})`);
console.log(`${tally.commands - tally.disagreements} passed, ${tally.disagreements} failed`);
process.exit(tally.disagreements ? 1 : 0);

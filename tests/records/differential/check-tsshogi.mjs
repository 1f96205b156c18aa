// Our record writers against tsshogi's readers and tsshogi's writers against our readers.
//   node check-tsshogi.mjs <kifu> <work dir> <record fixtures dir> <game fixtures (.usi)...>
// Every game of the .usi files (up to its first illegal move) is written by `kifu convert` as
// .kif, .kifu and .csa and read by tsshogi, which must find the same moves and ending; and
// tsshogi's own KIF and CSA of the game, with times, are read by `kifu`, which must find the
// same moves and times. The hand-written fixture records are read by both.
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { importKIF, importCSA, exportKIF, exportCSA, Record, Move } from "tsshogi";

const [kifu, workDir, recordFixtures, ...gameFiles] = process.argv.slice(2);
fs.mkdirSync(workDir, { recursive: true });
let failures = 0;
let checked = 0;
const fail = (what, detail) => {
  failures++;
  console.error(`DIFFERENT ${what}: ${detail}`);
};

const runKifu = (...args) => spawnSync(kifu, args, { encoding: "utf8" });
const decode = (file) => {
  const bytes = fs.readFileSync(file);
  const utf8 = new TextDecoder("utf-8", { fatal: true });
  try {
    return utf8.decode(bytes);
  } catch {
    return new TextDecoder("shift_jis").decode(bytes);
  }
};

// tsshogi's view of a record: the USI line of the whole game, the ending and the move times.
const theirs = (record) => {
  record.goto(Number.MAX_SAFE_INTEGER);
  const last = record.current.move;
  const seconds = record.moves.filter((node) => node.move instanceof Move).map((node) => Math.round(node.elapsedMs / 1000));
  return { usi: record.usi, ending: last instanceof Move ? "" : last.type, seconds };
};
const ENDINGS = { resign: "%TORYO", mate: "%TSUMI", interrupt: "%CHUDAN", timeout: "%TIME_UP", repetition_draw: "%SENNICHITE", "": "" };

// Our view: the USI line from `kifu usi`, ending and times from our CSA.
const ours = (file) => {
  const usi = runKifu("usi", file);
  if (usi.status !== 0) return { error: usi.stderr.trim() };
  const csaFile = path.join(workDir, "ours.csa");
  const converted = runKifu("convert", file, csaFile);
  if (converted.status !== 0) return { error: converted.stderr.trim() };
  const lines = fs.readFileSync(csaFile, "utf8").split("\n");
  const ending = lines.find((line) => line.startsWith("%")) ?? "";
  const seconds = lines.filter((line) => line.startsWith("T")).map((line) => Number(line.slice(1)));
  return { usi: usi.stdout.trim(), ending, seconds };
};

const compare = (what, our, their, { times = true } = {}) => {
  checked++;
  if (our.error) return fail(what, `kifu refused: ${our.error}`);
  if (our.usi !== their.usi) return fail(what, `moves\n  ours:    ${our.usi}\n  tsshogi: ${their.usi}`);
  if (our.ending !== (ENDINGS[their.ending] ?? their.ending))
    fail(what, `ending ours ${our.ending}, tsshogi ${their.ending}`);
  if (times && our.seconds.join(" ") !== their.seconds.join(" "))
    fail(what, `times\n  ours:    ${our.seconds.join(" ")}\n  tsshogi: ${their.seconds.join(" ")}`);
};

const importByName = (file) => {
  if (file.endsWith(".csa")) return importCSA(decode(file));
  if (file.endsWith(".sfen") || file.endsWith(".usi")) return Record.newByUSI(decode(file).trim());
  return importKIF(decode(file));
};

// The legal part of a position line, as our referee sees it.
const legalPart = (line) => {
  const file = path.join(workDir, "game.usi");
  fs.writeFileSync(file, line + "\n");
  const check = runKifu("check", file);
  const refused = /(\d+)手目 /.exec(check.stderr);
  if (check.status === 0 || !refused) return line;
  const words = line.split(" ");
  const movesAt = words.indexOf("moves");
  return words.slice(0, movesAt + Number(refused[1])).join(" ");
};

// The hand-written fixtures: both read the same file, and tsshogi reads what we write of it
// (handicap and other starts among them).
for (const name of fs.readdirSync(recordFixtures).sort()) {
  const file = path.join(recordFixtures, name);
  const our = ours(file);
  if (our.error) continue; // the refused fixtures are the unit tests' business
  // A USI or SFEN line has no times; tsshogi counts them as 0.
  const times = !/\.(sfen|usi)$/.test(name);
  for (const extension of [".kif", ".kifu", ".csa"]) {
    const written = path.join(workDir, "fixture" + extension);
    execFileSync(kifu, ["convert", file, written], { stdio: "pipe" });
    const record = importByName(written);
    if (record instanceof Error) fail(`${name} as ${extension}`, `tsshogi refused our file: ${record.message}`);
    else compare(`${name} as our ${extension}`, our, theirs(record), { times });
  }
  const record = importByName(file);
  if (record instanceof Error) {
    // Intended difference: tsshogi reads no 不成 in KIF move lines; we read it and never write it.
    if (record.message.includes("Invalid destination") && decode(file).includes("不成")) {
      console.log(`${name}: tsshogi does not read 不成 in KIF (intended difference)`);
      continue;
    }
    fail(name, `tsshogi refused: ${record.message}`);
    continue;
  }
  compare(`fixture ${name}`, our, theirs(record), { times });
}

for (const gameFile of gameFiles) {
  const games = fs.readFileSync(gameFile, "utf8").split("\n").filter((line) => line.trim());
  games.forEach((original, index) => {
    const what = `${path.basename(gameFile)} game ${index + 1}`;
    const line = legalPart(original.trim());
    const usiFile = path.join(workDir, "game.usi");
    fs.writeFileSync(usiFile, line + "\n");

    // Our writers, tsshogi's readers.
    for (const extension of [".kif", ".kifu", ".csa"]) {
      const file = path.join(workDir, "ours" + extension);
      execFileSync(kifu, ["convert", usiFile, file], { stdio: "pipe" });
      const record = importByName(file);
      if (record instanceof Error) {
        fail(`${what} ${extension}`, `tsshogi refused our file: ${record.message}`);
        continue;
      }
      compare(`${what} ours${extension}`, ours(usiFile), theirs(record), { times: false });
    }

    // tsshogi's writers, with times, our readers.
    const record = Record.newByUSI(line);
    if (record instanceof Error) return fail(what, `tsshogi refused the position line: ${record.message}`);
    for (let ply = 1; ply <= record.length; ply++) {
      record.goto(ply);
      record.current.setElapsedMs(((ply * 7) % 130) * 1000);
    }
    for (const [extension, text] of [
      [".kifu", exportKIF(record)],
      [".csa", exportCSA(record)],
      [".csa", exportCSA(record, { v3: { encoding: "UTF-8" } })],
    ]) {
      const file = path.join(workDir, "theirs" + extension);
      fs.writeFileSync(file, text);
      compare(`${what} theirs${extension}`, ours(file), theirs(record));
    }
  });
}

console.log(`${checked} comparisons, ${failures} differences`);
process.exit(failures ? 1 : 0);

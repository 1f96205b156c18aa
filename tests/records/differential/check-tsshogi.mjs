// Our record writers against tsshogi's readers and tsshogi's writers against our readers.
//   node check-tsshogi.mjs <kifu> <work dir> <record fixtures dir> <game fixtures (.usi)...>
// Every game of the .usi files (up to its first illegal move) is written by `kifu convert` as
// .kif, .kifu, .ki2, .csa and .jkf and read by tsshogi, which must find the same moves and ending;
// and tsshogi's own KIF, KI2, CSA and JKF of the game, with times, are read by `kifu`, which must
// find the same moves and times. The hand-written fixture records are read by both. Some games get
// variations (one at the first move, one inside another), comments and players' names built by
// tsshogi: its KIF, KI2, CSA and JKF of them are read by `kifu`, and ours by tsshogi, and both must
// find the same tree and names. A time control with an increment goes both ways too, and so do
// characters Shift_JIS cannot hold, which `kifu` refuses to write as .kif or .ki2.
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import {
  importKIF,
  importKI2,
  importCSA,
  importJKFString,
  exportKIF,
  exportKI2,
  exportCSA,
  exportJKFString,
  getBlackPlayerName,
  getWhitePlayerName,
  Record,
  Move,
  Square,
  RecordMetadataKey,
} from "tsshogi";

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

// A record's tree as `kifu tree` prints it: a line per node, the node before its children, with the
// path of branch indices from the start, the move in USI, its seconds and its comment (backslash,
// line break and tab escaped). tsshogi keeps a line break after each comment line, and endings as
// nodes of their own, which the program keeps with the line they end.
const escape = (text) => text.replaceAll("\\", "\\\\").replaceAll("\n", "\\n").replaceAll("\t", "\\t");
const treeOf = (record) => {
  const lines = [];
  record.forEach((node) => {
    if (node.ply !== 0 && !(node.move instanceof Move)) return;
    const branches = [];
    for (let p = node; p.prev; p = p.prev) branches.unshift(p.branchIndex);
    const comment = escape(node.comment.endsWith("\n") ? node.comment.slice(0, -1) : node.comment);
    const seconds = node.ply === 0 ? -1 : Math.round(node.elapsedMs / 1000);
    lines.push(`${branches.join(".")}\t${node.ply === 0 ? "-" : node.move.usi}\t${seconds}\t${comment}`);
  });
  return lines;
};
// The main line of a tree: all that CSA holds.
const mainOnly = (tree) => tree.filter((line) => /^(0(\.0)*)?\t/.test(line));
// Without the times, for records that have none (tsshogi counts them as 0).
const withoutTimes = (tree) => tree.map((line) => line.split("\t").filter((_, field) => field !== 2).join("\t"));

// tsshogi's view of a record: the USI line of the whole game, the ending, the move times, the
// players' names and the tree.
const theirs = (record) => {
  record.goto(Number.MAX_SAFE_INTEGER);
  const last = record.current.move;
  const seconds = record.moves.filter((node) => node.move instanceof Move).map((node) => Math.round(node.elapsedMs / 1000));
  const names = [getBlackPlayerName(record.metadata) ?? "", getWhitePlayerName(record.metadata) ?? ""];
  return { usi: record.usi, ending: last instanceof Move ? "" : last.type, seconds, names, tree: treeOf(record) };
};
const ENDINGS = { resign: "%TORYO", mate: "%TSUMI", interrupt: "%CHUDAN", timeout: "%TIME_UP", repetition_draw: "%SENNICHITE", "": "" };

// Our view: the USI line from `kifu usi`, ending, times and names from our CSA.
const ours = (file) => {
  const usi = runKifu("usi", file);
  if (usi.status !== 0) return { error: usi.stderr.trim() };
  const csaFile = path.join(workDir, "ours.csa");
  const converted = runKifu("convert", file, csaFile);
  if (converted.status !== 0) return { error: converted.stderr.trim() };
  const lines = fs.readFileSync(csaFile, "utf8").split("\n");
  const ending = lines.find((line) => line.startsWith("%")) ?? "";
  const seconds = lines.filter((line) => line.startsWith("T")).map((line) => Number(line.slice(1)));
  const name = (mark) => (lines.find((line) => line.startsWith(mark)) ?? mark).slice(2);
  const tree = runKifu("tree", file);
  if (tree.status !== 0) return { error: tree.stderr.trim() };
  return { usi: usi.stdout.trim(), ending, seconds, names: [name("N+"), name("N-")], tree: tree.stdout.split("\n").filter((line) => line) };
};

const compareTrees = (what, ours, theirs) => {
  if (ours.join("\n") === theirs.join("\n")) return;
  const at = ours.findIndex((line, index) => line !== theirs[index]);
  const shown = at < 0 ? ours.length : at;
  fail(what, `tree from node ${shown}\n  ours:    ${ours[shown] ?? "(none)"}\n  tsshogi: ${theirs[shown] ?? "(none)"}`);
};

// `mainLine`: the files compared hold the main line only (CSA).
const compare = (what, our, their, { times = true, mainLine = false } = {}) => {
  checked++;
  if (our.error) return fail(what, `kifu refused: ${our.error}`);
  if (our.usi !== their.usi) return fail(what, `moves\n  ours:    ${our.usi}\n  tsshogi: ${their.usi}`);
  if (our.ending !== (ENDINGS[their.ending] ?? their.ending))
    fail(what, `ending ours ${our.ending}, tsshogi ${their.ending}`);
  if (times && our.seconds.join(" ") !== their.seconds.join(" "))
    fail(what, `times\n  ours:    ${our.seconds.join(" ")}\n  tsshogi: ${their.seconds.join(" ")}`);
  if (our.names.join("/") !== their.names.join("/"))
    fail(what, `names ours ${our.names.join("/")}, tsshogi ${their.names.join("/")}`);
  const tree = (lines) => (times ? lines : withoutTimes(lines));
  compareTrees(what, tree(mainLine ? mainOnly(our.tree) : our.tree), tree(mainLine ? mainOnly(their.tree) : their.tree));
};

const importByName = (file) => {
  if (file.endsWith(".csa")) return importCSA(decode(file));
  if (file.endsWith(".sfen") || file.endsWith(".usi")) return Record.newByUSI(decode(file).trim());
  if (/\.ki2u?$/.test(file)) return importKI2(decode(file));
  if (file.endsWith(".jkf")) return importJKFString(decode(file));
  return importKIF(decode(file));
};
// KI2 has no times; CSA holds the main line alone.
const timed = (extension) => !/^\.ki2u?$/.test(extension);
const OUR_FORMATS = [".kif", ".kifu", ".ki2", ".csa", ".jkf"];
// tsshogi's writers of a record, with the extension we read each under.
const theirWriters = (record) => [
  [".kifu", exportKIF(record)],
  [".ki2u", exportKI2(record)],
  [".csa", exportCSA(record)],
  [".csa", exportCSA(record, { v3: { encoding: "UTF-8" } })],
  [".jkf", exportJKFString(record)],
];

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
  const times = !/\.(sfen|usi|ki2u?)$/.test(name);
  for (const extension of OUR_FORMATS) {
    const written = path.join(workDir, "fixture" + extension);
    execFileSync(kifu, ["convert", file, written], { stdio: "pipe" });
    const record = importByName(written);
    if (record instanceof Error) fail(`${name} as ${extension}`, `tsshogi refused our file: ${record.message}`);
    else
      compare(`${name} as our ${extension}`, our, theirs(record), {
        times: times && timed(extension),
        mainLine: extension === ".csa",
      });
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
    const ourGame = ours(usiFile);
    for (const extension of OUR_FORMATS) {
      const file = path.join(workDir, "ours" + extension);
      execFileSync(kifu, ["convert", usiFile, file], { stdio: "pipe" });
      const record = importByName(file);
      if (record instanceof Error) {
        fail(`${what} ${extension}`, `tsshogi refused our file: ${record.message}`);
        continue;
      }
      compare(`${what} ours${extension}`, ourGame, theirs(record), { times: false });
    }

    // tsshogi's writers, with times, our readers.
    const record = Record.newByUSI(line);
    if (record instanceof Error) return fail(what, `tsshogi refused the position line: ${record.message}`);
    for (let ply = 1; ply <= record.length; ply++) {
      record.goto(ply);
      record.current.setElapsedMs(((ply * 7) % 130) * 1000);
    }
    for (const [extension, text] of theirWriters(record)) {
      const file = path.join(workDir, "theirs" + extension);
      fs.writeFileSync(file, text);
      compare(`${what} theirs${extension}`, ours(file), theirs(record), { times: timed(extension) });
    }
  });
}

// Moves tsshogi finds legal on the board, in a fixed order; drops are left out.
const boardMoves = (position) => {
  const moves = [];
  for (const from of Square.all)
    for (const to of Square.all) {
      const move = position.createMove(from, to);
      if (!move) continue;
      if (position.isValidMove(move)) moves.push(move);
      const promoted = move.withPromote();
      if (position.isValidMove(promoted)) moves.push(promoted);
    }
  return moves;
};

// Plays `count` moves from the record's current node, each a board move other than those already
// there, chosen by `seed`; each gets a time and the first a comment when one is given.
const addVariation = (record, count, seed, comment) => {
  for (let n = 0; n < count; n++) {
    const taken = [];
    for (let p = record.current.next; p; p = p.branch) if (p.move instanceof Move) taken.push(p.move.usi);
    const moves = boardMoves(record.position).filter((move) => !taken.includes(move.usi));
    if (moves.length === 0) return;
    record.append(moves[(seed * 7 + n * 13) % moves.length]);
    record.current.setElapsedMs(((seed + n * 3) % 50) * 1000);
    if (n === 0 && comment) record.current.comment = comment;
  }
};

// A game with a tree: the players' names (with characters outside JIS X 0208 that Shift_JIS as
// Windows writes it holds), a comment of two lines on the start and on move 3, a variation at the
// first move, two at the middle move, the first of them with a variation of its own at its second
// move.
const withVariations = (line, seed) => {
  const record = Record.newByUSI(line);
  if (record instanceof Error || record.length < 8) return null;
  record.metadata.setStandardMetadata(RecordMetadataKey.BLACK_NAME, `先手 髙橋① ${seed}`);
  record.metadata.setStandardMetadata(RecordMetadataKey.WHITE_NAME, "後手 ⅱ");
  const middle = Math.floor(record.length / 2);
  for (let ply = 1; ply <= record.length; ply++) {
    record.goto(ply);
    record.current.setElapsedMs(((ply * 5) % 70) * 1000);
  }
  record.first.comment = "開始局面\n二行目";
  record.goto(3);
  record.current.comment = "三手目の注釈\n続き";
  record.goto(0);
  addVariation(record, 3, seed, "初手の変化");
  record.resetAllBranchSelection(); // back on the main line
  record.goto(middle - 1);
  addVariation(record, 4, seed + 1, "中盤の変化\n二行目");
  record.goto(middle + 1);
  addVariation(record, 2, seed + 2, "変化の中の変化");
  record.goto(middle - 1);
  addVariation(record, 2, seed + 3, "");
  record.goto(0);
  record.resetAllBranchSelection();
  return record;
};

let treeGames = 0;
for (const gameFile of gameFiles) {
  const games = fs.readFileSync(gameFile, "utf8").split("\n").filter((line) => line.trim());
  games.forEach((original, index) => {
    if (treeGames >= 24) return;
    const what = `${path.basename(gameFile)} game ${index + 1} with variations`;
    const record = withVariations(legalPart(original.trim()), index);
    if (!record) return;
    treeGames++;
    const built = theirs(record);

    // tsshogi's writers, our readers.
    for (const [extension, text] of theirWriters(record)) {
      const file = path.join(workDir, "tree-theirs" + extension);
      fs.writeFileSync(file, text);
      compare(`${what} theirs${extension}`, ours(file), built, { mainLine: extension === ".csa", times: timed(extension) });
    }

    // Our writers, tsshogi's readers.
    const source = path.join(workDir, "tree-theirs.kifu");
    fs.writeFileSync(source, exportKIF(record));
    for (const extension of OUR_FORMATS) {
      const file = path.join(workDir, "tree-ours" + extension);
      execFileSync(kifu, ["convert", source, file], { stdio: "pipe" });
      const read = importByName(file);
      if (read instanceof Error) {
        fail(`${what} ours${extension}`, `tsshogi refused our file: ${read.message}`);
        continue;
      }
      const their = theirs(read);
      checked++;
      const expected = extension === ".csa" ? mainOnly(built.tree) : built.tree;
      const drop = timed(extension) ? (tree) => tree : withoutTimes;
      compareTrees(`${what} ours${extension}`, drop(expected), drop(their.tree));
      if (their.names.join("/") !== built.names.join("/"))
        fail(`${what} ours${extension}`, `names: tsshogi reads ${their.names.join("/")}`);
    }
  });
}

// The time control with an increment: CSA's $TIME:main+byoyomi+increment, carried in KIF's 持ち時間
// as tsshogi carries it.
{
  const csa = "'CSA encoding=UTF-8\nV3.0\n$TIME:600+30+10\nPI\n+\n+7776FU\nT3\n-3334FU\nT5\n%TORYO\n";
  const source = path.join(workDir, "increment.csa");
  fs.writeFileSync(source, csa);
  const timeOf = (file) => {
    const out = path.join(workDir, "increment-check.csa");
    execFileSync(kifu, ["convert", file, out], { stdio: "pipe" });
    return fs.readFileSync(out, "utf8").split("\n").find((line) => line.startsWith("$TIME")) ?? "(none)";
  };
  for (const extension of [".kifu", ".csa"]) {
    checked++;
    const ourFile = path.join(workDir, "increment-ours" + extension);
    execFileSync(kifu, ["convert", source, ourFile], { stdio: "pipe" });
    const read = importByName(ourFile);
    const limit = read instanceof Error ? read.message : read.metadata.getStandardMetadata(RecordMetadataKey.TIME_LIMIT);
    if (limit !== "600+30+10") fail(`increment in our ${extension}`, `tsshogi reads the time control as ${limit}`);
  }
  const theirRecord = importCSA(csa);
  for (const [extension, text] of [
    [".kifu", exportKIF(theirRecord)],
    [".csa", exportCSA(theirRecord, { v3: { encoding: "UTF-8" } })],
  ]) {
    checked++;
    const theirFile = path.join(workDir, "increment-theirs" + extension);
    fs.writeFileSync(theirFile, text);
    const time = timeOf(theirFile);
    if (time !== "$TIME:600+30+10") fail(`increment in tsshogi's ${extension}`, `we read it as ${time}`);
  }
}

// A comment with characters Shift_JIS cannot hold (or would give back as others): kept by every
// UTF-8 form, and refused with the character named by the Shift_JIS forms, never written as "?".
{
  const record = Record.newByUSI("position startpos moves 7g7f 3c3d 2g2f");
  record.goto(2);
  record.current.comment = "𠮷野家〜のチェック😀";
  record.goto(0);
  const source = path.join(workDir, "beyond-shift-jis.kifu");
  fs.writeFileSync(source, exportKIF(record));
  for (const extension of [".kifu", ".ki2u", ".csa", ".jkf"]) {
    const file = path.join(workDir, "beyond-shift-jis-ours" + extension);
    execFileSync(kifu, ["convert", source, file], { stdio: "pipe" });
    const read = importByName(file);
    checked++;
    if (read instanceof Error) fail(`beyond Shift_JIS in our ${extension}`, `tsshogi refused: ${read.message}`);
    else compareTrees(`beyond Shift_JIS in our ${extension}`, withoutTimes(theirs(record).tree), withoutTimes(theirs(read).tree));
  }
  for (const extension of [".kif", ".ki2"]) {
    checked++;
    const file = path.join(workDir, "beyond-shift-jis-ours" + extension);
    fs.rmSync(file, { force: true });
    const result = runKifu("convert", source, file);
    if (result.status !== 1 || !result.stderr.includes("「𠮷」") || fs.existsSync(file))
      fail(`beyond Shift_JIS in our ${extension}`, `not refused with the character: ${result.status} ${result.stderr}`);
  }
}

console.log(`${checked} comparisons, ${failures} differences`);
process.exit(failures ? 1 : 0);

// Random play that goes looking for what the referee has to judge: checks, mates, and now and
// then a foul (own king left attacked, a second pawn on a file, mate by a pawn drop) or a move
// the piece cannot make.

import { judge } from './referee.mjs';
import { makeSquareName, makeUsi, parseSquareName } from 'shogiops/util';
import { Shogi } from 'shogiops/variant/shogi';
import { pieceCanPromote, pieceForcePromote } from 'shogiops/variant/util';

// A small seeded generator, so that every run plays the same games.
export function seededRandom(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function pick(rand, list) {
  return list[Math.floor(rand() * list.length)];
}

// Board moves from the given destination sets, with and without "+" where the rules allow.
function boardMoves(pos, destsByFrom) {
  const moves = [];
  for (const [from, dests] of destsByFrom) {
    const piece = pos.board.get(from);
    for (const to of dests) {
      const usi = makeUsi({ from, to });
      if (!pieceForcePromote(pos.rules)(piece, to)) moves.push(usi);
      if (pieceCanPromote(pos.rules)(piece, from, to, pos.board.get(to))) moves.push(`${usi}+`);
    }
  }
  return moves;
}

function drops(destsByRole) {
  const moves = [];
  for (const [role, dests] of destsByRole) for (const to of dests) moves.push(makeUsi({ role, to }));
  return moves;
}

export function legalMoves(pos) {
  const dropDests = [...pos.allDropDests()].map(([name, dests]) => [name.split(' ')[1], dests]);
  return [...boardMoves(pos, pos.allMoveDests()), ...drops(dropDests)];
}

function pseudoDests(pos) {
  const dests = new Map();
  for (const from of pos.board.color(pos.turn)) dests.set(from, pos.illegalMoveDests(from).diff(pos.moveDests(from)));
  return dests;
}

function emptySquares(pos) {
  return pos.board.occupied.complement().intersect(pos.illegalDropDests({ color: pos.turn, role: 'gold' }));
}

// Every move a rules library refuses although the piece could make it: grouped by the verdict
// the program gives it.
export function foulMoves(pos) {
  const fouls = { 3: [], 4: [], 5: [] };
  const candidates = boardMoves(pos, pseudoDests(pos));
  for (const [role, count] of pos.hands[pos.turn]) {
    if (count <= 0) continue;
    for (const to of emptySquares(pos)) candidates.push(makeUsi({ role, to }));
  }
  for (const usi of candidates) {
    const { verdict } = judge(pos, usi);
    if (verdict === 3 || verdict === 4 || verdict === 5) fouls[verdict].push(usi);
  }
  return fouls;
}

// Moves no piece can make: straight to the far edge, "+" on any move, a move from an empty square.
export function invalidMoves(pos) {
  const moves = [];
  const farRank = pos.turn === 'sente' ? 'a' : 'i';
  for (const from of pos.board.color(pos.turn)) {
    const name = makeSquareName(from);
    moves.push(`${name}${name[0]}${farRank}`);
    for (const to of pos.moveDests(from)) moves.push(`${makeUsi({ from, to })}+`);
  }
  for (const from of emptySquares(pos)) moves.push(`${makeSquareName(from)}5e`);
  return moves.filter(usi => judge(pos, usi).verdict === 'invalid');
}

// The pawn drop in front of the enemy king when it would mate (打ち歩詰め), if there is one.
export function uchifuzumeMove(pos) {
  if (pos.hands[pos.turn].get('pawn') <= 0) return undefined;
  const king = pos.kingsOf(pos.turn === 'sente' ? 'gote' : 'sente').singleSquare();
  if (king === undefined) return undefined;
  const name = makeSquareName(king);
  const rank = name.charCodeAt(1) + (pos.turn === 'sente' ? 1 : -1);
  if (rank < 'a'.charCodeAt(0) || rank > 'i'.charCodeAt(0)) return undefined;
  const usi = `P*${name[0]}${String.fromCharCode(rank)}`;
  return judge(pos, usi).verdict === 5 ? usi : undefined;
}

function isCapture(pos, usi) {
  return usi[1] !== '*' && pos.board.has(parseSquareName(usi.slice(2, 4)));
}

// The move a hunting player makes: a mate when there is one, often a check, often a capture.
function huntingMove(rand, pos, legal, checkRate) {
  if (rand() < checkRate) {
    const judged = legal.map(usi => [usi, judge(pos, usi).verdict]);
    const mates = judged.filter(([, v]) => v === 2);
    if (mates.length) return pick(rand, mates)[0];
    const checks = judged.filter(([, v]) => v === 1);
    if (checks.length) return pick(rand, checks)[0];
  }
  const captures = rand() < 0.5 ? legal.filter(usi => isCapture(pos, usi)) : [];
  return pick(rand, captures.length ? captures : legal);
}

const ENDINGS = [
  ['mate', 0.5],
  ['foul', 0.3],
  ['invalid', 0.05],
  ['uchifuzume', 0.15],
];

function pickEnding(rand) {
  let roll = rand();
  for (const [ending, weight] of ENDINGS) {
    if (roll < weight) return ending;
    roll -= weight;
  }
  return 'mate';
}

function specialMove(rand, pos, ending, ply, foulAt) {
  const uchifuzume = uchifuzumeMove(pos);
  if (uchifuzume && (ending === 'uchifuzume' || rand() < 0.3)) return uchifuzume;
  if (ply !== foulAt) return undefined;
  if (ending === 'invalid') return pick(rand, invalidMoves(pos));
  if (ending !== 'foul') return undefined;
  const fouls = foulMoves(pos);
  const kinds = Object.keys(fouls).filter(kind => fouls[kind].length);
  return kinds.length ? pick(rand, fouls[pick(rand, kinds)]) : undefined;
}

// One game from the start, as a list of USI moves, aiming at an ending ('mate', 'foul',
// 'invalid' or 'uchifuzume', chosen at random unless given): a mate, a foul or an impossible
// move at a random ply, or a mate by a pawn drop. It stops on the first verdict that ends the
// game, on an impossible move, when nothing can move, or after maxPlies.
export function randomGame(rand, ending = pickEnding(rand), maxPlies = 300) {
  const foulAt = 4 + Math.floor(rand() * 150);
  let pos = Shogi.default();
  const moves = [];
  while (moves.length < maxPlies) {
    let usi = specialMove(rand, pos, ending, moves.length, foulAt);
    if (!usi) {
      const legal = legalMoves(pos);
      if (!legal.length) break;
      const checkRate = ending === 'foul' || ending === 'invalid' ? 0.1 : Math.min(0.9, 0.2 + moves.length / 150);
      usi = huntingMove(rand, pos, legal, checkRate);
    }
    moves.push(usi);
    const { verdict, next } = judge(pos, usi);
    if (verdict === 'invalid' || verdict >= 2) break;
    pos = next;
  }
  return moves;
}

// The verdicts the program's referee should give, taken from an independent rules library:
// 0 quiet, 1 check, 2 mate, 3 own king left attacked, 4 second pawn on a file, 5 mate by a pawn
// drop, "invalid" for a move the piece cannot make at all.

import { Shogi } from 'shogiops/variant/shogi';
import { makeSfen } from 'shogiops/sfen';
import { isDrop, parseSquareName, parseUsi } from 'shogiops/util';
import { pieceCanPromote, pieceForcePromote } from 'shogiops/variant/util';

export const USI_MOVE = /^([1-9][a-i][1-9][a-i]\+?|[PLNSGBR]\*[1-9][a-i])$/;

export function startPosition() {
  return Shogi.default();
}

export function sfenOf(pos) {
  return makeSfen(pos);
}

function rankFromFarEdge(color, usiSquare) {
  const rank = usiSquare.charCodeAt(1) - 'a'.charCodeAt(0) + 1;
  return color === 'sente' ? rank : 10 - rank;
}

function fileHasOwnPawn(pos, color, file) {
  for (const rank of 'abcdefghi') {
    const piece = pos.board.get(parseSquareName(`${file}${rank}`));
    if (piece && piece.color === color && piece.role === 'pawn') return true;
  }
  return false;
}

// The verdict on a legal move, from the position after it.
function verdictAfter(child) {
  if (child.isCheckmate()) return 2;
  return child.isCheck() ? 1 : 0;
}

function dropFoul(pos, md, usi) {
  const color = pos.turn;
  if (pos.hands[color].get(md.role) <= 0 || pos.board.get(md.to)) return 'invalid';
  const fromEdge = rankFromFarEdge(color, usi.slice(2));
  if ((md.role === 'pawn' || md.role === 'lance') && fromEdge < 2) return 'invalid';
  if (md.role === 'knight' && fromEdge < 3) return 'invalid';
  if (md.role === 'pawn' && fileHasOwnPawn(pos, color, usi[2])) return 4;
  const child = pos.clone();
  child.play(md);
  if (child.isCheck(color)) return 3;
  if (md.role === 'pawn' && child.isCheckmate()) return 5;
  throw new Error(`the library refuses ${usi} for a reason not known here`);
}

function boardMoveFoul(pos, md, usi) {
  const color = pos.turn;
  const piece = pos.board.get(md.from);
  if (!piece || piece.color !== color) return 'invalid';
  if (!pos.illegalMoveDests(md.from).has(md.to)) return 'invalid';
  if (md.promotion && !pieceCanPromote(pos.rules)(piece, md.from, md.to, pos.board.get(md.to))) return 'invalid';
  if (!md.promotion && pieceForcePromote(pos.rules)(piece, md.to)) return 'invalid';
  const child = pos.clone();
  child.play(md);
  if (child.isCheck(color)) return 3;
  throw new Error(`the library refuses ${usi} for a reason not known here`);
}

// The position as repetition compares it: board, side to move and hands, without the move number.
export function repetitionKey(pos) {
  return sfenOf(pos).split(' ').slice(0, 3).join(' ');
}

export const MAX_MOVES = 512;

// What the last of the moves ends the game by, as usi-replay words it: `keys` holds the position
// before each move and after the last, `verdicts` each move's verdict (1 check). The fourth time a
// position stands is 千日手, unless every move of one side since its first time gave check (that
// side loses); the 512th move ends the game as 持将棋.
export function ruleEnding(keys, verdicts) {
  const last = verdicts.length - 1;
  const now = keys[last + 1];
  const times = keys.filter(key => key === now).length;
  if (times >= 4) {
    const first = keys.indexOf(now);
    const everyCheck = mover => {
      for (let i = mover; i >= first; i -= 2) if (verdicts[i] !== 1) return false;
      return true;
    };
    const lastMoverChecked = everyCheck(last);
    const otherChecked = everyCheck(last - 1);
    if (lastMoverChecked !== otherChecked) {
      const lastMover = now.split(' ')[1] === 'b' ? 'gote' : 'sente';
      const loser = lastMoverChecked ? lastMover : lastMover === 'sente' ? 'gote' : 'sente';
      return ` perpetual-check ${loser}`;
    }
    return ' sennichite';
  }
  return verdicts.length >= MAX_MOVES ? ' max-moves' : '';
}

// { verdict, next }: next is the position after the move, played on the board even when it is a
// foul (the program executes a foul and then ends the game); undefined for an invalid move.
export function judge(pos, usi) {
  const md = USI_MOVE.test(usi) ? parseUsi(usi) : undefined;
  if (!md) return { verdict: 'invalid' };
  if (pos.isLegal(md)) {
    const next = pos.clone();
    next.play(md);
    return { verdict: verdictAfter(next), next };
  }
  const verdict = isDrop(md) ? dropFoul(pos, md, usi) : boardMoveFoul(pos, md, usi);
  if (verdict === 'invalid') return { verdict };
  const next = pos.clone();
  next.play(md);
  return { verdict, next };
}


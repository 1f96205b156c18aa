#!/usr/bin/env bash
# kesuramo-match playing series as a user runs it. fairy-stockfish against gpsusi, two games at
# once: games.jsonl, the .kifu records read back by our reader, the statistics, and the same
# command again playing nothing more. The scripted stand-in engine for what real engines cannot be
# made to do: a series whose results are decided stopped by its SPRT, a line of games.jsonl cut
# short and played again, an engine that crashes or hangs in every game, an engine that never
# starts, and SIGTERM with every game still running.
# Usage: series-play.sh KESURAMO_MATCH KIFU FAKE_ENGINE
set -euo pipefail
tool="$1" kifu="$2" fake=$(realpath "$3")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export LANG=C
unset LANGUAGE LC_ALL LC_MESSAGES

# A stand-in engine named NAME that follows its script.
script() {
  local name="$1"
  shift
  mkdir -p "$scratch/$name"
  ln -sf "$fake" "$scratch/$name/engine"
  printf '%s\n' "$@" >"$scratch/$name/script.txt"
}
# ... that says hello first.
engine() {
  local name="$1"
  shift
  script "$name" "expect usi" "say id name $name" "say usiok" "expect isready" "say readyok" "$@"
}
lines() { if [ -f "$1" ]; then grep -c . "$1"; else echo 0; fi; }
field() { python3 -c 'import json,sys; [print(json.loads(l)[sys.argv[1]]) for l in open(sys.argv[2])]' "$@"; }

# Sente plays a move and gote resigns, whichever engine has which colour: "winner" wins every game.
engine winner "expect go" "say info depth 2 score cp 300 pv 7g7f" "say bestmove 7g7f" "expect quit"
engine loser "expect go" "say bestmove resign" "expect quit"
engine crasher "expect go" "signal 9"
engine hanger "expect go" "hang"
script mute "hang"
script stillborn "exit 3"
fakes() { echo --engine "$scratch/$1/engine" --engine "$scratch/$2/engine"; }

# The SPRT decides long before the 40 games: the games begun are counted, nothing more is begun.
status=0
"$tool" $(fakes winner loser) --games 40 --byoyomi 5000 --concurrency 2 --sprt 0,100,0.05,0.05 \
  --out "$scratch/sprt" >"$scratch/sprt.txt" 2>"$scratch/sprt.err" || status=$?
[ "$status" -eq 0 ] || fail "SPRT series: exit status $status, $(cat "$scratch/sprt.err")"
played=$(lines "$scratch/sprt/games.jsonl")
[ "$played" -ge 4 ] && [ "$played" -lt 40 ] || fail "the SPRT stopped after $played games"
grep -q "H1 採択" "$scratch/sprt.txt" || fail "SPRT printout: $(cat "$scratch/sprt.txt")"
grep -q "^$played/40 +$played =0 -0 .* LLR" "$scratch/sprt.err" || fail "progress: $(cat "$scratch/sprt.err")"
[ "$(field reason "$scratch/sprt/games.jsonl" | sort -u)" = resign ] || fail "SPRT series: other reasons"

# A crash while the last line was written: the line cut short goes and its game is played again.
"$tool" $(fakes winner loser) --games 4 --byoyomi 5000 --out "$scratch/cut" >/dev/null 2>&1 || fail "4 games"
head -n 3 "$scratch/cut/games.jsonl" >"$scratch/cut.jsonl"
tail -n 1 "$scratch/cut/games.jsonl" | head -c 40 >>"$scratch/cut.jsonl"
cp "$scratch/cut.jsonl" "$scratch/cut/games.jsonl"
last=$(tail -n 1 "$scratch/cut/games.jsonl" | sed 's/{"game":\([0-9]*\).*/\1/')
"$tool" $(fakes winner loser) --games 4 --byoyomi 5000 --out "$scratch/cut" >"$scratch/cut.txt" 2>"$scratch/cut.err" \
  || fail "resume after a cut line: $(cat "$scratch/cut.err")"
[ "$(lines "$scratch/cut/games.jsonl")" -eq 4 ] || fail "resume: $(cat "$scratch/cut/games.jsonl")"
[ "$(cat "$scratch/cut.err")" = "4/4 +4 =0 -0 Elo inf ± inf" ] || fail "resume played: $(cat "$scratch/cut.err")"
[ "$(tail -n 1 "$scratch/cut/games.jsonl" | sed 's/{"game":\([0-9]*\).*/\1/')" = "$last" ] || fail "game $last again"

# An engine that crashes or hangs loses each game with its reason, and the series goes on.
for case in "crasher crash" "hanger time"; do
  set -- $case
  "$tool" $(fakes winner "$1") --games 4 --byoyomi 300 --concurrency 2 --out "$scratch/$1" \
    >/dev/null 2>"$scratch/$1.err" || fail "$1: $(cat "$scratch/$1.err")"
  [ "$(field reason "$scratch/$1/games.jsonl" | sort | uniq -c | tr -s ' ')" = " 4 $2" ] \
    || fail "$1: $(cat "$scratch/$1/games.jsonl")"
  grep -q "反則負け\|切れ負け" "$scratch/$1/0004.kifu" || fail "$1: $(cat "$scratch/$1/0004.kifu")"
done

# Time odds: the second engine searches a fixed number of nodes while the first has its byoyomi,
# whichever colour it has; the header keeps the engine's own limit, and a series asked for again
# with another limit is refused as another series.
rm -f "$scratch"/winner/input.log "$scratch"/loser/input.log
"$tool" $(fakes winner loser) --games 2 --byoyomi 5000 --engine-time 2:nodes=1234 --out "$scratch/odds" \
  >/dev/null 2>"$scratch/odds.err" || fail "time odds: $(cat "$scratch/odds.err")"
grep -q '^go .*byoyomi 5000' "$scratch/winner/input.log" || fail "$(cat "$scratch/winner/input.log")"
! grep -q 'nodes' "$scratch/winner/input.log" || fail "the first engine given nodes"
[ "$(grep -c '^go .*nodes 1234' "$scratch/loser/input.log")" -eq 2 ] || fail "$(cat "$scratch/loser/input.log")"
! grep -q 'byoyomi 5000' "$scratch/loser/input.log" || fail "the second engine given the byoyomi"
grep -q '"nodes": 1234' "$scratch/odds/series.json" || fail "header: $(cat "$scratch/odds/series.json")"
status=0
"$tool" $(fakes winner loser) --games 2 --byoyomi 5000 --engine-time 2:nodes=99 --out "$scratch/odds" \
  >/dev/null 2>"$scratch/odds2.err" || status=$?
[ "$status" -ne 0 ] && grep -q "time" "$scratch/odds2.err" || fail "another limit accepted: $(cat "$scratch/odds2.err")"

# An engine that never starts stops the series after its first games, with the reason.
status=0
"$tool" $(fakes winner stillborn) --games 20 --byoyomi 300 --out "$scratch/stillborn" \
  >/dev/null 2>"$scratch/stillborn.err" || status=$?
[ "$status" -eq 1 ] || fail "an engine that never starts: exit status $status"
grep -q "stillborn/engine: エンジンが最初の対局の準備を終えられない" "$scratch/stillborn.err" \
  || fail "an engine that never starts: $(cat "$scratch/stillborn.err")"
[ "$(lines "$scratch/stillborn/games.jsonl")" -eq 2 ] || fail "$(cat "$scratch/stillborn/games.jsonl")"

# SIGTERM while both games wait for a move: the engines are ended, nothing is written, and the
# statistics so far are printed.
"$tool" $(fakes mute mute) --games 4 --byoyomi 60000 --concurrency 2 --out "$scratch/term" \
  >"$scratch/term.txt" 2>&1 &
runner=$!
for _ in $(seq 200); do
  [ "$(pgrep -P "$runner" | wc -l)" -eq 4 ] && break
  sleep 0.1
done
children=$(pgrep -P "$runner" | tr '\n' ' ')
[ "$(echo $children | wc -w)" -eq 4 ] || fail "SIGTERM: the engines did not start: $children"
kill -TERM "$runner"
status=0
wait "$runner" || status=$?
[ "$status" -eq 143 ] || fail "SIGTERM: exit status $status, $(cat "$scratch/term.txt")"
for child in $children; do
  ! kill -0 "$child" 2>/dev/null || fail "SIGTERM: engine $child outlived the series"
done
[ "$(lines "$scratch/term/games.jsonl")" -eq 0 ] || fail "SIGTERM: a game broken off was written"
grep -q "終わった対局はまだありません" "$scratch/term.txt" || fail "SIGTERM: $(cat "$scratch/term.txt")"

if [ -x /usr/games/fairy-stockfish ] && [ -x /usr/games/gpsusi ]; then
  real=(--engine "/usr/games/fairy-stockfish,Skill Level=3" --engine /usr/games/gpsusi,Thread=1 --games 2
        --byoyomi 1000 --max-moves 12 --concurrency 2 --out "$scratch/real")
  "$tool" "${real[@]}" >"$scratch/real.txt" 2>"$scratch/real.err" || fail "real engines: $(cat "$scratch/real.err")"
  [ "$(field game "$scratch/real/games.jsonl" | sort | tr '\n' ' ')" = "1 2 " ] || fail "$(cat "$scratch/real/games.jsonl")"
  [ "$(field sente_engine "$scratch/real/games.jsonl" | sort | tr '\n' ' ')" = "1 2 " ] || fail "colours"
  for game in 1 2; do
    record="$scratch/real/000$game.kifu"
    moves=$(python3 -c 'import json,sys; print(" ".join(next(g for g in map(json.loads, open(sys.argv[1])) if g["game"] == int(sys.argv[2]))["moves"]))' \
      "$scratch/real/games.jsonl" "$game")
    [ "$("$kifu" usi "$record")" = "position startpos moves $moves" ] || fail "game $game: $(cat "$record")"
    grep -q "^先手：Fairy-Stockfish\|^後手：Fairy-Stockfish" "$record" || fail "no names: $(cat "$record")"
    grep -q "^\*評価値 [-+]\?[0-9詰]* 深さ [0-9]*" "$record" || fail "no evaluations: $(cat "$record")"
  done
  grep -q "Fairy-Stockfish 11.1 LB 64 対 gpsshogi.*: 2 局" "$scratch/real.txt" || fail "$(cat "$scratch/real.txt")"
  grep -q "^2/2 " "$scratch/real.err" || fail "progress: $(cat "$scratch/real.err")"
  # The same command again finds its games played and prints the same statistics.
  "$tool" "${real[@]}" >"$scratch/again.txt" 2>"$scratch/again.err" || fail "again: $(cat "$scratch/again.err")"
  [ "$(lines "$scratch/real/games.jsonl")" -eq 2 ] && [ ! -s "$scratch/again.err" ] || fail "played again"
  diff "$scratch/real.txt" "$scratch/again.txt" || fail "other statistics the second time"
fi
echo "kesuramo-match: series played, stopped, resumed and interrupted as expected"

#!/usr/bin/env bash
# kesuramo-match as a user runs it: merge prints the statistics of two shard folders (in Japanese,
# and in English when the locale asks), refuses a game found twice, reads its arguments, and
# plays a shard's games into its folder with a real engine.
# Usage: match-tool.sh KESURAMO_MATCH FIXTURES
set -euo pipefail
tool="$1" fixtures="$2"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
unset LANGUAGE LC_ALL LC_MESSAGES

LANG=C "$tool" merge "$fixtures/shard1" "$fixtures/shard2" >"$scratch/ja.txt" || fail "merge failed"
diff "$fixtures/merged-ja.txt" "$scratch/ja.txt" || fail "merge printed other statistics"
LANG=en_US.UTF-8 "$tool" merge "$fixtures/shard2" "$fixtures/shard1" >"$scratch/en.txt" || fail "merge failed"
diff "$fixtures/merged-en.txt" "$scratch/en.txt" || fail "merge printed other statistics in English"

status=0
LANG=en_US.UTF-8 "$tool" merge "$fixtures/shard1" "$fixtures/shard1" 2>"$scratch/twice.txt" || status=$?
[ "$status" -eq 1 ] || fail "a game found twice: exit status $status"
grep -q "game 1 is both in" "$scratch/twice.txt" || fail "a game found twice: $(cat "$scratch/twice.txt")"

status=0
"$tool" --engine /usr/games/fairy-stockfish --games 2 --byoyomi 100 --out "$scratch/x" 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "one engine: exit status $status"

if [ -x /usr/games/fairy-stockfish ]; then
  LANG=en_US.UTF-8 "$tool" --engine "/usr/games/fairy-stockfish,Skill Level=3" --engine /usr/games/fairy-stockfish \
    --games 4 --nodes 1000 --max-moves 8 --shard 2/2 --out "$scratch/series" >/dev/null 2>"$scratch/play.txt" \
    || fail "playing a shard: $(cat "$scratch/play.txt")"
  grep -q '"Skill Level"' "$scratch/series/series.json" || fail "no series.json: $(ls -la "$scratch/series")"
  [ "$(sed 's/{"game":\([0-9]*\).*/\1/' "$scratch/series/games.jsonl" | sort | tr '\n' ' ')" = "3 4 " ] \
    || fail "shard 2/2 plays the second pair: $(cat "$scratch/series/games.jsonl")"
  LANG=C "$tool" merge "$scratch/series" | grep -q ": 2 局" || fail "merge of the shard's folder"
fi
echo "kesuramo-match: merge, refusals and series folder as expected"

#!/bin/sh
# kifu analyse on a record it analysed before, at other thresholds: each move keeps one analysis
# line, labelled by the new thresholds, and the player's own comment stays. Records end lines with
# CR LF.
#   kifu-analyse-again.sh KIFU RECORD
set -eu
kifu=$1
out=$(mktemp -d /tmp/kifu-analyse-again.XXXXXX)
trap 'rm -rf "$out"' EXIT
"$kifu" analyse "$2" "$out/once.kifu" --engine /usr/games/fairy-stockfish --depth 4 >/dev/null
sed -i '/^   1 /a *角道を開ける' "$out/once.kifu"
"$kifu" analyse "$out/once.kifu" "$out/twice.kifu" --engine /usr/games/fairy-stockfish --depth 4 \
    --thresholds 1,2,6001 >"$out/summary"
moves=$(grep -c '^ *[0-9]* ' "$out/twice.kifu")
test "$(grep -c '^\*.*最善手' "$out/twice.kifu")" = "$moves"
grep -q '^\*角道を開ける.$' "$out/twice.kifu"
grep -q '^\*悪手' "$out/twice.kifu"
! grep -q '大悪手（' "$out/twice.kifu"
test "$(grep -c '大悪手 0, average' "$out/summary")" = 2

#!/usr/bin/env bash
# First run only: list the USI engines the set-up installed, so a new user just picks one.
# The program keeps its own defaults; this seeds the game settings file when it is missing.
set -euo pipefail
config="$1/Config"
file="$config/Taikyoku.INI"
[ -e "$file" ] && exit 0
mkdir -p "$config"
{
  printf '0\r\n60\r\n10\r\n60\r\n10\r\n'
  for engine in /usr/games/fairy-stockfish /usr/games/gpsusi; do
    [ -x "$engine" ] && printf '%s\r\n' "$engine"
  done
} > "$file.tmp"
mv "$file.tmp" "$file"

#!/usr/bin/env bash
# The installed program (cmake --install into a scratch prefix), started under the X server with
# its own HOME and XDG_CONFIG_HOME: it reads DATA from share/kesuramo, lists the engines on its
# first start, writes every settings file into the user's folder when it closes, and leaves the
# installed tree exactly as it was; the installed kesuramo-match runs.
# Usage: installed-layout.sh BUILD_FOLDER CLOSE_WINDOWS_TOOL
set -euo pipefail
build="$1" close_windows="$2"
scratch=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
installed_tree() { (cd "$prefix" && find . -printf '%p %s %m\n' | sort); }
before=$(installed_tree)

export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config"
user_folder="$XDG_CONFIG_HOME/kesuramo"

grep -q "kesuramo-match merge DIR" <<<"$("$prefix/bin/kesuramo-match" --help)" || fail "kesuramo-match is not installed"
grep -q "usage: kesuramo-csa" <<<"$("$prefix/bin/kesuramo-csa" --help)" || fail "kesuramo-csa is not installed"

help=$("$prefix/games/kesuramo" --help)
grep -qxF "  assets    $prefix/share/kesuramo/DATA" <<<"$help" || fail "help names other assets: $help"
grep -qxF "  settings  $user_folder" <<<"$help" || fail "help names other settings: $help"

# A session of its own: whatever it starts (the engines it meets at start) is found by the session
# after it ended.
setsid "$prefix/games/kesuramo" >"$scratch/output" 2>&1 &
pid=$!
session=$pid
"$close_windows" "$pid" 60 || fail "no window within 60 s, or it did not close: $(cat "$scratch/output")"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status after its window was closed: $(cat "$scratch/output")"
leftover=$(ps -o pid=,comm= -s "$session" || true)
[ -z "$leftover" ] || fail "processes it started outlived it: $leftover"

for file in Taikyoku.INI Shogi.INI kankyou.INI; do
  [ -s "$user_folder/$file" ] || fail "no $file in $user_folder: $(ls -la "$user_folder" 2>&1)"
done
if [ -x /usr/games/fairy-stockfish ]; then
  grep -q '^/usr/games/fairy-stockfish' "$user_folder/Taikyoku.INI" || fail "first start listed no engine"
fi
grep -q "ファイルがありません" "$scratch/output" && fail "assets not found: $(cat "$scratch/output")"
[ "$(installed_tree)" = "$before" ] || fail "the installed tree changed: $(diff <(echo "$before") <(installed_tree))"
echo "installed layout: settings in $user_folder, installed tree unchanged"

#!/bin/bash
# The program's memory as it runs: resident (RSS), anonymous and file-backed, each second for the
# first 3 s after start and once it has settled (6 s), then after stepping a 40-move record back
# and forth with 戻る/進む (three rounds), after a camera viewpoint and after material looks chosen
# in 環境設定. Not a test: it prints figures to compare. The main window opens maximised, which
# takes a window manager; the window's size is printed with the first figures.
#
#   xvfb-run -a -s '-screen 0 1920x1080x24' tests/windows/with-window-manager.sh \
#       scripts/measure-memory.sh [build/bin]
#
# Needs an X display and xdotool. Sound goes to OpenAL Soft's null output unless ALSOFT_DRIVERS
# says otherwise. The program runs with a HOME of its own, so the settings in build/bin/Config are
# the only ones it reads; it is stopped at the end without writing them.
set -euo pipefail

bin=$(realpath "${1:-build/bin}")
[ -x "$bin/kesuramo" ] || { echo "no kesuramo in $bin" >&2; exit 2; }
[ -n "${DISPLAY:-}" ] || { echo "needs an X display, e.g. through xvfb-run" >&2; exit 2; }
command -v xdotool > /dev/null || { echo "needs xdotool" >&2; exit 2; }

work=$(mktemp -d)
pid=
trap 'kill "$pid" 2> /dev/null || true; rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
# Forty moves with drops, captures and promotions, each stepped over with its sound.
echo "position startpos moves 7i7h 3c3d 4g4f 3a3b 5g5f 2b3c 1g1f 5a4b 8h7i 6c6d 4f4e 7a6b 4i5h 3c2d" \
    "7i2d 2c2d B*6f B*3c 6f3c 2a3c B*2b B*8h 9i9h 8h9i+ 2b1a+ 9i9h L*4i L*8h 4e4d 4c4d 6i7i 3b4c" \
    "1a2b 4a3b 2b1c 8h8i+ 7i8i 9h9g 1c2d 9g7e" > "$work/game.usi"

start() {
    HOME="$work" XDG_RUNTIME_DIR="$work/runtime" ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}" \
        "$bin/kesuramo" "$@" > "$work/output.txt" 2>&1 &
    pid=$!
}

stop() {
    kill "$pid"
    wait "$pid" 2> /dev/null || true
}

report() {
    local rss anon file
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
    anon=$(awk '/^RssAnon/ {print $2}' "/proc/$pid/status")
    file=$(awk '/^RssFile/ {print $2}' "/proc/$pid/status")
    printf '%-34s RSS %7d kB  anon %7d kB  file %7d kB  load %s\n' "$1" "$rss" "$anon" "$file" \
        "$(cut -d' ' -f1 /proc/loadavg)"
}

window() {
    for _ in $(seq 50); do
        if found=$(xdotool search --all --pid "$pid" --onlyvisible --name "$1" 2> /dev/null | head -1) && [ -n "$found" ]; then
            echo "$found"
            return
        fi
        sleep 0.2
    done
    echo "no window named $1" >&2
    exit 1
}

# A click at a point of a window, then time for the picture to be drawn fine and its
# framebuffers to go.
click() {
    xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"
    sleep "${5:-0.3}"
}

start
for second in 1 2 3; do
    sleep 1
    report "$second s after start"
done
main=$(window '^Kesuramo')
echo "main window: $(xdotool getwindowgeometry "$main" | awk '/Geometry:/ {print $2}')"
sleep 3
report "6 s after start"

# 環境設定 opens with a right click on the board; its camera panel starts at (8, 56).
click "$main" 400 300 3 1
environment=$(window '^環境設定$')
click "$environment" $((8 + 406 + 40)) $((56 + 115 + 16)) 1 2 # 後手1 読込
report "camera: 後手1 viewpoint"
click "$environment" $((8 + 406 + 40)) $((56 + 44 + 16)) 1 2 # 先手1 読込
report "camera: 先手1 viewpoint"
# The look groups' items: 盤 and 駒 five each, 畳 two, at 14 below each group's top.
click "$environment" $((8 + 4 + 27 * 2 + 8)) 30 1 2   # 盤: third look
click "$environment" $((312 + 4 + 27 * 4 + 8)) 30 1 2 # 駒: fifth look
click "$environment" $((464 + 4 + 28 + 8)) 30 1 2     # 畳: the other tatami
report "looks: 盤 3, 駒 5, 畳 2"
click "$environment" $((8 + 4 + 8)) 30 1 2   # 盤: first look
click "$environment" $((312 + 4 + 8)) 30 1 2 # 駒: first look
click "$environment" $((464 + 4 + 8)) 30 1 2 # 畳: the first tatami
report "looks back: 盤 1, 駒 1, 畳 1"
stop

# A record opened at start shows its last move, and 対局操作 steps through it.
start "$work/game.usi"
sleep 3
report "3 s after start with the record"
operation=$(window '^対局操作$')
main=$(window '^Kesuramo')
shown() { xdotool getwindowname "$main" | grep -o '[0-9]* 手目'; }
for round in 1 2 3; do
    for _ in $(seq 20); do click "$operation" 28 24; done # 戻る
    sleep 1.5
    report "round $round: 20 x 戻る, $(shown)"
    for _ in $(seq 20); do click "$operation" 76 24; done # 進む
    sleep 1.5
    report "round $round: 20 x 進む, $(shown)"
done
stop

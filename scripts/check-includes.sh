#!/usr/bin/env bash
# Fails when a file includes across the layers the wrong way. Each folder is one build target and
# may include only the folders listed for it; the Qt-free folders include no Qt header.
#   scripts/check-includes.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

declare -A allowed=(
    [game]=""
    [records]="game"
    [engine]="game"
    [folders]=""
    [sound]="game"
    [view]="game"
    [play]="game records engine folders"
    [windows]="game records engine folders sound view play"
    [app]="game records engine folders sound view play windows"
    [tools]="game records engine folders sound view play windows tools"
)
qt_free="game records engine folders sound play"

status=0
for folder in "${!allowed[@]}"; do
    [[ -d $folder ]] || continue
    while IFS= read -r -d '' file; do
        while IFS=: read -r line included; do
            [[ -n ${allowed[$included]+set} || $included == tests || $included == fuzz ]] || continue
            if [[ " $folder ${allowed[$folder]} " != *" $included "* ]]; then
                echo "$file:$line: $folder/ may not include $included/"
                status=1
            fi
        done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/' "$file" |
                 sed -E 's|^([0-9]+):[^"]*"([a-z]+)/.*|\1:\2|')
        if [[ " $qt_free " == *" $folder "* ]] &&
            grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' "$file" >/dev/null; then
            echo "$file: $folder/ is plain C++ and may not include a Qt header"
            status=1
        fi
    done < <(find "$folder" -name '*.cpp' -print0 -o -name '*.h' -print0)
done
exit $status

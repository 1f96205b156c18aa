#!/usr/bin/env bash
# Fails when a file includes across the layers the wrong way. Each folder is one build target and
# may include only the folders listed for it; the Qt-free folders include no Qt header.
#   scripts/check-includes.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

declare -A allowed=(
    [game]=""
    [board]="game"
    [records]="game"
    [engine]="game"
    [study]="game records engine"
    [folders]=""
    [sound]="game"
    [view]="game board"
    [play]="game board records engine folders"
    [match]="game board records engine play"
    [csa]="game records engine play"
    [windows]="game board records engine study folders sound view play match csa"
    [app]="game board records engine study folders sound view play match csa windows"
    [tools]="game board records engine study folders sound view play match csa windows tools"
)
qt_free="game board records engine study folders sound play match csa"

folders=()
for folder in "${!allowed[@]}"; do [[ -d $folder ]] && folders+=("$folder"); done

status=0
# One pass over every file: "file:line:included folder" for each include of one of our folders.
while IFS=: read -r file line included; do
    folder=${file%%/*}
    [[ -n ${allowed[$included]+set} || $included == tests || $included == fuzz ]] || continue
    if [[ " $folder ${allowed[$folder]} " != *" $included "* ]]; then
        echo "$file:$line: $folder/ may not include $included/"
        status=1
    fi
done < <(grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/' \
             "${folders[@]}" | sed -E 's|^([^:]*):([0-9]+):[^"]*"([a-z]+)/.*|\1:\2:\3|')

for folder in $qt_free; do
    [[ -d $folder ]] || continue
    while IFS= read -r file; do
        echo "$file: $folder/ is plain C++ and may not include a Qt header"
        status=1
    done < <(grep -rlE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' "$folder")
done
exit $status

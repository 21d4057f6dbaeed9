#!/bin/bash
# Fails when a file of one room of ui/ includes a header of a room it may not build on.
# Usage: check_layering.sh UI_DIR
set -u
ui_dir=${1:?usage: check_layering.sh UI_DIR}

# Each room and the rooms below it that it may include; every room may include itself.
# paint < controls < window < access, markup < dialog
declare -A may_include=(
    [paint]=""
    [controls]="paint"
    [window]="controls paint"
    [access]="window controls paint"
    [markup]="window controls paint"
    [dialog]="markup access window controls paint"
)

status=0
for room_dir in "$ui_dir"/*/; do
    room=$(basename "$room_dir")
    if [[ -z ${may_include[$room]+set} ]]; then
        echo "ui/$room: a room without a place in the layering"
        status=1
        continue
    fi
    while IFS=: read -r file line target; do
        if [[ $target != "$room" && " ${may_include[$room]} " != *" $target "* ]]; then
            echo "${file#"$ui_dir"/}:$line: ui/$room includes ui/$target"
            status=1
        fi
    done < <(grep -Ho -n '^#include "ui/[a-z_]*/' "$room_dir"* |
             sed -E 's|^([^:]*):([0-9]+):#include "ui/([a-z_]*)/$|\1:\2:\3|')
done
exit $status

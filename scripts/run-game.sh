#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the game and the disc tool (nothing else) and runs the game; any arguments go to the game.
#
# The game finds its data itself: --cdimage or --datadir; else what config.ini names, when it exists;
# else the free demo disc ZorvDemo.img in its data folder (beside config.ini). This script only builds
# that demo disc there when it is missing or older than the disc tool.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/game"
"$root/scripts/ensure-packages.sh"
"$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DZORV_BUILD_BENCH=OFF -- ostrelzorv zorvdisc

game="$build/ostrelzorv"
# Bad arguments: the game says what is wrong
folder="$("$game" "$@" --print-data-folder)" || exec "$game" "$@"
demo="${folder%/}/ZorvDemo.img"
if [ ! -f "$demo" ] || [ "$build/zorvdisc" -nt "$demo" ]; then
    "$build/zorvdisc" demo "$demo"
fi
exec "$game" "$@"

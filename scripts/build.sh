#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Configures and builds one build folder: build.sh DIR [cmake options...] [-- targets...]
# The folder is configured again whenever the options differ from those it was configured with.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$1"; shift
options=()
targets=()
while [ $# -gt 0 ]; do
    if [ "$1" = "--" ]; then shift; targets=("$@"); break; fi
    options+=("$1"); shift
done

stamp="$dir/.zorv-configure-options"
wanted="$(printf '%s\n' "${options[@]+"${options[@]}"}")"
if [ ! -f "$dir/build.ninja" ] || [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$wanted" ]; then
    cmake -S "$root" -B "$dir" -G Ninja "${options[@]+"${options[@]}"}" >/dev/null
    printf '%s' "$wanted" > "$stamp"
fi

target_args=()
for t in "${targets[@]+"${targets[@]}"}"; do target_args+=(--target "$t"); done
# No new compile starts while the load is above the core count (several builds at once share the cores)
cmake --build "$dir" -j "$(nproc)" "${target_args[@]+"${target_args[@]}"}" -- -l "$(nproc)"

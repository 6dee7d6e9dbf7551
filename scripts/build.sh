#!/usr/bin/env bash
# Configures (once) and builds one build folder: build.sh DIR [cmake options...]
# With ZORV_BUILD_TARGETS set (names separated by blanks) only those targets are built.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$1"; shift
if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
fi
targets=()
for target in ${ZORV_BUILD_TARGETS:-}; do
    targets+=(--target "$target")
done
cmake --build "$dir" -j "$(nproc)" "${targets[@]}"

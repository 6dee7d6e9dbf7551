#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Fails, naming the files, when a C++ file of the tree is not formatted as .clang-format says.
# check-format.sh [--fix] rewrites them instead.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
formatter="$(command -v clang-format-14 || true)"
[ -n "$formatter" ] || { echo "check-format.sh: clang-format-14 is not installed"; exit 1; }
mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard -- \
    'source/*.cpp' 'source/*.h' 'tools/*.cpp' 'tools/*.h' 'tests/*.cpp' 'tests/*.h' \
    'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h')
existing=()
for f in "${files[@]}"; do [ -f "$f" ] && existing+=("$f"); done
if [ "${1:-}" = "--fix" ]; then
    printf '%s\0' "${existing[@]}" | xargs -0 -P "$(nproc)" -n 16 "$formatter" -i
    exit 0
fi
bad="$(printf '%s\0' "${existing[@]}" | xargs -0 -P "$(nproc)" -n 16 "$formatter" --dry-run -Werror 2>&1 \
    | grep -E ': error: code should be clang-formatted' | cut -d: -f1 | sort -u || true)"
if [ -n "$bad" ]; then
    echo "Not formatted as .clang-format says (scripts/check-format.sh --fix rewrites them):"
    printf '  %s\n' $bad
    exit 1
fi
echo "format: ${#existing[@]} files as .clang-format says"
